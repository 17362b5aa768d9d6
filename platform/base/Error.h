#pragma once

#include <stdexcept>
#include <string>

#include "platform/base/OneLine.h"

namespace vesk {

/// Misuse of the framework or the game: carries the fixed English message the system defines.
/// The message is kept as one line of bounded length (see OneLine), since it may quote input.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(OneLine(message)) {}
};

/// Raised when a required argument is missing; `argument` names it.
class MissingArgumentError : public Error {
public:
    explicit MissingArgumentError(const std::string& argument)
        : Error("Value cannot be null. (Parameter '" + argument + "')"), argument_(argument) {}
    const std::string& Argument() const { return argument_; }

private:
    std::string argument_;
};

[[noreturn]] void AssertFailed(const char* expr, const char* file, int line);

} // namespace vesk

// Checks of our own invariants: on in debug and sanitizer builds, gone in release builds.
#if defined(VESK_ASSERTS)
#define VESK_ASSERT(expr) ((expr) ? (void)0 : ::vesk::AssertFailed(#expr, __FILE__, __LINE__))
#else
#define VESK_ASSERT(expr) ((void)0)
#endif
