#pragma once

#include <string>
#include <string_view>

namespace vesk {

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    // g++ and clang both spell the type after "T = " in the pretty function name.
    std::string_view s = __PRETTY_FUNCTION__;
    const auto start = s.find("T = ") + 4;
    auto end = s.find_first_of(";]", start);
    return s.substr(start, end - start);
}
} // namespace detail

/// The namespace-qualified name of T, for example "vesk::GameStateMachine".
template <class T>
std::string TypeName() {
    return std::string(detail::RawTypeName<T>());
}

/// T's name without its namespaces, for example "GameStateMachine".
template <class T>
std::string ShortTypeName() {
    std::string_view full = detail::RawTypeName<T>();
    const auto templ = full.find('<');
    const auto cut = full.rfind("::", templ);
    return std::string(cut == std::string_view::npos ? full : full.substr(cut + 2));
}

} // namespace vesk
