/*
 * Tweens the corner radii of a set of images towards a pressed value or back to the radius
 * recorded at waking. Awake settles the target list that Animate then walks for both directions.
 */
#include "interface/RoundnessUIAnim.h"

#include "platform/base/Error.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

void RoundnessUIAnim::Awake() {
    UIAnim::Awake();
    if (targets.empty())
        for (RoundedImage* image : GetComponentsInChildren<RoundedImage>(true)) targets.emplace_back(image);
    // Only the first entry must be present, because its radii become the resting value; Animate
    // skips later missing ones.
    if (targets.empty() || !targets.front())
        throw Error("a RoundnessUIAnim needs a RoundedImage as its first target");
    // Negative uses only x, so radii of 8, 4, 4, 4 come back as 8 on all corners.
    originalRadius = targets.front()->radii;
}

void RoundnessUIAnim::Animate(float endValue) {
    TweenManager& tweens = GetGameObject().GetScene().Services().GetTweens();
    for (const Ref<RoundedImage>& target : targets) {
        RoundedImage* image = target.Get();
        if (!image) continue;
        tweens.Value(image->radii.x, endValue, duration, [image](float r) { image->SetRadius(r); })
            .SetTarget(image)
            .SetLink(*image);
    }
}

} // namespace vesk
