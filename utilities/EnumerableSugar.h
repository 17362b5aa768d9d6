#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Error.h"
#include "utilities/Presence.h"
#include "utilities/VeskMath.h"

namespace vesk {

namespace detail {
template <class T> struct IsStdVector : std::false_type {};
template <class T, class A> struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsFixedArray : std::false_type {};
template <class T, std::size_t N> struct IsFixedArray<std::array<T, N>> : std::true_type {};
template <class T, std::size_t E> struct IsFixedArray<std::span<T, E>> : std::true_type {};
template <class T, std::size_t N> struct IsFixedArray<T[N]> : std::true_type {};
// Lists are vectors; arrays are fixed-size arrays and spans over them.
template <class Seq>
concept ListOrArray = IsStdVector<std::remove_cvref_t<Seq>>::value || IsFixedArray<std::remove_cvref_t<Seq>>::value;
} // namespace detail

/// Helpers on sequences (arrays, vectors, lists, any range).
struct EnumerableSugar {
    /// Calls `action` on each element in order; returns the same sequence for chaining.
    template <class Seq, class Action>
    static Seq& ForEach(Seq& sequence, Action&& action) {
        for (auto&& element : sequence) std::invoke(action, element);
        return sequence;
    }
    /// The same on a temporary sequence, which is handed back by value.
    template <class Seq, class Action>
        requires(!std::is_lvalue_reference_v<Seq>)
    static Seq ForEach(Seq&& sequence, Action&& action) {
        for (auto&& element : sequence) std::invoke(action, element);
        return std::move(sequence);
    }

    /// Position of the first element that is present (see IsPresent) and equal to `instance`;
    /// -1 when there is none, and always -1 for a missing `instance`.
    template <class Seq, class Item>
    static int IndexOf(const Seq& sequence, const Item& instance) {
        int index = 0;
        for (const auto& element : sequence) {
            if (IsPresent(element) && element == instance) return index;
            ++index;
        }
        return -1;
    }

    /// True when `sequence` has no elements or its first element is missing (a null pointer, a
    /// dead Ref, an empty optional); a plain-value first element is never missing.
    template <class Seq>
        requires detail::ListOrArray<Seq>
    static bool IsNullOrEmpty(const Seq& sequence) {
        return std::size(sequence) == 0 || !IsPresent(*std::begin(sequence));
    }
    /// The same for a collection that may itself be missing (nullptr).
    template <class Seq>
        requires detail::ListOrArray<Seq>
    static bool IsNullOrEmpty(const Seq* sequence) {
        return !sequence || IsNullOrEmpty(*sequence);
    }

    /// The element at index VeskMath::Random(0, count - 1), so the first and last elements are
    /// half as likely as each other one. Raises Error "You trying to get random element from null
    /// or empty list!" for a vector, or the same ending in "array!" for a std::array, span or
    /// built-in array, when IsNullOrEmpty holds. A temporary collection hands back a copy.
    template <class Seq>
        requires detail::ListOrArray<Seq>
    static decltype(auto) GetRandomElement(Seq&& sequence) {
        if (IsNullOrEmpty(sequence)) {
            if constexpr (detail::IsStdVector<std::remove_cvref_t<Seq>>::value)
                throw Error("You trying to get random element from null or empty list!");
            else
                throw Error("You trying to get random element from null or empty array!");
        }
        const int last = static_cast<int>(std::min<std::size_t>(std::size(sequence), INT_MAX)) - 1;
        const auto index = static_cast<std::size_t>(VeskMath::Random(0, last));
        if constexpr (std::is_lvalue_reference_v<Seq>)
            return sequence[index];
        else
            return std::ranges::range_value_t<Seq>(std::move(sequence[index]));
    }
};

} // namespace vesk
