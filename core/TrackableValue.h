#pragma once

#include <cmath>
#include <functional>
#include <type_traits>

#include "core/Event.h"

namespace vesk {

/// An observable value: a change of value is announced to the `Changed` listeners. An optional
/// loader supplies the value at the very first read (replacing anything written before it).
template <class T>
class TrackableValue {
public:
    explicit TrackableValue(T value = T{}, std::function<T()> loader = nullptr)
        : _firstGet(std::move(loader)), _value(std::move(value)) {}
    virtual ~TrackableValue() = default;

    /// Listeners take the new value.
    Event<T> Changed;

    virtual T Value() {
        if (_firstGet && _getsCount == 0) _value = _firstGet();
        ++_getsCount;
        return _value;
    }

    /// Stores a different value and announces it; an equal value does nothing.
    virtual void SetValue(T value) {
        if (Same(value, _value)) return;
        _value = value;
        Changed.Raise(value);
    }

protected:
    // Floats compare as the type's own equality, under which two NaNs count as equal.
    static bool Same(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>) return a == b || (std::isnan(a) && std::isnan(b));
        else return a == b;
    }

    std::function<T()> _firstGet;
    T _value;
    int _getsCount = 0;
};

} // namespace vesk
