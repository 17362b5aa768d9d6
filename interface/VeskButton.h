#pragma once

#include "platform/events/EventList.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace vesk {

/// The game's tap button: takes the interface event system's pointer events on its object and
/// republishes them as event lists. While not interactive it ignores new presses and hovers and
/// its graphics are dimmed; a press or hover that began while it was interactive still gets its
/// up or exit, so that what a press started (a pressed look, a shrink) always ends.
class VeskButton : public Component,
                   public IPointerClickHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    /// Calls made on a click (or on pointer down with SetPointerDownAsClick); set in the scene
    /// file and extended from code.
    EventList Clicked;

protected:
    /// Alpha of the button's graphics while not interactive, 0..1.
    float _disabledAlpha = 0.7f;
    /// Fire Clicked on pointer down instead of on click (for immediate clicks).
    bool _clickIsPointerDown = false;

public:
    /// Made when the pointer goes down on the button.
    EventList PointerDown;
    /// Made when the pointer that went down on the button goes up.
    EventList PointerUp;
    /// Made when the pointer comes over the button.
    EventList MouseEnter;
    /// Made when the pointer leaves the button.
    EventList MouseExit;
    /// Editor display switch; no effect at run time.
    bool needShowAdvancedProperties = false;

    /// Whether the button reacts to the pointer.
    bool IsInteractive() const { return _isInteractive; }
    /// A change sets the alpha of every graphic of the button and its descendants at once: 1 when
    /// becoming interactive, the disabled alpha otherwise. The same value changes nothing.
    void SetIsInteractive(bool interactive);
    /// Fires Clicked on pointer down from now on.
    void SetPointerDownAsClick() { _clickIsPointerDown = true; }
    /// Flips needShowAdvancedProperties (the editor's "Switch advanced").
    void SetModeToNumeric() { needShowAdvancedProperties = !needShowAdvancedProperties; }

    /// Dims the graphics once when the button starts out not interactive.
    void Awake() override;
    /// Forgets a press or hover under way: the event system sends nothing to switched-off objects.
    void OnDisable() override;
    /// Invokes Clicked, unless clicks fire on pointer down.
    void OnPointerClick(const PointerEventData& data) override;
    /// Invokes PointerDown, then Clicked when clicks fire on pointer down.
    void OnPointerDown(const PointerEventData& data) override;
    /// Invokes PointerUp.
    void OnPointerUp(const PointerEventData& data) override;
    /// Invokes MouseEnter.
    void OnPointerEnter(const PointerEventData& data) override;
    /// Invokes MouseExit.
    void OnPointerExit(const PointerEventData& data) override;

protected:
    /// Alpha of the given interactivity: 1, or the disabled alpha.
    float AlphaFor(bool interactive) const { return interactive ? 1.0f : _disabledAlpha; }

private:
    friend void RegisterInterfaceTypes();

    void SetGraphicsAlpha(float alpha);

    bool _isInteractive = true;
    bool pressed_ = false; // took a down that has not had its up
    bool hovered_ = false; // took an enter that has not had its exit
};

} // namespace vesk
