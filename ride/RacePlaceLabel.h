#pragma once

#include <string>
#include <vector>

#include "interface/LabelBase.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

class EzyScale;
class Transform;
class Unit;

/// Shows its rider's place in the race ("1st", "2nd", ...): one plus the riders whose world x is
/// beyond the label's own, recounted every third frame. The player's label grows and punches on
/// every change of place; the leader's crown shows. The label hides when its rider dies.
class RacePlaceLabel : public LabelBase {
public:
    /// The label belongs to the player.
    bool _isPlayer = false;
    /// The rider the label floats over; may be missing (the label then never hides on a death).
    Ref<Unit> _owner;
    /// Crown shown to the leader; may be missing.
    Ref<EzyScale> _crown;
    /// When true the crown is left alone.
    bool _isAlwaysCrow = false;
    /// When true the place is recounted on every call instead of every third frame.
    bool _updateNow = false;
    /// The riders compared with: every rival, and for a rival's label the player instead of the owner.
    std::vector<Ref<Transform>> _e;
    /// Last counted place, 1 for the leader; 0 before the first count.
    int _lastPlace = 0;
    /// Last produced text; empty before the first count.
    std::string _lastText;
    /// The running punch of the player's label; empty when none ran yet.
    Tween _punch;

    /// The place text, recounted every third frame (every call with _updateNow).
    std::string GetText() override;
    /// Switches the label's object off.
    void Hide();
    /// "1st", "2nd", "3rd" for 1 to 3, otherwise the number followed by "th"; place is 1 or more.
    static std::string PlaceText(int place);

    /// Gathers the riders compared with, then draws the label once.
    void Start() override;
    /// Hides the label when its owner dies, while enabled.
    void OnEnable() override;
    /// Stops listening for the owner's death.
    void OnDisable() override;

private:
    int CountPlace() const;
    void OnPlaceChanged(int place);

    // The rider subscribed to, which may differ from _owner once the field is reassigned.
    Ref<Unit> subscribedOwner_;
    int deadSubscription_ = 0;
    // The first count does not wait for a third frame, so the label never starts blank.
    bool counted_ = false;
};

} // namespace vesk
