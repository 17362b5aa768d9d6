/*
 * Lays out a temporary folder tree and checks that paths to scenes, prefabs, sounds, textures,
 * settings and fonts cannot lead out of the asset folder, while paths that stay inside still work.
 * SetUp writes the files and links first, then makes the engine on that folder and loads the scene
 * "Keep"; tests add files of their own and ask the engine for them. A refusal shows up as a status
 * from Locate, as a LoadError naming the file from a load, or as a logged error for a font set in
 * code. After a refused scene load "Keep" must still be the active scene.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/PlatformTypes.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/AssetFolder.h"
#include "platform/data/FieldTraits.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// A settings type for these tests alone. Its registered name decides the file it is read from,
// settings/PathProbeSettings.json.
class PathProbeSettings : public Asset {
public:
    float value = 1;
};

// An asset folder with a sibling folder "outside" whose files are all well formed, so that any
// read that leaks out of the asset folder would load instead of failing. Inside: links that lead
// out, a link loop, a folder and a pipe where files are expected, and a link that stays inside.
class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the engine is made and a scene is loaded, since scene files name component
        // types as strings.
        RegisterPlatformTypes();
        TypeRegistry::Get().Asset<PathProbeSettings>("PathProbeSettings").Field("value", &PathProbeSettings::value);
        // Process id and test name together keep runs that happen side by side out of each other's
        // folders.
        base = fs::temp_directory_path() / ("vesk-assetfolder-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left; the link and pipe
        // calls below fail on names that already exist.
        fs::remove_all(base);
        root = base / "assets";
        outside = base / "outside";
        // prefabs/Dir.json is a folder in spite of its name. Creating it also creates prefabs,
        // which has no entry of its own.
        for (const char* dir : {"scenes", "prefabs/Dir.json", "sounds", "settings", "fonts"}) fs::create_directories(root / dir);
        fs::create_directories(outside);
        Write(outside / "X.json", R"({"name": "Outsider"})");
        Write(outside / "S.json", R"({"objects": [{"name": "Outsider"}]})");
        Write(outside / "Sound.json", R"({"sound": {"wave": "sine", "frequency": 440}})");
        Write(outside / "Settings.json", R"({"value": 5})");
        Write(root / "prefabs/Coin.json", R"({"name": "Coin"})");
        Write(root / "scenes/Keep.json", R"({"objects": [{"name": "Keeper"}]})");
        fs::create_symlink(outside / "X.json", root / "prefabs/Out.json");
        // Relative link targets are resolved from the folder the link is in, so this one points to
        // itself, and In.json below points to the Coin.json next to it.
        fs::create_symlink("Loop.json", root / "prefabs/Loop.json");
        fs::create_symlink("Coin.json", root / "prefabs/In.json");
        fs::create_symlink(outside / "Sound.json", root / "sounds/Out.json");
        fs::create_symlink(outside / "S.json", root / "scenes/Out.json");
        // Opening a pipe for reading waits until somebody writes to it. The file type must
        // therefore be checked before the open, or a test using this path would hang instead of
        // fail.
        ASSERT_EQ(::mkfifo((root / "prefabs/Pipe.json").c_str(), 0600), 0);
        engine = test::MakeEngine(root.string());
        // Gives the tests a known running scene, so that a refused load has something to leave
        // untouched.
        engine->Scenes().LoadSceneNow("Keep");
    }
    void TearDown() override {
        // The engine goes first, so that it is gone before the files it was made on are deleted.
        engine.reset();
        fs::remove_all(base);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line runs. It replaces an existing file but creates no folders, so the parent must
    // exist.
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    // Loading `json` as scenes/Bad.json fails at `pointer` of `file` with `message`, and the
    // scene that ran before stays, with nothing from outside in it.
    void ExpectRefused(const std::string& json, const std::string& file, const std::string& pointer, const std::string& message) {
        SCOPED_TRACE(json);
        Write(root / "scenes/Bad.json", json);
        try {
            engine->Scenes().LoadSceneNow("Bad");
            // Records a failure without throwing, so the checks after the try block still run and
            // show what the unwanted load changed.
            ADD_FAILURE() << "loaded without an error";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.File(), file);
            EXPECT_EQ(e.JsonPath(), pointer);
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Keep");
        EXPECT_EQ(engine->ActiveScene().Find("Outsider"), nullptr);
        // Loaded prefabs are kept as templates apart from the scene, so an outside prefab could
        // have been read without appearing in the scene. Entries can be null, hence the test of
        // `o`.
        for (const auto& o : engine->Assets().Templates().Objects()) EXPECT_FALSE(o && o->Name() == "Outsider");
    }

    fs::path base, root, outside;
    std::unique_ptr<Engine> engine;
};

TEST_F(AssetFolderTest, LocateKeepsEveryPathInsideTheFolder) {
    using Status = AssetFile::Status;
    using namespace std::string_literals;
    // What counts is where a path ends, not whether it holds "..": prefabs/../prefabs/Coin.json
    // goes down one, up one and down again and is found, while prefabs/../../outside/X.json goes
    // down one and up two, which is above the root.
    const struct {
        // A std::string, not a const char*, because one path has a NUL in the middle. Together
        // with the `s` literal this keeps the part after it.
        std::string path;
        Status status;
        const char* problem; // part of the problem text
    } cases[] = {
        {"prefabs/Coin.json", Status::Found, ""},
        {"prefabs/./Coin.json", Status::Found, ""},
        {"prefabs/../prefabs/Coin.json", Status::Found, ""},
        {"prefabs/In.json", Status::Found, ""},
        {"prefabs/None.json", Status::Missing, "does not exist"},
        {"prefabs/Coin.json/x", Status::Missing, "does not exist"},
        {"", Status::Refused, "is empty"},
        {(outside / "X.json").string(), Status::Refused, "is an absolute path"},
        {"../outside/X.json", Status::Refused, "leads out of the asset folder"},
        {"prefabs/../../outside/X.json", Status::Refused, "leads out of the asset folder"},
        {"prefabs/Out.json", Status::Refused, "leads out of the asset folder through a symbolic link"},
        {"prefabs/Loop.json", Status::Refused, "is a symbolic link loop"},
        {"prefabs/Dir.json", Status::Refused, "is a folder, not a file"},
        {"prefabs", Status::Refused, "is a folder, not a file"},
        {"prefabs/Pipe.json", Status::Refused, "is not a regular file"},
        {"prefabs/Coin.json\0/../../outside/X.json"s, Status::Refused, "holds a NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const AssetFile found = engine->Assets().Folder().Locate(c.path);
        EXPECT_EQ(found.status, c.status);
        EXPECT_NE(found.problem.find(c.problem), std::string::npos) << found.problem;
        // A location is given exactly when the path was found, so a caller cannot pick up a usable
        // file from a refused or missing one.
        EXPECT_EQ(found.Found(), !found.file.empty());
        // Exists makes no difference between missing and refused: both are false.
        EXPECT_EQ(engine->Assets().Exists(c.path), c.status == Status::Found);
    }
    // The link is reported as the file it leads to. The expected side is made canonical too, since
    // the temporary folder may itself be reached through a link.
    EXPECT_EQ(engine->Assets().Folder().Locate("prefabs/In.json").file, fs::canonical(root / "prefabs/Coin.json"));
}

TEST_F(AssetFolderTest, EveryPathFieldOfASceneStaysInside) {
    // This file lies inside and is well formed, but the path it holds leads out. The error must
    // therefore name sounds/OutWav.json and /sound, not the scene that asked for it.
    Write(root / "sounds/OutWav.json", R"({"sound": "../../outside/a.wav"})");
    // Built at run time because the folder name changes with process and test; it is spliced into
    // the scene text below.
    const std::string abs = (outside / "X.json").string();
    const struct {
        std::string json;
        const char* file;
        const char* pointer;
        std::string message;
    } cases[] = {
        {R"({"objects": [{"prefab": "../outside/X.json"}]})", "scenes/Bad.json", "/objects/0/prefab",
         "prefab \"../outside/X.json\" leads out of the asset folder"},
        {R"({"objects": [{"prefab": ")" + abs + R"("}]})", "scenes/Bad.json", "/objects/0/prefab", "is an absolute path"},
        {R"({"objects": [{"prefab": "prefabs/Out.json"}]})", "scenes/Bad.json", "/objects/0/prefab", "through a symbolic link"},
        {R"({"objects": [{"prefab": "prefabs/Loop.json"}]})", "scenes/Bad.json", "/objects/0/prefab", "is a symbolic link loop"},
        {R"({"objects": [{"prefab": "prefabs/Dir.json"}]})", "scenes/Bad.json", "/objects/0/prefab", "is a folder, not a file"},
        {R"({"objects": [{"prefab": "prefabs/Coin.json\u0000/../../outside/X.json"}]})", "scenes/Bad.json", "/objects/0/prefab",
         "holds a NUL byte"},
        {R"({"objects": [{"children": [{"prefab": "prefabs/../../outside/X.json"}]}]})", "scenes/Bad.json", "/objects/0/children/0/prefab",
         "leads out of the asset folder"},
        {R"({"objects": [{"components": [{"type": "AudioSource", "clip": {"asset": "../outside/Sound.json"}}]}]})", "scenes/Bad.json",
         "/objects/0/components/0/clip/asset", "asset \"../outside/Sound.json\" leads out of the asset folder"},
        {R"({"objects": [{"components": [{"type": "AudioSource", "clip": {"asset": "sounds/Out.json"}}]}]})", "scenes/Bad.json",
         "/objects/0/components/0/clip/asset", "through a symbolic link"},
        {R"({"objects": [{"components": [{"type": "ClipPlayer", "clip": {"asset": "/etc/passwd"}}]}]})", "scenes/Bad.json",
         "/objects/0/components/0/clip/asset", "is an absolute path"},
        {R"({"objects": [{"components": [{"type": "AudioSource", "clip": {"asset": "sounds/OutWav.json"}}]}]})", "sounds/OutWav.json",
         "/sound", "WAV file \"../../outside/a.wav\" leads out of the asset folder"},
        {R"({"objects": [{"components": [{"type": "MeshRenderer", "material": {"texture": "../outside/X.json"}}]}]})", "scenes/Bad.json",
         "/objects/0/components/0/material/texture", "texture \"../outside/X.json\" leads out of the asset folder"},
        {R"({"objects": [{"components": [{"type": "Image", "texture": "/etc/hostname"}]}]})", "scenes/Bad.json",
         "/objects/0/components/0/texture", "is an absolute path"},
        {R"({"objects": [{"components": [{"type": "RawImage", "texture": "prefabs/Out.json"}]}]})", "scenes/Bad.json",
         "/objects/0/components/0/texture", "through a symbolic link"},
        {R"({"objects": [{"components": [{"type": "Text", "font": "../outside/X.json"}]}]})", "scenes/Bad.json",
         "/objects/0/components/0/font", "font \"../outside/X.json\" leads out of the asset folder"},
    };
    // The cases share one file name and rewrite it, and since each must leave "Keep" running, they
    // start from the same state.
    for (const auto& c : cases) ExpectRefused(c.json, c.file, c.pointer, c.message);
    // A texture that is merely missing is left to the renderer, which draws it white.
    Write(root / "scenes/Plain.json", R"({"objects": [{"components": [{"type": "Image", "texture": "textures/None.png"}]}]})");
    // Comes after the loop because this load succeeds and so ends "Keep", which ExpectRefused
    // relies on.
    EXPECT_NO_THROW(engine->Scenes().LoadSceneNow("Plain"));
}

TEST_F(AssetFolderTest, SceneNamesAndTheBuildListStayInside) {
    // A scene name is put between "scenes/" and ".json", so the first one becomes
    // scenes/../../outside/S.json, which is a real, well-formed file. Only the path check can stop
    // it.
    const struct {
        const char* name;
        const char* message;
    } scenes[] = {
        {"../../outside/S", "leads out of the asset folder"},
        {"Out", "through a symbolic link"},
    };
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.name);
        try {
            engine->Scenes().LoadSceneNow(s.name);
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            // The error shows the path as it was asked for, with its dots, and not where it would
            // have led.
            EXPECT_EQ(e.File(), std::string("scenes/") + s.name + ".json");
            EXPECT_NE(e.Problem().find(s.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Keep");
    }
    // The first entry is fine, so the error has to point at index 1: one bad name is enough to
    // refuse the list.
    Write(root / "scenes/build.json", R"({"scenes": ["Keep", "../../outside/S"]})");
    try {
        engine->Scenes().ReadBuildList();
        ADD_FAILURE() << "read";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.File(), "scenes/build.json");
        EXPECT_EQ(e.JsonPath(), "/scenes/1");
        EXPECT_NE(e.Problem().find("scene \"../../outside/S\" leads out of the asset folder"), std::string::npos) << e.what();
    }
    // The file has to go first, as a folder cannot be created under a name that a file holds.
    fs::remove(root / "scenes/build.json");
    fs::create_directory(root / "scenes/build.json");
    EXPECT_THROW(engine->Scenes().ReadBuildList(), LoadError) << "a folder in place of the build list is no empty list";
}

TEST_F(AssetFolderTest, SettingsInPlaceOfALinkOrFolderAreErrorsNotDefaults) {
    const RecordType& type = *TypeRegistry::Get().Find("PathProbeSettings");
    // Null is kept for the case where no file is there at all. A link leading out and a folder
    // must both throw, or a broken setup would quietly run on default values.
    EXPECT_EQ(engine->Assets().LoadSettings(type), nullptr) << "a missing settings file means the defaults";
    // The target is well formed, so following the link would succeed and return settings; the
    // refusal has to come from where it leads.
    fs::create_symlink(outside / "Settings.json", root / "settings/PathProbeSettings.json");
    try {
        engine->Assets().LoadSettings(type);
        ADD_FAILURE() << "read through the link";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.File(), "settings/PathProbeSettings.json");
        EXPECT_NE(e.Problem().find("through a symbolic link"), std::string::npos) << e.what();
    }
    // Loading the settings up front must refuse the same link as asking for the one type does.
    EXPECT_THROW(engine->Assets().PreloadSettings(), LoadError);
    // Removes the link itself and leaves its target alone.
    fs::remove(root / "settings/PathProbeSettings.json");
    fs::create_directory(root / "settings/PathProbeSettings.json");
    try {
        engine->Assets().LoadSettings(type);
        ADD_FAILURE() << "a folder read as no settings";
    } catch (const LoadError& e) {
        EXPECT_NE(e.Problem().find("is a folder, not a file"), std::string::npos) << e.what();
    }
}

TEST_F(AssetFolderTest, TextFontsAreReadFromTheAssetFolder) {
    // The test borrows a real font from the machine. Without it the rest would fail for unrelated
    // reasons, so it stops here and names the package.
    ASSERT_TRUE(fs::is_regular_file(Font::kDefaultPath)) << "fonts-dejavu-core is needed";
    // Copied rather than linked, because a link to the system font would itself lead out of the
    // asset folder.
    fs::copy_file(Font::kDefaultPath, root / "fonts/Sans.ttf");
    test::LogCapture log;
    Text& inside = *engine->ActiveScene().CreateObject("Inside").AddComponent<Text>();
    inside.font = "fonts/Sans.ttf";
    ASSERT_NE(inside.FontInUse(), nullptr);
    EXPECT_EQ(inside.FontInUse()->Path(), fs::canonical(root / "fonts/Sans.ttf").string());
    // Set in code past the load check: still refused where the font is looked up, once.
    Text& leaving = *engine->ActiveScene().CreateObject("Leaving").AddComponent<Text>();
    // A relative path from the asset folder to a font that does exist, so the lookup would succeed
    // if it were followed. The assertion after it makes sure that the path really climbs out.
    leaving.font = fs::relative(Font::kDefaultPath, root).string();
    ASSERT_TRUE(leaving.font.starts_with(".."));
    EXPECT_EQ(leaving.FontInUse(), nullptr);
    // Asked twice on purpose: both calls return null, but the error count below must be one, so
    // the refusal is remembered and not logged at each lookup.
    EXPECT_EQ(leaving.FontInUse(), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("leads out of the asset folder"), std::string::npos) << log.Errors()[0];
}

} // namespace
} // namespace vesk
