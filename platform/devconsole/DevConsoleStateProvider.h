#pragma once

#include <string>
#include <vector>

namespace vesk {

/// Supplies the game's phase history to the developer console, so the console needs no knowledge
/// of the game. The game side implements it and hands it to DevConsole::SetStateProvider.
class DevConsoleStateProvider {
public:
    virtual ~DevConsoleStateProvider() = default;
    /// Appends the names of the phases of the current run to `out`, oldest first.
    virtual void StateHistory(std::vector<std::string>& out) const = 0;
};

} // namespace vesk
