#pragma once

#include "core/SmartScript.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"

namespace vesk {

class Beast;

/// Watches its gatherer's trigger for beasts: one that enters is detected at once; one that
/// leaves is forgotten 3 seconds of game time later, whatever happened in between.
class EnemyDetector : public SmartScript {
public:
    /// Seconds a beast that left the trigger stays detected.
    static constexpr float kForgetDelay = 3.0f;

    /// A beast is detected.
    bool EnemyInRange() const;
    /// The detected beast; null when none.
    Beast* DetectedBeast() const;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Routine ForgetLater();

    Ref<Beast> _detectedBeast;
};

} // namespace vesk
