/*
 * Draws a random material once at the start, through Apply or Start, and again on a key press.
 * Apply must find the renderer before Draw can change anything.
 */
#include "gameplay/RandomMaterialApplier.h"

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "utilities/EnumerableSugar.h"

namespace vesk {

void RandomMaterialApplier::Start() {
    if (!applied_) Apply();
}

void RandomMaterialApplier::Apply() {
    applied_ = true;
    renderer_ = GetComponent<MeshRenderer>();
    const char* problem = !renderer_           ? "needs a MeshRenderer on the same object"
                          : _materials.empty() ? "has no _materials"
                                               : nullptr;
    if (problem) {
        Log::Error("RandomMaterialApplier on '" + Name() + "' " + problem + "; the material stays");
        // Switching the component off also ends the key polling in Update, which would have
        // nothing to change.
        SetEnabled(false);
        return;
    }
    Draw();
}

void RandomMaterialApplier::Update() {
    const Input* input = GetGameObject().GetScene().Services().input;
    if (input && input->GetKeyDown("F")) Draw();
}

void RandomMaterialApplier::Draw() {
    // Each draw is independent, so a list of one gives the same material again.
    if (renderer_ && !_materials.empty()) renderer_->material = EnumerableSugar::GetRandomElement(_materials);
}

} // namespace vesk
