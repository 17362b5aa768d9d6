#pragma once

#include <filesystem>
#include <string>

#include "tests/gameplay/GameplayFixture.h"
#include "tests/support/LayerTypes.h"

namespace vesk::test {

/// The gameplay fixture with the agents' types registered; WithAISettings restarts the engine on a
/// throw-away asset folder holding the given GeneralAISettings file.
class AIFixture : public GameplayFixture {
protected:
    void SetUp() override {
        RegisterTypesThroughAI();
        GameplayFixture::SetUp();
    }
    void WithAISettings(const std::string& json) {
        UseAssetFolder();
        std::filesystem::create_directories(root / "settings");
        Write("settings/GeneralAISettings.json", json);
    }
    // Runs frames until `done` holds or `seconds` of game time more have passed; whether it held.
    template <class F>
    bool RunFor(double seconds, F&& done) {
        const double end = Now() + seconds;
        while (Now() < end) {
            engine->Frame(kFrame);
            if (done()) return true;
        }
        return false;
    }
};

} // namespace vesk::test
