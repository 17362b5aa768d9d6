/*
 * Measures finger strokes against a moving reference point and raises an event for those long
 * enough. Update feeds touch positions in by phase, and DetectSwipe compares the latest one with
 * the reference, which it moves up after each swipe.
 */
#include "utilities/VeskSwipes.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace vesk {

void VeskSwipes::Update() {
    // All touches share the two positions, in the engine's order.
    for (const Touch& touch : GetGameObject().GetScene().Services().GetInput().Touches()) {
        if (touch.phase == TouchPhase::Began) {
            // Equal positions start the stroke at zero distance, dropping what an earlier one
            // left.
            fingerUpPosition = touch.position;
            fingerDownPosition = touch.position;
        }
        if (!detectSwipeOnlyAfterRelease && touch.phase == TouchPhase::Moved) {
            fingerDownPosition = touch.position;
            DetectSwipe();
        }
        if (touch.phase == TouchPhase::Ended) {
            fingerDownPosition = touch.position;
            DetectSwipe();
        }
    }
}

void VeskSwipes::DetectSwipe() {
    const float dy = fingerDownPosition.y - fingerUpPosition.y;
    const float dx = fingerDownPosition.x - fingerUpPosition.x;
    if (!(std::abs(dy) > minDistanceForSwipe || std::abs(dx) > minDistanceForSwipe)) return;
    SwipeDirection direction;
    // The longer axis wins and a tie goes to horizontal: dx -12, dy 12 is Left.
    if (std::abs(dy) > std::abs(dx)) direction = dy > 0 ? SwipeDirection::Up : SwipeDirection::Down;
    else direction = dx > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    if (SwipeHappened.Count() > 0) SwipeHappened.Raise({fingerDownPosition, fingerUpPosition, direction});
    // Moves even without subscribers, so the next swipe is measured from here.
    fingerUpPosition = fingerDownPosition;
}

} // namespace vesk
