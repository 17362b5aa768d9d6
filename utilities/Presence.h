/*
 * Answers at compile time which kind of emptiness test a type needs, then runs that test. The
 * traits recognise wrapper types by partial specialisation, and IsPresent strips const and
 * references before consulting them, so a const Ref is still seen as a Ref.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/base/Object.h"

namespace vesk {

namespace detail {
template <class T> struct IsStdFunction : std::false_type {};
// Matches every signature, since the result and argument types are left open.
template <class R, class... A> struct IsStdFunction<std::function<R(A...)>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsSmartPointer : std::false_type {};
template <class T, class D> struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};
template <class T> struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
} // namespace detail

/// Whether `x` holds something: a non-null pointer, a live Ref, a set function or optional.
/// Plain values are always present.
template <class X>
constexpr bool IsPresent(const X& x) {
    using T = std::remove_cvref_t<X>;
    // Only the chosen branch is compiled for a given type, so a plain int, which has no Get and no
    // null, still builds and counts as present, even when it is 0.
    if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T> || detail::IsSmartPointer<T>::value)
        return x != nullptr;
    else if constexpr (detail::IsRef<T>::value)
        return x.Get() != nullptr;
    else if constexpr (detail::IsStdFunction<T>::value || detail::IsOptional<T>::value)
        return static_cast<bool>(x);
    else if constexpr (std::is_null_pointer_v<T>)
        return false;
    else
        return true;
}

} // namespace vesk
