#pragma once

#include <vector>

#include "core/SmartScript.h"
#include "platform/scene/GameObject.h"

namespace vesk {

class Transform;

/// Shows its scenery only in a window ahead of the player along the track (world x), tested
/// every fifteenth frame: more than GameplaySettings.cullHideSwift ahead and less than
/// cullDistance away.
class SmartCulling : public SmartScript {
public:
    /// Frames between two tests.
    static constexpr int kTestEveryFrames = 15;

    /// Objects switched on and off together; entries may be missing.
    std::vector<Ref<GameObject>> _culls;
    /// Whether the objects were last switched on.
    bool _isVisible = true;
    /// The player's transform, taken from the scene's player at set-up (and when it reappears).
    Ref<Transform> _playerTransform;

    /// Takes the scene's player.
    void Start() override;
    /// Every fifteenth frame: switches the objects when the window test changes its answer.
    void Update() override;

private:
    void FindPlayer();
};

} // namespace vesk
