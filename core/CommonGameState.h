#pragma once

#include <cstdint>

namespace vesk {

/// How a GameStateMachine starts: `Running` pushes a RunningState before its first frame, `None`
/// leaves the first push to someone else.
enum class CommonGameState : int32_t {
    None = 0,
    Running = 1,
};

} // namespace vesk
