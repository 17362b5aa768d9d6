#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <glm/gtc/constants.hpp>

#include "platform/log/Log.h"
#include "platform/scene/Guarded.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace detail {

// What a Bullet object stands for; its user pointer.
struct ObjectTag {
    BodyRecord* body = nullptr;         // the body it belongs to; null for a static collider
    ColliderRecord* collider = nullptr; // the collider of a standalone object; null for a body's compound
};

// How a collider takes part in the simulation.
enum class ColliderRole {
    None,     // not in the simulation (no usable shape, or left out)
    Static,   // its own static Bullet object
    Follower, // its own kinematic Bullet object that follows its body (triggers, meshes)
    Child,    // a child shape of its body's compound
};

struct ColliderRecord {
    Collider* collider = nullptr;
    uint32_t serial = 0;
    BodyRecord* owner = nullptr;   // the body it belongs to, as of the last flush
    BodyRecord* childOf = nullptr; // the body whose compound holds its shape
    ColliderRole role = ColliderRole::None;
    bool trigger = false; // as built
    bool dirty = true;    // shape and role are rebuilt at the next flush
    int layer = 0;        // layer its standalone object was filtered with
    int childIndex = -1;
    float volume = 0;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> object; // the standalone object of a Static or Follower
    bool inWorld = false;
    glm::mat4 placedMatrix{0.0f}; // transform matrix the standalone object was last placed with
    glm::vec3 builtScale{1.0f};
    ObjectTag tag;
};

// A character controller's capsule, upright, as last built from its radius and height.
struct ControllerRecord {
    CharacterController* controller = nullptr;
    std::unique_ptr<btCapsuleShape> shape;
    float radius = -1;
    float height = -1;
};

struct BodyRecord {
    Rigidbody* rb = nullptr;
    uint32_t serial = 0;
    std::unique_ptr<btCompoundShape> compound; // the shape unless exactly one solid collider is it
    std::unique_ptr<btRigidBody> body;
    btTransform principal = btTransform::getIdentity(); // centre-of-mass frame in the object's frame
    std::vector<ColliderRecord*> children;              // compound child index -> collider
    bool inWorld = false;
    bool dirty = true;
    bool kinematic = false; // as built
    int layer = 0;
    int depth = 0;
    bool written = false; // the transform was written from the simulation at least once
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool movedByCall = false; // MovePosition / MoveRotation pending in this step
    glm::vec3 targetPosition{0.0f};
    glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 stepStartVelocity{0.0f};
    btVector3 stepStartOrigin{0, 0, 0};
    ObjectTag tag;
};

} // namespace detail

namespace {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::ColliderRole;
using detail::ControllerRecord;
using detail::ObjectTag;

// Rays longer than this are cut to it, so that an infinite distance stays a finite segment.
constexpr float kMaxRayReach = 1.0e5f;
// Bullet's default collision margin; shrunk for shapes thinner than twice that.
constexpr float kDefaultMargin = 0.04f;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

const ObjectTag* TagOf(const btCollisionObject* o) { return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr; }
const ObjectTag* TagOf(const btBroadphaseProxy* p) {
    return p ? TagOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

bool IsDynamic(const BodyRecord* b) { return b && !b->kinematic; }
int LayerOf(const ObjectTag& t) { return t.collider ? t.collider->layer : t.body->layer; }

// Pairs that can neither block nor report anything never reach the narrow phase.
bool MayInteract(const ObjectTag& a, const ObjectTag& b, const LayerCollisionMatrix& layers) {
    if (a.body && a.body == b.body) return false; // parts of one body
    if (!a.body && !b.body) return false;         // two static colliders
    const bool trigger = (a.collider && a.collider->trigger) || (b.collider && b.collider->trigger);
    if (!trigger && !IsDynamic(a.body) && !IsDynamic(b.body)) return false;
    return layers.Collides(LayerOf(a), LayerOf(b));
}

struct PairFilter final : btOverlapFilterCallback {
    const PhysicsSettings* settings = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectTag* a = TagOf(p0);
        const ObjectTag* b = TagOf(p1);
        if (!a || !b) return true;
        return MayInteract(*a, *b, settings->layers);
    }
};

// Bullet's solver, whose working arrays can be given room ahead of a step: left to themselves
// they grow inside the step that first needs more, so a ride allocates whenever its contacts
// reach a new high. Room changes no contents and no order, so the steps give the same bits.
class ConstraintSolver final : public btSequentialImpulseConstraintSolver {
public:
    // Room for a step of `objects` collision objects and about `manifolds` manifolds (those of
    // the step before): twice what they can fill, so that growth between steps is met too.
    void MakeRoom(int objects, int manifolds) {
        const int bodies = objects + 1; // a solver body each at most, and the shared fixed one
        const int points = manifolds * MANIFOLD_CACHE_SIZE;
        if (bodies <= m_tmpSolverBodyPool.capacity() && points <= m_tmpSolverContactConstraintPool.capacity()) return;
        m_tmpSolverBodyPool.reserve(2 * bodies);
        m_tmpSolverContactConstraintPool.reserve(2 * points);
        // Up to two friction directions per point.
        m_tmpSolverContactFrictionConstraintPool.reserve(4 * points);
        m_orderTmpConstraintPool.reserve(4 * points);
        m_orderFrictionConstraintPool.reserve(4 * points);
    }
};

// Bullet's dynamics world, except that the list of predictive contacts keeps its storage from
// step to step: Bullet's own release frees the list, so every step with a fast body grew it anew.
// The manifolds are released and made in the same order as Bullet does, so steps give the same bits.
//
// A body rebuilt in place (switched kinematic or dynamic, its mass or constraints changed) goes
// out and back in through Withdraw and Readmit: the same changes to the world's lists, the
// broad-phase trees and the pair cache as removeRigidBody and addRigidBody make, in the same
// order, so the steps after give the same bits; but the broad-phase proxy and its tree leaf are
// kept instead of freed and made again, so the rebuild allocates nothing.
//
// Before a step, MakeRoom gives the arrays the step fills (solver, islands, predictive contacts)
// room for the world as it is, so that a step allocates only when the world grew past it.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btDbvtBroadphase& broadphase, ConstraintSolver& solver,
                  btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, &broadphase, &solver, config), broadphase_(broadphase), solver_(solver) {}

    void MakeRoom() {
        const int objects = m_collisionObjects.size();
        // One predictive manifold per moving body at most.
        m_predictiveManifolds.reserve(m_nonStaticRigidBodies.size());
        // The step resets the union-find to the number of objects, shrinking it within its storage.
        if (objects > unionFindRoom_) {
            unionFindRoom_ = 2 * objects;
            m_islandManager->getUnionFind().reset(unionFindRoom_);
        }
        solver_.MakeRoom(objects, m_dispatcher1->getNumManifolds());
    }

    // Takes a non-static body out of the simulation, its pairs and contacts with it; its proxy
    // stays in the broad phase, unseen, and nothing may join or leave the world until Readmit.
    void Withdraw(btRigidBody& body) {
        m_nonStaticRigidBodies.remove(&body);
        btBroadphaseProxy* proxy = body.getBroadphaseHandle();
        btOverlappingPairCache* pairs = broadphase_.getOverlappingPairCache();
        pairs->cleanProxyFromPairs(proxy, m_dispatcher1);
        pairs->removeOverlappingPairsContainingProxy(proxy, m_dispatcher1);
        broadphase_.m_needcleanup = true;
        const int index = body.getWorldArrayIndex();
        m_collisionObjects.swap(index, m_collisionObjects.size() - 1);
        m_collisionObjects.pop_back();
        if (index < m_collisionObjects.size()) m_collisionObjects[index]->setWorldArrayIndex(index);
        body.setWorldArrayIndex(-1);
    }

    // Puts a withdrawn body back as the newest object, with its current flags, shape and pose.
    void Readmit(btRigidBody& body) {
        if (!body.isStaticOrKinematicObject() && !(body.getFlags() & BT_DISABLE_WORLD_GRAVITY)) body.setGravity(m_gravity);
        m_nonStaticRigidBodies.push_back(&body);
        body.setWorldArrayIndex(m_collisionObjects.size());
        m_collisionObjects.push_back(&body);
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
        btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);

        // The leaf goes to the dynamic tree as a new proxy's would; within that tree one update
        // moves it exactly as removing and inserting it does.
        auto* proxy = static_cast<btDbvtProxy*>(body.getBroadphaseHandle());
        if (proxy->stage == btDbvtBroadphase::STAGECOUNT) {
            broadphase_.m_sets[1].remove(proxy->leaf);
            proxy->leaf = broadphase_.m_sets[0].insert(volume, proxy);
        } else {
            broadphase_.m_sets[0].update(proxy->leaf, volume);
        }
        Unlink(*proxy, broadphase_.m_stageRoots[proxy->stage]);
        const bool dynamic = !body.isStaticOrKinematicObject();
        proxy->m_collisionFilterGroup = dynamic ? int(btBroadphaseProxy::DefaultFilter) : int(btBroadphaseProxy::StaticFilter);
        proxy->m_collisionFilterMask =
            dynamic ? int(btBroadphaseProxy::AllFilter) : int(btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        proxy->m_aabbMin = lo;
        proxy->m_aabbMax = hi;
        proxy->stage = broadphase_.m_stageCurrent;
        // A new id, as a new proxy gets: pairs order their two proxies by it.
        proxy->m_uniqueId = ++broadphase_.m_gid;
        Link(*proxy, broadphase_.m_stageRoots[broadphase_.m_stageCurrent]);
        if (!broadphase_.m_deferedcollide) {
            NewPairs found(broadphase_, *proxy);
            broadphase_.m_sets[0].collideTV(broadphase_.m_sets[0].m_root, volume, found);
            broadphase_.m_sets[1].collideTV(broadphase_.m_sets[1].m_root, volume, found);
        }
    }

protected:
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i) m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
        m_predictiveManifolds.resize(0); // keeps the capacity, unlike clear()
        if (m_nonStaticRigidBodies.size() > 0)
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
    }

private:
    // Pairs of a readmitted proxy with every leaf its box meets, as the broad phase finds a new proxy's.
    struct NewPairs final : btDbvt::ICollide {
        NewPairs(btDbvtBroadphase& b, btDbvtProxy& p) : broadphase(b), proxy(p) {}
        void Process(const btDbvtNode* leaf) override {
            if (leaf == proxy.leaf) return;
            broadphase.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(leaf->data), &proxy);
            ++broadphase.m_newpairs;
        }
        btDbvtBroadphase& broadphase;
        btDbvtProxy& proxy;
    };

    // The broad phase's stage lists: a proxy joins at the front.
    static void Link(btDbvtProxy& p, btDbvtProxy*& list) {
        p.links[0] = nullptr;
        p.links[1] = list;
        if (list) list->links[0] = &p;
        list = &p;
    }
    static void Unlink(btDbvtProxy& p, btDbvtProxy*& list) {
        if (p.links[0]) p.links[0]->links[1] = p.links[1];
        else list = p.links[1];
        if (p.links[1]) p.links[1]->links[0] = p.links[0];
    }

    btDbvtBroadphase& broadphase_;
    ConstraintSolver& solver_;
    int unionFindRoom_ = 0;
};

// The collider a contact or hit on `tag` belongs to; `index` is the compound child for a body.
ColliderRecord* Resolve(const ObjectTag& tag, int index) {
    if (tag.collider) return tag.collider;
    const auto& children = tag.body->children;
    if (index >= 0 && index < static_cast<int>(children.size())) return children[static_cast<size_t>(index)];
    return children.empty() ? nullptr : children.front();
}

// Bullet gives a contact the product of its two objects' frictions; a body's colliders share one
// object, so each new contact point takes the product of its two colliders' own frictions here.
bool CombineColliderFriction(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) {
    const ObjectTag* ta = TagOf(a->getCollisionObject());
    const ObjectTag* tb = TagOf(b->getCollisionObject());
    const ColliderRecord* ca = ta ? Resolve(*ta, indexA) : nullptr;
    const ColliderRecord* cb = tb ? Resolve(*tb, indexB) : nullptr;
    if (ca && cb) point.m_combinedFriction = ca->collider->Friction() * cb->collider->Friction();
    return false;
}

glm::vec3 ColliderPosition(const Collider& c) { return c.GetTransform().TransformPoint(c.Center()); }

btTransform ColliderPose(const Collider& c) { return Pose(ColliderPosition(c), c.GetTransform().Rotation()); }

std::string Where(const Component& c) { return c.TypeLabel() + " on '" + c.Name() + "'"; }

// Keeps the margin inside thin boxes, so that the outer surface stays where the size says.
void FitMargin(btConvexInternalShape& shape, float thinnest) {
    shape.setMargin(std::min(kDefaultMargin, 0.5f * thinnest));
}


struct SteppingScope {
    explicit SteppingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~SteppingScope() { flag_ = false; }
    bool& flag_;
};

} // namespace

struct PhysicsWorld::Impl {
    // A contact point of one manifold, mapped to its pair of colliders.
    struct PointRef {
        uint64_t key;
        uint32_t order; // gathering order, so that sorting is deterministic
        ColliderRecord* lo;
        ColliderRecord* hi;
        const btManifoldPoint* point;
        bool loIsBody0;
    };
    // A pair of colliders in contact.
    struct PairState {
        uint64_t key;
        ColliderRecord* lo;
        ColliderRecord* hi;
        bool trigger;
    };
    enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };
    // One side of an event: its collider and the object of its body.
    struct Side {
        Ref<Collider> collider;
        Ref<GameObject> bodyObject;
    };
    struct PendingEvent {
        EventKind kind;
        Side lo, hi;
        Collision forLo, forHi;
    };

    Impl(PhysicsWorld& owner, Scene& s, const PhysicsSettings& set)
        : self(owner), scene(s), settings(set), dispatcher(&config),
          world(&dispatcher, broadphase, solver, &config) {
        filter.settings = &settings;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Static objects that moved are refreshed one by one; the rest keep their boxes.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(settings.gravity));
        gContactAddedCallback = &CombineColliderFriction;
    }
    ~Impl() { DetachAll(); }

    // --- membership -----------------------------------------------------------------------------

    void AddBody(Rigidbody& rb) {
        for (Rigidbody* other : rb.GetGameObject().GetComponents<Rigidbody>())
            if (other != &rb && other->record_) {
                Log::Error(Where(rb) + ": the object already has a Rigidbody; this one is left out");
                return;
            }
        auto rec = std::make_unique<BodyRecord>();
        rec->rb = &rb;
        rec->serial = nextSerial++;
        rec->tag.body = rec.get();
        rec->compound = std::make_unique<btCompoundShape>(true, 0);
        const float mass = UsableMass(rb, false);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rec->compound.get(), UnitCubeInertia(mass));
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        rec->body = std::make_unique<btRigidBody>(info);
        rec->body->setUserPointer(&rec->tag);
        rec->body->setLinearVelocity(ToBt(rb.velocity_));
        rec->body->setAngularVelocity(ToBt(rb.angularVelocity_));
        rec->kinematic = rb.isKinematic_;
        rb.record_ = rec.get();
        rb.world_ = &self;
        bodies.push_back(std::move(rec));
        structureDirty = true;
    }

    void RemoveBody(Rigidbody& rb) {
        BodyRecord* rec = rb.record_;
        if (!rec) return;
        rb.velocity_ = ToGlm(rec->body->getLinearVelocity());
        rb.angularVelocity_ = ToGlm(rec->body->getAngularVelocity());
        RemoveFromWorld(*rec);
        for (auto& c : colliders) {
            if (c->owner != rec && c->childOf != rec) continue;
            // Its colliders become static or join another body at the next flush.
            if (c->role == ColliderRole::Follower) RemoveFromWorld(*c);
            if (c->role == ColliderRole::Child || c->role == ColliderRole::Follower) c->role = ColliderRole::None;
            if (c->childOf == rec) {
                c->childOf = nullptr;
                c->childIndex = -1;
            }
            if (c->owner == rec) c->owner = nullptr;
            c->dirty = true;
        }
        rb.record_ = nullptr;
        rb.world_ = nullptr;
        std::erase_if(bodies, [rec](const auto& b) { return b.get() == rec; });
        structureDirty = true;
    }

    void AddCollider(Collider& c) {
        auto rec = std::make_unique<ColliderRecord>();
        rec->collider = &c;
        rec->serial = nextSerial++;
        rec->tag.collider = rec.get();
        c.record_ = rec.get();
        c.world_ = &self;
        colliders.push_back(std::move(rec));
        structureDirty = true;
    }

    void RemoveCollider(Collider& c) {
        ColliderRecord* rec = c.record_;
        if (!rec) return;
        Unplace(*rec);
        std::erase_if(pairs, [rec](const PairState& p) { return p.lo == rec || p.hi == rec; });
        c.record_ = nullptr;
        c.world_ = nullptr;
        std::erase_if(colliders, [rec](const auto& r) { return r.get() == rec; });
        structureDirty = true;
    }

    void DetachAll() {
        for (auto& b : bodies) {
            RemoveFromWorld(*b);
            Rigidbody& rb = *b->rb;
            rb.velocity_ = ToGlm(b->body->getLinearVelocity());
            rb.angularVelocity_ = ToGlm(b->body->getAngularVelocity());
            rb.record_ = nullptr;
            rb.world_ = nullptr;
        }
        for (auto& c : colliders) {
            RemoveFromWorld(*c);
            c->collider->record_ = nullptr;
            c->collider->world_ = nullptr;
        }
        for (auto& c : controllers) {
            c->controller->record_ = nullptr;
            c->controller->world_ = nullptr;
        }
        pairs.clear();
        colliders.clear();
        bodies.clear();
        controllers.clear();
    }

    // --- building -------------------------------------------------------------------------------

    static btVector3 UnitCubeInertia(float mass) { return btVector3(1, 1, 1) * (mass / 6.0f); }

    // The body's mass, or 1 with an error (once per rebuild) for an unusable one.
    static float UsableMass(const Rigidbody& rb, bool report) {
        if (rb.mass_ > 0 && std::isfinite(rb.mass_)) return rb.mass_;
        if (report)
            Log::Error(Where(rb) + ": mass must be a finite number above 0, got " + std::to_string(rb.mass_) +
                       "; simulating it with a mass of 1");
        return 1.0f;
    }

    static float UsableDrag(float drag) { return drag >= 0 && std::isfinite(drag) ? drag : 0.0f; }

    // Drag values from a file are not checked on the way in: report unusable ones once per rebuild.
    static void ReportDrag(const Rigidbody& rb) {
        for (const auto& [name, value] : {std::pair{"drag", rb.drag_}, std::pair{"angular drag", rb.angularDrag_}})
            if (UsableDrag(value) != value)
                Log::Error(Where(rb) + ": " + name + " must be a finite number of 0 or above, got " + std::to_string(value) +
                           "; simulating it with 0");
    }

    void RemoveFromWorld(BodyRecord& b) {
        if (!b.inWorld) return;
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    void RemoveFromWorld(ColliderRecord& c) {
        if (!c.inWorld) return;
        world.removeRigidBody(c.object.get());
        c.inWorld = false;
    }

    // Takes the collider out of the simulation, so that its shape may be replaced or freed.
    void Unplace(ColliderRecord& c) {
        RemoveFromWorld(c);
        if (c.childOf) {
            // The compound refers to the shape: the body leaves the world and gets a new one.
            BodyRecord& b = *c.childOf;
            RemoveFromWorld(b);
            auto empty = std::make_unique<btCompoundShape>(true, 0);
            b.body->setCollisionShape(empty.get());
            b.compound = std::move(empty);
            for (ColliderRecord* child : b.children) {
                child->childOf = nullptr;
                child->childIndex = -1;
                if (child->role == ColliderRole::Child) child->role = ColliderRole::None;
            }
            b.children.clear();
            b.dirty = true;
            structureDirty = true;
        }
        if (c.owner) {
            c.owner->dirty = true;
            structureDirty = true;
        }
        c.role = ColliderRole::None;
    }

    BodyRecord* FindOwner(const Collider& c) const {
        for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
            if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb && rb->record_ && rb->world_ == &self)
                return rb->record_;
        return nullptr;
    }

    // Builds the collider's shape at its object's current world scale; false (with an error for
    // bad data) when it has none.
    bool BuildShape(ColliderRecord& r) {
        r.shape.reset();
        r.mesh.reset();
        r.volume = 0;
        Collider& c = *r.collider;
        if (const std::string problem = c.Problem(); !problem.empty()) {
            Log::Error(Where(c) + ": " + problem + "; the collider is left out");
            return false;
        }
        const glm::vec3 s = glm::abs(c.GetTransform().LossyScale());
        r.builtScale = s;
        switch (c.Kind()) {
        case ColliderKind::Box: {
            const glm::vec3 h = 0.5f * static_cast<const BoxCollider&>(c).Size() * s;
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            FitMargin(*box, std::min({h.x, h.y, h.z}));
            r.volume = 8 * h.x * h.y * h.z;
            r.shape = std::move(box);
            return true;
        }
        case ColliderKind::Sphere: {
            const float rr = static_cast<const SphereCollider&>(c).Radius() * std::max({s.x, s.y, s.z});
            r.volume = 4.0f / 3.0f * glm::pi<float>() * rr * rr * rr;
            r.shape = std::make_unique<btSphereShape>(rr);
            return true;
        }
        case ColliderKind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = static_cast<int>(cap.Direction());
            const float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float rr = cap.Radius() * radial;
            const float cylinder = std::max(0.0f, cap.Height() * s[axis] - 2 * rr);
            r.volume = glm::pi<float>() * rr * rr * (cylinder + 4.0f / 3.0f * rr);
            if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(rr, cylinder);
            else if (axis == 1) r.shape = std::make_unique<btCapsuleShape>(rr, cylinder);
            else r.shape = std::make_unique<btCapsuleShapeZ>(rr, cylinder);
            return true;
        }
        case ColliderKind::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            if (m.TriangleCount() == 0) return false; // no mesh given yet
            auto mesh = std::make_unique<btTriangleMesh>();
            const auto& v = m.Vertices();
            const auto& idx = m.Indices();
            for (size_t i = 0; i + 2 < idx.size(); i += 3)
                mesh->addTriangle(ToBt(v[static_cast<size_t>(idx[i])] * s), ToBt(v[static_cast<size_t>(idx[i + 1])] * s),
                                  ToBt(v[static_cast<size_t>(idx[i + 2])] * s));
            r.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            r.mesh = std::move(mesh);
            return true;
        }
        }
        return false;
    }

    // Creates (or refreshes) the standalone Bullet object of a Static or Follower collider and adds it.
    void PlaceStandalone(ColliderRecord& c, ColliderRole role) {
        RemoveFromWorld(c);
        if (!c.object) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
            c.object = std::make_unique<btRigidBody>(info);
            c.object->setUserPointer(&c.tag);
        }
        btRigidBody& o = *c.object;
        o.setCollisionShape(c.shape.get());
        o.setMassProps(0, btVector3(0, 0, 0));
        int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
        flags |= role == ColliderRole::Follower ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        const btTransform pose = ColliderPose(*c.collider);
        o.setWorldTransform(pose);
        o.setInterpolationWorldTransform(pose);
        o.setLinearVelocity(btVector3(0, 0, 0));
        o.setAngularVelocity(btVector3(0, 0, 0));
        c.placedMatrix = c.collider->GetTransform().LocalToWorld();
        c.layer = c.collider->GetGameObject().Layer();
        c.tag.body = role == ColliderRole::Follower ? c.owner : nullptr;
        c.role = role;
        world.addRigidBody(&o);
        if (role == ColliderRole::Follower) o.forceActivationState(DISABLE_DEACTIVATION);
        c.inWorld = true;
    }

    void RebuildCollider(ColliderRecord& c) {
        c.dirty = false;
        Unplace(c);
        c.trigger = c.collider->IsTrigger();
        if (!BuildShape(c)) return;
        if (!c.owner) PlaceStandalone(c, ColliderRole::Static);
        // A collider of a body is placed when its body is rebuilt.
    }

    // Whether a rebuild of the body in the world leaves every other object where it is: none of
    // its colliders is in the world on its own or is placed there by the rebuild.
    bool RebuildsInPlace(const BodyRecord& b) const {
        if (!b.inWorld) return false;
        for (const auto& c : colliders)
            if (c->owner == &b && (c->inWorld || (c->shape && (c->trigger || c->collider->Kind() == ColliderKind::Mesh))))
                return false;
        return true;
    }

    void RebuildBody(BodyRecord& b) {
        b.dirty = false;
        const bool inPlace = RebuildsInPlace(b);
        if (inPlace) {
            world.Withdraw(*b.body);
            b.inWorld = false;
        } else {
            RemoveFromWorld(b);
        }
        Rigidbody& rb = *b.rb;
        const bool kinematic = rb.isKinematic_;
        const Transform& t = rb.GetTransform();
        const btTransform objectPose = Pose(t.Position(), t.Rotation());
        const btTransform toObject = objectPose.inverse();

        for (ColliderRecord* child : b.children) {
            child->childOf = nullptr;
            child->childIndex = -1;
        }
        b.children.clear();
        // The compound is refilled rather than made anew: emptied, it is as a new one.
        btCompoundShape* compound = b.compound.get();
        while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
        for (auto& cp : colliders) {
            ColliderRecord& c = *cp;
            if (c.owner != &b || !c.shape) continue;
            const bool mesh = c.collider->Kind() == ColliderKind::Mesh;
            if (mesh && !kinematic) {
                Log::Error(Where(*c.collider) + ": a mesh collider cannot move with the non-kinematic " + Where(rb) +
                           "; the collider is left out");
                RemoveFromWorld(c);
                c.role = ColliderRole::None;
                continue;
            }
            if (c.trigger || mesh) {
                PlaceStandalone(c, ColliderRole::Follower);
                continue;
            }
            RemoveFromWorld(c);
            c.role = ColliderRole::Child;
            c.childOf = &b;
            c.childIndex = static_cast<int>(b.children.size());
            compound->addChildShape(toObject * ColliderPose(*c.collider), c.shape.get());
            b.children.push_back(&c);
        }

        const float mass = UsableMass(rb, true);
        ReportDrag(rb);
        btVector3 inertia = UnitCubeInertia(mass);
        b.principal.setIdentity();
        btCollisionShape* shape = compound;
        if (b.children.size() == 1) {
            // One solid collider is the body's shape itself, its frame the body's: this spares
            // the compound's per-pair bookkeeping in every step.
            b.principal = compound->getChildTransform(0);
            shape = b.children.front()->shape.get();
            shape->calculateLocalInertia(mass, inertia);
        } else if (!b.children.empty()) {
            // Mass split by volume (uniform density); equal shares when every shape is flat.
            float volume = 0;
            for (ColliderRecord* c : b.children) volume += c->volume;
            childMasses.clear();
            for (ColliderRecord* c : b.children)
                childMasses.push_back(volume > 0 ? mass * c->volume / volume : mass / static_cast<float>(b.children.size()));
            compound->calculatePrincipalAxisTransform(childMasses.data(), b.principal, inertia);
            const btTransform fromPrincipal = b.principal.inverse();
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                compound->updateChildTransform(i, fromPrincipal * compound->getChildTransform(i), false);
            compound->recalculateLocalAabb();
        }
        b.body->setCollisionShape(shape);

        btRigidBody& body = *b.body;
        int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        } else {
            body.setMassProps(mass, inertia);
        }
        body.setCollisionFlags(flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        body.setDamping(0, 0);
        ApplyGravity(b);
        ApplyConstraints(b);
        const btTransform pose = objectPose * b.principal;
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.updateInertiaTensor();
        if (kinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.setCcdMotionThreshold(0);
        } else {
            // Fast thin bodies would pass through a track in one step: sweep them when a step
            // moves them by more than half their smallest size. The swept sphere is the largest
            // one inside the body, so a sweep that stops it at a surface leaves the body resting
            // on it; a smaller one lets a hard landing sink the body into the surface, and a
            // triangle mesh then pushes a deep body out through its far side.
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 extent = hi - lo;
            const float smallest = b.children.empty() ? 0.0f : std::min({extent.x(), extent.y(), extent.z()});
            body.setCcdMotionThreshold(0.5f * smallest);
            body.setCcdSweptSphereRadius(0.5f * smallest);
        }
        b.kinematic = kinematic;
        b.layer = rb.GetGameObject().Layer();
        if (inPlace) world.Readmit(body);
        else world.addRigidBody(&body);
        body.forceActivationState(DISABLE_DEACTIVATION);
        b.inWorld = true;
        b.written = true;
        b.writtenPosition = t.Position();
        b.writtenRotation = t.Rotation();
    }

    void ApplyGravity(BodyRecord& b) {
        btRigidBody& body = *b.body;
        const bool use = b.rb->useGravity_;
        body.setFlags(use ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Called after every mass change too: the body keeps gravity as a force.
        body.setGravity(use ? ToBt(settings.gravity) : btVector3(0, 0, 0));
    }

    static void ApplyConstraints(BodyRecord& b) {
        const RigidbodyConstraints k = b.rb->constraints_;
        const auto free = [k](RigidbodyConstraints flag) { return HasAll(k, flag) ? 0.0f : 1.0f; };
        b.body->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                          free(RigidbodyConstraints::FreezePositionZ)));
        b.body->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                           free(RigidbodyConstraints::FreezeRotationZ)));
        b.body->setLinearVelocity(b.body->getLinearVelocity() * b.body->getLinearFactor());
        b.body->setAngularVelocity(b.body->getAngularVelocity() * b.body->getAngularFactor());
    }

    void Flush() {
        if (!structureDirty) return;
        structureDirty = false;
        for (auto& c : colliders) {
            BodyRecord* owner = FindOwner(*c->collider);
            if (owner == c->owner) continue;
            if (c->owner) c->owner->dirty = true;
            if (owner) owner->dirty = true;
            c->owner = owner;
            c->dirty = true;
        }
        for (auto& c : colliders)
            if (c->dirty) RebuildCollider(*c);
        for (auto& b : bodies)
            if (b->dirty) RebuildBody(*b);
        // Parents are written back before their descendants, which they carry along.
        for (auto& b : bodies) {
            b->depth = 0;
            for (const Transform* t = b->rb->GetTransform().Parent(); t; t = t->Parent()) ++b->depth;
        }
        // Ties keep join order by serial: a plain sort needs no buffer, unlike a stable one.
        std::sort(bodies.begin(), bodies.end(),
                  [](const auto& a, const auto& b) { return a->depth != b->depth ? a->depth < b->depth : a->serial < b->serial; });
        // Rebuilding may itself have marked things (a collider left out of a body).
        structureDirty = false;
    }

    // Takes an object out of the broad phase and back in, so that its pairs are filtered anew.
    template <class Record>
    void Refilter(Record& r, btRigidBody& o) {
        if (!r.inWorld) return;
        world.removeRigidBody(&o);
        world.addRigidBody(&o);
        if (!o.isStaticObject()) o.forceActivationState(DISABLE_DEACTIVATION);
    }

    void SettingsChanged() {
        Flush();
        world.setGravity(ToBt(settings.gravity));
        for (auto& b : bodies) {
            ApplyGravity(*b);
            Refilter(*b, *b->body);
        }
        for (auto& c : colliders)
            if (c->object) Refilter(*c, *c->object);
    }

    // --- stepping -------------------------------------------------------------------------------

    void SyncFromTransforms() {
        for (auto& bp : bodies) {
            BodyRecord& b = *bp;
            if (!b.inWorld) continue;
            Rigidbody& rb = *b.rb;
            const Transform& t = rb.GetTransform();
            glm::vec3 p = t.Position();
            glm::quat q = t.Rotation();
            const bool moved = !b.written || p != b.writtenPosition || q != b.writtenRotation;
            if (moved) {
                b.written = true;
                b.writtenPosition = p;
                b.writtenRotation = q;
            }
            b.movedByCall = rb.hasMovePosition_ || rb.hasMoveRotation_;
            if (rb.hasMovePosition_) p = rb.movePosition_;
            if (rb.hasMoveRotation_) q = rb.moveRotation_;
            rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
            b.targetPosition = p;
            b.targetRotation = q;
            if (moved || b.movedByCall) {
                btRigidBody& body = *b.body;
                body.setWorldTransform(Pose(p, q) * b.principal);
                // A kinematic body sweeps from where it was, which gives it its velocity; a
                // dynamic one is simply put there.
                if (!b.kinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
                body.updateInertiaTensor();
            }
            if (const int layer = rb.GetGameObject().Layer(); layer != b.layer) {
                b.layer = layer;
                Refilter(b, *b.body);
            }
        }
        for (auto& cp : colliders) {
            ColliderRecord& c = *cp;
            if (!c.inWorld) continue;
            const Transform& t = c.collider->GetTransform();
            if (t.LocalToWorld() != c.placedMatrix) {
                if (c.role == ColliderRole::Static && glm::abs(t.LossyScale()) != c.builtScale) {
                    RebuildCollider(c);
                    continue;
                }
                c.placedMatrix = t.LocalToWorld();
                const btTransform pose = ColliderPose(*c.collider);
                c.object->setWorldTransform(pose);
                if (c.role == ColliderRole::Static) c.object->setInterpolationWorldTransform(pose);
                world.updateSingleAabb(c.object.get());
            }
            if (const int layer = c.collider->GetGameObject().Layer(); layer != c.layer) {
                c.layer = layer;
                Refilter(c, *c.object);
            }
        }
    }

    void AfterStep(float dt) {
        for (auto& bp : bodies) {
            BodyRecord& b = *bp;
            if (!b.inWorld || b.kinematic) continue;
            btRigidBody& body = *b.body;
            const btScalar linear = btScalar(1) / (btScalar(1) + UsableDrag(b.rb->drag_) * dt);
            const btScalar angular = btScalar(1) / (btScalar(1) + UsableDrag(b.rb->angularDrag_) * dt);
            body.setLinearVelocity(body.getLinearVelocity() * linear * body.getLinearFactor());
            body.setAngularVelocity(body.getAngularVelocity() * angular * body.getAngularFactor());
            // Frozen coordinates are held exactly, whatever the solver's position correction did.
            const btVector3& factor = body.getLinearFactor();
            btTransform pose = body.getWorldTransform();
            btVector3 origin = pose.getOrigin();
            for (int axis = 0; axis < 3; ++axis)
                if (factor[axis] == 0) origin[axis] = b.stepStartOrigin[axis];
            if (origin != pose.getOrigin()) {
                pose.setOrigin(origin);
                body.setWorldTransform(pose);
            }
        }
    }

    void WriteBack() {
        for (auto& bp : bodies) {
            BodyRecord& b = *bp;
            if (!b.inWorld) continue;
            Transform& t = b.rb->GetTransform();
            if (b.kinematic) {
                // A kinematic body is where it was told to be: only calls move its transform.
                if (!b.movedByCall) continue;
                t.SetPositionAndRotation(b.targetPosition, b.targetRotation);
            } else {
                const btTransform pose = b.body->getWorldTransform() * b.principal.inverse();
                t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
            }
            b.written = true;
            b.writtenPosition = t.Position();
            b.writtenRotation = t.Rotation();
        }
    }

    void Step(float dt) {
        if (!(dt > 0) || !std::isfinite(dt)) return;
        SteppingScope scope(stepping);
        Flush();
        SyncFromTransforms();
        for (auto& b : bodies) {
            b->stepStartVelocity = ToGlm(b->body->getLinearVelocity());
            b->stepStartOrigin = b->body->getWorldTransform().getOrigin();
        }
        world.MakeRoom();
        world.stepSimulation(dt, 0);
        AfterStep(dt);
        WriteBack();
        CollectContacts();
        Deliver();
    }

    // --- contacts and events --------------------------------------------------------------------

    static uint64_t KeyOf(const ColliderRecord* lo, const ColliderRecord* hi) {
        return (static_cast<uint64_t>(lo->serial) << 32) | hi->serial;
    }

    bool WasInContact(uint64_t key) const {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const PairState& p, uint64_t k) { return p.key < k; });
        return it != pairs.end() && it->key == key;
    }

    static glm::vec3 StartVelocity(const ColliderRecord* c) {
        return c->owner && !c->owner->kinematic ? c->owner->stepStartVelocity
                                               : (c->owner ? ToGlm(c->owner->body->getLinearVelocity()) : glm::vec3(0.0f));
    }

    static Side SideOf(const ColliderRecord* c) {
        Side s;
        s.collider = Ref<Collider>(c->collider);
        if (c->owner) s.bodyObject = Ref<GameObject>(&c->owner->rb->GetGameObject());
        return s;
    }

    // The collision as `self` sees it, from the points [first, last) of its pair.
    static void Describe(Collision& out, const ColliderRecord* self, const ColliderRecord* other, bool selfIsLo,
                         const PointRef* first, const PointRef* last) {
        out.collider = Ref<Collider>(other->collider);
        out.rigidbody = other->owner ? Ref<Rigidbody>(other->owner->rb) : Ref<Rigidbody>();
        out.gameObject = Ref<GameObject>(other->owner ? &other->owner->rb->GetGameObject() : &other->collider->GetGameObject());
        out.relativeVelocity = StartVelocity(other) - StartVelocity(self);
        out.impulse = glm::vec3(0.0f);
        out.ClearContacts();
        for (const PointRef* p = first; p != last; ++p) {
            const btManifoldPoint& mp = *p->point;
            // Bullet's normal points from the manifold's second body towards its first.
            const bool selfIsBody0 = selfIsLo == p->loIsBody0;
            const glm::vec3 normal = ToGlm(mp.m_normalWorldOnB) * (selfIsBody0 ? 1.0f : -1.0f);
            out.impulse += normal * mp.getAppliedImpulse();
            ContactPoint cp;
            cp.point = 0.5f * (ToGlm(mp.getPositionWorldOnA()) + ToGlm(mp.getPositionWorldOnB()));
            cp.normal = normal;
            cp.separation = mp.getDistance();
            out.AddContact(cp);
        }
    }

    PendingEvent& NewEvent(EventKind kind, const ColliderRecord* lo, const ColliderRecord* hi) {
        if (eventCount == events.size()) events.emplace_back();
        PendingEvent& e = events[eventCount++];
        e.kind = kind;
        e.lo = SideOf(lo);
        e.hi = SideOf(hi);
        return e;
    }

    void CollectContacts() {
        points.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const ObjectTag* t0 = TagOf(m->getBody0());
            const ObjectTag* t1 = TagOf(m->getBody1());
            if (!t0 || !t1) continue;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderRecord* c0 = Resolve(*t0, pt.m_index0);
                ColliderRecord* c1 = Resolve(*t1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                const bool zeroIsLo = c0->serial < c1->serial;
                ColliderRecord* lo = zeroIsLo ? c0 : c1;
                ColliderRecord* hi = zeroIsLo ? c1 : c0;
                points.push_back({KeyOf(lo, hi), static_cast<uint32_t>(points.size()), lo, hi, &pt, zeroIsLo});
            }
        }
        std::sort(points.begin(), points.end(), [](const PointRef& a, const PointRef& b) {
            return a.key != b.key ? a.key < b.key : a.order < b.order;
        });

        nextPairs.clear();
        eventCount = 0;
        for (size_t i = 0; i < points.size();) {
            size_t end = i;
            bool touching = false;
            while (end < points.size() && points[end].key == points[i].key) {
                touching = touching || points[end].point->getDistance() <= 0;
                ++end;
            }
            ColliderRecord* lo = points[i].lo;
            ColliderRecord* hi = points[i].hi;
            const bool trigger = lo->trigger || hi->trigger;
            const bool reportable = trigger || IsDynamic(lo->owner) || IsDynamic(hi->owner);
            const bool known = WasInContact(points[i].key);
            if (reportable && (known || touching)) {
                nextPairs.push_back({points[i].key, lo, hi, trigger});
                if (!known) {
                    PendingEvent& e = NewEvent(trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, lo, hi);
                    if (!trigger) {
                        Describe(e.forLo, lo, hi, true, &points[i], &points[0] + end);
                        Describe(e.forHi, hi, lo, false, &points[i], &points[0] + end);
                    }
                }
            }
            i = end;
        }
        // Pairs no longer in contact: exits for triggers. Both lists are in key order.
        size_t n = 0;
        for (const PairState& p : pairs) {
            while (n < nextPairs.size() && nextPairs[n].key < p.key) ++n;
            if (n < nextPairs.size() && nextPairs[n].key == p.key) continue;
            if (p.trigger) NewEvent(EventKind::TriggerExit, p.lo, p.hi);
        }
        pairs.swap(nextPairs);
    }

    // Runs `call` on every component of the collider's object and of its body's object.
    template <class F>
    void Send(const Side& side, F&& call) {
        Collider* c = side.collider.Get();
        if (!c) return;
        GameObject* first = &c->GetGameObject();
        GameObject* second = side.bodyObject.Get();
        for (GameObject* target : {first, second == first ? nullptr : second}) {
            if (!target || !target->ActiveInHierarchy()) continue;
            receivers.clear();
            for (const auto& comp : target->Components())
                if (comp.get() != &target->GetTransform()) receivers.emplace_back(comp.get());
            for (const Ref<Component>& r : receivers)
                if (Component* comp = r.Get()) call(*comp);
            receivers.clear();
        }
    }

    void Deliver() {
        // Callbacks may change the world (and step no further): events are read by index and
        // every collider is reached through a handle.
        for (size_t i = 0; i < eventCount; ++i) {
            PendingEvent& e = events[i];
            switch (e.kind) {
            case EventKind::TriggerEnter:
            case EventKind::TriggerExit: {
                const bool enter = e.kind == EventKind::TriggerEnter;
                const char* hook = enter ? "OnTriggerEnter" : "OnTriggerExit";
                const auto notify = [&](const Side& receiver, const Side& other) {
                    Send(receiver, [&](Component& comp) {
                        Collider* o = other.collider.Get();
                        if (!o) return;
                        CallGuarded(comp, hook, [&] { enter ? comp.OnTriggerEnter(*o) : comp.OnTriggerExit(*o); });
                    });
                };
                if (!e.lo.collider || !e.hi.collider) break;
                notify(e.lo, e.hi);
                notify(e.hi, e.lo);
                break;
            }
            case EventKind::CollisionEnter:
                if (!e.lo.collider || !e.hi.collider) break;
                Send(e.lo, [&](Component& comp) { CallGuarded(comp, "OnCollisionEnter", [&] { comp.OnCollisionEnter(e.forLo); }); });
                Send(e.hi, [&](Component& comp) { CallGuarded(comp, "OnCollisionEnter", [&] { comp.OnCollisionEnter(e.forHi); }); });
                break;
            }
        }
        // Handles are dropped now; the storage stays for the next step.
        for (size_t i = 0; i < eventCount; ++i) {
            PendingEvent& e = events[i];
            e.lo = Side{};
            e.hi = Side{};
            e.forLo = Collision{};
            e.forHi = Collision{};
        }
        eventCount = 0;
    }

    // --- queries --------------------------------------------------------------------------------

    static bool Accepts(const ColliderRecord& c, LayerMask mask, QueryTriggers triggers) {
        return mask.Contains(c.collider->GetGameObject().Layer()) && (triggers == QueryTriggers::Include || !c.trigger);
    }

    // Whether a query may keep any hit on the object: a body's compound is worth testing only
    // when one of its parts is accepted, as every hit on the others is thrown away. The parts'
    // layers are read as they are now, since objects change layer without telling the world.
    static bool MayAccept(const ObjectTag& t, LayerMask mask, QueryTriggers triggers) {
        if (t.collider) return Accepts(*t.collider, mask, triggers);
        return std::any_of(t.body->children.begin(), t.body->children.end(),
                           [&](const ColliderRecord* c) { return Accepts(*c, mask, triggers); });
    }

    struct RawHit {
        ColliderRecord* collider;
        float fraction;
        btVector3 normal;
    };

    // Bullet casts rays at boxes as at any convex shape, iteratively, which misses or misplaces
    // hits on long boxes (a 2000-unit slab). Boxes are therefore met exactly, by the slab method
    // in the box's own frame; Bullet's results for box shapes are ignored. `fraction` is where
    // the segment from -> to enters the box; a segment starting inside it does not hit.
    static bool RayEntersBox(const btTransform& pose, const btBoxShape& box, const btVector3& from,
                             const btVector3& to, btScalar& fraction, btVector3& normal) {
        const btTransform inverse = pose.inverse();
        const btVector3 a = inverse * from;
        const btVector3 d = inverse.getBasis() * (to - from);
        const btVector3 h = box.getHalfExtentsWithMargin();
        btScalar enter = 0, leave = 1;
        int axis = -1;
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < btScalar(1e-12)) {
                if (a[i] < -h[i] || a[i] > h[i]) return false;
                continue;
            }
            btScalar t0 = (-h[i] - a[i]) / d[i];
            btScalar t1 = (h[i] - a[i]) / d[i];
            btScalar s = -1; // the face met first is the low one when moving up the axis
            if (t0 > t1) {
                std::swap(t0, t1);
                s = 1;
            }
            if (t0 > enter) {
                enter = t0;
                axis = i;
                side = s;
            }
            leave = std::min(leave, t1);
            if (enter > leave) return false;
        }
        if (axis < 0) return false; // starts inside (or touches only at the start)
        btVector3 local(0, 0, 0);
        local[axis] = side;
        fraction = enter;
        normal = pose.getBasis() * local;
        return true;
    }

    static bool IsBox(const btCollisionShape* shape) { return shape && shape->getShapeType() == BOX_SHAPE_PROXYTYPE; }

    struct RayQuery final : btCollisionWorld::RayResultCallback {
        LayerMask mask;
        QueryTriggers triggers;
        uint64_t* tested = nullptr; // counts the objects whose shapes the ray is tested against
        btVector3 from, to;
        std::vector<RawHit>* all = nullptr; // every hit, or only the nearest in `nearest`
        RawHit nearest{nullptr, 1, btVector3(0, 0, 0)};

        void Report(ColliderRecord* c, btScalar fraction, const btVector3& normal) {
            if (!c || !Accepts(*c, mask, triggers)) return;
            if (all) {
                all->push_back({c, fraction, normal});
            } else if (fraction < nearest.fraction || !nearest.collider) {
                nearest = {c, fraction, normal};
                m_closestHitFraction = fraction;
            }
        }

        // Meets the object's boxes here; true when it has other shapes for Bullet to test.
        bool MeetBoxes(const btCollisionObject& object, const ObjectTag& tag) {
            const btCollisionShape* shape = object.getCollisionShape();
            btScalar fraction = 0;
            btVector3 normal;
            if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
                if (!IsBox(shape)) return true;
                if (RayEntersBox(object.getWorldTransform(), *static_cast<const btBoxShape*>(shape), from, to, fraction, normal))
                    Report(Resolve(tag, -1), fraction, normal);
                return false;
            }
            const auto& compound = *static_cast<const btCompoundShape*>(shape);
            bool others = false;
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                const btCollisionShape* child = compound.getChildShape(i);
                if (!IsBox(child)) {
                    others = true;
                    continue;
                }
                const btTransform pose = object.getWorldTransform() * compound.getChildTransform(i);
                if (RayEntersBox(pose, *static_cast<const btBoxShape*>(child), from, to, fraction, normal))
                    Report(Resolve(tag, i), fraction, normal);
            }
            return others;
        }

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ObjectTag* t = TagOf(proxy);
            if (!t || !MayAccept(*t, mask, triggers)) return false;
            ++*tested;
            // Bullet asks through a const callback; the exact box hits are this query's own results.
            return const_cast<RayQuery*>(this)->MeetBoxes(*static_cast<const btCollisionObject*>(proxy->m_clientObject), *t);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const ObjectTag* t = TagOf(r.m_collisionObject);
            ColliderRecord* c = t ? Resolve(*t, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1) : nullptr;
            if (!c || IsBox(c->shape.get())) return m_closestHitFraction;
            const btVector3 normal =
                normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            Report(c, r.m_hitFraction, normal);
            if (!all) m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;
        }
    };

    // Turns the query's arguments into a segment; false when the ray is unusable.
    static bool Segment(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, btVector3& from,
                        btVector3& to, float& reach) {
        const float length = glm::length(direction);
        if (!(length > 0) || !std::isfinite(length) || !Finite(origin) || !(maxDistance > 0) || std::isnan(maxDistance))
            return false;
        reach = std::min(maxDistance, kMaxRayReach);
        from = ToBt(origin);
        to = ToBt(origin + direction / length * reach);
        return true;
    }

    static RaycastHit ToHit(const RawHit& h, const btVector3& from, const btVector3& to, float reach) {
        RaycastHit out;
        out.point = ToGlm(from.lerp(to, h.fraction));
        const btScalar len = h.normal.length();
        out.normal = len > 0 ? ToGlm(h.normal / len) : glm::vec3(0.0f);
        out.distance = h.fraction * reach;
        out.collider = Ref<Collider>(h.collider->collider);
        out.rigidbody = h.collider->owner ? Ref<Rigidbody>(h.collider->owner->rb) : Ref<Rigidbody>();
        return out;
    }

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                 QueryTriggers triggers, RaycastHit* hit) {
        Flush();
        btVector3 from, to;
        float reach = 0;
        if (!Segment(origin, direction, maxDistance, from, to, reach)) return false;
        RayQuery q;
        q.mask = mask;
        q.triggers = triggers;
        q.tested = &queryNarrowPhaseTests;
        q.from = from;
        q.to = to;
        world.rayTest(from, to, q);
        if (!q.nearest.collider) return false;
        if (hit) *hit = ToHit(q.nearest, from, to, reach);
        return true;
    }

    void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                    QueryTriggers triggers, std::vector<RaycastHit>& out) {
        out.clear();
        Flush();
        btVector3 from, to;
        float reach = 0;
        if (!Segment(origin, direction, maxDistance, from, to, reach)) return;
        rawHits.clear();
        RayQuery q;
        q.mask = mask;
        q.triggers = triggers;
        q.all = &rawHits;
        q.tested = &queryNarrowPhaseTests;
        q.from = from;
        q.to = to;
        world.rayTest(from, to, q);
        // One hit per collider, its nearest; nearest colliders first.
        std::sort(rawHits.begin(), rawHits.end(), [](const RawHit& a, const RawHit& b) {
            return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->serial < b.collider->serial;
        });
        for (size_t i = 0; i < rawHits.size(); ++i) {
            bool seen = false;
            for (size_t j = 0; j < i && !seen; ++j) seen = rawHits[j].collider == rawHits[i].collider;
            if (!seen) out.push_back(ToHit(rawHits[i], from, to, reach));
        }
    }

    struct OverlapQuery final : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        LayerMask mask;
        QueryTriggers triggers;
        std::vector<ColliderRecord*>* found = nullptr;
        uint64_t* tested = nullptr; // counts the objects whose shapes the box is tested against

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ObjectTag* t = TagOf(proxy);
            if (!t || !MayAccept(*t, mask, triggers)) return false;
            ++*tested;
            return true;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            if (cp.getDistance() > 0) return 0;
            const bool probeFirst = w0->getCollisionObject() == probe;
            const ObjectTag* t = TagOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
            ColliderRecord* c = t ? Resolve(*t, probeFirst ? index1 : index0) : nullptr;
            if (c && Accepts(*c, mask, triggers) && std::find(found->begin(), found->end(), c) == found->end())
                found->push_back(c);
            return 0;
        }
    };

    void OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation, LayerMask mask,
                    QueryTriggers triggers, std::vector<Collider*>& out) {
        out.clear();
        Flush();
        if (!Finite(center) || !Finite(halfExtents) || halfExtents.x < 0 || halfExtents.y < 0 || halfExtents.z < 0) return;
        btBoxShape box(ToBt(halfExtents));
        FitMargin(box, std::min({halfExtents.x, halfExtents.y, halfExtents.z}));
        btCollisionObject probe;
        probe.setCollisionShape(&box);
        probe.setWorldTransform(Pose(center, glm::normalize(rotation)));
        overlapFound.clear();
        OverlapQuery q;
        q.probe = &probe;
        q.mask = mask;
        q.triggers = triggers;
        q.found = &overlapFound;
        q.tested = &queryNarrowPhaseTests;
        world.contactTest(&probe, q);
        std::sort(overlapFound.begin(), overlapFound.end(),
                  [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
        for (ColliderRecord* c : overlapFound) out.push_back(c->collider);
    }

    // --- character controllers ------------------------------------------------------------------

    // The closest solid collider a controller's capsule meets moving along the sweep.
    struct CapsuleSweep final : btCollisionWorld::ClosestConvexResultCallback {
        CapsuleSweep(const btVector3& from, const btVector3& to, const GameObject& self, int layer,
                     const LayerCollisionMatrix& layers)
            : ClosestConvexResultCallback(from, to), self(self), layer(layer), layers(layers), motion(to - from) {}
        const GameObject& self;
        int layer;
        const LayerCollisionMatrix& layers;
        btVector3 motion;

        // Its own object's colliders (or body), and its children's, are part of the character.
        bool Blocks(const GameObject& other, int otherLayer) const {
            for (const Transform* t = &other.GetTransform(); t; t = t->Parent())
                if (t == &self.GetTransform()) return false;
            return layers.Collides(layer, otherLayer);
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ObjectTag* t = TagOf(proxy);
            if (!t) return false;
            if (t->collider) return !t->collider->trigger && Blocks(t->collider->collider->GetGameObject(), t->collider->layer);
            return Blocks(t->body->rb->GetGameObject(), t->body->layer);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // A surface the capsule moves away from (or along) does not stop it: it may start touching.
            if (n.dot(motion) >= 0) return m_closestHitFraction;
            return ClosestConvexResultCallback::addSingleResult(r, true);
        }
    };

    void AddController(CharacterController& c) {
        if (c.record_) return;
        auto record = std::make_unique<ControllerRecord>();
        record->controller = &c;
        c.record_ = record.get();
        c.world_ = &self;
        controllers.push_back(std::move(record));
    }

    void RemoveController(CharacterController& c) {
        auto it = std::find_if(controllers.begin(), controllers.end(), [&](const auto& r) { return r->controller == &c; });
        if (it != controllers.end()) controllers.erase(it);
        c.record_ = nullptr;
        c.world_ = nullptr;
    }

    bool SweepCapsule(CharacterController& c, const glm::vec3& from, const glm::vec3& to, SweepHit& hit) {
        Flush();
        ControllerRecord& r = *c.record_;
        // Unusable sizes set from code shrink to a sliver rather than reach Bullet as NaN.
        const float radius = std::isfinite(c.radius) ? std::clamp(c.radius, 0.001f, 100.0f) : 0.001f;
        const float height = std::isfinite(c.height) ? std::clamp(c.height, 2 * radius, 200.0f) : 2 * radius;
        if (r.radius != radius || r.height != height || !r.shape) {
            r.shape = std::make_unique<btCapsuleShape>(radius, height - 2 * radius);
            r.radius = radius;
            r.height = height;
        }
        const btVector3 a = ToBt(from), b = ToBt(to);
        if (!(a - b).fuzzyZero()) {
            const GameObject& object = c.GetGameObject();
            CapsuleSweep q(a, b, object, object.Layer(), settings.layers);
            world.convexSweepTest(r.shape.get(), btTransform(btQuaternion::getIdentity(), a),
                                  btTransform(btQuaternion::getIdentity(), b), q);
            if (q.hasHit()) {
                const btScalar len = q.m_hitNormalWorld.length();
                hit.fraction = static_cast<float>(q.m_closestHitFraction);
                hit.normal = len > 0 ? ToGlm(q.m_hitNormalWorld / len) : glm::vec3(0.0f);
                hit.point = ToGlm(q.m_hitPointWorld);
                return true;
            }
        }
        hit = SweepHit{};
        return false;
    }

    // --- members --------------------------------------------------------------------------------

    PhysicsWorld& self;
    Scene& scene;
    const PhysicsSettings& settings;
    // Bullet's parts, in the order they are built (and the reverse of their teardown); the pair
    // filter outlives the broad phase that calls it.
    PairFilter filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    ConstraintSolver solver;
    DynamicsWorld world;

    std::vector<std::unique_ptr<BodyRecord>> bodies;        // parents before descendants
    std::vector<std::unique_ptr<ColliderRecord>> colliders; // in the order they joined
    std::vector<std::unique_ptr<ControllerRecord>> controllers;
    uint32_t nextSerial = 1;
    bool structureDirty = false;
    bool stepping = false;
    uint64_t queryNarrowPhaseTests = 0;

    // Per-step buffers, kept so that a steady step allocates nothing.
    std::vector<PointRef> points;
    std::vector<PairState> pairs; // in contact after the last step, in key order
    std::vector<PairState> nextPairs;
    std::vector<PendingEvent> events;
    size_t eventCount = 0;
    std::vector<Ref<Component>> receivers;
    std::vector<RawHit> rawHits;
    std::vector<ColliderRecord*> overlapFound;
    std::vector<btScalar> childMasses; // a compound's mass shares, while a body is rebuilt
};

PhysicsWorld::PhysicsWorld(Scene& scene, const PhysicsSettings& settings)
    : impl_(std::make_unique<Impl>(*this, scene, settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

Scene& PhysicsWorld::GetScene() const { return impl_->scene; }
void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
bool PhysicsWorld::IsStepping() const { return impl_->stepping; }

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                           QueryTriggers triggers, RaycastHit* hit) {
    return impl_->Raycast(origin, direction, maxDistance, mask, triggers, hit);
}

void PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                              QueryTriggers triggers, std::vector<RaycastHit>& out) {
    impl_->RaycastAll(origin, direction, maxDistance, mask, triggers, out);
}

void PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                              LayerMask mask, QueryTriggers triggers, std::vector<Collider*>& out) {
    impl_->OverlapBox(center, halfExtents, rotation, mask, triggers, out);
}

void PhysicsWorld::SyncTransforms() {
    impl_->Flush();
    impl_->SyncFromTransforms();
}

void PhysicsWorld::SettingsChanged() { impl_->SettingsChanged(); }
void PhysicsWorld::DetachAll() { impl_->DetachAll(); }
int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::ColliderCount() const { return static_cast<int>(impl_->colliders.size()); }
uint64_t PhysicsWorld::QueryNarrowPhaseTests() const { return impl_->queryNarrowPhaseTests; }

void PhysicsWorld::Add(Rigidbody& body) { impl_->AddBody(body); }
void PhysicsWorld::Remove(Rigidbody& body) { impl_->RemoveBody(body); }
void PhysicsWorld::Changed(Rigidbody& body) {
    if (!body.record_) return;
    body.record_->dirty = true;
    impl_->structureDirty = true;
}
void PhysicsWorld::Add(Collider& collider) { impl_->AddCollider(collider); }
void PhysicsWorld::Remove(Collider& collider) { impl_->RemoveCollider(collider); }
void PhysicsWorld::Changed(Collider& collider) {
    if (!collider.record_) return;
    collider.record_->dirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::Add(CharacterController& controller) { impl_->AddController(controller); }
void PhysicsWorld::Remove(CharacterController& controller) { impl_->RemoveController(controller); }
bool PhysicsWorld::SweepCapsule(CharacterController& controller, const glm::vec3& from, const glm::vec3& to, SweepHit& hit) {
    return impl_->SweepCapsule(controller, from, to, hit);
}

glm::vec3 PhysicsWorld::Velocity(const detail::BodyRecord& body) const { return ToGlm(body.body->getLinearVelocity()); }
void PhysicsWorld::SetVelocity(detail::BodyRecord& body, const glm::vec3& velocity) {
    body.body->setLinearVelocity(ToBt(velocity));
}
glm::vec3 PhysicsWorld::AngularVelocity(const detail::BodyRecord& body) const {
    return ToGlm(body.body->getAngularVelocity());
}
void PhysicsWorld::SetAngularVelocity(detail::BodyRecord& body, const glm::vec3& velocity) {
    body.body->setAngularVelocity(ToBt(velocity));
}

glm::vec3 PhysicsWorld::WorldCenterOfMass(const detail::BodyRecord& body) const {
    impl_->Flush();
    const Transform& t = body.rb->GetTransform();
    return t.Position() + t.Rotation() * ToGlm(body.principal.getOrigin());
}

glm::vec3 PhysicsWorld::LocalCenterOfMass(const detail::BodyRecord& body) const {
    impl_->Flush();
    return ToGlm(body.principal.getOrigin());
}

void PhysicsWorld::ApplyForce(detail::BodyRecord& body, const glm::vec3& force, const glm::vec3* worldPoint, ForceMode mode) {
    impl_->Flush();
    btRigidBody& b = *body.body;
    if (body.kinematic || !Finite(force) || (worldPoint && !Finite(*worldPoint))) return;
    const btScalar mass = b.getInvMass() > 0 ? btScalar(1) / b.getInvMass() : btScalar(0);
    const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    const btVector3 f = ToBt(mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? force * mass : force);
    if (!worldPoint) {
        instant ? b.applyCentralImpulse(f) : b.applyCentralForce(f);
        return;
    }
    const btVector3 arm = ToBt(*worldPoint) - b.getCenterOfMassPosition();
    instant ? b.applyImpulse(f, arm) : b.applyForce(f, arm);
}

void PhysicsWorld::ApplyTorque(detail::BodyRecord& body, const glm::vec3& torque, ForceMode mode) {
    impl_->Flush();
    btRigidBody& b = *body.body;
    if (body.kinematic || !Finite(torque)) return;
    if (mode == ForceMode::VelocityChange) {
        b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque) * b.getAngularFactor());
        return;
    }
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration) {
        // Torque = world inertia × angular acceleration.
        const btMatrix3x3& basis = b.getWorldTransform().getBasis();
        t = basis * (b.getLocalInertia() * (basis.transpose() * t));
    }
    mode == ForceMode::Impulse ? b.applyTorqueImpulse(t) : b.applyTorque(t);
}

} // namespace vesk
