#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/AutoplayBot.h"
#include "app/GameTypes.h"
#include "bench/AllocationCounter.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "platform/base/Error.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/EngineModule.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/Time.h"
#include "ride/Finish.h"
#include "ride/PhysicalWheel.h"
#include "ride/ProceduralTrack.h"
#include "ride/RidePhysics.h"
#include "ride/Unit.h"

namespace vesk {
namespace {

// A ride is reloaded after this many frames, well before the riders reach the finish (the
// player crosses it after about 1900 frames); the first frames after a load are not timed.
constexpr int kRideFrames = 1500;
constexpr int kWarmupFrames = 120;
// Whole rides are timed, so both benches run the same frames of the same rides: the same
// cycle of fixed steps (six 1/60 s frames hold five 0.02 s steps) over the same stretches of track.
constexpr int kTimedRides = 4;
constexpr int64_t kTimedFrames = int64_t{kTimedRides} * (kRideFrames - kWarmupFrames);

// Bullet allocates through its own allocator (malloc underneath); the heap count includes those
// blocks, and this counts them apart to show Bullet's share.
std::atomic<uint64_t> g_bulletAllocations{0};
void* CountedBulletAlloc(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void BulletFree(void* p) { std::free(p); }
void CountBulletAllocations() {
    // malloc and free on both sides, so blocks from before the switch are freed alike.
    static const bool installed = (btAlignedAllocSetCustom(&CountedBulletAlloc, &BulletFree), true);
    (void)installed;
}

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// Where a collider's shape sits, as the engine places it: its centre on its object, turned with it.
btTransform ColliderPose(const Collider& c) {
    return Pose(c.GetTransform().TransformPoint(c.Center()), c.GetTransform().Rotation());
}

btVector3 FactorsOf(RigidbodyConstraints k, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return {HasAll(k, x) ? 0.0f : 1.0f, HasAll(k, y) ? 0.0f : 1.0f, HasAll(k, z) ? 0.0f : 1.0f};
}

// --- what the bare world rebuilds, read from the loaded scene ---------------------------------

struct WheelLayout {
    btVector3 anchor; // in the rider object's frame
    btVector3 up;     // suspension axis in the rider object's frame
    float spring = 0, damper = 0, rest = 0, radius = 0;
    bool everyFrame = false;
};

struct LimbLayout {
    ColliderKind kind = ColliderKind::Sphere;
    btVector3 halfExtents{0, 0, 0}; // box
    float radius = 0;               // sphere
    btTransform local;              // shape pose in the rider object's frame
};

struct RiderLayout {
    btTransform start;     // the rider object's pose at load
    btTransform principal; // the body's frame (the capsule's centre) in the object's frame
    float mass = 1, drag = 0, angularDrag = 0;
    btVector3 linearFactor{1, 1, 1}, angularFactor{1, 1, 1};
    float capsuleRadius = 0, capsuleCylinder = 0, capsuleFriction = 0;
    int capsuleAxis = 2;
    std::array<WheelLayout, 2> wheels;
    std::vector<LimbLayout> limbs;
    float minVelocity = 0, maxFallingVelocity = 0;
};

struct RideLayout {
    btVector3 gravity{0, 0, 0};
    float fixedStep = 0.02f, frameTime = 1.0f / 60.0f;
    int senseEveryFrames = 1;
    std::vector<btVector3> trackTriangles; // three world-space corners per triangle
    float trackFriction = 0;
    btTransform finish;
    btVector3 finishHalfExtents{0, 0, 0};
    std::vector<RiderLayout> riders;
};

// --- the engine running the shipped ride test --------------------------------------------------

// Counts the fixed steps the engine runs.
class StepCounter final : public EngineModule {
public:
    void PhysicsStep(float) override { ++steps; }
    int64_t steps = 0;
};

// The engine as the ride scene test makes it: the game's types, the shipped assets, a temporary
// save store, physics with the ride's settings and the autoplay bot riding the player.
class RideScene {
public:
    RideScene() {
        CountBulletAllocations();
        // Only warnings and errors reach the console: every load logs its analytics events.
        Log::SetConsoleEnabled(false);
        logSink_ = Log::AddSink([](LogLevel level, std::string_view message) {
            if (level >= LogLevel::Warning) std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        });
        app::RegisterGameTypes();
        EngineDef def;
        def.assetRoot = VESK_BENCH_ASSET_DIR;
        engine_ = std::make_unique<Engine>(def);
        engine_->SetStore(KeyValueStore::Open(dir_));
        // As the game does at start-up: no settings file is first read in the middle of a ride.
        engine_->Assets().PreloadSettings();
        RidePhysics::Apply(engine_->AddModule<PhysicsModule>());
        engine_->AddModule<app::AutoplayBot>(*engine_);
        counter_ = &engine_->AddModule<StepCounter>();
        Reload();
    }
    ~RideScene() {
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        Log::RemoveSink(logSink_);
        Log::SetConsoleEnabled(true);
    }
    RideScene(const RideScene&) = delete;
    RideScene& operator=(const RideScene&) = delete;

    void Reload() { engine_->Scenes().LoadSceneNow("RideTest"); }

    /// One frame of the fixed frame time; the number of fixed steps it ran.
    int Frame() {
        const int64_t before = counter_->steps;
        engine_->Frame(engine_->FrameTime());
        return static_cast<int>(counter_->steps - before);
    }

    /// The bodies, shapes, wheels and track of a freshly loaded ride; raises Error for a scene
    /// that lacks a piece the bare world needs.
    RideLayout Layout();

private:
    const std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("vesk-ride-bench-" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine_;
    StepCounter* counter_ = nullptr; // owned by the engine
    int logSink_ = 0;
};

RideLayout RideScene::Layout() {
    Reload();
    Scene& scene = engine_->ActiveScene();
    RideLayout out;
    out.gravity = ToBt(scene.Services().GetPhysics().Settings().gravity);
    out.fixedStep = engine_->GetTime().FixedDeltaTime();
    out.frameTime = engine_->FrameTime();
    const GameplaySettings* settings = CommonGameplayFacade::_gameData(engine_->ActiveScene());
    out.senseEveryFrames = std::max(1, settings ? settings->updateWheelEveryFrames
                                                : GameplaySettings::InstanceOrDefaults(engine_->ActiveScene()).updateWheelEveryFrames);

    const ProceduralTrack* track = scene.FindObjectOfType<ProceduralTrack>();
    const MeshCollider* mesh = track ? track->GetComponent<MeshCollider>() : nullptr;
    if (!mesh || mesh->TriangleCount() == 0) throw Error("RideTest: no track with a mesh collider");
    const glm::vec3 trackScale = glm::abs(mesh->GetTransform().LossyScale());
    const btTransform trackPose = ColliderPose(*mesh);
    for (const int i : mesh->Indices()) out.trackTriangles.push_back(trackPose * ToBt(mesh->Vertices()[static_cast<size_t>(i)] * trackScale));
    out.trackFriction = mesh->Friction();

    const Finish* finish = scene.FindObjectOfType<Finish>();
    const BoxCollider* finishBox = finish ? finish->GetComponent<BoxCollider>() : nullptr;
    if (!finishBox) throw Error("RideTest: no finish box");
    out.finish = ColliderPose(*finishBox);
    out.finishHalfExtents = ToBt(0.5f * finishBox->Size() * glm::abs(finishBox->GetTransform().LossyScale()));

    const std::vector<Unit*> units = scene.FindObjectsOfType<Unit>();
    for (const Unit* unit : units) {
        const Rigidbody* body = unit->unitBody();
        const CapsuleCollider* capsule = unit->_capsuleCollider.Get();
        const PhysicalWheel* front = unit->_frontWheel.Get();
        const PhysicalWheel* rear = unit->_rearWheel.Get();
        if (!body || !capsule || !front || !rear)
            throw Error("RideTest: rider '" + unit->GetGameObject().Name() + "' lacks its body, capsule or wheels");
        const Transform& t = unit->GetTransform();
        RiderLayout r;
        r.start = Pose(t.Position(), t.Rotation());
        const btTransform toObject = r.start.inverse();
        r.principal = toObject * ColliderPose(*capsule);
        r.mass = body->Mass();
        r.drag = body->Drag();
        r.angularDrag = body->AngularDrag();
        const RigidbodyConstraints k = body->Constraints();
        r.linearFactor = FactorsOf(k, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                                   RigidbodyConstraints::FreezePositionZ);
        r.angularFactor = FactorsOf(k, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                                    RigidbodyConstraints::FreezeRotationZ);
        r.capsuleAxis = static_cast<int>(capsule->Direction());
        const glm::vec3 s = glm::abs(capsule->GetTransform().LossyScale());
        r.capsuleRadius = capsule->Radius() * std::max(s[(r.capsuleAxis + 1) % 3], s[(r.capsuleAxis + 2) % 3]);
        r.capsuleCylinder = std::max(0.0f, capsule->Height() * s[r.capsuleAxis] - 2 * r.capsuleRadius);
        r.capsuleFriction = capsule->Friction();
        const std::array<const PhysicalWheel*, 2> wheels{front, rear};
        for (size_t w = 0; w < wheels.size(); ++w) {
            const Transform& anchor = wheels[w]->GetTransform();
            WheelLayout& wl = r.wheels[w];
            wl.anchor = toObject * ToBt(anchor.Position());
            wl.up = toObject.getBasis() * ToBt(anchor.Up());
            wl.spring = wheels[w]->_springStiffness;
            wl.damper = wheels[w]->_damperStiffness;
            wl.rest = wheels[w]->_restLength;
            wl.everyFrame = wheels[w]->_isPlayer;
        }
        for (const Ref<Rigidbody>& limbRef : unit->_ragdollBodies) {
            const Rigidbody* limb = limbRef.Get();
            if (!limb) continue;
            LimbLayout l;
            const glm::vec3 ls = glm::abs(limb->GetTransform().LossyScale());
            if (const SphereCollider* sphere = limb->GetComponent<SphereCollider>()) {
                l.kind = ColliderKind::Sphere;
                l.radius = sphere->Radius() * std::max({ls.x, ls.y, ls.z});
                l.local = toObject * ColliderPose(*sphere);
            } else if (const BoxCollider* box = limb->GetComponent<BoxCollider>()) {
                l.kind = ColliderKind::Box;
                l.halfExtents = ToBt(0.5f * box->Size() * ls);
                l.local = toObject * ColliderPose(*box);
            } else {
                continue;
            }
            r.limbs.push_back(l);
        }
        r.minVelocity = unit->_minVelocity;
        r.maxFallingVelocity = std::abs(unit->_maxFallingVelocity);
        out.riders.push_back(std::move(r));
    }
    if (out.riders.empty()) throw Error("RideTest: no riders");
    // The wheels measure their radius when they start.
    Frame();
    for (size_t i = 0; i < units.size(); ++i) {
        out.riders[i].wheels[0].radius = units[i]->_frontWheel->_wheelRadius;
        out.riders[i].wheels[1].radius = units[i]->_rearWheel->_wheelRadius;
    }
    return out;
}

// --- the same physics by hand on a bare Bullet world ---------------------------------------------

// The ride's bodies on a bare Bullet world, worked as the engine works them: wheel rays after
// the fixed steps of a frame (the player's every frame, the others' every few), spring-damper
// forces at the wheel anchors and kinematic limbs carried along before every step, drag and
// frozen axes after it, and each frame the units' speed limits. Riding decisions (the finger,
// lane changes, pitch easing in the air) are left out: they are game logic, not physics.
class BareRide {
public:
    explicit BareRide(const RideLayout& layout);
    ~BareRide();
    BareRide(const BareRide&) = delete;
    BareRide& operator=(const BareRide&) = delete;

    /// Puts every rider back where the scene starts it, at rest.
    void Restart();
    /// One frame of the scene's frame time; the number of fixed steps it ran.
    int Frame();

private:
    // Collision groups: riders meet the track, the finish trigger meets riders and limbs (not
    // the track it stands in: that pair is no ride physics), limbs meet nothing else (kinematic
    // against static), riders pass through each other.
    static constexpr int kTrackGroup = 1 << 0, kRiderGroup = 1 << 1, kLimbGroup = 1 << 2, kFinishGroup = 1 << 3;

    struct Wheel {
        const WheelLayout* layout = nullptr;
        float length = 0, lastLength = 0;
        btVector3 normal{0, 0, 0};
        bool hit = false;
    };
    struct Limb {
        const LimbLayout* layout = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btRigidBody> body;
    };
    struct Rider {
        const RiderLayout* layout = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btRigidBody> body;
        std::array<Wheel, 2> wheels;
        std::vector<Limb> limbs;
        btVector3 stepStartOrigin{0, 0, 0};
        float laneZ = 0; // the body's z at the start
        btTransform ObjectPose() const { return body->getWorldTransform() * layout->principal.inverse(); }
    };

    void Step(float dt);
    void Sense(Rider& r);
    void ClampVelocity(Rider& r, float dt);
    void Add(btRigidBody& body, int group, int mask) { world_.addRigidBody(&body, group, mask); }

    const RideLayout& layout_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    btTriangleMesh trackMesh_;
    std::unique_ptr<btBvhTriangleMeshShape> trackShape_;
    std::unique_ptr<btRigidBody> track_;
    btBoxShape finishShape_;
    std::unique_ptr<btRigidBody> finish_;
    std::vector<Rider> riders_;
    double accumulator_ = 0;
    int64_t frameCount_ = 0;
};

BareRide::BareRide(const RideLayout& layout) : layout_(layout), finishShape_(layout.finishHalfExtents) {
    CountBulletAllocations();
    world_.setForceUpdateAllAabbs(false);
    world_.setGravity(layout.gravity);

    for (size_t i = 0; i + 2 < layout.trackTriangles.size(); i += 3)
        trackMesh_.addTriangle(layout.trackTriangles[i], layout.trackTriangles[i + 1], layout.trackTriangles[i + 2]);
    trackShape_ = std::make_unique<btBvhTriangleMeshShape>(&trackMesh_, true);
    track_ = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, trackShape_.get()));
    track_->setFriction(layout.trackFriction);
    Add(*track_, kTrackGroup, kRiderGroup);

    finishShape_.setMargin(std::min(0.04f, 0.5f * finishShape_.getHalfExtentsWithMargin().minAxis()));
    finish_ = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &finishShape_));
    finish_->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    finish_->setWorldTransform(layout.finish);
    Add(*finish_, kFinishGroup, kRiderGroup | kLimbGroup);
    finish_->forceActivationState(DISABLE_DEACTIVATION);

    riders_.resize(layout.riders.size());
    for (size_t i = 0; i < riders_.size(); ++i) {
        Rider& r = riders_[i];
        const RiderLayout& rl = layout.riders[i];
        r.layout = &rl;
        if (rl.capsuleAxis == 0) r.shape = std::make_unique<btCapsuleShapeX>(rl.capsuleRadius, rl.capsuleCylinder);
        else if (rl.capsuleAxis == 1) r.shape = std::make_unique<btCapsuleShape>(rl.capsuleRadius, rl.capsuleCylinder);
        else r.shape = std::make_unique<btCapsuleShapeZ>(rl.capsuleRadius, rl.capsuleCylinder);
        btVector3 inertia;
        r.shape->calculateLocalInertia(rl.mass, inertia);
        r.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(rl.mass, nullptr, r.shape.get(), inertia));
        r.body->setFriction(rl.capsuleFriction);
        r.body->setLinearFactor(rl.linearFactor);
        r.body->setAngularFactor(rl.angularFactor);
        // Swept like the engine's fast bodies: past half the smallest size per step.
        btVector3 lo, hi;
        r.shape->getAabb(btTransform::getIdentity(), lo, hi);
        const float smallest = (hi - lo).minAxis();
        r.body->setCcdMotionThreshold(0.5f * smallest);
        r.body->setCcdSweptSphereRadius(0.2f * smallest);
        Add(*r.body, kRiderGroup, kTrackGroup | kFinishGroup);
        r.body->forceActivationState(DISABLE_DEACTIVATION);
        for (size_t w = 0; w < r.wheels.size(); ++w) r.wheels[w].layout = &rl.wheels[w];
        for (const LimbLayout& ll : rl.limbs) {
            Limb limb;
            limb.layout = &ll;
            if (ll.kind == ColliderKind::Box) {
                auto box = std::make_unique<btBoxShape>(ll.halfExtents);
                box->setMargin(std::min(0.04f, 0.5f * ll.halfExtents.minAxis()));
                limb.shape = std::move(box);
            } else {
                limb.shape = std::make_unique<btSphereShape>(ll.radius);
            }
            limb.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, limb.shape.get()));
            limb.body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            Add(*limb.body, kLimbGroup, kFinishGroup);
            limb.body->forceActivationState(DISABLE_DEACTIVATION);
            r.limbs.push_back(std::move(limb));
        }
    }
    Restart();
}

BareRide::~BareRide() {
    for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
}

void BareRide::Restart() {
    for (Rider& r : riders_) {
        const btTransform pose = r.layout->start * r.layout->principal;
        r.body->setWorldTransform(pose);
        r.body->setInterpolationWorldTransform(pose);
        r.laneZ = pose.getOrigin().z();
        r.body->setLinearVelocity(btVector3(0, 0, 0));
        r.body->setAngularVelocity(btVector3(0, 0, 0));
        r.body->clearForces();
        world_.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(r.body->getBroadphaseHandle(), &dispatcher_);
        for (Wheel& w : r.wheels) {
            w.length = w.lastLength = w.layout->rest;
            w.normal = btVector3(0, 0, 0);
            w.hit = false;
        }
        for (Limb& l : r.limbs) {
            const btTransform at = r.layout->start * l.layout->local;
            l.body->setWorldTransform(at);
            l.body->setInterpolationWorldTransform(at);
        }
    }
}

int BareRide::Frame() {
    ++frameCount_;
    // The engine's fixed-step loop: the same clamp, tolerance and accumulator.
    const float dt = layout_.frameTime;
    accumulator_ += std::min(dt, Time::kMaxFrameStep);
    int steps = 0;
    while (accumulator_ >= layout_.fixedStep - 1e-7) {
        accumulator_ -= layout_.fixedStep;
        Step(layout_.fixedStep);
        ++steps;
    }
    for (Rider& r : riders_) {
        Sense(r);
        ClampVelocity(r, dt);
    }
    return steps;
}

void BareRide::Step(float dt) {
    for (Rider& r : riders_) {
        const btTransform object = r.ObjectPose();
        for (Wheel& w : r.wheels) {
            const WheelLayout& wl = *w.layout;
            const float spring = (wl.rest - w.length) * wl.spring;
            const float damper = (w.lastLength - w.length) / dt * wl.damper;
            w.lastLength = w.length;
            const btVector3 at = object * wl.anchor;
            r.body->applyForce(w.normal * (spring + damper), at - r.body->getCenterOfMassPosition());
        }
        for (Limb& l : r.limbs) l.body->setWorldTransform(object * l.layout->local);
        // A rider free across the track keeps its lane, as the player's lane move places it.
        if (r.body->getLinearFactor().z() != 0) {
            btTransform pose = r.body->getWorldTransform();
            pose.getOrigin().setZ(r.laneZ);
            r.body->setWorldTransform(pose);
        }
        r.stepStartOrigin = r.body->getWorldTransform().getOrigin();
    }
    world_.stepSimulation(dt, 0);
    for (Rider& r : riders_) {
        btRigidBody& b = *r.body;
        b.setLinearVelocity(b.getLinearVelocity() * (1.0f / (1.0f + r.layout->drag * dt)) * b.getLinearFactor());
        b.setAngularVelocity(b.getAngularVelocity() * (1.0f / (1.0f + r.layout->angularDrag * dt)) * b.getAngularFactor());
        btTransform pose = b.getWorldTransform();
        btVector3 origin = pose.getOrigin();
        for (int axis = 0; axis < 3; ++axis)
            if (b.getLinearFactor()[axis] == 0) origin[axis] = r.stepStartOrigin[axis];
        pose.setOrigin(origin);
        b.setWorldTransform(pose);
    }
}

void BareRide::Sense(Rider& r) {
    const btTransform object = r.ObjectPose();
    for (Wheel& w : r.wheels) {
        const WheelLayout& wl = *w.layout;
        if (!wl.everyFrame && frameCount_ % layout_.senseEveryFrames != 0) continue;
        const btVector3 from = object * wl.anchor;
        const btVector3 to = from - object.getBasis() * wl.up * (wl.rest + wl.radius);
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        ray.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        ray.m_collisionFilterMask = kTrackGroup;
        world_.rayTest(from, to, ray);
        w.hit = ray.hasHit();
        if (!w.hit) {
            w.length = w.lastLength = wl.rest;
            continue;
        }
        w.length = ray.m_closestHitFraction * (wl.rest + wl.radius) - wl.radius;
        const btScalar n = ray.m_hitNormalWorld.length();
        w.normal = n > 1e-5f ? ray.m_hitNormalWorld / n : btVector3(0, 0, 0);
    }
}

void BareRide::ClampVelocity(Rider& r, float dt) {
    btVector3 v = r.body->getLinearVelocity();
    v.setX(std::max(v.x(), r.layout->minVelocity));
    v.setY(std::max(v.y(), -r.layout->maxFallingVelocity));
    const bool grounded = r.wheels[0].hit && r.wheels[1].hit;
    if (!grounded && v.y() > 0) v.setX(v.x() + Unit::kRisingPush * dt);
    r.body->setLinearVelocity(v * r.body->getLinearFactor());
}

// --- running and reporting -----------------------------------------------------------------------

struct RideTotals {
    int64_t frames = 0, steps = 0;
    double nanoseconds = 0;
    uint64_t allocations = 0;       // heap blocks of the whole process, Bullet's included
    uint64_t bulletAllocations = 0; // of those, the ones through Bullet's allocator
};

// Rides of kRideFrames frames, each from a restart (the set-up's first load included, so that
// every ride is the same); the warm-ups and restarts are not timed. `frame` runs one frame and
// returns its fixed steps.
template <class Restart, class RunFrame>
RideTotals Ride(benchmark::State& state, Restart&& restart, RunFrame&& frame) {
    RideTotals totals;
    int ridden = 0;
    const auto warmUp = [&] {
        for (ridden = 0; ridden < kWarmupFrames; ++ridden) frame();
    };
    restart();
    warmUp();
    for (auto _ : state) {
        if (ridden == kRideFrames) {
            state.PauseTiming();
            restart();
            warmUp();
            state.ResumeTiming();
        }
        const uint64_t allocationsBefore = bench::AllocationCount();
        const uint64_t bulletBefore = g_bulletAllocations.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        const int steps = frame();
        const auto end = std::chrono::steady_clock::now();
        totals.allocations += bench::AllocationCount() - allocationsBefore;
        totals.bulletAllocations += g_bulletAllocations.load(std::memory_order_relaxed) - bulletBefore;
        totals.nanoseconds += std::chrono::duration<double, std::nano>(end - start).count();
        totals.steps += steps;
        ++totals.frames;
        ++ridden;
    }
    return totals;
}

// Nanoseconds per frame of the last run of each bench, for the ratio of the two.
double g_sceneNsPerFrame = 0;
double g_bareNsPerFrame = 0;

void Report(benchmark::State& state, const RideTotals& t, double& nsPerFrame) {
    if (t.frames == 0) return;
    nsPerFrame = t.nanoseconds / static_cast<double>(t.frames);
    state.counters["steps_per_frame"] = static_cast<double>(t.steps) / static_cast<double>(t.frames);
    state.counters["ns_per_step"] = t.steps ? t.nanoseconds / static_cast<double>(t.steps) : 0.0;
    state.counters["heap_allocs_per_frame"] = static_cast<double>(t.allocations) / static_cast<double>(t.frames);
    state.counters["bt_allocs_per_frame"] = static_cast<double>(t.bulletAllocations) / static_cast<double>(t.frames);
    if (g_sceneNsPerFrame > 0 && g_bareNsPerFrame > 0)
        state.counters["engine_over_bare"] = g_sceneNsPerFrame / g_bareNsPerFrame;
}

void BM_RideSceneFrame(benchmark::State& state) {
    try {
        RideScene ride;
        const RideTotals totals = Ride(state, [&] { ride.Reload(); }, [&] { return ride.Frame(); });
        Report(state, totals, g_sceneNsPerFrame);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_RideSceneFrame)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

void BM_BareBulletRide(benchmark::State& state) {
    try {
        RideLayout layout;
        {
            RideScene scene;
            layout = scene.Layout();
        }
        BareRide ride(layout);
        const RideTotals totals = Ride(state, [&] { ride.Restart(); }, [&] { return ride.Frame(); });
        state.counters["riders"] = static_cast<double>(layout.riders.size());
        state.counters["track_triangles"] = static_cast<double>(layout.trackTriangles.size() / 3);
        Report(state, totals, g_bareNsPerFrame);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_BareBulletRide)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vesk
