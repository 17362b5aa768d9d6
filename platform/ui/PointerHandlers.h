#pragma once

#include "platform/ui/PointerEventData.h"

namespace vesk {

// Interfaces a component implements to receive pointer events from the event system. Down, click
// and drag go to the nearest object, from the topmost raycast target under the pointer up through
// its parents, that has an active and enabled component implementing the handler; up goes to the
// object that took the down. Enter and exit go to every object the pointer came over or left: the
// target and its parents up to the first one shared with the previous target. On an object that
// receives an event, every active and enabled component implementing the handler gets it.

/// The pointer went down over the object.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

/// The pointer that went down over the object went up (wherever it is now).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

/// The pointer went down and up over the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// The pointer came over the object or one of its children.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

/// The pointer left the object and its children.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

/// The pointer that went down over the object moved while pressed.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

} // namespace vesk
