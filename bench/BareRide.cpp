/*
 * Redoes the ride's physics work in a separate Bullet world, fed from the live scene, and counts
 * what it did. Follow reads the scene: it makes, keeps or drops one Piece per object, copies poses
 * and velocities, then copies the state of each rider. Frame applies the changes Follow queued,
 * runs the fixed steps with the riders' forces, then casts the rays and applies the per-frame
 * rules. World membership changes in ApplyChanges, so the cost of a swap falls in Frame. A Follow
 * before each Frame keeps the two worlds close, and the drift counters show how close.
 */
#include "bench/BareRide.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/GameStateMachine.h"
#include "core/GameplaySettings.h"
#include "platform/base/Error.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ragdoll/RagdollController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "ride/BlobShadow.h"
#include "ride/InputController.h"
#include "ride/PhysicalWheel.h"
#include "ride/Player.h"
#include "ride/Unit.h"

namespace vesk::bench {
namespace {

// As the engine builds its shapes and eases a rider in the air.
constexpr float kDefaultMargin = 0.04f;
// A frame of 1/60 s closes 5/60, about 8 percent, of the remaining pitch gap. RideRules clamps the
// share to 1, which a frame of 0.2 s reaches.
constexpr float kPitchEaseRate = 5.0f; // per second

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// glm's constructor takes w first and Bullet's takes it last, so the order differs between the two
// directions.
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }
btTransform ObjectPose(const Transform& t) { return Pose(t.Position(), t.Rotation()); }
// A Bullet transform here holds a rotation and a position but no scale, so the centre goes through
// the collider's whole transform while BuildShape scales the sizes.
btTransform ColliderPose(const Collider& c) {
    return Pose(c.GetTransform().TransformPoint(c.Center()), c.GetTransform().Rotation());
}

// A vector too short to have a direction becomes zero instead of dividing by almost nothing. A
// wheel with such a normal then gives no suspension force in PushRider.
btVector3 SafeNormal(const btVector3& n) {
    const btScalar length = n.length();
    return length <= 0.00001f ? btVector3(0, 0, 0) : n / length;
}

// A weight in [0, 1], as the ragdoll reads its weights.
float Weight(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

// Angular velocity (rad/s) that turns `from` into `to` over `dt` seconds, the short way.
btVector3 TurnRate(const btQuaternion& from, const btQuaternion& to, float dt) {
    // A quaternion and its negative are the same rotation, and the one with w >= 0 turns at most
    // 180 degrees. A turn of 270 degrees has w = -0.707; negated, it is 90 degrees the other way,
    // and over 0.02 s that gives 1.571 / 0.02, about 78.5 rad/s.
    btQuaternion delta = (to * from.inverse()).normalized();
    if (delta.w() < 0) delta = -delta;
    const float angle = 2.0f * std::acos(std::clamp(static_cast<float>(delta.w()), -1.0f, 1.0f));
    const float s = std::sqrt(std::max(0.0f, 1.0f - static_cast<float>(delta.w() * delta.w())));
    // s is the sine of the half angle. Near zero the axis cannot be told from rounding noise, so
    // no turn is asked for.
    if (s < 1e-6f) return {0, 0, 0};
    return btVector3(delta.x(), delta.y(), delta.z()) / s * (angle / dt);
}

// A factor of 0 keeps Bullet from accelerating the body along that world axis. Step multiplies the
// velocity by it too, and tests for exactly 0 to find the axes whose position it puts back.
btVector3 LinearFactor(RigidbodyConstraints k) {
    return {HasAll(k, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasAll(k, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasAll(k, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
btVector3 AngularFactor(RigidbodyConstraints k) {
    return {HasAll(k, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasAll(k, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasAll(k, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// What a bare object stands for: the pair filter and the rays read it.
struct Tag {
    const Rigidbody* body = nullptr; // the body it is or moves with; null for a static object
    int layer = 0;
    bool trigger = false;
    bool dynamic = false; // its body is dynamic
};

// MakeStandalone and MakeBody set the user pointer to the tag inside the Piece. Pieces are held by
// unique_ptr, so that address stays valid while the vector that lists them grows or is reordered.
const Tag* TagOf(const btBroadphaseProxy* p) {
    const auto* o = p ? static_cast<const btCollisionObject*>(p->m_clientObject) : nullptr;
    return o ? static_cast<const Tag*>(o->getUserPointer()) : nullptr;
}

// The engine's pair rules: a body's parts never meet, static objects never meet each other, a
// solid pair needs a dynamic side, and the layers must collide.
struct PairFilter final : btOverlapFilterCallback {
    // Read at every pair test that gets as far as the layers, so the Impl constructor sets it
    // before the first object joins the world.
    const LayerCollisionMatrix* layers = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Tag* a = TagOf(p0);
        const Tag* b = TagOf(p1);
        if (!a || !b) return true;
        // A Follower's tag names the body it moves with, so a bike's own trigger or mesh makes no
        // pair with that bike.
        if (a->body && a->body == b->body) return false;
        if (!a->body && !b->body) return false;
        // Two kinematic solids of different bodies give no pair, but a trigger on either side lets
        // the pair through to the layer test.
        if (!a->trigger && !b->trigger && !a->dynamic && !b->dynamic) return false;
        return layers->Collides(a->layer, b->layer);
    }
};

// The nearest solid object on a layer of the mask, as the wheels and shadows ask for it.
struct GroundRay final : btCollisionWorld::ClosestRayResultCallback {
    GroundRay(const btVector3& from, const btVector3& to, LayerMask m) : ClosestRayResultCallback(from, to), mask(m) {}
    LayerMask mask;
    // Asked before the shape is tested, so rejected objects cost little. The rider's own body is
    // not singled out: it is passed over when its layer is outside the mask.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Tag* t = TagOf(proxy);
        return t && !t->trigger && mask.Contains(t->layer);
    }
};

// One bare object: a static collider, a trigger or mesh moving with a body, or a body made of its
// solid colliders.
struct Piece {
    // Just a Body can be dynamic. Static and Follower objects have mass 0, and since AdoptPieces
    // alone places them after they are made, they stand still during the steps of a Frame.
    enum class Role { Static, Follower, Body };
    Role role = Role::Static;
    Ref<Collider> collider;                  // Static and Follower
    Ref<Rigidbody> rb;                       // Body, and the body a Follower moves with
    std::vector<const Collider*> parts;      // Body: its solid colliders as built
    // Declared in the order each needs the one before it, so that they go in reverse.
    std::unique_ptr<btTriangleMesh> mesh;                      // a mesh collider's triangles
    std::vector<std::unique_ptr<btCollisionShape>> partShapes; // the compound's children
    std::unique_ptr<btCollisionShape> shape;                   // the object's shape (a compound for several parts)
    std::unique_ptr<btRigidBody> object;
    btTransform principal = btTransform::getIdentity(); // Body: its Bullet frame in the object's frame
    btVector3 inertia{0, 0, 0};                          // Body: for its dynamic mass
    Tag tag;
    // As built or last switched to.
    bool kinematic = false;
    // Configure records these four, and Gather compares them with the Rigidbody to find a body
    // that needs a Switch.
    float mass = 1.0f;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // Followed each frame.
    float drag = 0.0f, angularDrag = 0.0f;
    glm::mat4 placed{0.0f}; // Static and Follower: the collider's matrix it stands at
    // Bullet origin just before the step, from which Step restores the frozen axes.
    btVector3 stepStartOrigin{0, 0, 0};
    bool inWorld = false;
    bool seen = false;     // found by the last Follow
    bool switched = false; // kinematic, mass, constraints, gravity or layer changed: redone next frame
    bool moved = false;    // a static object moved: its box is refreshed next frame

    // The Bullet transform is the object's pose times principal, and this undoes the second
    // factor. With a collider centred 0.5 above an unrotated object, a Bullet origin at y 1.5
    // means an object at y 1.0.
    btTransform BodyObjectPose() const { return object->getWorldTransform() * principal.inverse(); }
};

// MakeRiders fills the upper fields once per rig. AdoptRiders refreshes the lower ones at each
// Follow, and from there Sense and PushRider carry them on. In a rider's pair, index 0 is the
// front wheel.
struct WheelRig {
    const PhysicalWheel* wheel = nullptr;
    btVector3 anchor{0, 0, 0}; // in the rider object's frame
    btVector3 up{0, 1, 0};     // suspension axis in the rider object's frame
    float spring = 0, damper = 0, rest = 0, radius = 0;
    bool everyFrame = false;
    LayerMask mask;
    // Followed each frame, then worked.
    bool on = false;
    float length = 0, lastLength = 0;
    btVector3 normal{0, 0, 0};
    bool hit = false, downhill = false;
};

// Links a ragdoll muscle's body to its piece. lastTarget has a meaning only while seen is true,
// which CarryLimbs sets once it has pulled the limb in a step.
struct LimbRig {
    Piece* piece = nullptr;
    size_t muscle = 0;       // its muscle in the rider's ragdoll
    btTransform local = btTransform::getIdentity();       // where a kinematic limb rides, in the rider object's frame
    btTransform targetLocal = btTransform::getIdentity(); // the pose a dynamic limb is pulled toward, in the rider object's frame
    float pull = 0;          // share of the gap to the pose closed each step; 0: free
    btVector3 lastTarget{0, 0, 0};
    bool seen = false;
};

struct RiderRig {
    Ref<Unit> unit;
    Ref<Player> player; // empty for a rival
    // Borrowed from pieces, as are the limbs' pointers. Making or dropping a Body sets
    // ridersStale, so the rigs are built anew in the same Follow.
    Piece* body = nullptr;
    std::array<WheelRig, 2> wheels;
    std::vector<LimbRig> limbs;
    const BlobShadow* shadow = nullptr;
    // Followed each frame, then worked.
    bool on = false, shadowOn = false, prevGrounded = false, finger = true, gas = false;
    float targetPitch = 0, minVelocity = 0, maxFall = 0, touchTimer = 0;
    // The player's.
    bool inAir = false, canGoHill = true, pushAlways = false, nitro = false, infiniteNitro = false;
    float nitroValue = 0, burnRate = 0, nosForce = 0, forcePower = 0, forwardPower = 0;
    float laneTarget = 0, laneSmooth = 0, laneSpeed = 0, laneDrag = 0;

    // Both wheels must touch. A rider without one of its wheels keeps hit false for it and so
    // counts as in the air.
    bool Grounded() const { return wheels[0].hit && wheels[1].hit; }
};

} // namespace

struct BareRide::Impl {
    explicit Impl(Scene& s);
    ~Impl();

    // --- following the scene (not timed) -----------------------------------------------------

    void Follow();
    void Gather();
    std::unique_ptr<Piece> MakeStandalone(const Collider& c, Rigidbody* owner);
    std::unique_ptr<Piece> MakeBody(Rigidbody& rb, const std::vector<const Collider*>& parts);
    bool BuildShape(const Collider& c, std::unique_ptr<btCollisionShape>& shape, std::unique_ptr<btTriangleMesh>& mesh);
    void Configure(Piece& p);
    void AdoptPieces();
    void MakeRiders();
    void AdoptRiders();

    // --- the physics work (timed) ------------------------------------------------------------

    void Frame(int steps);
    void ApplyChanges();
    void Switch(Piece& p);
    void Add(Piece& p);
    void Remove(Piece& p);
    void Step(float dt);
    void PushRider(RiderRig& r, float dt);
    void CarryLimbs(RiderRig& r, float dt);
    void ReadContacts();
    void Sense(RiderRig& r);
    void RideRules(RiderRig& r, float dt);
    void CastDown(GroundRay& ray);

    Scene& scene;
    const PhysicsSettings& settings;
    // From here to world, members hold pointers to ones declared above them, so the order of these
    // lines is part of the setup and must stay.
    PairFilter filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<Piece>> pieces;
    std::unordered_map<const void*, Piece*> index; // game collider (Static, Follower) or body (Body) -> piece
    std::vector<Piece*> added;                     // made by Follow, joining the world next frame
    // Still owned here after leaving pieces, because Bullet holds their raw pointers until
    // ApplyChanges removes them, and AdoptPieces may still read an old rider's body.
    std::vector<std::unique_ptr<Piece>> gone;      // dropped by Follow, leaving the world next frame
    std::vector<RiderRig> riders;
    bool ridersStale = true;

    // Per-frame values taken from the engine.
    int64_t frameCount = 0;
    float frameDelta = 1.0f / 60.0f, fixedDelta = 0.02f;
    int senseEveryFrames = 1;
    bool won = false;
    float maxForward = 99, extraGravity = 0;

    // Scratch of Follow, kept between frames.
    std::vector<Collider*> colliders;
    std::vector<Unit*> units;
    std::unordered_map<Rigidbody*, std::vector<const Collider*>> bodyParts;
    std::vector<std::pair<const Collider*, Rigidbody*>> standalones;
    // Object addresses, the smaller one first. lastTouching holds the sorted pairs of the step
    // before, which ReadContacts compares with the new ones.
    std::vector<std::pair<uintptr_t, uintptr_t>> touching, lastTouching;

    BareRideCounts counts;
};

BareRide::Impl::Impl(Scene& s) : scene(s), settings(s.Services().GetPhysics().Settings()) {
    filter.layers = &settings.layers;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Bullet then refreshes the boxes of active objects alone, which spares the large track at
    // every step. The price is that a static object that has moved needs the updateSingleAabb call
    // in ApplyChanges.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(settings.gravity));
    Follow();
    // The first filling of the world happens here and not in the first Frame, though it does count
    // in rebuilds.
    ApplyChanges();
    bool track = false;
    for (const auto& p : pieces) track = track || (p->role == Piece::Role::Static && p->mesh);
    if (!track) throw Error("the scene has no track mesh to ride on");
    if (riders.empty()) throw Error("the scene has no riders");
}

// pieces and gone are declared after world and so are destroyed before it. The bodies must leave
// the world first, or it would be torn down holding pointers to freed objects.
BareRide::Impl::~Impl() {
    for (const auto& p : pieces)
        if (p->inWorld) world.removeRigidBody(p->object.get());
    for (const auto& p : gone)
        if (p->inWorld) world.removeRigidBody(p->object.get());
}

// --- following the scene ---------------------------------------------------------------------

void BareRide::Impl::Follow() {
    const Time& time = scene.Services().GetTime();
    frameCount = time.FrameCount();
    frameDelta = time.DeltaTime();
    fixedDelta = time.FixedDeltaTime();
    const GameplaySettings& gameplay = GameplaySettings::InstanceOrDefaults(scene);
    // A setting of 0 or less becomes 1, since Sense takes a remainder by this number.
    senseEveryFrames = std::max(1, gameplay.updateWheelEveryFrames);
    maxForward = gameplay.playerMaxForwardVelocity;
    extraGravity = gameplay.playerExtraGravityForce;
    // Looked up, never made: the game's own lookup makes a missing machine.
    const GameStateMachine* machine = scene.FindObjectOfType<GameStateMachine>();
    won = machine && machine->WasWin();

    // Gather goes first so that new pieces are adopted in the same call. AdoptPieces needs the old
    // rigs to measure the drift, so MakeRiders, which clears them, comes after it, and AdoptRiders
    // then fills whichever rigs are current.
    Gather();
    AdoptPieces();
    if (ridersStale) MakeRiders();
    AdoptRiders();
}

bool BareRide::Impl::BuildShape(const Collider& c, std::unique_ptr<btCollisionShape>& shape,
                                std::unique_ptr<btTriangleMesh>& mesh) {
    if (!c.Problem().empty()) return false;
    // A mirrored object has a negative scale, and shapes need positive sizes.
    const glm::vec3 s = glm::abs(c.GetTransform().LossyScale());
    switch (c.Kind()) {
    case ColliderKind::Box: {
        const glm::vec3 h = 0.5f * static_cast<const BoxCollider&>(c).Size() * s;
        auto box = std::make_unique<btBoxShape>(ToBt(h));
        // Bullet keeps a box's margin inside its size, so a thin box needs a smaller one. A half
        // extent of 0.02 gives a margin of 0.01, leaving a core of 0.01 where 0.04 would leave
        // less than nothing.
        box->setMargin(std::min(kDefaultMargin, 0.5f * std::min({h.x, h.y, h.z})));
        shape = std::move(box);
        return true;
    }
    case ColliderKind::Sphere:
        // A Bullet sphere has one radius, so under an uneven scale the largest axis decides.
        shape = std::make_unique<btSphereShape>(static_cast<const SphereCollider&>(c).Radius() * std::max({s.x, s.y, s.z}));
        return true;
    case ColliderKind::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        const int axis = static_cast<int>(cap.Direction());
        // The radius follows the larger scale of the two axes across the capsule. Bullet wants the
        // length between the cap centres: height 2 and radius 0.5 give 1. A capsule shorter than
        // its two caps gives 0, which is a sphere.
        const float r = cap.Radius() * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float cylinder = std::max(0.0f, cap.Height() * s[axis] - 2 * r);
        if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return true;
    }
    case ColliderKind::Mesh: {
        const auto& m = static_cast<const MeshCollider&>(c);
        if (m.TriangleCount() == 0) return false;
        mesh = std::make_unique<btTriangleMesh>();
        const auto& v = m.Vertices();
        const auto& idx = m.Indices();
        // Vertices are scaled here because the pose cannot do it. The bound i + 2 leaves out an
        // incomplete triangle at the end of the indices.
        for (size_t i = 0; i + 2 < idx.size(); i += 3)
            mesh->addTriangle(ToBt(v[static_cast<size_t>(idx[i])] * s), ToBt(v[static_cast<size_t>(idx[i + 1])] * s),
                              ToBt(v[static_cast<size_t>(idx[i + 2])] * s));
        // The shape reads its triangles through this pointer for as long as it lives, which is why
        // the caller keeps the mesh in the Piece.
        shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        // A running total: a mesh that Gather has remade is counted again.
        counts.trackTriangles += m.TriangleCount();
        return true;
    }
    }
    return false;
}

void BareRide::Impl::Gather() {
    colliders.clear();
    scene.FindObjectsOfType(colliders);
    // The entries stay, with empty lists, so their storage is reused. The loop below skips bodies
    // that got no parts this time.
    for (auto& [body, parts] : bodyParts) parts.clear();
    standalones.clear();
    for (const Collider* c : colliders) {
        if (!c->IsActiveAndEnabled()) continue;
        Rigidbody* owner = c->AttachedRigidbody();
        // Solid boxes, spheres and capsules of a body form its own shape. Its triggers, and its
        // meshes while it is kinematic, become Followers, and colliders without a body become
        // Static pieces.
        if (owner && !c->IsTrigger() && c->Kind() != ColliderKind::Mesh) bodyParts[owner].push_back(c);
        // A mesh cannot move with a dynamic body (the engine leaves it out).
        else if (!(owner && c->Kind() == ColliderKind::Mesh && !owner->IsKinematic())) standalones.emplace_back(c, owner);
    }
    // Mark and sweep: what the loops below do not mark as seen is dropped at the end.
    for (const auto& p : pieces) p->seen = false;

    // Puts a new piece under the key and leaves the old one unseen for the sweep. When no shape
    // could be built, the key is dropped, so the next Follow tries again.
    const auto replace = [this](const void* key, std::unique_ptr<Piece> made) {
        auto it = index.find(key);
        if (it != index.end()) it->second->seen = false; // the old one goes
        if (!made) {
            if (it != index.end()) index.erase(it);
            return;
        }
        made->seen = true;
        index[key] = made.get();
        added.push_back(made.get());
        pieces.push_back(std::move(made));
    };
    for (auto& [rb, parts] : bodyParts) {
        if (parts.empty()) continue;
        auto it = index.find(rb);
        Piece* p = it != index.end() ? it->second : nullptr;
        // The key is a raw address, which a new body may reuse after the old one is destroyed. The
        // old piece's Ref no longer yields that body then, so this test fails and the piece is
        // remade.
        if (p && p->rb.Get() == rb && p->parts == parts) {
            p->seen = true;
            const bool flags = rb->IsKinematic() != p->kinematic || rb->Mass() != p->mass || rb->UseGravity() != p->useGravity ||
                               rb->Constraints() != p->constraints || rb->GetGameObject().Layer() != p->tag.layer;
            // Kept set until ApplyChanges does the switch, even if a second Follow comes first.
            // The shape is unaffected by these values, so the piece is set up again in place and
            // not rebuilt.
            p->switched = p->switched || flags;
            continue;
        }
        replace(rb, MakeBody(*rb, parts));
        ridersStale = true;
    }
    for (const auto& [c, owner] : standalones) {
        auto it = index.find(c);
        Piece* p = it != index.end() ? it->second : nullptr;
        const Piece::Role role = owner ? Piece::Role::Follower : Piece::Role::Static;
        // Role, body, trigger flag and layer are built into the object and its tag by
        // MakeStandalone, so a change in one of them means a new piece. A mere move is left to
        // AdoptPieces.
        if (p && p->collider.Get() == c && p->role == role && p->rb.Get() == owner && p->tag.trigger == c->IsTrigger() &&
            p->tag.layer == c->GetGameObject().Layer()) {
            p->seen = true;
            continue;
        }
        replace(c, MakeStandalone(*c, owner));
    }
    // What was not found goes (a picked coin, a fallen rider's capsule, a destroyed object).
    for (size_t i = 0; i < pieces.size();) {
        if (pieces[i]->seen) {
            ++i;
            continue;
        }
        Piece* p = pieces[i].get();
        const void* key = p->role == Piece::Role::Body ? static_cast<const void*>(p->rb.Get()) : p->collider.Get();
        // When the piece was replaced, its key already leads to the new one, and that entry must
        // stay.
        if (auto it = index.find(key); it != index.end() && it->second == p) index.erase(it);
        // Keys of destroyed objects read as null: drop every entry that still points here.
        std::erase_if(index, [p](const auto& entry) { return entry.second == p; });
        // A piece made by an earlier Follow may not have joined the world yet. Left in added, it
        // would be added by ApplyChanges after it had been freed.
        std::erase(added, p);
        if (p->role == Piece::Role::Body) ridersStale = true;
        gone.push_back(std::move(pieces[i]));
        // The last piece fills the gap and i stays, so that piece is checked next. If i is the
        // last, an emptied pointer is moved onto itself and then popped.
        pieces[i] = std::move(pieces.back());
        pieces.pop_back();
    }
}

std::unique_ptr<Piece> BareRide::Impl::MakeStandalone(const Collider& c, Rigidbody* owner) {
    auto p = std::make_unique<Piece>();
    p->role = owner ? Piece::Role::Follower : Piece::Role::Static;
    p->collider = Ref<Collider>(const_cast<Collider*>(&c));
    p->rb = Ref<Rigidbody>(owner);
    if (!BuildShape(c, p->shape, p->mesh)) return nullptr;
    // There is no motion state, so poses are written straight into the object.
    p->object = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, p->shape.get()));
    p->object->setUserPointer(&p->tag);
    p->object->setFriction(c.Friction());
    p->tag.body = owner;
    p->tag.layer = c.GetGameObject().Layer();
    p->tag.trigger = c.IsTrigger();
    p->tag.dynamic = owner && !owner->IsKinematic();
    int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds the trigger's contacts, so ReadContacts can count them, but they push
    // nothing.
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p->object->setCollisionFlags(flags);
    const btTransform pose = ColliderPose(c);
    p->object->setWorldTransform(pose);
    p->object->setInterpolationWorldTransform(pose);
    p->placed = c.GetTransform().LocalToWorld();
    return p;
}

std::unique_ptr<Piece> BareRide::Impl::MakeBody(Rigidbody& rb, const std::vector<const Collider*>& parts) {
    auto p = std::make_unique<Piece>();
    p->role = Piece::Role::Body;
    p->rb = Ref<Rigidbody>(&rb);
    p->parts = parts;
    const btTransform toObject = ObjectPose(rb.GetTransform()).inverse();
    // Stays empty, because Gather puts no mesh collider among a body's parts.
    std::unique_ptr<btTriangleMesh> noMesh;
    if (parts.size() == 1) {
        if (!BuildShape(*parts.front(), p->shape, noMesh)) return nullptr;
        p->principal = toObject * ColliderPose(*parts.front());
    } else {
        // Several solid parts: a compound about the object's origin (the engine turns it about
        // the centre of mass; no body of the ride has more than one part).
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        for (const Collider* c : parts) {
            std::unique_ptr<btCollisionShape> part;
            // A part without a usable shape is left out, yet it stays in p->parts. The list
            // therefore still matches at the next Follow, and the body is not rebuilt every time.
            if (!BuildShape(*c, part, noMesh)) continue;
            compound->addChildShape(toObject * ColliderPose(*c), part.get());
            p->partShapes.push_back(std::move(part));
        }
        if (p->partShapes.empty()) return nullptr;
        p->shape = std::move(compound);
    }
    // The mass of 1 is a placeholder that Configure replaces below.
    p->object = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, p->shape.get()));
    p->object->setUserPointer(&p->tag);
    // Bullet's own damping is off because Step applies the drag itself.
    p->object->setDamping(0, 0);
    // Bullet multiplies the two objects' frictions, as the engine does its colliders'.
    p->object->setFriction(parts.front()->Friction());
    p->tag.body = &rb;
    Configure(*p);
    const btTransform pose = ObjectPose(rb.GetTransform()) * p->principal;
    p->object->setWorldTransform(pose);
    p->object->setInterpolationWorldTransform(pose);
    return p;
}

// Mass, flags, axes, gravity and sweeping of a body as its Rigidbody has them now.
void BareRide::Impl::Configure(Piece& p) {
    const Rigidbody& rb = *p.rb.Get();
    btRigidBody& o = *p.object;
    p.kinematic = rb.IsKinematic();
    p.mass = rb.Mass();
    p.useGravity = rb.UseGravity();
    p.constraints = rb.Constraints();
    p.tag.layer = rb.GetGameObject().Layer();
    p.tag.dynamic = !p.kinematic;
    // The flags are read before setMassProps and written after it: a mass of 0 makes Bullet mark
    // the body static, and that mark must not remain on a kinematic body.
    int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (p.kinematic) {
        o.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setCcdMotionThreshold(0);
    } else {
        p.shape->calculateLocalInertia(p.mass, p.inertia);
        o.setMassProps(p.mass, p.inertia);
        // Swept past half its smallest size per step, as the engine sweeps its fast bodies.
        btVector3 lo, hi;
        p.shape->getAabb(btTransform::getIdentity(), lo, hi);
        // A sphere of radius 0.3 has a smallest size of 0.6, so it is swept once it moves more
        // than 0.3 in a step, which at 0.02 s means 15 units per second.
        const float smallest = (hi - lo).minAxis();
        o.setCcdMotionThreshold(0.5f * smallest);
        o.setCcdSweptSphereRadius(0.5f * smallest);
    }
    o.setCollisionFlags(flags);
    // Without this flag, addRigidBody would give the body the world's gravity again. The
    // setGravity call comes after the mass is set, since Bullet stores gravity as a force, mass
    // times acceleration.
    o.setFlags(p.useGravity ? o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(p.useGravity ? ToBt(settings.gravity) : btVector3(0, 0, 0));
    o.setLinearFactor(LinearFactor(p.constraints));
    o.setAngularFactor(AngularFactor(p.constraints));
    o.updateInertiaTensor();
}

void BareRide::Impl::AdoptPieces() {
    // How far the bare riders got from the engine's in the frame: the two worlds do the same work
    // only while this stays small.
    for (const RiderRig& r : riders) {
        const Unit* unit = r.unit.Get();
        // Leaves out riders that were off, are gone or were kinematic, since Frame does not
        // advance such a body. The measuring must come before the loop below overwrites the bare
        // poses.
        if (!r.on || !unit || !r.body->rb || r.body->kinematic) continue;
        const double d = (r.body->BodyObjectPose().getOrigin() - ToBt(unit->GetTransform().Position())).length();
        counts.drift += d;
        counts.maxDrift = std::max(counts.maxDrift, d);
        ++counts.drifts;
    }
    for (const auto& pp : pieces) {
        Piece& p = *pp;
        btRigidBody& o = *p.object;
        if (p.role != Piece::Role::Body) {
            const Collider* c = p.collider.Get();
            if (p.rb) p.tag.dynamic = !p.rb->IsKinematic();
            // An exact comparison of matrices, so an object at rest costs no further work here.
            if (!c || c->GetTransform().LocalToWorld() == p.placed) continue;
            p.placed = c->GetTransform().LocalToWorld();
            const btTransform pose = ColliderPose(*c);
            o.setWorldTransform(pose);
            o.setInterpolationWorldTransform(pose);
            // Followers are kept active and get a fresh box in every step; a static object has to
            // ask for one.
            p.moved = p.role == Piece::Role::Static;
            continue;
        }
        const Rigidbody& rb = *p.rb.Get();
        p.drag = rb.Drag();
        p.angularDrag = rb.AngularDrag();
        const btTransform pose = ObjectPose(rb.GetTransform()) * p.principal;
        o.setWorldTransform(pose);
        // Setting both transforms keeps Bullet from reading the jump as motion of a kinematic
        // body.
        o.setInterpolationWorldTransform(pose);
        // Asks the Rigidbody and not p.kinematic: a body about to turn dynamic gets its velocity
        // now and keeps it through the Switch in the next Frame.
        if (!rb.IsKinematic()) {
            o.setLinearVelocity(ToBt(rb.Velocity()));
            o.setAngularVelocity(ToBt(rb.AngularVelocity()));
        }
        // The world-space inertia depends on the rotation just written.
        o.updateInertiaTensor();
    }
}

void BareRide::Impl::MakeRiders() {
    ridersStale = false;
    riders.clear();
    units.clear();
    scene.FindObjectsOfType(units);
    for (Unit* unit : units) {
        Rigidbody* rb = unit->unitBody();
        // A unit whose body has no piece gets no rig. The constructor throws if that leaves no
        // riders at all.
        auto it = rb ? index.find(rb) : index.end();
        if (it == index.end()) continue;
        RiderRig r;
        r.unit = Ref<Unit>(unit);
        r.player = Ref<Player>(dynamic_cast<Player*>(unit));
        r.body = it->second;
        const btTransform toObject = ObjectPose(unit->GetTransform()).inverse();
        const std::array<const PhysicalWheel*, 2> wheels{unit->_frontWheel.Get(), unit->_rearWheel.Get()};
        for (size_t w = 0; w < wheels.size(); ++w) {
            const PhysicalWheel* wheel = wheels[w];
            if (!wheel) continue;
            WheelRig& wr = r.wheels[w];
            wr.wheel = wheel;
            // The anchor and the axis are fixed in the rider's frame and are not read again until
            // the rigs are remade. The axis is a direction, so it is turned but not shifted.
            wr.anchor = toObject * ToBt(wheel->GetTransform().Position());
            wr.up = toObject.getBasis() * ToBt(wheel->GetTransform().Up());
            wr.spring = wheel->_springStiffness;
            wr.damper = wheel->_damperStiffness;
            wr.rest = wheel->_restLength;
            wr.radius = wheel->_wheelRadius;
            wr.everyFrame = wheel->_isPlayer;
            wr.mask = wheel->_groundMask;
        }
        if (const RagdollController* ragdoll = unit->_ragdoll.Get()) {
            for (size_t m = 0; m < ragdoll->muscles.size(); ++m) {
                const Rigidbody* limb = ragdoll->muscles[m].body.Get();
                auto found = limb ? index.find(limb) : index.end();
                if (found == index.end()) continue;
                LimbRig lr;
                lr.piece = found->second;
                // Muscles without a piece are skipped, so a limb's place in limbs can differ from
                // its muscle number, which AdoptRiders needs.
                lr.muscle = m;
                r.limbs.push_back(lr);
            }
        }
        r.shadow = unit->GetGameObject().GetComponent<BlobShadow>();
        riders.push_back(std::move(r));
    }
    counts.riders = static_cast<int>(riders.size());
}

void BareRide::Impl::AdoptRiders() {
    for (RiderRig& r : riders) {
        const Unit* unit = r.unit.Get();
        r.on = unit && unit->IsActiveAndEnabled();
        if (!r.on) continue;
        const btTransform toObject = ObjectPose(unit->GetTransform()).inverse();
        for (WheelRig& w : r.wheels) {
            w.on = w.wheel && w.wheel->IsActiveAndEnabled();
            if (!w.on) continue;
            w.length = w.wheel->_currentLength;
            w.lastLength = w.wheel->_lastLength;
            w.normal = SafeNormal(ToBt(w.wheel->_hitInfo.normal));
            w.hit = w.wheel->hit();
            w.downhill = w.wheel->isDownhill();
        }
        const RagdollController* ragdoll = unit->_ragdoll.Get();
        const bool drives = ragdoll && ragdoll->IsActiveAndEnabled() && ragdoll->Mode() == RagdollMode::Active &&
                            ragdoll->State() == RagdollState::Alive;
        for (LimbRig& l : r.limbs) {
            const Rigidbody* limb = l.piece->rb.Get();
            if (!limb) continue;
            l.local = toObject * ObjectPose(limb->GetTransform());
            l.pull = 0;
            // The ragdoll may have fewer muscles now than when the rig was made. With pull at 0
            // the limb flies free.
            if (!drives || l.muscle >= ragdoll->muscles.size()) continue;
            const RagdollMuscle& muscle = ragdoll->muscles[l.muscle];
            const Transform* target = muscle.target.Get();
            if (!target) continue;
            l.targetLocal = toObject * ObjectPose(*target);
            const float w = ragdoll->CurrentMappingWeight() * Weight(muscle.mappingWeight);
            // The pull fades as the mapping weight rises: weights of 1 and 0.8 with a mapping of
            // 0.5 give 0.4. A mapping of exactly 0 gives no pull, and neither does 1.
            l.pull = w > 0 ? Weight(ragdoll->muscleWeight) * Weight(muscle.muscleWeight) * (1.0f - w) : 0.0f;
        }
        r.shadowOn = r.shadow && r.shadow->IsActiveAndEnabled();
        r.targetPitch = unit->_targetAngleX;
        r.prevGrounded = unit->_prevIsGrounded;
        r.minVelocity = unit->_minVelocity;
        // Taken as a size, so the setting may have either sign; RideRules negates it.
        r.maxFall = std::abs(unit->_maxFallingVelocity);
        r.touchTimer = unit->_lastTouchTimer;
        const InputController* input = unit->_inputController.Get();
        // A rider without an input controller counts as touched, but its gas stays false, so the
        // coasting rules leave it alone.
        r.finger = !input || input->isTouching;
        r.gas = unit->_gasWhenTouch && input;
        if (const Player* player = r.player.Get()) {
            r.inAir = player->IsInAir();
            r.canGoHill = player->canGoHill;
            r.pushAlways = player->_alwaysPushDown;
            r.nitro = player->_isNitroActive;
            r.infiniteNitro = player->_infinityNitro;
            r.nitroValue = player->_nitroValue;
            r.burnRate = player->NitroBurnRate();
            r.nosForce = player->_nosForce;
            r.forcePower = player->_forcePower;
            r.forwardPower = player->_forwardForcePower;
            r.laneTarget = player->_targetPosZ;
            r.laneSmooth = player->_smoothPosZ;
            r.laneSpeed = player->_horizontalSpeed;
            r.laneDrag = input ? input->horizontalDrag : 0.0f;
        }
    }
}

// --- the physics work -----------------------------------------------------------------------

void BareRide::Impl::Add(Piece& p) {
    // Bullet picks a default group and mask here, but the pair cache asks PairFilter instead, and
    // GroundRay overrides the same test for rays.
    world.addRigidBody(p.object.get());
    // A sleeping body would be skipped by the solver even while the ride keeps writing velocities
    // to it. Static objects may rest.
    if (p.role != Piece::Role::Static) p.object->forceActivationState(DISABLE_DEACTIVATION);
    p.inWorld = true;
}

void BareRide::Impl::Remove(Piece& p) {
    // A piece can be dropped before it has ever joined the world.
    if (!p.inWorld) return;
    world.removeRigidBody(p.object.get());
    p.inWorld = false;
}

// Kinematic to dynamic or back (or a new mass, axes, gravity or layer): out of the world, set up
// anew, back in, so that its pairs are filtered again; its followers are filtered again too.
void BareRide::Impl::Switch(Piece& p) {
    p.switched = false;
    if (!p.rb) return;
    // Taken before Configure overwrites it, so that a change of mass or layer alone does not count
    // as a switch.
    const bool wasKinematic = p.kinematic;
    Remove(p);
    Configure(p);
    Add(p);
    if (wasKinematic != p.kinematic) ++counts.switches;
    for (const auto& f : pieces)
        if (f->role == Piece::Role::Follower && f->tag.body == p.tag.body && f->inWorld) {
            // The filter reads the tag while the object is being added, so the new value must be
            // in place first.
            f->tag.dynamic = p.tag.dynamic;
            Remove(*f);
            Add(*f);
        }
}

void BareRide::Impl::ApplyChanges() {
    // Old objects leave before their replacements join, so the two are not paired with each other.
    for (const auto& p : gone) Remove(*p);
    counts.rebuilds += static_cast<int64_t>(gone.size() + added.size());
    gone.clear();
    for (Piece* p : added) Add(*p);
    added.clear();
    for (const auto& p : pieces) {
        if (p->switched) Switch(*p);
        if (p->moved) {
            p->moved = false;
            world.updateSingleAabb(p->object.get());
        }
    }
}

void BareRide::Impl::Frame(int steps) {
    ApplyChanges();
    // With zero steps the frame still senses and applies its rules.
    for (int i = 0; i < steps; ++i) Step(fixedDelta);
    ++frameCount;
    for (RiderRig& r : riders) {
        if (!r.on) continue;
        // The rays come first, because RideRules asks Grounded and the front wheel's downhill
        // flag.
        Sense(r);
        RideRules(r, frameDelta);
    }
}

void BareRide::Impl::Step(float dt) {
    for (RiderRig& r : riders) {
        if (!r.on) continue;
        PushRider(r, dt);
        CarryLimbs(r, dt);
    }
    // Read after PushRider has written the lane into z, so putting back a frozen z keeps that
    // move.
    for (const auto& p : pieces)
        if (p->role == Piece::Role::Body) p->stepStartOrigin = p->object->getWorldTransform().getOrigin();
    // With 0 substeps Bullet advances by exactly dt and keeps no remainder. It also clears the
    // applied forces at the end, which is why PushRider runs before each step.
    world.stepSimulation(dt, 0);
    ++counts.steps;
    // Drag and frozen axes, as the engine applies them after each step.
    for (const auto& p : pieces) {
        if (p->role != Piece::Role::Body || p->kinematic) continue;
        btRigidBody& b = *p->object;
        // Dividing by 1 + drag * dt cannot reverse the motion, however large the drag. A drag of 2
        // over 0.02 s leaves 1 / 1.04, about 96 percent.
        b.setLinearVelocity(b.getLinearVelocity() * (1.0f / (1.0f + p->drag * dt)) * b.getLinearFactor());
        b.setAngularVelocity(b.getAngularVelocity() * (1.0f / (1.0f + p->angularDrag * dt)) * b.getAngularFactor());
        const btVector3& factor = b.getLinearFactor();
        btTransform pose = b.getWorldTransform();
        btVector3 origin = pose.getOrigin();
        for (int axis = 0; axis < 3; ++axis)
            if (factor[axis] == 0) origin[axis] = p->stepStartOrigin[axis];
        if (origin != pose.getOrigin()) {
            pose.setOrigin(origin);
            b.setWorldTransform(pose);
        }
    }
    ReadContacts();
}

// The rider's forces of one step: the suspension at each wheel, and the player's push, nitro,
// extra gravity and lane.
void BareRide::Impl::PushRider(RiderRig& r, float dt) {
    Piece& body = *r.body;
    if (body.kinematic) return;
    btRigidBody& b = *body.object;
    const btTransform object = body.BodyObjectPose();
    for (WheelRig& w : r.wheels) {
        if (!w.on) continue;
        // With rest 0.5, length 0.3 and stiffness 1000 the spring gives 200. If the wheel was at
        // 0.32 before, the damper adds 0.02 / 0.02 = 1 times its stiffness.
        const float spring = (w.rest - w.length) * w.spring;
        const float damper = (w.lastLength - w.length) / dt * w.damper;
        // The length changes once per frame, in Sense, so when a frame has several steps the
        // damper acts in the first one alone.
        w.lastLength = w.length;
        b.applyForce(w.normal * (spring + damper), object * w.anchor - b.getCenterOfMassPosition());
    }
    if (!r.player) return;
    const bool downhill = r.wheels[0].downhill;
    // A held finger pushes in the air or on a downhill, and pushAlways pushes without a finger. A
    // win, or canGoHill being false, stops both.
    if (((r.finger && (!r.Grounded() || downhill)) || r.pushAlways) && !won && r.canGoHill) {
        // An impulse does not scale with dt, so the push per second depends on the number of
        // steps. The forward speed is capped right after it.
        b.applyCentralImpulse(btVector3(downhill ? r.forwardPower : 0.0f, -r.forcePower, 0));
        btVector3 v = b.getLinearVelocity();
        v.setX(std::min(static_cast<float>(v.x()), maxForward));
        b.setLinearVelocity(v * b.getLinearFactor());
    }
    // Tested before the burn, so the step that takes the value to 0 or below still thrusts. The
    // nitro burns with the finger up too, but gives no force then.
    if (r.nitro && r.nitroValue <= 0 && !r.infiniteNitro) r.nitro = false;
    if (r.nitro) {
        r.nitroValue -= dt * r.burnRate;
        if (r.finger) b.applyCentralForce(object.getBasis() * btVector3(0, 0, 1) * r.nosForce);
    }
    if (r.inAir) b.applyCentralForce(btVector3(0, -extraGravity, 0));
    // A positive drag lowers the target: a drag of 2 at speed 5 over 0.02 s moves it by -0.2,
    // within the lane limit.
    r.laneTarget = std::clamp(r.laneTarget - r.laneDrag * dt * r.laneSpeed, -Player::kLaneLimit, Player::kLaneLimit);
    r.laneSmooth += (r.laneTarget - r.laneSmooth) * std::clamp(Player::kLaneEaseRate * dt, 0.0f, 1.0f);
    btTransform moved = object;
    // The lane is written as a position and not reached by force, so it works on a body whose z
    // axis is frozen.
    moved.getOrigin().setZ(r.laneSmooth);
    b.setWorldTransform(moved * body.principal);
    b.setInterpolationWorldTransform(b.getWorldTransform());
}

// Kinematic limbs ride along where the rider carries them; dynamic ones are pulled toward their
// pose while the ragdoll drives them, and fly free when it does not.
void BareRide::Impl::CarryLimbs(RiderRig& r, float dt) {
    const btTransform rider = r.body->BodyObjectPose();
    for (LimbRig& l : r.limbs) {
        Piece& limb = *l.piece;
        if (!limb.inWorld) continue;
        btRigidBody& b = *limb.object;
        if (limb.kinematic) {
            // The interpolation transform is left alone, so Bullet takes the limb's velocity from
            // the move since the last step and passes it on to what the limb touches.
            b.setWorldTransform(rider * l.local * limb.principal);
            // Should the limb turn dynamic, its first pulled step must not take a speed from an
            // outdated target.
            l.seen = false;
            continue;
        }
        if (l.pull <= 0) continue;
        const btTransform target = rider * l.targetLocal;
        const btVector3 targetVelocity = l.seen ? (target.getOrigin() - l.lastTarget) / dt : btVector3(0, 0, 0);
        l.lastTarget = target.getOrigin();
        l.seen = true;
        const btTransform at = limb.BodyObjectPose();
        // The velocity that would close the whole gap in this step, on top of the target's own.
        // From rest, a gap of 0.1 to a still target over 0.02 s asks for 5, and a pull of 0.25
        // gives 1.25.
        const btVector3 reach = targetVelocity + (target.getOrigin() - at.getOrigin()) / dt;
        const btVector3 v = b.getLinearVelocity();
        b.setLinearVelocity((v + (reach - v) * l.pull) * b.getLinearFactor());
        const btVector3 turn = TurnRate(at.getRotation(), target.getRotation(), dt);
        const btVector3 omega = b.getAngularVelocity();
        b.setAngularVelocity((omega + (turn - omega) * l.pull) * b.getAngularFactor());
    }
}

// The pairs touching after the step, and those among them that began to touch.
void BareRide::Impl::ReadContacts() {
    touching.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        bool touches = false;
        // Bullet keeps contact points of shapes that are near but still apart; a distance of 0 or
        // less means they touch.
        for (int j = 0; j < m->getNumContacts() && !touches; ++j) touches = m->getContactPoint(j).getDistance() <= 0;
        if (!touches) continue;
        const auto a = reinterpret_cast<uintptr_t>(m->getBody0());
        const auto b = reinterpret_cast<uintptr_t>(m->getBody1());
        // The order inside a manifold can vary, so sorting the two addresses makes the same pair
        // compare equal in every step.
        touching.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(touching.begin(), touching.end());
    // Both lists are sorted, so one index that moves forward finds each pair in a single pass.
    size_t known = 0;
    for (const auto& pair : touching) {
        while (known < lastTouching.size() && lastTouching[known] < pair) ++known;
        if (known == lastTouching.size() || lastTouching[known] != pair) ++counts.enters;
    }
    // This step's pairs become the previous ones, and the old list is reused as the next buffer.
    touching.swap(lastTouching);
}

void BareRide::Impl::CastDown(GroundRay& ray) {
    world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    ++counts.rays;
}

void BareRide::Impl::Sense(RiderRig& r) {
    const btTransform object = r.body->BodyObjectPose();
    for (WheelRig& w : r.wheels) {
        // A wheel that is not due keeps its earlier length, normal and hit.
        if (!w.on || (!w.everyFrame && frameCount % senseEveryFrames != 0)) continue;
        const btVector3 from = object * w.anchor;
        const btVector3 to = from - object.getBasis() * w.up * (w.rest + w.radius);
        GroundRay ray(from, to, w.mask);
        CastDown(ray);
        w.hit = ray.hasHit();
        if (!w.hit) {
            w.downhill = false;
            // Equal lengths at rest make both the spring and the damper term zero, so a wheel in
            // the air pushes nothing, and landing starts from rest.
            w.length = w.lastLength = w.rest;
            continue;
        }
        // With rest 0.5 and radius 0.3 the ray is 0.8 long; a hit at 0.75 of it gives 0.6 - 0.3 =
        // 0.3. A hit nearer than the radius gives a negative length and a stiffer push.
        w.length = ray.m_closestHitFraction * (w.rest + w.radius) - w.radius;
        w.normal = SafeNormal(ray.m_hitNormalWorld);
        // Forward is +x and the normal of a climb leans back, so x is negative there. Level
        // ground, within the tolerance, counts as downhill too.
        w.downhill = w.normal.x() >= -PhysicalWheel::kLevelNormalTolerance;
    }
}

// A rider's rules of one frame: the pitch hold in the air, the landing push, the speed limits,
// the shadow's ray.
void BareRide::Impl::RideRules(RiderRig& r, float dt) {
    Piece& body = *r.body;
    btRigidBody& b = *body.object;
    const bool grounded = r.Grounded();
    if (!grounded && !body.kinematic) {
        // In the air the pitch is set by hand, so any spin left over would work against it.
        b.setAngularVelocity(btVector3(0, 0, 0));
        btTransform object = body.BodyObjectPose();
        const glm::vec3 euler = Transform::QuatToEuler(ToGlm(object.getRotation()));
        // Brings the difference into -180..180 to turn the short way. A target of 350 from a pitch
        // of 10 gives 340, then -20, and a frame of 1/60 s moves the pitch to about 8.3.
        float d = std::fmod(r.targetPitch - euler.x, 360.0f);
        if (d < 0.0f) d += 360.0f;
        if (d > 180.0f) d -= 360.0f;
        const float pitch = euler.x + d * std::clamp(kPitchEaseRate * dt, 0.0f, 1.0f);
        object.setRotation(ToBt(Transform::EulerToQuat({pitch, euler.y, euler.z})));
        b.setWorldTransform(object * body.principal);
        b.setInterpolationWorldTransform(b.getWorldTransform());
        b.updateInertiaTensor();
    }
    // The steps of this frame are over, so the force waits and acts in the first step that
    // follows.
    if (!r.prevGrounded && grounded && r.wheels[0].downhill && !body.kinematic) b.applyCentralForce(ToBt(Unit::kLandingPush));
    r.prevGrounded = grounded;
    if (!body.kinematic) {
        const btVector3 v = b.getLinearVelocity();
        float minForward = won ? 0.0f : r.minVelocity;
        if (r.gas) {
            r.touchTimer += dt;
            if (r.finger) r.touchTimer = 0.0f;
            const bool coasting = !r.finger && r.touchTimer >= Unit::kCoastDelay && grounded;
            // The steps of the next Frame use this drag, unless a Follow in between replaces it
            // with the engine's value.
            body.drag = coasting ? Unit::kCoastDrag : 0.0f;
            if (!r.finger) minForward = 0.0f;
        }
        // A fall of -30 with a limit of 20 becomes -20, and a forward speed below the minimum is
        // raised to it. After a win, or for a gas rider with the finger up, that minimum is 0.
        btVector3 next(std::max(static_cast<float>(v.x()), minForward), std::max(static_cast<float>(v.y()), -r.maxFall), v.z());
        if (!grounded && next.y() > 0) next.setX(next.x() + Unit::kRisingPush * dt);
        b.setLinearVelocity(next * b.getLinearFactor());
    }
    if (r.shadowOn) {
        // Nothing reads the hit: the ray stands for the shadow's share of the work.
        const btVector3 from = body.BodyObjectPose().getOrigin();
        GroundRay ray(from, from - btVector3(0, r.shadow->_maxHeight, 0), r.shadow->_groundMask);
        CastDown(ray);
    }
}

// --- the public face -------------------------------------------------------------------------

BareRide::BareRide(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}
// Defined here because the unique_ptr needs the complete Impl to delete it.
BareRide::~BareRide() = default;
void BareRide::Follow() { impl_->Follow(); }
void BareRide::Frame(int steps) { impl_->Frame(steps); }
// Refers to the live totals, which go on changing with each Follow and Frame and last as long as
// this object.
const BareRideCounts& BareRide::Counts() const { return impl_->counts; }

} // namespace vesk::bench
