#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk::test {

/// An engine with a physics module and helpers that build bodies in its active scene. Steps run
/// the module directly, one fixed step of kDt each.
class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;

    void SetUp() override {
        engine = MakeEngine();
        physics = &engine->AddModule<PhysicsModule>();
    }
    void TearDown() override {
        engine.reset();
    }

    Scene& scene() { return engine->ActiveScene(); }
    PhysicsWorld& world() { return *physics->FindWorld(scene()); }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) physics->PhysicsStep(kDt);
    }

    /// A static box collider centred at `position`.
    BoxCollider& StaticBox(const std::string& name, const glm::vec3& position, const glm::vec3& size, int layer = 0) {
        GameObject& o = scene().CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(position);
        auto* box = o.AddComponent<BoxCollider>();
        box->SetSize(size);
        return *box;
    }
    /// A 20 × 1 × 20 ground whose top face is at y = 0.
    BoxCollider& Ground(int layer = 0) { return StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, layer); }

    /// A body with one box collider of `size`.
    Rigidbody& BoxBody(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1),
                       float mass = 1, int layer = 0) {
        GameObject& o = scene().CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(position);
        o.AddComponent<BoxCollider>()->SetSize(size);
        auto* rb = o.AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return *rb;
    }
    /// A body with one sphere collider.
    Rigidbody& SphereBody(const std::string& name, const glm::vec3& position, float radius = 0.5f, float mass = 1) {
        GameObject& o = scene().CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<SphereCollider>()->SetRadius(radius);
        auto* rb = o.AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return *rb;
    }

    std::unique_ptr<Engine> engine;
    PhysicsModule* physics = nullptr; // owned by the engine
};

} // namespace vesk::test
