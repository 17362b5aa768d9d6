#pragma once

#include <glm/glm.hpp>

#include "core/Event.h"
#include "core/ILazy.h"
#include "core/SmartScript.h"

namespace vesk {

/// The four ways a finger can swipe.
enum class SwipeDirection : int { Up = 0, Down = 1, Left = 2, Right = 3 };

/// One announced swipe.
struct SwipeData {
    /// Screen pixels: the finger's latest position when the swipe was judged.
    glm::vec2 startPosition{0.0f};
    /// Screen pixels: the stroke's reference point (where it touched down or the previous swipe).
    glm::vec2 endPosition{0.0f};
    SwipeDirection direction = SwipeDirection::Up;
};

/// Watches the touches and announces four-way swipes on the shared SwipeHappened event. With
/// detection during movement, a long stroke yields one swipe for each further
/// minDistanceForSwipe pixels travelled. A per-scene service (found lazily).
class VeskSwipes : public SmartScript, public ILazy {
public:
    /// Editor-set: judge swipes only when a finger lifts.
    bool detectSwipeOnlyAfterRelease = false;
    /// Editor-set: screen pixels a stroke must exceed (strictly) on one axis to count.
    float minDistanceForSwipe = 10.0f;

    /// Raised for every swipe of every instance; subscribers stay until they unsubscribe.
    static inline Event<SwipeData> SwipeHappened;

    /// Follows this frame's touches and judges swipes.
    void Update() override;

private:
    void DetectSwipe();

    glm::vec2 fingerDownPosition{0.0f}; // the finger's latest sampled position
    glm::vec2 fingerUpPosition{0.0f};   // reference point of the stroke being measured
};

} // namespace vesk
