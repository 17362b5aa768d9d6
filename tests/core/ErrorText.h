#pragma once

#include <string>

#include "platform/base/Error.h"

namespace vesk::test {

/// The message of the vesk::Error that `f` raises, or "(no error)".
template <class F>
std::string ErrorText(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace vesk::test
