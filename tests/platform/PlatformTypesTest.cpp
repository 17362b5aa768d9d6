#include <gtest/gtest.h>

#include <typeindex>

#include "platform/PlatformTypes.h"
#include "platform/events/MethodRegistry.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"

namespace vesk {
namespace {

// The one platform registration reaches every facility: one type each, the tween enums and the
// event methods.
TEST(PlatformTypes, RegistersTheTypesOfEveryFacility) {
    RegisterPlatformTypes();
    const TypeRegistry& r = TypeRegistry::Get();
    for (const char* name :
         {"Transform", "AudioSource", "DevConsoleSettings", "VirtualCamera", "Camera", "RectTransform", "Rigidbody", "Animator"})
        EXPECT_NE(r.Find(name), nullptr) << name;
    EXPECT_NE(r.FindEnum(typeid(Ease)), nullptr);
    EXPECT_NE(r.FindEnum(typeid(UpdateKind)), nullptr);
    const RecordType* source = r.Find("AudioSource");
    ASSERT_NE(source, nullptr);
    EXPECT_NE(MethodRegistry::Find(*source, "Play"), nullptr) << "the event methods";
}

} // namespace
} // namespace vesk
