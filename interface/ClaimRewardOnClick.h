#pragma once

#include "interface/VeskButtonListener.h"

namespace vesk {

class GameObject;
class Text;

/// The win window's reward offer: a tap (on the sibling button, or anywhere) plays a claim
/// presentation, credits the level's reward to the money exactly once and reloads the scene. The
/// reward is also credited when the scene starts loading by any other route after the offer has
/// been switched on, so it is never lost.
class ClaimRewardOnClick : public VeskButtonListener {
public:
    /// Fade-out time of the claim button's body in the popup presentation, seconds.
    static constexpr float kFadeOutDuration = 0.5f;
    /// Growth added to the body's scale in the popup presentation.
    static constexpr float kBodyGrowth = 0.3f;
    /// Game seconds from the popup claim to the credit.
    static constexpr float kPopupCreditDelay = 0.3f;
    /// Game seconds from the popup credit to the reload.
    static constexpr float kPopupLeaveDelay = 2.0f;
    /// Game seconds from the end of the coin burst to the reload.
    static constexpr float kBunchLeaveDelay = 0.5f;

    /// True: the claim starts on the sibling button's click. False: any press on the screen starts it.
    bool _isButton = false;
    /// Presentation with a burst of flying coins (true) or with a popup (false).
    bool _isBunchEffect = false;
    /// Popup presentation: fade the body out and wait before leaving.
    bool _showClaimAnimation = false;
    /// Popup presentation: the fade takes kFadeOutDuration and the body grows; otherwise it is instant.
    bool _claimButtonFadeOut = false;
    /// Popup presentation: also switch _rawImage on.
    bool _showBillAnimation = false;
    /// Burst presentation: popup shown while the coins fly, its text label shows the reward; may be missing.
    Ref<GameObject> _bunchPopup;
    /// The claim button's visible body: its graphics fade and its position is the burst's origin;
    /// may be missing (then nothing fades and the burst starts at the canvas origin).
    Ref<GameObject> _body;
    /// Popup presentation: effect switched on; may be missing.
    Ref<GameObject> _rewardEffect;
    /// Popup presentation: shows the reward; may be missing.
    Ref<Text> _popupLabel;
    /// Popup presentation: popup switched on; may be missing.
    Ref<GameObject> _popup;
    /// Popup presentation: extra image switched on with _showBillAnimation; may be missing.
    Ref<GameObject> _rawImage;

    /// The reward has been credited.
    bool IsRewarded = false;
    /// A claim has started.
    bool IsClaimed = false;

    /// Runs Claim when _isButton.
    void OnClick() override;
    /// Starts the claim presentation, once; returns at once.
    void Claim();
    /// Adds the level's reward to the money, unless it has been credited already.
    void ApplyRewardIfNeeded();
    /// Asks the scene's loader to reload the current scene.
    void LoadNextLevel();

    /// Credits the reward when the scene starts loading.
    void Start() override;
    /// With _isButton false, a press anywhere claims.
    void Update() override;

private:
    // The level's reward, coins; 0 (reported once) in a scene without a Level.
    float Reward();
    // Subscribes the credit to the scene-loading state, once.
    void SubscribeCredit();
    void PlayBunch(float reward);
    void PlayPopup(float reward);
    // Sets the alpha of every graphic under _body to 0, over `duration` seconds (0: at once).
    void FadeBody(float duration);

    bool subscribed_ = false;
    bool reportedNoLevel_ = false;
};

} // namespace vesk
