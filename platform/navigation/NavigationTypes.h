#pragma once

namespace vesk {

/// Registers NavMeshSurface and NavMeshAgent for scene files; safe to repeat.
void RegisterNavigationTypes();

} // namespace vesk
