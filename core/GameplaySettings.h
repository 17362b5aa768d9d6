#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/SingletonData.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"

namespace vesk {

/// The gameplay tuning asset (settings/GameplaySettings.json). Every field starts at the value of
/// a new asset; the file holds only those that differ. Each field's meaning lies with its reader.
class GameplaySettings : public SingletonData<GameplaySettings> {
public:
    /// Level templates (prefab assets) in play order; empty in a new asset.
    std::vector<Ref<GameObject>> levels;
    /// Colour a dead rider or unit fades to.
    Color grayDeathColor{0, 0, 0, 0};
    /// Seconds of the fade to grayDeathColor.
    float grayDeathDuration = 0;
    /// Real seconds a grey corpse stays before it shrinks away.
    float grayCorpseLifetime = 0;
    /// Success factor of the finish-line glass bonus, 0..1.
    float glassSuccessFactor = 0.35f;
    /// Range of seconds the glass bonus waits before it breaks (x from, y to).
    glm::vec2 glassWaitTime{1.7f, 2.5f};
    /// Jelly factor of the rider's body.
    float bodyJellyFactor = 0.4f;
    /// Seconds the rider takes to bend in the air.
    float airBendTime = 0.4f;
    /// Push force given to a dying rider.
    float deathPushForce = 50;
    /// Torque factor given to a dying rider.
    float deathTorqueFactor = 5;
    /// Extra gravity force on the player.
    float playerExtraGravityForce = 1;
    /// Cap of the player's forward speed, units per second.
    float playerMaxForwardVelocity = 99;
    /// Growth of the player's place label scale each time it gains a place.
    float playerLabelScaleIncrease = 0.1f;
    /// Height above the track path a rival is placed at, units.
    float validatorSwiftY = 2;
    /// Placement validator switch; nothing reads it.
    bool validatorOn = true;
    /// Sideways range of the rivals' random placement, units.
    float enemyRandomPlacementAmplitudeZ = 6;
    /// A wheel senses the ground every this many frames.
    int updateWheelEveryFrames = 4;
    /// Text appended to a speed gate's label; empty in a new asset.
    std::string gatesStringAfter;
    /// Forward impulse per unit of a positive gate value.
    float gatesGoodSpeedFactor = 0;
    /// Impulse per unit of a negative gate value.
    float gatesAntiSpeedFactor = 0;
    /// Scenery shows only while its world-x distance to the player is below this, units.
    float cullDistance = 0;
    /// Scenery shows only while it is more than this ahead of the player in world x, units.
    float cullHideSwift = 0;
    /// Paint jobs a rival picks from at random; empty in a new asset.
    std::vector<Material> enemyMaterials;
};

} // namespace vesk
