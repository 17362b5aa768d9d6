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
};

} // namespace vesk::test
