/*
 * Blends the clips held in a fixed set of layers into one local pose and writes it to the object's
 * transform. CrossFade finds or claims a layer, then Retarget aims its weight at 1 and the others
 * at 0; Update moves times and weights along each frame. Both routes end in ApplyPose and then
 * DropFadedOut, an order that lets a clip leave only after a pose without it is written. Awake has
 * to come first, as it records the rest pose that fills missing weight.
 */
#include "platform/animator/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace vesk {

namespace {
constexpr float kWeightEpsilon = 1e-5f;
} // namespace

void ClipPlayer::Awake() {
    const Transform& t = GetTransform();
    restPosition_ = t.LocalPosition();
    restRotation_ = t.LocalRotation();
    restScale_ = t.LocalScale();
    // The rest pose must be stored by now, because Play writes to the transform straight away.
    if (clip) Play(*clip);
}

ClipPlayer::Layer* ClipPlayer::FindLayer(const AnimationClip& c) {
    for (Layer& l : layers_)
        if (l.clip.Get() == &c) return &l;
    return nullptr;
}

const ClipPlayer::Layer* ClipPlayer::FindLayer(const AnimationClip& c) const {
    for (const Layer& l : layers_)
        if (l.clip.Get() == &c) return &l;
    return nullptr;
}

void ClipPlayer::CrossFade(AnimationClip& next, float fadeLength) {
    Layer* layer = FindLayer(next);
    if (!layer) {
        // A free slot, else the faintest clip gives way.
        layer = &*std::min_element(layers_.begin(), layers_.end(), [](const Layer& a, const Layer& b) {
            // Empty layers sort before used ones, whatever their weights: with 0.7, 0.1, empty and
            // 0.2 the third is taken.
            if (!a.clip != !b.clip) return !a.clip;
            return a.weight < b.weight;
        });
        *layer = Layer{Ref<AnimationClip>(&next), 0.0f, 0.0f, 0.0f};
    } else if (next.Ended(layer->time)) {
        layer->time = 0.0f;
    }
    Retarget(&next, fadeLength);
}

void ClipPlayer::Stop(float fadeLength) { Retarget(nullptr, fadeLength); }

void ClipPlayer::Retarget(const AnimationClip* next, float fadeLength) {
    for (Layer& l : layers_) {
        if (!l.clip) continue;
        // A null `next`, as Stop passes, matches no layer, so every clip fades out.
        l.target = l.clip.Get() == next ? 1.0f : 0.0f;
        if (fadeLength <= 0.0f) l.weight = l.target;
    }
    fadeRate_ = fadeLength > 0.0f ? 1.0f / fadeLength : 0.0f;
    ApplyPose();
    DropFadedOut();
}

// Comparing with exactly 0 works because finished fades are set to their target. A clip just added
// also has weight 0 but stays, as its target is 1.
void ClipPlayer::DropFadedOut() {
    // Only after the pose that gave their channels back to the rest pose was written.
    for (Layer& l : layers_)
        if (l.clip && l.weight == 0.0f && l.target == 0.0f) l.clip = nullptr;
}

float ClipPlayer::Weight(const AnimationClip& c) const {
    const Layer* l = FindLayer(c);
    return l ? l->weight : 0.0f;
}

const AnimationClip* ClipPlayer::Current() const {
    for (const Layer& l : layers_)
        if (l.clip && l.target == 1.0f) return l.clip.Get();
    return nullptr;
}

// False as soon as Stop is called, even while clips are still fading out.
bool ClipPlayer::IsPlaying() const {
    for (const Layer& l : layers_)
        if (l.clip && l.target == 1.0f) return !l.clip->Ended(l.time);
    return false;
}

void ClipPlayer::Update() {
    const Time* time = GetGameObject().GetScene().Services().time;
    if (!time) return;
    const float dt = time->DeltaTime();
    bool any = false;
    for (Layer& l : layers_) {
        if (!l.clip) continue;
        any = true;
        l.time += dt;
        // A 0.5 s fade has rate 2, so a 0.1 s frame moves a weight by 0.2; min and max keep it
        // from passing its target.
        if (fadeRate_ > 0.0f) {
            const float step = fadeRate_ * dt;
            l.weight = l.target > l.weight ? std::min(l.target, l.weight + step) : std::max(l.target, l.weight - step);
            // Steps summed in floats fall short by rounding; a fade that is all but done is done.
            if (std::abs(l.weight - l.target) < kWeightEpsilon) l.weight = l.target;
        }
    }
    // With no clip in play the transform is left alone, so other code may move the object.
    if (!any) return;
    ApplyPose();
    DropFadedOut();
}

void ClipPlayer::ApplyPose() {
    float total = 0.0f;
    bool animatesPosition = false, animatesRotation = false, animatesScale = false;
    for (const Layer& l : layers_) {
        if (!l.clip) continue;
        total += l.weight;
        // Clips at weight 0 count here too, so a channel is still written on the frame its last
        // clip fades out, which returns it to rest.
        animatesPosition |= !l.clip->position.Empty();
        animatesRotation |= !l.clip->rotation.Empty();
        animatesScale |= !l.clip->scale.Empty();
    }
    // Weights short of 1 blend towards the rest pose; more than 1 cannot arise but is normalised.
    const float norm = total > 1.0f ? 1.0f / total : 1.0f;
    // One clip at weight 0.25 leaves 0.75 for the rest pose.
    const float rest = total < 1.0f ? 1.0f - total : 0.0f;
    glm::vec3 position = restPosition_ * rest;
    glm::vec3 scale = restScale_ * rest;
    glm::quat rotation = restRotation_ * rest;
    for (const Layer& l : layers_) {
        if (!l.clip || l.weight == 0.0f) continue;
        const AnimationClip& c = *l.clip;
        const float w = l.weight * norm;
        const float t = c.LocalTime(l.time);
        // A clip without this channel adds the rest value, so its share of the weight is not lost.
        position += w * (c.position.Empty() ? restPosition_ : c.position.Sample(t));
        scale += w * (c.scale.Empty() ? restScale_ : c.scale.Sample(t));
        glm::quat q = c.rotation.Empty() ? restRotation_ : Transform::EulerToQuat(c.rotation.Sample(t));
        // q and -q are the same rotation; add the one on the side of the sum so far.
        if (glm::dot(rotation, q) < 0.0f) q = -q;
        rotation += w * q;
    }
    Transform& target = GetTransform();
    if (animatesPosition) target.SetLocalPosition(position);
    if (animatesScale) target.SetLocalScale(scale);
    // The weighted sum is generally shorter than a unit quaternion, and one of zero length cannot
    // be normalised.
    if (animatesRotation && glm::dot(rotation, rotation) > 0.0f) target.SetLocalRotation(glm::normalize(rotation));
}

} // namespace vesk
