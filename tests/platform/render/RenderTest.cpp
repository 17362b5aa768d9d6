/*
 * Builds small scenes in code, draws them offscreen at a fixed size and reads single pixels or
 * draw-call counts back. The fixture gives each test its own temporary asset folder, engine and
 * offscreen renderer, and its helpers create cameras, skies, meshes and interface elements. Render
 * draws the scene as it stands, so a test can change objects and call it again to compare. PixelAt
 * projects a world point through the main camera to find which pixel to read. A separate test
 * covers saving and loading a Bitmap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <glm/glm.hpp>

#include "platform/PlatformTypes.h"
#include "platform/display/OffscreenRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// Pixel positions and the interface rectangles in the tests are chosen for this size, so changing
// it means working them out again.
constexpr int kWidth = 200, kHeight = 150;

::testing::AssertionResult ColorNear(const Color& actual, const Color& expected, float tolerance = 0.02f) {
    // Alpha is not compared. The default tolerance of 0.02 is about 5 steps of an 8-bit channel,
    // enough for rounding when colours are stored as bytes.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected (" << expected.r
                                         << ", " << expected.g << ", " << expected.b << ")";
}

// Renders scenes built in code offscreen, on an asset folder of its own holding one texture.
class RenderTest : public ::testing::Test {
protected:
    // Order matters: the folder and its texture exist before the engine is pointed at them, and
    // the engine exists before the renderer module is added.
    void SetUp() override {
        RegisterPlatformTypes();
        // The process id and the test name keep folders apart when several tests run at once.
        root = std::filesystem::temp_directory_path() /
               ("vesk-render-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "textures");
        Bitmap(4, 4, kOrange).WritePng(root / "textures/Orange.png");
        engine = test::MakeEngine(root.string());
        offscreen = &engine->AddModule<OffscreenRenderer>(*engine, kWidth, kHeight);
    }
    void TearDown() override {
        // The engine goes before the folder it reads from. The offscreen pointer is dangling from
        // here on, as the engine owned the renderer.
        engine.reset();
        std::filesystem::remove_all(root);
    }

    Scene& GetScene() { return engine->ActiveScene(); }

    Camera& MakeCamera(glm::vec3 position, glm::vec3 lookAt) {
        GameObject& go = GetScene().CreateObject("Main Camera");
        go.GetTransform().SetPosition(position);
        // LookAt needs the final position, since the direction is taken from the object to the
        // target.
        go.GetTransform().LookAt(lookAt);
        return *go.AddComponent<Camera>();
    }

    RenderEnvironment& MakeEnvironment(Color sky) {
        auto& env = *GetScene().CreateObject("Environment").AddComponent<RenderEnvironment>();
        // One colour for all three parts makes any sky pixel predictable, whatever direction it
        // looks in.
        env.skyTop = env.skyHorizon = env.skyBottom = sky;
        return env;
    }

    // Unlit meshes show their material colour as it is, so tests can compare exact colours; lit
    // ones need looser checks such as which channel is strongest.
    MeshRenderer& MakeMesh(const std::string& name, MeshShape shape, glm::vec3 position, glm::vec3 size, Color color,
                           bool unlit = false) {
        GameObject& go = GetScene().CreateObject(name);
        go.GetTransform().SetPosition(position);
        auto& r = *go.AddComponent<MeshRenderer>();
        r.shape = shape;
        r.size = size;
        r.material.color = color;
        r.material.unlit = unlit;
        return r;
    }

    // A screen-space element of the canvas at pixel rect (x, y, w, h).
    GameObject& MakeElement(Canvas& canvas, const std::string& name, UiRect rect) {
        // Made as a child of the canvas, which is what the rectangle below is measured against.
        GameObject& go = GetScene().CreateObject(name, &canvas.GetTransform());
        RectTransform& rt = RectTransform::Of(go);
        // With anchors and pivot at the bottom left, the anchored position is the rectangle's
        // lower-left corner in pixels, with y counting up as in Bitmap.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(rect.Size());
        rt.SetAnchoredPosition(rect.Min());
        return go;
    }

    // Draws without running engine frames, so nothing moves or ages between two calls unless the
    // test changes it.
    Bitmap Render() {
        offscreen->RenderFrame(engine->FrameTime());
        return offscreen->Capture();
    }

    // The pixel under a world point seen by the main camera.
    Color PixelAt(const Bitmap& image, glm::vec3 world) {
        // The active scene must already hold a camera. The pixel shows whatever is nearest along
        // that line of sight, so tests pass points on surfaces that face the camera.
        const glm::vec3 p = Camera::Main(engine->ActiveScene())->WorldToScreenPoint(world);
        return image.Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    // Matches the texture file written in SetUp, so a textured surface can be told apart from a
    // plain one. The 0.5 has no exact 8-bit value, which the tolerance in ColorNear absorbs.
    static constexpr Color kOrange{1.0f, 0.5f, 0.0f, 1.0f};
    static constexpr Color kSky{0.2f, 0.4f, 0.9f, 1.0f};
    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
    OffscreenRenderer* offscreen = nullptr; // owned by the engine
};

TEST_F(RenderTest, DrawsSkyMeshesAndInterfaceWhereTheyBelong) {
    MakeCamera({0, 4, -10}, {0, 1, 0});
    MakeEnvironment(kSky);
    auto* sun = GetScene().CreateObject("Sun").AddComponent<Light>();
    sun->GetTransform().SetEulerAngles({50, 20, 0});
    MakeMesh("Ground", MeshShape::Plane, {0, 0, 0}, {40, 1, 40}, {0.3f, 0.6f, 0.3f});
    // Size 2 centred at y = 1 rests the box on the ground plane.
    MakeMesh("Red", MeshShape::Box, {-2.5f, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f});
    MakeMesh("Blue", MeshShape::Box, {2.5f, 1, 0}, {2, 2, 2}, {0.1f, 0.1f, 0.9f});
    // Unlit so that its pixel can be compared with pure yellow. It stands behind the gap between
    // the two boxes.
    MakeMesh("Yellow", MeshShape::Sphere, {0, 1, 2}, {1.5f, 1.5f, 1.5f}, {1, 1, 0}, true);

    auto& canvas = *GetScene().CreateObject("Canvas").AddComponent<Canvas>();
    // One interface unit is one pixel in this mode, so the rectangles below can be checked
    // directly against image coordinates.
    canvas.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    auto& label = *MakeElement(canvas, "Label", {5, 115, 150, 30}).AddComponent<Text>();
    label.text = "WWW";
    label.fontSize = 28;
    label.color = {1, 1, 1, 1};
    auto& bar = *MakeElement(canvas, "Bar", {10, 8, 100, 14}).AddComponent<Image>();
    bar.color = {1, 0, 1, 1};
    bar.imageType = ImageType::Filled;
    // The bar spans x from 10 to 110, so half filled it ends at x = 60.
    bar.fillAmount = 0.5f;

    const Bitmap image = Render();
    // The picture lies in the test's own folder and is removed with it in TearDown.
    image.WritePng(root / "scene.png");
    EXPECT_TRUE(ColorNear(image.Pixel(kWidth - 3, kHeight - 3), kSky));
    EXPECT_TRUE(ColorNear(PixelAt(image, {0, 1, 2}), {1, 1, 0}));
    // The box's centre is at z = 0 with half depth 1, so z = -1 is the face towards the camera.
    // Lighting changes the brightness, hence the comparison between channels.
    const Color red = PixelAt(image, {-2.5f, 1, -1});
    EXPECT_GT(red.r, 0.3f);
    EXPECT_GT(red.r, 3 * std::max(red.g, red.b));
    const Color blue = PixelAt(image, {2.5f, 1, -1});
    EXPECT_GT(blue.b, 0.3f);
    EXPECT_GT(blue.b, 3 * std::max(blue.r, blue.g));
    const Color ground = PixelAt(image, {0, 0, -4});
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);

    // The label's glyphs are white somewhere in its rect; the filled bar covers only its left half.
    int white = 0;
    // Counts near-white pixels over the label's whole rectangle, so the check does not depend on
    // exact glyph shapes or placement.
    for (int y = 115; y < 145; ++y)
        for (int x = 5; x < 155; ++x) white += ColorNear(image.Pixel(x, y), Color::White(), 0.05f) ? 1 : 0;
    EXPECT_GT(white, 40);
    EXPECT_TRUE(ColorNear(image.Pixel(30, 15), {1, 0, 1}));
    // Columns 58 and 62 lie either side of the fill's edge at 60, and row 15 is inside the bar's 8
    // to 22.
    EXPECT_TRUE(ColorNear(image.Pixel(58, 15), {1, 0, 1}));
    // The wider tolerance makes this negative check stricter: the pixel has to be clearly
    // different from the bar's colour.
    EXPECT_FALSE(ColorNear(image.Pixel(62, 15), {1, 0, 1}, 0.2f));
    EXPECT_FALSE(ColorNear(image.Pixel(100, 15), {1, 0, 1}, 0.2f));
}

TEST_F(RenderTest, SameMeshesShareOneDrawCall) {
    MakeCamera({0, 10, -20}, {0, 0, 0});
    MakeEnvironment(kSky);
    MakeMesh("Box", MeshShape::Box, {0, 0, 0}, {1, 1, 1}, Color::White());
    MakeMesh("Sphere", MeshShape::Sphere, {0, 0, 3}, {1, 1, 1}, Color::White());
    Render();
    const int few = offscreen->GetRenderer().DrawCalls();
    EXPECT_EQ(few, 1 + 2); // sky, boxes, spheres
    for (int i = 0; i < 50; ++i) {
        // Spreads 50 boxes over a 10 by 5 grid with varying height and colour. Neither may split
        // the group, so both have to be handled per instance.
        MakeMesh("Box", MeshShape::Box, {i % 10, 0, i / 10}, {1, 1 + i * 0.1f, 1}, {i / 50.0f, 0.5f, 0.5f});
        MakeMesh("Sphere", MeshShape::Sphere, {i % 10, 2, i / 10}, {0.5f, 0.5f, 0.5f}, Color::White());
    }
    Render();
    // By now there are 51 boxes and 51 spheres, still drawn with the same 3 calls.
    EXPECT_EQ(offscreen->GetRenderer().DrawCalls(), few);
    // A texture or blending makes a group of its own.
    MakeMesh("Glass", MeshShape::Box, {0, 5, 0}, {1, 1, 1}, {1, 1, 1, 0.5f});
    MakeMesh("Crate", MeshShape::Box, {0, 7, 0}, {1, 1, 1}, Color::White()).material.texture = "textures/Orange.png";
    Render();
    EXPECT_EQ(offscreen->GetRenderer().DrawCalls(), few + 2);
}

TEST_F(RenderTest, DrawsOnlyTheActiveScene) {
    MakeCamera({0, 10, -20}, {0, 0, 0});
    MakeEnvironment(kSky);
    MakeMesh("Box", MeshShape::Box, {0, 0, 0}, {1, 1, 1}, Color::White());
    Render();
    const int calls = offscreen->GetRenderer().DrawCalls();

    // A second running scene, with a camera drawn after the active one's, a red sky, a mesh and an
    // interface: none of it reaches the picture.
    Scene other("Other", "");
    GameObject& eye = other.CreateObject("Main Camera");
    eye.GetTransform().SetPosition({0, 10, -20});
    // The higher depth would draw this camera over the active scene's one if cameras were gathered
    // across scenes.
    eye.AddComponent<Camera>()->depth = 5;
    auto& env = *other.CreateObject("Environment").AddComponent<RenderEnvironment>();
    env.skyTop = env.skyHorizon = env.skyBottom = {1, 0, 0, 1};
    other.CreateObject("Sphere").AddComponent<MeshRenderer>()->shape = MeshShape::Sphere;
    GameObject& panel = other.CreateObject("Panel", &other.CreateObject("Canvas").AddComponent<Canvas>()->GetTransform());
    // As large as the picture, so if this interface were drawn, the corner pixel tested below
    // would be red instead of sky.
    RectTransform::Of(panel).SetSizeDelta({kWidth, kHeight});
    panel.AddComponent<Image>()->color = {1, 0, 0, 1};

    const Bitmap image = Render();
    // The count catches work done for the other scene even where it would leave no mark on the
    // pixel tested.
    EXPECT_EQ(offscreen->GetRenderer().DrawCalls(), calls);
    EXPECT_TRUE(ColorNear(image.Pixel(kWidth - 3, kHeight - 3), kSky));
    // Empties the second scene while the engine is still running; TearDown destroys the engine
    // after the test body has ended.
    other.DestroyAll();
}

TEST_F(RenderTest, SkyGradientFollowsTheViewDirection) {
    RenderEnvironment& env = MakeEnvironment(kSky);
    env.skyTop = {0.1f, 0.2f, 0.9f};
    env.skyHorizon = {0.9f, 0.9f, 0.8f};
    env.skyBottom = {0.3f, 0.2f, 0.1f};
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    const struct {
        // Looking straight up or down needs an up vector other than y, because one parallel to the
        // view direction leaves the camera's roll undefined.
        glm::vec3 lookAt, up;
        Color expected;
    } cases[] = {
        {{0, 1, 0}, {0, 0, 1}, env.skyTop},
        {{0, 0, 1}, {0, 1, 0}, env.skyHorizon},
        {{0, -1, 0}, {0, 0, 1}, env.skyBottom},
    };
    for (const auto& c : cases) {
        cam.GetTransform().LookAt(c.lookAt, c.up);
        const Bitmap image = Render();
        // The centre pixel looks almost exactly along the view direction, so it should show the
        // pure colour for that direction.
        EXPECT_TRUE(ColorNear(image.Pixel(kWidth / 2, kHeight / 2), c.expected, 0.03f));
    }
}

TEST_F(RenderTest, TexturesFogParticlesAndBackground) {
    test::LogCapture log;
    Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    cam.backgroundColor = {0.1f, 0.1f, 0.1f};
    // Without an environment the camera's background shows.
    Bitmap image = Render();
    EXPECT_TRUE(ColorNear(image.Pixel(5, 5), cam.backgroundColor));

    // Unlit, so the texture's colour reaches the picture unshaded.
    MakeMesh("Crate", MeshShape::Box, {-3, 0, 0}, {2, 2, 2}, Color::White(), true).material.texture = "textures/Orange.png";
    MakeMesh("Missing", MeshShape::Box, {3, 0, 0}, {2, 2, 2}, {0, 1, 0}, true).material.texture = "textures/Nowhere.png";
    RenderEnvironment& env = MakeEnvironment(kSky);
    env.fog = true;
    env.fogColor = {0.7f, 0.7f, 0.7f};
    // Fog runs from 5 to 40 units. The front of the far box is at z = 59.5, which is 69.5 from the
    // camera, so it must be wholly fog-coloured although its material is red.
    env.fogStart = 5.0f;
    env.fogEnd = 40.0f;
    MakeMesh("Far", MeshShape::Box, {0, 4, 60}, {10, 3, 1}, {1, 0, 0});
    auto& ps = *GetScene().CreateObject("Puff").AddComponent<ParticleSystem>();
    ps.rateOverTime = 0.0f;
    // Without speed the particle stays at the emitter, where PixelAt looks for it. It is 4 units
    // from the camera in depth, ahead of where fog starts.
    ps.startSpeed = 0.0f;
    ps.startSize = 2.0f;
    ps.startColor = {0, 1, 1, 1};
    ps.GetTransform().SetPosition({0, -1.5f, -6});
    ps.Emit(1);

    image = Render();
    // This face is 9 units away in depth, beyond fogStart, yet pure orange is expected: fog has to
    // leave unlit materials alone.
    EXPECT_TRUE(ColorNear(PixelAt(image, {-3, 0, -1}), kOrange));
    // A texture that cannot be read draws as plain white (times the colour), reported once.
    EXPECT_TRUE(ColorNear(PixelAt(image, {3, 0, -1}), {0, 1, 0}));
    EXPECT_TRUE(ColorNear(PixelAt(image, {0, 4, 59.5f}), env.fogColor));
    EXPECT_TRUE(ColorNear(PixelAt(image, {0, -1.5f, -6}), {0, 1, 1}, 0.05f));
    // A second draw with the texture still missing must not add to the log.
    Render();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Nowhere.png"), std::string::npos);
}

TEST_F(RenderTest, TexturesOutsideTheAssetFolderAreNotRead) {
    // An orange image beside the asset folder, reached by ".." and by a link inside it.
    const std::filesystem::path outside = root.parent_path() / (root.filename().string() + "-outside.png");
    Bitmap(4, 4, kOrange).WritePng(outside);
    std::filesystem::create_symlink(outside, root / "textures/Linked.png");
    test::LogCapture log;
    MakeCamera({0, 0, -10}, {0, 0, 0});
    // From the asset folder, one step up plus the file name leads exactly to the outside image, so
    // the path itself is valid and must be refused for where it points.
    MakeMesh("Climbs", MeshShape::Box, {-3, 0, 0}, {2, 2, 2}, {0, 1, 0}, true).material.texture = "../" + outside.filename().string();
    MakeMesh("Linked", MeshShape::Box, {3, 0, 0}, {2, 2, 2}, {0, 0, 1}, true).material.texture = "textures/Linked.png";
    const Bitmap image = Render();
    // Removed after the draw that could have read it and before the checks, since TearDown clears
    // just the asset folder and a failed ASSERT would leave early.
    std::filesystem::remove(outside);
    EXPECT_TRUE(ColorNear(PixelAt(image, {-3, 0, -1}), {0, 1, 0})) << "drawn plain, not with the outside image";
    EXPECT_TRUE(ColorNear(PixelAt(image, {3, 0, -1}), {0, 0, 1}));
    // Two materials name the same file by different routes, and each route must be reported.
    ASSERT_EQ(log.Errors().size(), 2u);
    for (const std::string& line : log.Errors()) EXPECT_NE(line.find("leads out of the asset folder"), std::string::npos) << line;
}

// An effect camera draws its own layer into a render texture; an interface image shows that
// texture over the main camera's picture, see-through where the effect camera drew nothing.
TEST_F(RenderTest, CameraDrawsIntoARenderTextureThatAnImageShows) {
    constexpr int kFxLayer = 12;
    Camera& main = MakeCamera({0, 0, -10}, {0, 0, 0});
    // Inverting the one-layer mask leaves all layers but the effect layer to the main camera.
    main.cullingMask = LayerMask(~LayerMask::Of(kFxLayer).value);
    MakeEnvironment(kSky);

    RenderTexture texture;
    // 64 by 48 has the same 4:3 shape as the picture, so the texture fills the screen without
    // distortion.
    texture.width = 64;
    texture.height = 48;
    GameObject& fxObject = GetScene().CreateObject("FxCamera");
    fxObject.GetTransform().SetPosition({0, 0, -10});
    auto& fx = *fxObject.AddComponent<Camera>();
    fx.clearFlags = CameraClearFlags::SolidColor;
    // Zero alpha marks the pixels where nothing is drawn, and the overlay then lets the main
    // picture through there.
    fx.backgroundColor = {0, 0, 0, 0};
    fx.cullingMask = LayerMask::Of(kFxLayer);
    fx.targetTexture = Ref<RenderTexture>(texture);
    fx.depthTextureMode = true;
    // In front of both cameras: only the effect camera may draw it.
    MakeMesh("Effect", MeshShape::Box, {0, 0, 0}, {2, 2, 2}, {1, 0, 0}, true).GetGameObject().SetLayer(kFxLayer);

    Bitmap image = Render();
    const Color mainOnly = image.Pixel(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(ColorNear(mainOnly, kSky)) << "the main camera drew the effect layer";
    // The baseline while no image shows the texture; the effect camera must not have added to it.
    const int callsUnshown = offscreen->GetRenderer().DrawCalls();
    EXPECT_TRUE(offscreen->GetRenderer().ReadDepth(texture).empty()) << "a texture nobody shows is not drawn";

    auto& canvas = *GetScene().CreateObject("Canvas").AddComponent<Canvas>();
    canvas.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    // Covers the whole screen, so the middle of the texture lands on the middle of the picture and
    // its corner on the corner.
    auto& overlay = *MakeElement(canvas, "Overlay", {0, 0, kWidth, kHeight}).AddComponent<RawImage>();
    overlay.renderTexture = Ref<RenderTexture>(texture);
    image = Render();
    EXPECT_TRUE(ColorNear(image.Pixel(kWidth / 2, kHeight / 2), {1, 0, 0}));
    EXPECT_TRUE(ColorNear(image.Pixel(4, 4), kSky)) << "the empty part of the texture hides the game";
    // One more draw for the effect camera's box, one for the image.
    EXPECT_EQ(offscreen->GetRenderer().DrawCalls(), callsUnshown + 2);

    const std::vector<float> depth = offscreen->GetRenderer().ReadDepth(texture);
    ASSERT_EQ(depth.size(), 64u * 48u);
    // Row 24, column 32 is the middle of the 64 by 48 texture, where the box lies nearer than the
    // far value of 1. Entry 0 is a corner that nothing covered, so it keeps 1.
    EXPECT_LT(depth[24 * 64 + 32], 1.0f);
    EXPECT_EQ(depth[0], 1.0f);
}

TEST_F(RenderTest, SpritesFaceBothWaysShareADrawAndBlendBelowFullAlpha) {
    MakeCamera({0, 0, -10}, {0, 0, 0}).backgroundColor = {0, 0, 1};
    // The return type is spelled out because a plain lambda would return a copy, and changes by
    // the caller would not reach the component in the scene.
    auto sprite = [&](const std::string& name, glm::vec3 at, Color color) -> SpriteRenderer& {
        GameObject& go = GetScene().CreateObject(name);
        go.GetTransform().SetPosition(at);
        auto& s = *go.AddComponent<SpriteRenderer>();
        s.color = color;
        s.size = {2, 2};
        return s;
    };
    sprite("Textured", {-3, 0, 0}, Color::White()).sprite = "textures/Orange.png";
    sprite("Red", {0, 0, 0}, {1, 0, 0, 1});
    // Half a turn about y shows the sprite's back to the camera, so it has to be drawn from both
    // sides. It must also stay in one draw with the unturned red sprite.
    sprite("Turned", {3, 0, 0}, {1, 0, 0, 1}).GetTransform().SetEulerAngles({0, 180, 0});
    // Kept by reference so that its alpha can be changed between two draws.
    SpriteRenderer& ghost = sprite("Ghost", {0, 3, 0}, {1, 0, 0, 0.5f});

    const Bitmap image = Render();
    EXPECT_TRUE(ColorNear(PixelAt(image, {-3, 0, 0}), kOrange));
    EXPECT_TRUE(ColorNear(PixelAt(image, {0, 0, 0}), {1, 0, 0}));
    EXPECT_TRUE(ColorNear(PixelAt(image, {3, 0, 0}), {1, 0, 0})) << "seen from behind";
    // Half red over the blue background: 0.5 * (1, 0, 0) + 0.5 * (0, 0, 1) = (0.5, 0, 0.5).
    EXPECT_TRUE(ColorNear(PixelAt(image, {0, 3, 0}), {0.5f, 0, 0.5f}));
    // The texture's draw, the two red opaque ones, the blended one.
    EXPECT_EQ(offscreen->GetRenderer().DrawCalls(), 3);
    // At alpha 0 the sprite adds nothing, so the same pixel returns to the background's blue.
    ghost.color.a = 0;
    EXPECT_TRUE(ColorNear(PixelAt(Render(), {0, 3, 0}), {0, 0, 1}));
}

TEST(Bitmap, PngRoundTripKeepsPixelsBottomRowFirst) {
    const auto file = std::filesystem::temp_directory_path() / ("vesk-bitmap-" + std::to_string(::getpid()) + ".png");
    // Unequal width and height, with marks in opposite corners, would expose swapped axes or a
    // picture saved upside down.
    Bitmap image(3, 2, Color::Black());
    image.SetPixel(0, 0, {1, 0, 0, 1});       // bottom-left
    image.SetPixel(2, 1, {0, 0, 1, 0.5f});    // top-right
    image.WritePng(file);
    const Bitmap back = Bitmap::Load(file);
    // Removed before the first ASSERT so that an early return leaves no file behind. It also sets
    // up the check below that loading a missing file throws.
    std::filesystem::remove(file);
    ASSERT_EQ(back.width, 3);
    ASSERT_EQ(back.height, 2);
    // Compares the stored pixel data whole, so the alpha of 0.5 has to survive as well, which
    // ColorNear would not notice.
    EXPECT_EQ(back.rgba, image.rgba);
    EXPECT_THROW(Bitmap::Load(file), Error);
    // Valid columns for a width of 3 are 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(image.Pixel(3, 0), Error);
}

} // namespace
} // namespace vesk
