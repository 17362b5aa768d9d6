#pragma once

#include <functional>

#include <glm/glm.hpp>

namespace vesk {

class Rigidbody;
class Transform;

/// Handles that read and write one component of a transform's position or rotation, or of a
/// rigid body's velocity:
/// `Vector3ClassSugar::Position(t).y = 3` keeps x and z.
struct Vector3ClassSugar {
    /// A vector reached through a getter and a setter, with x, y and z as assignable members.
    class Vector3Class {
    public:
        using Getter = std::function<glm::vec3()>;
        using Setter = std::function<void(const glm::vec3&)>;

        /// One component of the vector. Reading reads the live vector; assigning reads it,
        /// replaces the component and writes the whole vector back.
        class Axis {
        public:
            Axis(const Axis&) = delete; // it points into its handle, which may be a temporary
            operator float() const { return owner_->_getter()[index_]; }
            Axis& operator=(float value) { return Write(value, false); }
            /// Assigns the other component's value, not its binding.
            Axis& operator=(const Axis& other) { return Write(static_cast<float>(other), false); }
            Axis& operator+=(float delta) { return Write(delta, true); }
            Axis& operator-=(float delta) { return Write(-delta, true); }

        private:
            friend class Vector3Class;
            Axis(const Vector3Class& owner, int index) : owner_(&owner), index_(index) {}
            Axis& Write(float value, bool add) {
                glm::vec3 v = owner_->_getter();
                v[index_] = add ? v[index_] + value : value;
                owner_->_setter(v);
                return *this;
            }
            const Vector3Class* owner_;
            int index_;
        };

        /// Both functions are required; a missing one raises MissingArgumentError.
        Vector3Class(Getter getter, Setter setter);
        Vector3Class(const Vector3Class& other) : Vector3Class(other._getter, other._setter) {}
        Vector3Class& operator=(const Vector3Class&) = delete;

        /// The live vector.
        glm::vec3 Get() const { return _getter(); }
        /// Writes the whole vector.
        void Set(const glm::vec3& value) const { _setter(value); }

    private:
        Getter _getter;
        Setter _setter;

    public:
        Axis x{*this, 0};
        Axis y{*this, 1};
        Axis z{*this, 2};
    };

    // Each raises MissingArgumentError("target") for a missing transform, and on use once the
    // transform is destroyed.

    /// World position.
    static Vector3Class Position(Transform* target);
    static Vector3Class Position(Transform& target) { return Position(&target); }
    /// Local position.
    static Vector3Class LocalPosition(Transform* target);
    static Vector3Class LocalPosition(Transform& target) { return LocalPosition(&target); }
    /// World Euler angles in degrees.
    static Vector3Class Euler(Transform* target);
    static Vector3Class Euler(Transform& target) { return Euler(&target); }
    /// Local Euler angles in degrees.
    static Vector3Class LocalEuler(Transform* target);
    static Vector3Class LocalEuler(Transform& target) { return LocalEuler(&target); }
    /// Velocity of a rigid body, m/s (also raises for a missing or destroyed body).
    static Vector3Class Velocity(Rigidbody* target);
    static Vector3Class Velocity(Rigidbody& target) { return Velocity(&target); }
};

} // namespace vesk
