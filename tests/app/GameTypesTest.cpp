#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "platform/scene/TypeRegistry.h"

namespace vesk {
namespace {

// The game's registration reaches every folder, and in layer order: a folder registered before the
// ones it derives from throws for the missing base.
TEST(GameTypes, RegistersEveryFolderFromThePlatformUp) {
    ASSERT_NO_THROW(app::RegisterGameTypes());
    const TypeRegistry& r = TypeRegistry::Get();
    for (const char* name : {"Transform", "SmartScript", "FpsCounter", "FadeAnimation", "GameProgressionDatabase",
                             "PrefabSpawner", "VeskButton", "Player", "SoundPreset", "Analytics"})
        EXPECT_NE(r.Find(name), nullptr) << name;
}

} // namespace
} // namespace vesk
