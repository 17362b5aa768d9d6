/*
 * Builds one tween from the component's settings and keeps the animated value's start so that it
 * can be put back. OnEnable (with autoPlay), Play and Restart lead to Build, which looks up the
 * colour if one is needed, gets the tween from MakeTween, then applies ease, delay, loops and
 * direction. The getters call Remember, which records start_ once. Restart and OnDisable write it
 * back through WriteValue, after killing the tween so that it cannot overwrite the restored value.
 */
#include "platform/tween/TweenAnimation.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Graphic.h"

namespace vesk {
namespace {

bool IsColour(TweenAnimationType type) {
    return type == TweenAnimationType::Color || type == TweenAnimationType::Fade;
}

bool IsPunch(TweenAnimationType type) {
    return type == TweenAnimationType::PunchScale || type == TweenAnimationType::PunchPosition;
}

glm::vec4 PackQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

} // namespace

// The first match wins, in the order graphic, sprite, mesh. The returned pointer aims inside that
// component, so it may be used only while `owner` is alive; the callers test both.
Color* TweenAnimation::FindColour(Ref<Object>& owner) const {
    GameObject& go = GetGameObject();
    if (Graphic* g = go.GetComponent<Graphic>()) {
        owner = Ref<Object>(g);
        return &g->color;
    }
    if (SpriteRenderer* s = go.GetComponent<SpriteRenderer>()) {
        owner = Ref<Object>(s);
        return &s->color;
    }
    if (MeshRenderer* m = go.GetComponent<MeshRenderer>()) {
        owner = Ref<Object>(m);
        return &m->material.color;
    }
    owner = nullptr;
    return nullptr;
}

bool TweenAnimation::ReadValue(glm::vec4& out) const {
    const Transform& t = GetTransform();
    switch (animationType) {
    case TweenAnimationType::Move:
    case TweenAnimationType::PunchPosition: out = glm::vec4(t.LocalPosition(), 0); return true;
    case TweenAnimationType::Rotate: out = PackQuat(t.LocalRotation()); return true;
    case TweenAnimationType::Scale:
    case TweenAnimationType::PunchScale: out = glm::vec4(t.LocalScale(), 0); return true;
    case TweenAnimationType::Color:
    case TweenAnimationType::Fade:
        // Returning false leaves `out` untouched and, through Remember, hasStart_ unset, so no
        // made-up start is ever restored.
        if (!colour_ || !colourOwner_) return false;
        out = colour_->ToVec4();
        return true;
    }
    return false;
}

void TweenAnimation::WriteValue(const glm::vec4& v) const {
    Transform& t = GetTransform();
    switch (animationType) {
    case TweenAnimationType::Move:
    case TweenAnimationType::PunchPosition: t.SetLocalPosition(glm::vec3(v)); break;
    // The glm constructor takes w first, whereas PackQuat stores it last.
    case TweenAnimationType::Rotate: t.SetLocalRotation(glm::quat(v.w, v.x, v.y, v.z)); break;
    case TweenAnimationType::Scale:
    case TweenAnimationType::PunchScale: t.SetLocalScale(glm::vec3(v)); break;
    case TweenAnimationType::Color:
    case TweenAnimationType::Fade:
        // The graphic may have gone since the start was recorded.
        if (colour_ && colourOwner_) *colour_ = Color(v);
        break;
    }
}

void TweenAnimation::Remember() {
    // The first value is kept across rebuilds. If a scale going from 1 to 2 is killed at 1.5 and
    // played again, the new tween runs from 1.5, but start_ stays 1 and Restart goes back to 1.
    if (!hasStart_) hasStart_ = ReadValue(start_);
}

void TweenAnimation::RestoreStart() const {
    if (hasStart_) WriteValue(start_);
}

// The getters record the start value when the tween first reads it (after its delay, or at once
// for a from-play), so that whatever placed the object before then is kept.
Tween TweenAnimation::MakeTween(TweenManager& tweens) {
    Transform* t = &GetTransform();
    Tween made;
    switch (animationType) {
    case TweenAnimationType::Move:
        made = tweens.To([this, t] { Remember(); return t->LocalPosition(); },
                         [t](glm::vec3 v) { t->SetLocalPosition(v); }, to, duration);
        break;
    case TweenAnimationType::Rotate:
        // Euler angles are blended as plain numbers, so 0 to 360 makes a full turn. As quaternions
        // those two ends are the same rotation, and the other branch would not turn at all.
        if (rotateMode == RotateMode::FastBeyond360)
            made = tweens.To([this, t] { Remember(); return t->LocalEulerAngles(); },
                             [t](glm::vec3 v) { t->SetLocalEulerAngles(v); }, to, duration);
        else
            made = tweens.To([this, t] { Remember(); return t->LocalRotation(); },
                             [t](glm::quat q) { t->SetLocalRotation(q); }, Transform::EulerToQuat(to), duration);
        break;
    case TweenAnimationType::Scale:
        made = tweens.To([this, t] { Remember(); return t->LocalScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); },
                         to, duration);
        break;
    case TweenAnimationType::PunchScale:
        made = tweens.Punch([this, t] { Remember(); return t->LocalScale(); },
                            [t](glm::vec3 v) { t->SetLocalScale(v); }, to, duration, vibrato, elasticity);
        break;
    case TweenAnimationType::PunchPosition:
        made = tweens.Punch([this, t] { Remember(); return t->LocalPosition(); },
                            [t](glm::vec3 v) { t->SetLocalPosition(v); }, to, duration, vibrato, elasticity);
        break;
    case TweenAnimationType::Color: {
        Color* c = colour_;
        // Returns early because this tween must be linked to the component that owns the colour,
        // not to the transform: the setter writes through `c`, which dies with that component.
        // Build has already checked that the owner is there.
        return tweens.To([this, c] { Remember(); return *c; }, [c](Color v) { *c = v; }, toColor, duration)
            .SetTarget(colourOwner_.Get())
            .SetLink(*colourOwner_);
    }
    case TweenAnimationType::Fade: {
        Color* c = colour_;
        return tweens.To([this, c] { Remember(); return c->a; }, [c](float a) { c->a = a; }, toAlpha, duration)
            .SetTarget(colourOwner_.Get())
            .SetLink(*colourOwner_);
    }
    }
    // Tagged like the manager's own transform tweens, so that stopping a transform's tweens stops these.
    return made.SetTarget(t).SetLink(*t);
}

void TweenAnimation::Build() {
    // Ends the earlier tween first; two of them would write the same value against each other.
    tween_.Kill();
    // A colour found earlier is reused while its owner lives. Once the owner is gone the search
    // runs again, and the second test catches a search that found nothing.
    if (IsColour(animationType) && !(colour_ && colourOwner_)) colour_ = FindColour(colourOwner_);
    if (IsColour(animationType) && !(colour_ && colourOwner_)) {
        Log::Error("TweenAnimation '" + id + "' on '" + Name() +
                   "': a Color or Fade animation needs an interface graphic, a SpriteRenderer or a MeshRenderer on its object");
        return;
    }
    tween_ = MakeTween(GetGameObject().GetScene().Services().GetTweens());
    tween_.SetEase(ease)
        .SetDelay(delay)
        .SetLoops(loops, loopType)
        .SetUpdate(UpdateKind::Normal, ignoreTimeScale)
        .SetAutoKill(false); // kept at its end so that Restart can play it again
    // Evaluate reads Custom as linear, so the curve itself has to be handed to the tween.
    if (ease == Ease::Custom) tween_.SetEase(curve);
    // When playing from the end value, `relative` is passed to From, and SetRelative is left to
    // forward play.
    if (from) {
        if (IsPunch(animationType))
            Log::Error("TweenAnimation '" + id + "' on '" + Name() + "': a punch cannot play from its end value; it plays forward");
        else
            tween_.From(relative);
    } else if (relative) {
        tween_.SetRelative();
    }
}

void TweenAnimation::Play() {
    // A tween on an object that is off would run unseen and outlive the switch-off that ends it.
    if (!IsActiveAndEnabled()) return;
    // An active tween is continued where it stands; Build would kill it and begin a new one from
    // the current value.
    if (tween_.IsActive()) tween_.Play();
    else Build();
}

void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::Restart() {
    if (!IsActiveAndEnabled()) return;
    tween_.Kill();
    // Must come before Build, so that the new tween reads the start value and not a half-way one.
    // If the old tween was still in its delay, nothing was recorded and the object stays where it
    // is.
    RestoreStart();
    Build();
}

void TweenAnimation::Kill() { tween_.Kill(); }

int TweenAnimation::RestartAll(GameObject& object, std::string_view id) {
    int restarted = 0;
    // Ids are compared exactly, so an empty `id` restarts the animations that have none.
    for (TweenAnimation* a : object.GetComponents<TweenAnimation>())
        if (a->id == id && a->IsActiveAndEnabled()) {
            a->Restart();
            ++restarted;
        }
    return restarted;
}

void TweenAnimation::OnEnable() {
    if (autoPlay) Build();
}

void TweenAnimation::OnDisable() {
    tween_.Kill();
    RestoreStart();
    // Cleared last, since RestoreStart depends on it; the next tween then records a fresh start.
    hasStart_ = false;
}

// The getters hold `this`, while the tween is linked to the transform or the colour's owner.
// Either can outlive this component, so the tween has to be ended here.
void TweenAnimation::OnDestroy() { tween_.Kill(); }

} // namespace vesk
