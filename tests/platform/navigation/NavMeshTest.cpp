/*
 * Checks navigation from end to end: a surface builds a mesh from the scene's colliders, path and
 * sampling queries read it, and agents walk on it frame by frame. Many tests compare paths from
 * (-4, 0, 0) to (4, 0, 0), where the straight way is 8 m and the way around the wall is over 13 m.
 * The mesh is a snapshot, so a changed collider or layer mask counts only after another Build().
 * Agents get one frame before their first destination, and refused requests are judged by the
 * errors they log and by what stays unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/navigation/NavMesh.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace vesk {
namespace {

// A 20 × 20 ground (top at y = 0) and, for most tests, a wall 2 m wide and 8 m long across the
// straight line from (-4, 0, 0) to (4, 0, 0).
class NavMeshTest : public test::PhysicsFixture {
protected:
    // The wall has a layer apart from the ground's, so a surface's mask can drop it or select
    // nothing else.
    static constexpr int kWallLayer = 5;

    void SetUp() override {
        PhysicsFixture::SetUp();
        ground = &Ground();
    }
    BoxCollider& Wall() { return StaticBox("Wall", {0, 1, 0}, {2, 2, 8}, kWallLayer); }
    // With buildOnStart off, the mesh comes only from explicit Build() calls. Colliders meant for
    // the first mesh must exist before this call, unless buildNow is false.
    NavMeshSurface& Surface(bool buildNow = true) {
        auto* s = scene().CreateObject("Navigation").AddComponent<NavMeshSurface>();
        s->buildOnStart = false;
        if (buildNow) {
            EXPECT_TRUE(s->Build());
        }
        return *s;
    }
    NavMeshAgent& Agent(const glm::vec3& at) {
        GameObject& o = scene().CreateObject("Walker");
        // The object is placed before the agent is added, so the component starts out at the right
        // spot.
        o.GetTransform().SetPosition(at);
        return *o.AddComponent<NavMeshAgent>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
    }
    // Runs frames until the agent has no path or `seconds` pass; false when it never stopped.
    bool WalkUntilArrived(NavMeshAgent& agent, float seconds) {
        // An agent that never had a path also counts as arrived after one frame, so callers assert
        // SetDestination() first.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frames(1);
            if (!agent.HasPath()) return true;
        }
        return false;
    }
    // Whether a point at feet height stands inside the wall's footprint.
    static bool InsideWall(const glm::vec3& p) { return std::abs(p.x) < 1.0f && std::abs(p.z) < 4.0f; }

    // Not owned; kept so that a test can switch the ground off and supply its own.
    BoxCollider* ground = nullptr;
};

TEST_F(NavMeshTest, PathsGoAroundObstaclesAndLayersChooseWhatBlocks) {
    Wall();
    NavMeshSurface& surface = Surface();
    EXPECT_GT(surface.PolygonCount(), 0);
    // Around the wall's end, kept the agent radius away: about 2 × √(2.5² + 4.5²) + 3 ≈ 13.3 m.
    const auto around = NavMesh::CalculatePathLength(scene(), {-4, 0, 0}, {4, 0, 0});
    ASSERT_TRUE(around);
    // Hugging the bare corners would take 5 + 2 + 5 = 12 m, so the lower bound also proves that
    // the path keeps its distance from the wall.
    EXPECT_GT(*around, 13.0f);
    EXPECT_LT(*around, 14.5f);

    // A surface that leaves the wall's layer out walks straight through where it stands.
    surface.layers = LayerMask(~LayerMask::Of(kWallLayer).value);
    ASSERT_TRUE(surface.Build());
    const auto straight = NavMesh::CalculatePathLength(scene(), {-4, 0, 0}, {4, 0, 0});
    ASSERT_TRUE(straight);
    EXPECT_NEAR(*straight, 8.0f, 0.05f);
}

TEST_F(NavMeshTest, EveryColliderShapeIsWalkedOnOrWalkedAround) {
    // An obstacle 3 m across between (-4, 0, 0) and (4, 0, 0): a standing capsule, one lying 8 m
    // long across the way, a sphere, a scaled box; each makes the path longer than the straight 8 m.
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain pointer; each adds its collider to an
        // object already placed at (0, 1, 0).
        void (*make)(GameObject&);
        float atLeast; // metres of path around it
    };
    // The bounds lie between the straight 8 m and the real detour. For the standing capsule, 1.5 m
    // plus an agent radius of 0.5 m makes a circle of 2 m, and the shortest way past it is 2 × √12
    // + 2.1 ≈ 9.0 m, above the 8.5 m asked for.
    const Case cases[] = {
        {"standing capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>()->SetRadius(1.5f); }, 8.5f},
        {"lying capsule", [](GameObject& o) {
             auto* c = o.AddComponent<CapsuleCollider>();
             c->SetRadius(1.5f);
             c->SetHeight(8);
             // Along Z the capsule reaches from z = -4 to 4, so the detour is much longer than
             // around the upright one.
             c->SetDirection(CapsuleDirection::Z);
         }, 11.0f},
        {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>()->SetRadius(1.5f); }, 8.5f},
        {"scaled box", [](GameObject& o) {
             // The collider's own size is left alone, so the footprint comes from the transform's
             // scale.
             o.GetTransform().SetLocalScale({3, 2, 3});
             o.AddComponent<BoxCollider>();
         }, 8.5f},
    };
    // Left unbuilt, because each case builds after its own obstacle is in place.
    NavMeshSurface& surface = Surface(false);
    for (const Case& c : cases) {
        GameObject& o = scene().CreateObject(c.name);
        o.GetTransform().SetPosition({0, 1, 0});
        c.make(o);
        ASSERT_TRUE(surface.Build()) << c.name;
        // No path turns into -1, which fails the comparison instead of reading an empty optional.
        EXPECT_GT(NavMesh::CalculatePathLength(scene(), {-4, 0, 0}, {4, 0, 0}).value_or(-1), c.atLeast) << c.name;
        // Switched off so that the next build sees only its own obstacle.
        o.SetActive(false);
    }
    // A mesh ground wound downwards is still walked on.
    ground->GetGameObject().SetActive(false);
    const glm::vec3 vertices[] = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // For triangle 0, 1, 2 the edges (20, 0, 0) and (20, 0, 20) have the cross product (0, -400,
    // 0), so by the right-hand rule it faces down.
    const int indices[] = {0, 1, 2, 0, 2, 3};
    scene().CreateObject("Ribbon").AddComponent<MeshCollider>()->SetMesh(vertices, indices);
    ASSERT_TRUE(surface.Build());
    EXPECT_NEAR(NavMesh::CalculatePathLength(scene(), {-4, 0, 0}, {4, 0, 0}).value_or(-1), 8, 0.05f);
}

TEST_F(NavMeshTest, BuildOnRequestSeesCollidersAddedSince) {
    NavMeshSurface& surface = Surface();
    EXPECT_NEAR(NavMesh::CalculatePathLength(scene(), {-4, 0, 0}, {4, 0, 0}).value_or(-1), 8.0f, 0.05f);
    Wall();
    EXPECT_NEAR(NavMesh::CalculatePathLength(scene(), {-4, 0, 0}, {4, 0, 0}).value_or(-1), 8.0f, 0.05f)
        << "the mesh stays as built until asked";
    ASSERT_TRUE(surface.Build());
    EXPECT_GT(NavMesh::CalculatePathLength(scene(), {-4, 0, 0}, {4, 0, 0}).value_or(-1), 13.0f);
}

TEST_F(NavMeshTest, StartBuildsTheMeshFromStaticCollidersOnly) {
    // A dynamic body is no obstacle; a kinematic one is. Walkers' own colliders (an agent's, a
    // character's child's) are neither ground nor obstacle.
    Rigidbody& crate = BoxBody("Crate", {0, 1, 0}, {2, 2, 8});
    NavMeshAgent& walker = Agent({2, 0, 0});
    walker.GetGameObject().AddComponent<CapsuleCollider>()->SetRadius(1);
    GameObject& hunter = scene().CreateObject("Hunter");
    hunter.AddComponent<CharacterController>();
    // The collider sits on a child of the character, so leaving it out takes a look at the parents
    // and not just at the collider's own object.
    GameObject& body = scene().CreateObject("Body", &hunter.GetTransform());
    body.GetTransform().SetPosition({-2, 1, 0});
    body.AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    Frames(1);
    // Added without the Surface() helper, so buildOnStart keeps its default and the next frame
    // builds the mesh with no call to Build().
    auto* surface = scene().CreateObject("Navigation").AddComponent<NavMeshSurface>();
    Frames(1);
    EXPECT_GT(surface->PolygonCount(), 0);
    EXPECT_NEAR(NavMesh::CalculatePathLength(scene(), {-4, 0, 0}, {4, 0, 0}).value_or(-1), 8.0f, 0.05f);
    crate.SetIsKinematic(true);
    // The crate was simulated while dynamic, so it is put back exactly across the way.
    crate.GetTransform().SetPosition({0, 1, 0});
    ASSERT_TRUE(surface->Build());
    EXPECT_GT(NavMesh::CalculatePathLength(scene(), {-4, 0, 0}, {4, 0, 0}).value_or(-1), 13.0f);
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestWalkablePointWithinTheRadius) {
    Wall();
    Surface();
    const auto onGround = NavMesh::SamplePosition(scene(), {5, 0.3f, 5}, 1);
    ASSERT_TRUE(onGround);
    EXPECT_NEAR(glm::length(*onGround - glm::vec3(5, 0, 5)), 0, 0.1f);
    // The nearest walkable point is 5 m straight below, out of reach for a radius of 1 but not for
    // 5.5.
    EXPECT_FALSE(NavMesh::SamplePosition(scene(), {5, 5, 5}, 1)) << "5 m above the ground";
    EXPECT_TRUE(NavMesh::SamplePosition(scene(), {5, 5, 5}, 5.5f));
    // Beside the wall the mesh keeps the agent radius away from it.
    EXPECT_FALSE(NavMesh::SamplePosition(scene(), {1.1f, 0, 0}, 0.2f));
    const auto beside = NavMesh::SamplePosition(scene(), {1.1f, 0, 0}, 1);
    ASSERT_TRUE(beside);
    EXPECT_GE(beside->x, 1.4f);
    // A negative radius or a coordinate that is not a number gives an empty result.
    EXPECT_FALSE(NavMesh::SamplePosition(scene(), {5, 0, 5}, -1));
    EXPECT_FALSE(NavMesh::SamplePosition(scene(), {NAN, 0, 5}, 1));
}

TEST_F(NavMeshTest, AgentWalksAroundTheWallAndArrives) {
    Wall();
    Surface();
    NavMeshAgent& agent = Agent({-4, 0, 0});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    EXPECT_TRUE(agent.HasPath());
    // No frame has run since the request: SetDestination() finds the path itself, so its length
    // can be read at once.
    EXPECT_FALSE(agent.PathPending());
    EXPECT_GT(agent.RemainingDistance(), 13.0f);
    float last = agent.RemainingDistance();
    bool faced = false;
    // The limit of 600 frames makes a stuck agent fail the HasPath() check below instead of
    // looping forever.
    for (int i = 0; i < 60 * 10 && agent.HasPath(); ++i) {
        Frames(1);
        const glm::vec3 p = agent.GetTransform().Position();
        ASSERT_FALSE(InsideWall(p)) << "frame " << i << " at " << p.x << ", " << p.z;
        EXPECT_NEAR(p.y, 0, 0.15f);
        EXPECT_LE(glm::length(agent.Velocity()), agent.speed + 1e-3f);
        // Along a fixed route the distance left can only shrink, give or take rounding; growth
        // would mean walking backwards or a new, longer path.
        EXPECT_LE(agent.RemainingDistance(), last + 1e-3f) << "frame " << i;
        last = agent.RemainingDistance();
        // Facing is judged only above 1 m/s, since a velocity near zero has no usable direction. A
        // dot product of 0.95 is about 18 degrees, and one such frame is enough because turning
        // takes time.
        if (glm::length(agent.Velocity()) > 1 &&
            glm::dot(agent.GetTransform().Forward(), glm::normalize(agent.Velocity())) > 0.95f)
            faced = true;
    }
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0);
    EXPECT_NEAR(glm::length(agent.GetTransform().Position() - glm::vec3(4, 0, 0)), 0, 0.1f);
    EXPECT_TRUE(faced) << "the agent turns to face the way it walks";
}

TEST_F(NavMeshTest, AnUnreachableDestinationLeadsToTheNearestReachablePoint) {
    // A platform 1 m high, too high to step onto: its top is an island of the mesh.
    StaticBox("Platform", {6, 0.5f, 0}, {4, 1, 4});
    Surface();
    NavMeshAgent& agent = Agent({-4, 0, 0});
    Frames(1);
    // The platform's face is at x = 4, so this point is closer to it than the mesh goes. The path
    // still counts as complete, because the destination is first moved to the mesh nearby.
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    EXPECT_TRUE(agent.PathComplete());
    ASSERT_TRUE(agent.SetDestination({6, 1, 0}));
    EXPECT_FALSE(agent.PathComplete());
    // Unlike SetDestination(), which settles for a partial path, the length query gives nothing
    // when the goal cannot be reached.
    EXPECT_FALSE(NavMesh::CalculatePathLength(scene(), {-4, 0, 0}, {6, 1, 0}));
    ASSERT_TRUE(WalkUntilArrived(agent, 10));
    // At the foot of the platform, its radius (and a voxel) off an edge.
    const glm::vec3 p = agent.GetTransform().Position();
    EXPECT_NEAR(p.y, 0, 0.08f);
    // Half the platform, 2 m, plus the 0.5 m radius makes 2.5, less a voxel. One axis is enough,
    // as the agent may stop at any side.
    EXPECT_TRUE(std::abs(p.x - 6) > 2.4f || std::abs(p.z) > 2.4f) << p.x << ", " << p.z;
    // A corner would be about 3.5 m from the centre, so this asks for a stop along a side, near
    // the goal.
    EXPECT_LT(glm::length(p - glm::vec3(6, 0, 0)), 2.9f) << p.x << ", " << p.z;
}

TEST_F(NavMeshTest, AgentStopsAtTheStoppingDistance) {
    Surface();
    NavMeshAgent& agent = Agent({-4, 0, 0});
    agent.stoppingDistance = 2;
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    ASSERT_TRUE(WalkUntilArrived(agent, 10));
    EXPECT_NEAR(agent.GetTransform().Position().x, 2.0f, 0.15f);
    // Stopping drops the path, so this reads 0 although the goal is still 2 m away.
    EXPECT_EQ(agent.RemainingDistance(), 0);
}

TEST_F(NavMeshTest, SwitchedOffAgentStandsStillAndGoesOnWhenSwitchedOn) {
    Surface();
    NavMeshAgent& agent = Agent({-4, 0, 0});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    Frames(30);
    const glm::vec3 stopped = agent.GetTransform().Position();
    EXPECT_GT(stopped.x, -3.5f) << "it has set off";
    agent.SetEnabled(false);
    Frames(60);
    // Compared exactly: a disabled agent must not be moved at all, not even by rounding.
    EXPECT_EQ(agent.GetTransform().Position(), stopped);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(agent.HasPath()) << "it keeps its destination";
    agent.SetEnabled(true);
    // No new SetDestination() here; the agent must resume the path it kept.
    ASSERT_TRUE(WalkUntilArrived(agent, 10));
    EXPECT_NEAR(agent.GetTransform().Position().x, 4.0f, 0.1f);
}

TEST_F(NavMeshTest, AgentFindsItsWayAgainAfterWarpAndRebuild) {
    NavMeshSurface& surface = Surface();
    NavMeshAgent& agent = Agent({-4, 0, 0});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    agent.Warp({0, 0, 6});
    EXPECT_NEAR(glm::length(agent.GetTransform().Position() - glm::vec3(0, 0, 6)), 0, 0.08f) << "on the mesh, within a voxel of the ground";
    // Warp() plans anew from where it lands, before any frame: from (0, 0, 6) to (4, 0, 0) is √(4²
    // + 6²) ≈ 7.2 m.
    EXPECT_NEAR(agent.RemainingDistance(), std::sqrt(16.0f + 36.0f), 0.1f);
    // A wall raised on the way and a rebuild: it walks around the new wall.
    StaticBox("Block", {2, 1, 3}, {1, 2, 8});
    ASSERT_TRUE(surface.Build());
    ASSERT_TRUE(WalkUntilArrived(agent, 10));
    EXPECT_NEAR(glm::length(agent.GetTransform().Position() - glm::vec3(4, 0, 0)), 0, 0.1f);
}

TEST_F(NavMeshTest, BadRequestsLogOneClearErrorAndChangeNothing) {
    // No surface exists yet, so the first request meets a scene without a mesh.
    NavMeshAgent& agent = Agent({-4, 0, 0});
    Frames(1);
    {
        // Each capture has its own scope, so the errors counted belong to one request alone.
        test::LogCapture log;
        EXPECT_FALSE(agent.SetDestination({4, 0, 0}));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("NavMeshAgent on 'Walker'"), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find("no navigation mesh"), std::string::npos) << log.Errors()[0];
    }
    EXPECT_FALSE(NavMesh::SamplePosition(scene(), {0, 0, 0}, 1));
    EXPECT_FALSE(NavMesh::CalculatePathLength(scene(), {0, 0, 0}, {1, 0, 0}));

    NavMeshSurface& surface = Surface();
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    // One point beyond the ground's edge, one 10 m above it and one that is not a number; all
    // three must be refused alike.
    for (const glm::vec3 off : {glm::vec3(50, 0, 50), glm::vec3(4, 10, 0), glm::vec3(NAN, 0, 0)}) {
        test::LogCapture log;
        EXPECT_FALSE(agent.SetDestination(off));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("is off the navigation mesh"), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find("'Walker'"), std::string::npos) << log.Errors()[0];
        EXPECT_NEAR(agent.Destination().x, 4, 0.05f) << "the path it had stays";
    }
    {
        // Nothing on the surface's layers: the build fails and the mesh there was stays.
        test::LogCapture log;
        // This test never calls Wall(), so the layer holds no collider and the build has no input.
        surface.layers = LayerMask::Of(kWallLayer);
        EXPECT_FALSE(surface.Build());
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("NavMeshSurface on 'Navigation'"), std::string::npos) << log.Errors()[0];
        EXPECT_TRUE(NavMesh::CalculatePathLength(scene(), {-4, 0, 0}, {4, 0, 0}));
        EXPECT_TRUE(agent.HasPath());
    }
    {
        test::LogCapture log;
        agent.Warp({50, 0, 50});
        EXPECT_EQ(log.Errors().size(), 1u);
        // No frame has run since the destination was set, so the agent must still be at its
        // starting point.
        EXPECT_NEAR(agent.GetTransform().Position().x, -4, 0.05f);
    }
}

TEST_F(NavMeshTest, NonFiniteTuningFromCodeNeverReachesTheTransform) {
    Surface();
    NavMeshAgent& agent = Agent({-4, 0, 0});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    // These are plain fields written while a path is active, so the bad values are there when the
    // agent next updates.
    agent.speed = NAN;
    agent.acceleration = INFINITY;
    agent.angularSpeed = NAN;
    agent.stoppingDistance = NAN;
    agent.baseOffset = NAN;
    Frames(30);
    const glm::vec3 p = agent.GetTransform().Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.x, -4, 0.05f) << "a speed that is no number stands still";
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    // Only the speed is mended. The other four stay bad, and the agent must still arrive at the
    // goal.
    agent.speed = 3.5f;
    ASSERT_TRUE(WalkUntilArrived(agent, 10));
    EXPECT_NEAR(agent.GetTransform().Position().x, 4, 0.1f);
}

TEST_F(NavMeshTest, TooSmallASpaceForTheAgentIsNothingWalkable) {
    // A ledge 0.6 m wide cannot hold an agent 0.5 m in radius.
    ground->GetGameObject().SetActive(false);
    // The mesh keeps 0.5 m from each edge, so a strip must be more than 1 m wide to leave anything
    // to walk on.
    StaticBox("Ledge", {0, -0.5f, 0}, {0.6f, 1, 10});
    test::LogCapture log;
    // Surface() with its default would expect the build to succeed, so the failing build is called
    // by hand.
    NavMeshSurface& surface = Surface(false);
    EXPECT_FALSE(surface.Build());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("nothing walkable"), std::string::npos) << log.Errors()[0];
    // With no earlier mesh to fall back on, a failed build leaves the scene without one.
    EXPECT_FALSE(NavMesh::Exists(scene()));
}

} // namespace
} // namespace vesk
