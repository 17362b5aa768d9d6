#pragma once

#include <cstdint>

namespace vesk {

/// When a component runs its per-step work, stored as its index: every frame, every fixed
/// physics step, or after all updates of the frame.
enum class UpdateType : int32_t {
    Update = 0,
    FixedUpdate = 1,
    LateUpdate = 2,
};

} // namespace vesk
