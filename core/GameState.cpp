#include "core/GameState.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace vesk {

std::string GameState::ToString() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    const std::string full = status == 0 && demangled ? demangled.get() : mangled;
    // Namespaces inside template arguments are kept: only the class's own scope is cut.
    const auto cut = full.rfind("::", full.find('<'));
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

} // namespace vesk
