/*
 * Ranks a rider by counting the others further along world x and turns the count into text. Start
 * collects those others in _e, and GetText drives the rest: it asks CountPlace for the place and
 * calls OnPlaceChanged when it differs from the last one. Between counts GetText hands back
 * _lastText. Apart from that, a subscription held from OnEnable to OnDisable hides the label when
 * its owner dies.
 */
#include "ride/RacePlaceLabel.h"

#include <algorithm>

#include "animation/TweenSugar.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "ride/EzyScale.h"
#include "ride/Player.h"
#include "ride/Unit.h"

namespace vesk {

namespace {

/// Places are recounted on frames whose number is a multiple of this.
constexpr std::int64_t kRecountEveryFrames = 3;

} // namespace

std::string RacePlaceLabel::PlaceText(int place) {
    switch (place) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return std::to_string(place) + "th";
    }
}

void RacePlaceLabel::Start() {
    _e = CommonGameplayFacade::_enemies(GetGameObject().GetScene());
    if (!_isPlayer) {
        if (Player* player = CommonGameplayFacade::_player(GetGameObject().GetScene()))
            _e.emplace_back(&player->GetTransform());
        if (const Unit* owner = _owner.Get()) {
            const Transform* own = &owner->GetTransform();
            // Places are measured from the label's own x, so an owner slightly ahead of its label
            // would count as a rival and turn 1st into 2nd.
            std::erase_if(_e, [own](const Ref<Transform>& t) { return t.Get() == own; });
        }
    }
    // Comes last because drawing needs _e; an empty list would give place 1.
    LabelBase::Start();
}

void RacePlaceLabel::OnEnable() {
    if (Unit* owner = _owner.Get()) {
        subscribedOwner_ = owner;
        deadSubscription_ = owner->Dead.Subscribe([this] { Hide(); });
    }
}

void RacePlaceLabel::OnDisable() {
    if (Unit* owner = subscribedOwner_.Get()) owner->Dead.Unsubscribe(deadSubscription_);
    subscribedOwner_ = nullptr;
    deadSubscription_ = 0;
}

void RacePlaceLabel::Hide() { GetGameObject().SetActive(false); }

std::string RacePlaceLabel::GetText() {
    const std::int64_t frame = GetGameObject().GetScene().Services().GetTime().FrameCount();
    if (!_updateNow && counted_ && frame % kRecountEveryFrames != 0) return _lastText;
    counted_ = true;
    const int place = CountPlace();
    // _lastPlace starts at 0 and a place is at least 1, so the first count also runs the change
    // effects.
    if (place != _lastPlace) OnPlaceChanged(place);
    _lastPlace = place;
    _lastText = PlaceText(place);
    return _lastText;
}

int RacePlaceLabel::CountPlace() const {
    const float ownX = GetTransform().Position().x;
    int place = 1;
    for (const Ref<Transform>& entry : _e) {
        // Destroyed or switched-off riders are out of the race.
        const Transform* rider = entry.Get();
        if (!rider || !rider->GetGameObject().ActiveInHierarchy()) continue;
        // Strictly greater, so ties share a place: with the label at 110 and rivals at 120 and
        // 110, the result is 2.
        if (rider->Position().x > ownX) ++place;
    }
    return place;
}

void RacePlaceLabel::OnPlaceChanged(int place) {
    if (_punch) {
        // Rewinding first puts the scale back to where the punch began, so the growth below does
        // not build on a half-played punch.
        _punch.Rewind();
        _punch.Kill();
    }
    if (_isPlayer) {
        Transform& t = GetTransform();
        const float grow = GameplaySettings::InstanceOrDefaults(GetGameObject().GetScene()).playerLabelScaleIncrease;
        t.SetLocalScale(t.LocalScale() + glm::vec3(grow));
        _punch = TweenSugar::PunchUI(t);
    }
    EzyScale* crown = _crown.Get();
    if (!crown || _isAlwaysCrow) return;
    if (place == 1) {
        crown->GetGameObject().SetActive(true);
        crown->Show();
    } else {
        crown->Hide();
    }
}

} // namespace vesk
