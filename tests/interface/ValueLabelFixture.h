#pragma once

#include <string>

#include "core/CommonGameplayFacade.h"
#include "platform/ui/Text.h"
#include "progression/GameProgressionDatabase.h"
#include "tests/interface/InterfaceFixture.h"

namespace vesk::test {

/// The interface fixture plus a "Label" object with a Text under the canvas and an "Icon" beside
/// it, both at their rest scale of 1.
class ValueLabelFixture : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        holder = &GetScene().CreateObject("Holder", &canvas->GetTransform());
        holder->SetActive(false);
        text = GetScene().CreateObject("Label", &canvas->GetTransform()).AddComponent<Text>();
        icon = &GetScene().CreateObject("Icon", &canvas->GetTransform()).GetTransform();
    }

    /// Runs frames of 1/60 s until `seconds` of game time have passed.
    void Seconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    void SetMoney(float money) const { CommonGameplayFacade::_db(engine->ActiveScene())->Money.SetValue(money); }
    /// The element was scaled away from its rest scale of 1.
    static bool Popped(const Transform& t) { return t.LocalScale() != glm::vec3(1.0f); }

    GameObject* holder = nullptr; // inactive until the test has set its component up
    Text* text = nullptr;
    Transform* icon = nullptr;
};

} // namespace vesk::test
