/*
 * Builds vector handles whose reads and writes go to a live transform or rigid body instead of a
 * copy. Each factory passes a getter and setter pair to Bind, which wraps them in closures around
 * a Ref; every later access goes through Live, which checks that the target still exists.
 */
#include "utilities/Vector3ClassSugar.h"

#include "platform/base/Error.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace vesk {

using Vector3Class = Vector3ClassSugar::Vector3Class;

// The checks test the members because the parameters have already been moved from.
Vector3Class::Vector3Class(Getter getter, Setter setter) : _getter(std::move(getter)), _setter(std::move(setter)) {
    if (!_getter) throw MissingArgumentError("getter");
    if (!_setter) throw MissingArgumentError("setter");
}

namespace {

template <class T>
T& Live(const Ref<T>& target) {
    T* t = target.Get();
    if (!t) throw MissingArgumentError("target");
    return *t;
}

template <class T>
Vector3Class Bind(T* target, glm::vec3 (T::*get)() const, void (T::*set)(const glm::vec3&)) {
    if (!target) throw MissingArgumentError("target");
    Ref<T> ref(target);
    // Both closures hold the Ref, not the raw pointer, so a handle that outlives its target raises
    // an error on use instead of touching freed memory.
    return Vector3Class([ref, get] { return (Live(ref).*get)(); }, [ref, set](const glm::vec3& v) { (Live(ref).*set)(v); });
}

} // namespace

Vector3Class Vector3ClassSugar::Position(Transform* target) {
    return Bind(target, &Transform::Position, &Transform::SetPosition);
}
Vector3Class Vector3ClassSugar::LocalPosition(Transform* target) {
    return Bind(target, &Transform::LocalPosition, &Transform::SetLocalPosition);
}
Vector3Class Vector3ClassSugar::Euler(Transform* target) {
    return Bind(target, &Transform::EulerAngles, &Transform::SetEulerAngles);
}
Vector3Class Vector3ClassSugar::LocalEuler(Transform* target) {
    return Bind(target, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
}

Vector3Class Vector3ClassSugar::Velocity(Rigidbody* target) {
    return Bind(target, &Rigidbody::Velocity, &Rigidbody::SetVelocity);
}

} // namespace vesk
