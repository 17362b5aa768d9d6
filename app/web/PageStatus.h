#pragma once

namespace vesk {
class Engine;
}

namespace vesk::app {

/// Lets the page's scripts ask the running game how it stands (`Module._vesk_page_status()`, a
/// JSON line): the frame, the scene and its state, the level and money, the player's ride and
/// air-time label, the finish window's button and what the bot's finger would do now. The
/// browser test plays through real touch events by it. `engine` outlives the page's calls.
void ShowStatusToPage(Engine& engine);

} // namespace vesk::app
