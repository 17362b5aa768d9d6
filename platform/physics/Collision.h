#pragma once

#include <array>
#include <cstddef>
#include <span>

#include <glm/glm.hpp>

#include "platform/base/Object.h"

namespace vesk {

class Collider;
class GameObject;
class Rigidbody;

/// One point where two colliders touch.
struct ContactPoint {
    glm::vec3 point{0.0f};  ///< world position, midway between the two surfaces
    glm::vec3 normal{0.0f}; ///< unit normal pointing from the other collider towards the receiver
    float separation = 0.0f; ///< metres between the surfaces; negative while they overlap
};

/// A collision as one of its two sides sees it; handed to OnCollisionEnter.
struct Collision {
    /// Most contact points one collision reports; further points are left out.
    static constexpr size_t kMaxContacts = 8;

    Ref<Collider> collider;       ///< the other collider
    Ref<Rigidbody> rigidbody;     ///< the other collider's body; empty when it is static
    Ref<GameObject> gameObject;   ///< the other body's object, or the other collider's when static
    glm::vec3 relativeVelocity{0.0f}; ///< m/s: the other body's velocity minus the receiver's, before the step
    glm::vec3 impulse{0.0f};      ///< N·s: total impulse the contact applied to the receiver in the step

    /// The contact points, at most kMaxContacts.
    std::span<const ContactPoint> Contacts() const { return {contacts_.data(), contactCount_}; }
    /// Contact `index` (0..ContactCount()-1).
    const ContactPoint& GetContact(size_t index) const { return contacts_.at(index); }
    size_t ContactCount() const { return contactCount_; }
    /// Appends a contact point; false (and nothing kept) once kMaxContacts are held.
    bool AddContact(const ContactPoint& contact) {
        if (contactCount_ == kMaxContacts) return false;
        contacts_[contactCount_++] = contact;
        return true;
    }
    void ClearContacts() { contactCount_ = 0; }

private:
    std::array<ContactPoint, kMaxContacts> contacts_{};
    size_t contactCount_ = 0;
};

} // namespace vesk
