#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

namespace vesk {

/// Placement of a scene object: parent, ordered children, local position, rotation and scale.
/// World values are derived and cached. Euler angles rotate about z, then x, then y (degrees) and
/// read back in [0, 360). Axes: right +x, up +y, forward +z.
class Transform final : public Component {
public:
    /// The parent, or nullptr for a root.
    Transform* Parent() const { return parent_; }
    /// Re-parents (null: to the root); with `worldPositionStays` the world placement is kept, else
    /// the local one. The object's activation follows the new parent at once. Throws Error for
    /// the transform itself, one of its descendants or a transform of another scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// Number of children.
    int ChildCount() const { return static_cast<int>(children_.size()); }
    /// The child at `index` in sibling order; throws std::out_of_range outside [0, ChildCount()).
    Transform* GetChild(int index) const { return children_.at(index); }
    /// The children in sibling order.
    const std::vector<Transform*>& Children() const { return children_; }
    /// Position among the parent's children; for a root, among the scene's roots.
    int SiblingIndex() const;
    /// Moves the transform to `index` (clamped) among its parent's children; does nothing for a root.
    void SetSiblingIndex(int index);
    /// The descendant at a "/"-separated path of child names, or nullptr. Empty parts and "." are
    /// skipped, so "" is this transform; the first child of a name is taken at each step.
    Transform* Find(std::string_view path) const;
    /// The topmost ancestor, or this transform when it has no parent.
    Transform* Root();

    /// Position in the parent's space (world space for a root).
    glm::vec3 LocalPosition() const { return localPosition_; }
    /// Sets the position relative to the parent.
    void SetLocalPosition(const glm::vec3& p);
    /// Rotation relative to the parent.
    glm::quat LocalRotation() const { return localRotation_; }
    /// Sets the rotation relative to the parent; `q` is normalised.
    void SetLocalRotation(const glm::quat& q);
    /// Scale per axis relative to the parent.
    glm::vec3 LocalScale() const { return localScale_; }
    /// Sets the scale per axis relative to the parent.
    void SetLocalScale(const glm::vec3& s);
    /// The local rotation as Euler angles, degrees, each in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    /// Sets the local rotation from Euler angles, degrees.
    void SetLocalEulerAngles(const glm::vec3& degrees);

    /// World position, world units.
    glm::vec3 Position() const;
    /// Moves the transform to world position `p` (the local position follows).
    void SetPosition(const glm::vec3& p);
    /// World rotation.
    glm::quat Rotation() const;
    /// Sets the world rotation (the local rotation follows).
    void SetRotation(const glm::quat& q);
    /// The world rotation as Euler angles, degrees, each in [0, 360).
    glm::vec3 EulerAngles() const;
    /// Sets the world rotation from Euler angles, degrees.
    void SetEulerAngles(const glm::vec3& degrees);
    /// Sets world position, then world rotation.
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    /// World scale, ignoring skew.
    glm::vec3 LossyScale() const;

    /// World direction of the local +z axis, unit length.
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    /// World direction of the local +x axis, unit length.
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    /// World direction of the local +y axis, unit length.
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    /// The ChangeStamp of the last edit of its local placement, or of the last move of an ancestor
    /// since its world placement was read: a world placement read after stamp S stays as read
    /// while Stamp() <= S.
    std::uint64_t Stamp() const { return stamp_; }

    /// The ChangeStamp of the last change to the shape of its subtree or the state of the
    /// components in it: an object added, destroyed, re-parented, reordered, switched on or off;
    /// a component added, destroyed, woken, switched on or off. Moves do not count.
    std::uint64_t TreeStamp() const { return treeStamp_; }

    /// Local-to-world matrix; cached, recomputed after this transform or an ancestor changed.
    const glm::mat4& LocalToWorld() const;
    /// World-to-local matrix, kept until this transform or a parent changes.
    const glm::mat4& WorldToLocal() const;
    /// A point in this transform's space, in world space (position, rotation and scale applied).
    glm::vec3 TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1)); }
    /// A world point in this transform's space.
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const { return glm::vec3(WorldToLocal() * glm::vec4(p, 1)); }
    /// A local direction turned into world space; scale is ignored, so the length is kept.
    glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
    /// A world direction turned into local space; scale is ignored, so the length is kept.
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

    /// Moves by `delta` in world space, or along the transform's own axes when `local` (scale
    /// ignored).
    void Translate(const glm::vec3& delta, bool local = false);
    /// Rotates by Euler angles (degrees), about local axes unless `world`.
    void Rotate(const glm::vec3& degrees, bool world = false);
    /// Turns forward towards `target`, keeping `up` as close to up as possible; does nothing when
    /// the target is at the position, and takes +z as up when `up` is along the view.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    /// Rotation from Euler angles in degrees (z, then x, then y).
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    /// Euler angles in degrees, each in [0, 360), of a rotation (z, then x, then y).
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;

    void MarkDirty();
    void MarkMoved(std::uint64_t stamp);
    /// Stamps the tree stamp of this transform and its ancestors.
    void MarkTreeChanged();
    void DetachFromParent();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty_ = true;
    // The inverse of world_, taken when first asked after world_ changed: writes of world
    // positions under a still parent then invert its matrix once, not once a write.
    mutable glm::mat4 inverseWorld_{1.0f};
    mutable bool inverseStale_ = true;
    std::uint64_t stamp_ = 0;
    std::uint64_t treeStamp_ = 0;
};

} // namespace vesk
