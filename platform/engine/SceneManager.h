#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/ActiveSceneSource.h"

namespace vesk {

class AssetDatabase;
class Scene;
struct SceneServices;

/// The build list (first scene, then the level scenes) and the loaded scene. Loads requested
/// during a frame take effect at its end.
class SceneManager final : public ActiveSceneSource {
public:
    /// The scenes it makes reach `services`, which must outlive it; `unloading` (may be empty)
    /// hears of each scene about to be unloaded, before its objects go.
    SceneManager(AssetDatabase& assets, const SceneServices& services, std::function<void(Scene&)> unloading = {});
    ~SceneManager();

    /// Reads scenes/build.json ({"scenes": ["Start", "Level_1", ...]}); a missing file leaves the
    /// list empty. Throws LoadError on bad data.
    void ReadBuildList();
    void SetBuildList(std::vector<std::string> scenes) { buildList_ = std::move(scenes); }
    const std::vector<std::string>& BuildList() const { return buildList_; }
    int SceneCount() const { return static_cast<int>(buildList_.size()); }
    /// Index of `name` in the build list, or -1.
    int BuildIndexOf(const std::string& name) const;

    Scene& ActiveScene() const override { return *active_; }
    const std::string& ActiveSceneName() const;
    const std::string& ActiveScenePath() const;

    /// Asks for `name` (scenes/NAME.json) to be loaded at the end of this frame.
    void LoadScene(const std::string& name);
    /// The same by build-list index; throws Error for an index outside the list.
    void LoadScene(int buildIndex);
    bool HasPendingLoad() const { return pending_.has_value(); }

    /// Unloads the active scene and loads `name` now. Throws LoadError on bad data; then the
    /// previous scene stays.
    void LoadSceneNow(const std::string& name);
    /// Replaces the active scene by an empty one named `name` (scenes built in code, tests).
    Scene& LoadEmpty(const std::string& name);
    /// Unloads the active scene the way a scene change does (the modules hear of it, then its
    /// objects go) and keeps the emptied scene active; repeats do nothing until the next load.
    void UnloadActive();
    /// Loads a pending request; returns whether one ran. Load errors are logged, the old scene stays.
    bool FlushPendingLoad();

private:
    void Replace(std::unique_ptr<Scene> next);

    AssetDatabase& assets_;
    const SceneServices& services_;
    std::function<void(Scene&)> unloading_;
    std::vector<std::string> buildList_;
    std::unique_ptr<Scene> active_;
    std::optional<std::string> pending_;
    bool unloaded_ = false; // the active scene was unloaded in place
};

} // namespace vesk
