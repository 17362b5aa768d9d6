/*
 * Keeps a tree of transforms whose world placement is worked out from the local one only when
 * read. Setters write local values and mark the transform and its descendants dirty; LocalToWorld
 * later rebuilds from the topmost dirty ancestor down and caches the result. World setters convert
 * into the parent's space and go through the local setters, so both share the same marking. All of
 * this rests on one rule: a dirty transform has no clean descendant, which lets marking stop
 * early.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/ChangeStamp.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace {

// Maps an angle into [0, 360): fmod keeps the sign, so -90 stays -90 and then becomes 270.
float WrapDegrees(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0) w += 360.0f;
    // Quaternion round-off would otherwise turn 0 into 359.99998.
    if (w >= 360.0f - 1e-4f || w < 1e-4f) w = 0.0f;
    return w;
}

} // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The product applies right to left, z first; QuatToEuler reads matrix elements that fit only
    // this order.
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; the rotation is Ry * Rx * Rz.
    const float m12 = m[2][1];
    // m12 is -sin(x). Round-off can push it just past 1, where asin would give NaN, hence the
    // clamp.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90, y and z turn about the same axis, so z is set to 0 and y takes the
        // whole turn: (90, 30, 10) reads back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    const glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    return {WrapDegrees(deg.x), WrapDegrees(deg.y), WrapDegrees(deg.z)};
}

void Transform::MarkDirty() {
    // Stamped even when already dirty: the local values changed, and a layout reads those.
    stamp_ = ChangeStamp::Next();
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkMoved(stamp_);
}

void Transform::MarkTreeChanged() {
    const std::uint64_t stamp = ChangeStamp::Next();
    for (Transform* t = this; t; t = t->parent_) t->treeStamp_ = stamp;
}

void Transform::MarkMoved(std::uint64_t stamp) {
    // A dirty transform's world placement was not read since it was last stamped, and neither
    // were its descendants'.
    if (dirty_) return;
    dirty_ = true;
    stamp_ = stamp;
    for (Transform* c : children_) c->MarkMoved(stamp);
}

const glm::mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        if (parent_) {
            // Reading the parent first cleans the whole chain above, so a clean transform has
            // clean ancestors; MarkDirty and MarkMoved rely on that when they stop at a dirty one.
            world_ = parent_->LocalToWorld() * local;
            worldRotation_ = parent_->Rotation() * localRotation_;
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
        inverseStale_ = true;
    }
    return world_;
}

const glm::mat4& Transform::WorldToLocal() const {
    const glm::mat4& world = LocalToWorld();
    if (inverseStale_) {
        inverseWorld_ = glm::inverse(world);
        inverseStale_ = false;
    }
    return inverseWorld_;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

void Transform::SetPosition(const glm::vec3& p) {
    // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) becomes local (2, 0,
    // 0).
    SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(p, 1.0f)) : p);
}

glm::quat Transform::Rotation() const {
    LocalToWorld();
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::LossyScale() const {
    const glm::mat4& m = LocalToWorld();
    // Undoing the world rotation leaves the scale on the diagonal; the other terms are skew and
    // are dropped. Scale 3 under an unrotated parent of scale 2 gives 6.
    const glm::mat3 r = glm::mat3_cast(glm::inverse(Rotation())) * glm::mat3(m);
    return {r[0][0], r[1][1], r[2][2]};
}

void Transform::Translate(const glm::vec3& delta, bool local) {
    SetPosition(Position() + (local ? Rotation() * delta : delta));
}

void Transform::Rotate(const glm::vec3& degrees, bool world) {
    const glm::quat r = EulerToQuat(degrees);
    if (world) SetRotation(r * Rotation());
    else SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 dir = target - Position();
    // This is a squared length, so targets nearer than 1e-6 units count as the same point;
    // normalising a zero vector would give NaN.
    if (glm::dot(dir, dir) < 1e-12f) return;
    glm::vec3 u = up;
    if (std::abs(glm::dot(glm::normalize(dir), glm::normalize(up))) > 0.9999f) u = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), u));
}

int Transform::SiblingIndex() const {
    if (!parent_) {
        int i = 0;
        for (GameObject* root : GetGameObject().GetScene().RootObjects()) {
            if (&root->GetTransform() == this) return i;
            ++i;
        }
        return 0;
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // The clamp follows the erase, so `index` counts places among the other siblings: in A, B, C,
    // moving A to 1 gives B, A, C, and 9 becomes 2, the end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    MarkTreeChanged();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->GetGameObject().Name() == part) {
                next = c;
                break;
            }
        // There is no backtracking: when the first child named "arm" has no "hand", "arm/hand"
        // gives nullptr even if a second "arm" has one.
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    Transform* old = parent_;
    auto& sib = old->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    parent_ = nullptr;
    MarkDirty();
    // With parent_ cleared, a walk from this transform no longer reaches the former ancestors, so
    // they are stamped separately.
    old->MarkTreeChanged();
    MarkTreeChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) throw Error("Cannot make '" + GetGameObject().Name() + "' a child of itself or of its descendant");
    if (parent && &parent->GetGameObject().GetScene() != &GetGameObject().GetScene())
        throw Error("Cannot parent '" + GetGameObject().Name() + "' to an object of another scene");
    // World values are read before the link changes, since afterwards they would follow the new
    // parent. The throwing checks come earlier still, so a refused call leaves the tree as it was.
    const glm::vec3 pos = Position();
    const glm::quat rot = Rotation();
    const glm::vec3 scale = LossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    MarkDirty();
    MarkTreeChanged();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent of scale 2 becomes local 3; where the parent's axis is 0
        // the division is skipped and the world value is stored.
        SetLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z});
    }
    GetGameObject().GetScene().PropagateActivation(GetGameObject());
}

} // namespace vesk
