/*
 * Renders real frames offscreen and compares captured bitmaps to check what the console's panel
 * adds to the picture. An engine gets an OffscreenRenderer and a camera, then a DevConsoleModule
 * is attached to that renderer, so the order runs from target to module to AttachOverlay to
 * RenderFrame to Capture. The same attachment gives the module its draw call count, which the
 * second test reads.
 */
#include <gtest/gtest.h>

#include "platform/devconsole/DevConsole.h"
#include "platform/devconsole/DevConsoleModule.h"
#include "platform/display/OffscreenRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// Alpha is ignored, and a pixel counts once however many of its colour bytes differ. Only a's size
// bounds the loop, so b must hold at least as many bytes.
int DifferentPixels(const Bitmap& a, const Bitmap& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++n;
    return n;
}

// Offscreen drawing through the renderer's overlay hook: the panel sits over the finished frame.
TEST(DevConsoleOverlayTest, PanelIsDrawnOverTheFrameOnlyWhileOpen) {
    test::LogCapture quiet;
    DevConsole console; // outlives the engine's module that reads it
    auto engine = test::MakeEngine();
    OffscreenRenderer& target = engine->AddModule<OffscreenRenderer>(*engine, 320, 240);
    engine->ActiveScene().CreateObject("Main Camera").AddComponent<Camera>()->backgroundColor = Color(1, 0, 0, 1);
    console.AddButton("Win", [] {});
    Log::Info("a line for the panel");
    DevConsoleModule& module = engine->AddModule<DevConsoleModule>(engine->Services(), console);
    module.AttachOverlay(target.GetRenderer(), nullptr);

    target.RenderFrame(1 / 60.0f);
    const Bitmap closed = target.Capture();
    console.Open();
    target.RenderFrame(1 / 60.0f);
    const Bitmap open = target.Capture();

    // A 320 by 240 frame has 76800 pixels, so the threshold asks for about 6.5 percent of them and
    // leaves the panel's exact size free.
    EXPECT_GT(DifferentPixels(closed, open), 5000) << "the panel covers part of the frame";
    const Color corner = open.Pixel(315, 3); // bottom-right, outside the panel
    EXPECT_NEAR(corner.r, 1.0f, 0.01f) << "the frame under the panel is kept";
    EXPECT_NEAR(corner.g, 0.0f, 0.01f);

    module.DetachOverlay();
    // The console is still open here, so a match with the closed frame can only come from
    // detaching.
    target.RenderFrame(1 / 60.0f);
    EXPECT_EQ(DifferentPixels(closed, target.Capture()), 0) << "detached, nothing is drawn over the frame";
}

TEST(DevConsoleOverlayTest, CountsTheDrawCallsOfTheRendererItDrawsOver) {
    test::LogCapture quiet;
    auto engine = test::MakeEngine();
    OffscreenRenderer& target = engine->AddModule<OffscreenRenderer>(*engine, 320, 240);
    engine->ActiveScene().CreateObject("Main Camera").AddComponent<Camera>();
    engine->ActiveScene().CreateObject("Box").AddComponent<MeshRenderer>();
    DevConsoleModule& module = engine->AddModule<DevConsoleModule>(engine->Services());
    target.RenderFrame(1 / 60.0f);
    EXPECT_EQ(module.Console().DrawCalls(), 0) << "no renderer handed over yet";
    module.AttachOverlay(target.GetRenderer(), nullptr);
    target.RenderFrame(1 / 60.0f);
    EXPECT_GT(target.GetRenderer().DrawCalls(), 0);
    EXPECT_EQ(module.Console().DrawCalls(), target.GetRenderer().DrawCalls());
}

} // namespace
} // namespace vesk
