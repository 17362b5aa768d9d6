/*
 * Keeps one scene active at all times and swaps it for another built from a JSON file or left
 * empty. LoadScene only stores a name in pending_; FlushPendingLoad takes it out and hands it to
 * LoadSceneNow, which reads the file into a new scene and passes that to Replace. Replace goes
 * through UnloadActive, whose unloaded_ flag keeps a scene from being unloaded twice.
 */
#include "platform/engine/SceneManager.h"

#include "platform/data/AssetDatabase.h"
#include "platform/data/SceneFile.h"
#include "platform/data/LoadError.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace {

// The file of the scene `name`, below the asset folder.
std::string ScenePath(const std::string& name) { return "scenes/" + name + ".json"; }

} // namespace

// Starts with an empty scene that has no path, so active_ can be dereferenced before anything is
// loaded.
SceneManager::SceneManager(AssetDatabase& assets, const SceneServices& services,
                           std::function<void(Scene&)> unloading)
    : assets_(assets), services_(services), unloading_(std::move(unloading)),
      active_(std::make_unique<Scene>("Untitled", "", true, &services)) {}

SceneManager::~SceneManager() {
    if (active_) active_->DestroyAll();
}

void SceneManager::ReadBuildList() {
    const std::string path = "scenes/build.json";
    // Cleared before the file is looked at, so a missing file gives an empty list; a bad entry 2
    // throws with entries 0 and 1 already in it.
    buildList_.clear();
    if (assets_.Folder().Locate(path).status == AssetFile::Status::Missing) return;
    const auto doc = SceneFile::Parse(assets_.Find(path, "build list", nullptr), path);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw LoadError(path, "", "expected {\"scenes\": [\"Name\", ...]}");
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const auto& s = doc["scenes"][i];
        const std::string pointer = "/scenes/" + std::to_string(i);
        if (!s.is_string() || s.get_ref<const std::string&>().empty()) throw LoadError(path, pointer, "expected a scene name");
        const std::string& name = s.get_ref<const std::string&>();
        // Names become "scenes/NAME.json": one that leads out of the asset folder is refused here.
        if (const std::string bad = AssetFolder::CheckForm(ScenePath(name)); !bad.empty())
            throw LoadError(path, pointer, "scene \"" + name + "\" " + bad);
        buildList_.push_back(name);
    }
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    // A name listed twice gives its first index.
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::ActiveSceneName() const { return active_->Name(); }
const std::string& SceneManager::ActiveScenePath() const { return active_->Path(); }

// One slot holds the request, so the last of several made before a flush wins.
void SceneManager::LoadScene(const std::string& name) { pending_ = name; }

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount())
        throw Error("Cannot load scene: invalid scene index " + std::to_string(buildIndex) + " (the build list holds " +
                    std::to_string(SceneCount()) + " scenes)");
    // Stores the name, not the index, so a later change to the build list leaves the request as it
    // was.
    pending_ = buildList_[buildIndex];
}

void SceneManager::UnloadActive() {
    if (unloaded_) return;
    // Set before the callback and the destruction, so a call back into UnloadActive from either
    // returns at once.
    unloaded_ = true;
    if (unloading_) unloading_(*active_);
    active_->DestroyAll();
}

void SceneManager::Replace(std::unique_ptr<Scene> next) {
    UnloadActive();
    // Frees the old Scene object, so references to it from ActiveScene() end here.
    active_ = std::move(next);
    unloaded_ = false;
}

void SceneManager::LoadSceneNow(const std::string& name) {
    const std::string path = ScenePath(name);
    const auto doc = SceneFile::Parse(assets_.Find(path, "scene", nullptr), path);
    // The new scene is built without waking, so a bad file leaves the old scene untouched.
    auto next = std::make_unique<Scene>(name, path, true, &services_);
    next->SuspendActivation();
    try {
        SceneFile::ReadScene(doc, *next, path, &assets_);
    } catch (...) {
        next->ResumeActivation();
        throw;
    }
    Scene* raw = next.get();
    Replace(std::move(next));
    // Activation resumes only after Replace, so objects that wake now find their own scene through
    // ActiveScene().
    raw->ResumeActivation();
}

Scene& SceneManager::LoadEmpty(const std::string& name) {
    Replace(std::make_unique<Scene>(name, "", true, &services_));
    return *active_;
}

bool SceneManager::FlushPendingLoad() {
    if (!pending_) return false;
    const std::string name = *pending_;
    // Cleared before loading: a failed load is not retried, and a request made during the load
    // stays for the next flush.
    pending_.reset();
    try {
        LoadSceneNow(name);
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
    return true;
}

} // namespace vesk
