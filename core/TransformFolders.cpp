/*
 * Finds or creates a scene's named folders, remembering one transform per name for the whole
 * process.
 */
#include "core/TransformFolders.h"

#include <map>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vesk {

Transform& TransformFolders::Get(Scene& scene, std::string_view name) {
    // Objects die with their scene, so a folder remembered in an earlier scene reads as gone.
    static std::map<std::string, Ref<Transform>, std::less<>> folders;
    auto it = folders.find(name);
    // A remembered folder must be alive, in this scene and not awaiting destruction, or new
    // children would join another scene or vanish with it.
    if (it != folders.end())
        if (Transform* remembered = it->second.Get())
            if (&remembered->GetGameObject().GetScene() == &scene && !remembered->GetGameObject().IsDestroyPending())
                return *remembered;
    // A folder created as "Projectiles [created at runtime]" no longer bears the plain name, so
    // the remembered entry is what leads back to it.
    GameObject* found = scene.Find(name);
    Transform& folder =
        found ? found->GetTransform() : scene.CreateObject(std::string(name) + " [created at runtime]").GetTransform();
    if (it == folders.end())
        folders.emplace(std::string(name), Ref<Transform>(folder));
    else
        it->second = Ref<Transform>(folder);
    return folder;
}

Transform& TransformFolders::Projectiles(Scene& scene) { return Get(scene, "Projectiles"); }

} // namespace vesk
