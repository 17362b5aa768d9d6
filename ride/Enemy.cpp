#include "ride/Enemy.h"

#include <glm/gtc/quaternion.hpp>

#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/RagdollController.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/spline/SplinePath.h"
#include "ride/EnemyActivator.h"
#include "ride/EnemyKiller.h"
#include "ride/Player.h"
#include "utilities/VeskMath.h"

namespace vesk {

namespace {

/// Height above the rival at which its death effect appears, units.
constexpr float kDeathFXHeight = 3.0f;
/// Game seconds a dead rival's body stays before it is removed.
constexpr float kCorpseLifetime = 5.0f;

} // namespace

void Enemy::Activate() {
    if (Rigidbody* body = _body.Get()) body->SetIsKinematic(false);
}

void Enemy::Deactivate() {
    if (Rigidbody* body = _body.Get()) body->SetIsKinematic(true);
}

void Enemy::Initialize() {
    // Rivals ride on the animated pose alone; their ragdoll costs only.
    if (RagdollController* ragdoll = _ragdoll.Get()) ragdoll->GetGameObject().SetActive(false);
    const Player* player = CommonGameplayFacade::_player(GetGameObject().GetScene());
    if (!player) return;
    const float distance = glm::distance(GetTransform().Position(), player->GetTransform().Position());
    if (distance > _activationRadius) Deactivate();
}

void Enemy::OnTriggerEnter(Collider& other) {
    GameObject& zone = other.GetGameObject();
    // Each collider of the rival reports the same zone, and a corpse may roll through another
    // zone: the effect and the removal happen once.
    if (zone.GetComponent<EnemyKiller>() && !killedByZone_) {
        killedByZone_ = true;
        Death();
        if (const GameObject* fx = _deathFX.Get())
            GetGameObject().GetScene().Instantiate(*fx, GetTransform().Position() + glm::vec3(0.0f, kDeathFXHeight, 0.0f),
                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Destroy(GetGameObject(), kCorpseLifetime);
    }
    if (zone.GetComponent<EnemyActivator>()) Activate();
}

void Enemy::AlignToGround() {
    const SplinePath* path = GetGameObject().GetScene().FindObjectOfType<SplinePath>();
    if (!path) return;
    Transform& t = GetTransform();
    const std::optional<SplineProjection> projection = path->Project(t.Position());
    if (!projection) return;
    const GameplaySettings& settings = Settings();
    glm::vec3 p = t.Position();
    p.y = projection->point.y + settings.validatorSwiftY;
    p.z = VeskMath::RandomByAmplitude(settings.enemyRandomPlacementAmplitudeZ);
    t.SetPosition(p);
}

} // namespace vesk
