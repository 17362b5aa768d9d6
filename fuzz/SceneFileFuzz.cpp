// Fuzzes the scene, prefab and settings readers: each input is written into a scratch copy of the
// shipped asset folder and read the ways the game reads such files, as a scene (through the scene
// manager of a game engine, with prefab instances and overrides resolved against the shipped
// prefabs, the objects woken and one frame run), as a prefab (read twice: a failed read is tried
// again and meets the prefabs its first try loaded on the way, cached) and as each type of
// settings file.
// Bad data must end as a load error; anything else the sanitizers or libFuzzer see is a fault.
// One engine serves every input (its shipped prefabs stay loaded, as in the game); each input's
// scene is unloaded after it, and the prefab and settings readers start from nothing each time.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/GameTypes.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/FieldTraits.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/storage/KeyValueStore.h"
#include "ride/RidePhysics.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder of this process (removed at exit) and the asset folder in it.
fs::path g_scratch;
fs::path g_assets;
// The game engine every input's scene loads into; it lives as long as the process.
vesk::Engine* g_engine = nullptr;
// The asset types of the shipped settings files (a file is named after its type).
std::vector<const vesk::RecordType*> g_settingsTypes;

void WriteFile(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Runs one read; a load error (or any error the readers throw) is the expected end of bad data.
template <class Read>
void Expecting(Read&& read) {
    try {
        read();
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace vesk;
    Log::SetConsoleEnabled(false);
    app::RegisterGameTypes();
    g_scratch = fs::temp_directory_path() / ("vesk-fuzz-scene-" + std::to_string(::getpid()));
    fs::remove_all(g_scratch);
    std::atexit([] { fs::remove_all(g_scratch); });
    g_assets = g_scratch / "assets";
    fs::create_directories(g_assets);
    fs::copy(VESK_FUZZ_ASSET_DIR, g_assets, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(g_assets / "settings"))
        if (const RecordType* type = TypeRegistry::Get().Find(entry.path().stem().string());
            type && type->kind == RecordKind::Asset)
            g_settingsTypes.push_back(type);
    EngineDef def;
    def.assetRoot = g_assets;
    g_engine = new Engine(def);
    g_engine->SetStore(KeyValueStore::Open(g_scratch / "save"));
    RidePhysics::Apply(g_engine->AddModule<PhysicsModule>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vesk;
    const fs::path scene = g_assets / "scenes" / "Fuzz.json";
    WriteFile(scene, data, size);
    Expecting([&] {
        g_engine->Scenes().LoadSceneNow("Fuzz");
        g_engine->RunFrames(1);
    });
    g_engine->Scenes().UnloadActive();
    fs::remove(scene);
    // The prefab file exists only while its own reader runs: the engine keeps every prefab it
    // loaded, and a scene of a later input must not find this input's.
    const fs::path prefab = g_assets / "prefabs" / "Fuzz.json";
    WriteFile(prefab, data, size);
    {
        AssetDatabase prefabs(g_assets, &g_engine->Services());
        for (int attempt = 0; attempt < 2; ++attempt) Expecting([&] { prefabs.LoadPrefab("prefabs/Fuzz.json"); });
    }
    fs::remove(prefab);
    // A fresh database per type: each keeps the first type a file was read as.
    WriteFile(g_assets / "settings" / "Fuzz.json", data, size);
    for (const RecordType* type : g_settingsTypes) {
        AssetDatabase assets(g_assets);
        Expecting([&] { assets.LoadAsset("settings/Fuzz.json", *type); });
    }
    return 0;
}
