/*
 * Checks how SdlInputSource turns SDL mouse, finger and key events into the state that the
 * engine's Input reports. A test pushes hand-made events onto SDL's queue, runs one engine frame
 * so that they are read, and then queries Input. The events pushed between two frames therefore
 * make up one frame's input, and SDL has to be running before the first push.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/base/Error.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputSource.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// SDL's event queue without a window: events are pushed by hand and read by the engine's input
// on an 800 x 600 screen.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        engine = test::MakeEngine();
        engine->SetScreen({800, 600});
        auto owned = std::make_unique<SdlInputSource>(&engine->Services().screen);
        // The next lines give ownership to Input, so this raw pointer is good only while Input
        // keeps the source.
        source = owned.get();
        input().SetSource(std::move(owned));
    }
    void TearDown() override {
        // The engine holds the source through its Input, so it goes before SDL is shut down.
        engine.reset();
        SDL_Quit();
    }
    Input& input() { return engine->GetInput(); }
    void Frame() { engine->Frame(1.0f / 60); }

    // SDL copies the event into its queue, so a local will do; 1 means queued, 0 filtered out, and
    // a negative value an error.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the coordinates must go into the member that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        Push(e);
    }

    std::unique_ptr<Engine> engine;
    SdlInputSource* source = nullptr;
};

TEST_F(SdlInputTest, LeftMouseButtonIsThePointerWithYFlipped) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Frame();
    EXPECT_TRUE(input().PointerDown());
    // The flip is height - 1 - y, here 600 - 1 - 20 = 579, so rows stay within 0 to 599.
    EXPECT_EQ(input().PointerPosition(), glm::vec2(10, 579)) << "top-left window origin becomes bottom-left";
    Mouse(SDL_MOUSEMOTION, 30, 599);
    Mouse(SDL_MOUSEBUTTONDOWN, 30, 599, SDL_BUTTON_RIGHT);
    Frame();
    EXPECT_EQ(input().PointerPosition(), glm::vec2(30, 0));
    EXPECT_TRUE(input().PointerHeld());
    Mouse(SDL_MOUSEBUTTONUP, 30, 599, SDL_BUTTON_RIGHT);
    Frame();
    EXPECT_TRUE(input().PointerHeld()) << "other buttons are not the pointer";
    Mouse(SDL_MOUSEBUTTONUP, 40, 0);
    Frame();
    EXPECT_TRUE(input().PointerUp());
    EXPECT_EQ(input().PointerPosition(), glm::vec2(40, 599));
}

TEST_F(SdlInputTest, FingersBecomeTouchesInScreenPixelsWithSmallIds) {
    Finger(SDL_FINGERDOWN, 123456789, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f);
    Frame();
    ASSERT_EQ(input().TouchCount(), 2);
    EXPECT_EQ(input().GetTouch(0).fingerId, 0);
    EXPECT_EQ(input().GetTouch(1).fingerId, 1);
    // Fractions scale by size - 1: 0.5 × 799 = 399.5 and (1 - 0.25) × 599 = 449.25.
    EXPECT_FLOAT_EQ(input().GetTouch(0).position.x, 399.5f);
    EXPECT_FLOAT_EQ(input().GetTouch(0).position.y, 449.25f) << "a quarter down from the top";
    EXPECT_EQ(input().GetTouch(1).position, glm::vec2(0, 0)) << "bottom-left corner";

    Finger(SDL_FINGERMOTION, 123456789, 0.5f, 0.0f);
    Finger(SDL_FINGERUP, 42, 0.0f, 1.0f);
    Frame();
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input().GetTouch(0).deltaPosition.y, 149.75f) << "moving up the screen is +y";
    // A lifted finger is still listed, as Ended, in the frame that reads its release.
    EXPECT_EQ(input().GetTouch(1).phase, TouchPhase::Ended);

    Finger(SDL_FINGERDOWN, 99, 1.0f, 0.0f);
    Frame();
    ASSERT_EQ(input().TouchCount(), 2);
    EXPECT_EQ(input().GetTouch(1).fingerId, 1) << "the lifted finger's id is free again";
    EXPECT_EQ(input().GetTouch(1).position, glm::vec2(799, 599));
}

TEST_F(SdlInputTest, KeysArriveBySdlNameWithoutRepeats) {
    Key(SDL_KEYDOWN, SDLK_LEFT);
    Key(SDL_KEYDOWN, SDLK_a);
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Key(SDL_KEYDOWN, SDLK_BACKQUOTE);
    Frame();
    for (const char* name : {"Left", "A", "Space", "`"}) EXPECT_TRUE(input().GetKeyDown(name)) << name;
    Key(SDL_KEYUP, SDLK_a);
    // The repeat follows the release within one frame, so counting it as a press would leave A
    // held.
    Key(SDL_KEYDOWN, SDLK_a, true);
    Frame();
    EXPECT_TRUE(input().GetKeyUp("A"));
    EXPECT_FALSE(input().GetKey("A")) << "an auto-repeat is not a press";
    EXPECT_TRUE(input().GetKey("Left"));
}

TEST_F(SdlInputTest, WindowEventsStayQueuedAndListenersSeeInputEvents) {
    int heard = 0;
    source->AddListener([&](const SDL_Event& e) { heard += e.type == SDL_KEYDOWN; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(input().GetKeyDown("Escape"));
    EXPECT_EQ(heard, 1);
    SDL_Event left{};
    // SDL_GETEVENT limited to SDL_QUIT returns 1 only if Frame() left that event in the queue.
    EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT), 1) << "the window's loop still gets it";
    EXPECT_THROW(input().Script(), Error);
}

} // namespace
} // namespace vesk
