#include "gameplay/FaceToCamera.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk {

void FaceToCamera::Start() {
    _mainCamera = GetGameObject().GetScene().FindObjectOfType<Camera>();
    if (!_mainCamera) Log::Error("FaceToCamera on '" + Name() + "' found no Camera in the scene; it keeps its rotation");
}

void FaceToCamera::Update() {
    if (const Camera* camera = _mainCamera.Get()) GetTransform().LookAt(camera->GetTransform().Position());
}

} // namespace vesk
