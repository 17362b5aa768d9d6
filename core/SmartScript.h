#pragma once

#include <vector>

#include "core/Lookup.h"
#include "platform/scene/Component.h"

namespace vesk {

/// Component base with short lookups. Each takes `canBeNull` (default true); a missing singular
/// result with `canBeNull` false raises "Single NOT found <class> for <object>!". The plural forms
/// return an array, possibly empty, and never raise: an empty array is a valid result.
class SmartScript : public Component {
public:
    /// On this component's own object.
    template <class T> T* Get(bool canBeNull = true) const { return lookup::Single(lookup::Get<T>(Go()), canBeNull, Go()); }
    template <class T> std::vector<T*> Gets(bool canBeNull = true) const { return lookup::Many<T>(lookup::Gets<T>(Go()), canBeNull, Go()); }
    /// On the object and its descendants.
    template <class T> T* ChildrenGet(bool canBeNull = true) const { return lookup::Single(lookup::ChildrenGet<T>(Go()), canBeNull, Go()); }
    template <class T> std::vector<T*> ChildrenGets(bool canBeNull = true) const { return lookup::Many<T>(lookup::ChildrenGets<T>(Go()), canBeNull, Go()); }
    /// On the object and its ancestors.
    template <class T> T* ParentGet(bool canBeNull = true) const { return lookup::Single(lookup::ParentGet<T>(Go()), canBeNull, Go()); }
    template <class T> std::vector<T*> ParentGets(bool canBeNull = true) const { return lookup::Many<T>(lookup::ParentGets<T>(Go()), canBeNull, Go()); }
    /// On every active object of this component's scene.
    template <class T> T* Find(bool canBeNull = true) const {
        return lookup::Single(lookup::Find<T>(Go().GetScene()), canBeNull, Go());
    }
    template <class T> std::vector<T*> Finds(bool canBeNull = true) const {
        return lookup::Many<T>(lookup::Finds<T>(Go().GetScene()), canBeNull, Go());
    }

private:
    const GameObject& Go() const { return GetGameObject(); }
};

} // namespace vesk
