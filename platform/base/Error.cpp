/*
 * Prints the failed expression with its place to stderr, then aborts.
 */
#include "platform/base/Error.h"

#include <cstdio>
#include <cstdlib>

namespace vesk {

void AssertFailed(const char* expr, const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %s (%s:%d)\n", expr, file, line);
    std::abort();
}

} // namespace vesk
