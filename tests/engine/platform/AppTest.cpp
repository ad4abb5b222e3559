/*
 * Drives the application loop two ways: headless, with a null platform, and against a window whose
 * events are fed in by hand. Simulated time is read from static Time counters that outlive a test,
 * so the tests that check them call Time::Reset() before they build the App.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "support/GlFixture.h"

using namespace engine;

namespace {
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
}  // namespace

TEST(App, HeadlessFramesStepTheFixedStep) {
    Time::Reset();
    World world;
    App app(world, nullptr);
    EXPECT_TRUE(app.headless());
    EXPECT_EQ(app.Run(30), 30);
    EXPECT_EQ(Time::frameCount, 30);
    // Thirty steps reach 0.5 s, so one step is 1/60 s; the tolerance allows for float rounding.
    EXPECT_NEAR(Time::time, 0.5f, 1e-4f);
}

class AppWindowTest : public testing_gl::GlTest {};

TEST_F(AppWindowTest, MinimisedWindowStopsTimeAndQuitEndsTheLoop) {
    Time::Reset();
    World world;
    App app(world, platform);
    ASSERT_TRUE(app.Frame());
    const float t = Time::time;
    const int frames = Time::frameCount;

    platform->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(platform->minimized());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(app.Frame());
    EXPECT_EQ(Time::frameCount, frames);
    // Compared exactly, because a frame run while minimised must add nothing at all.
    EXPECT_EQ(Time::time, t);

    platform->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(app.Frame());
    EXPECT_EQ(Time::frameCount, frames + 1);
    EXPECT_NEAR(Time::time - t, Time::kFixedStep, 1e-5f);

    int seen = 0;
    const int id =
        platform->AddEventListener([&](const SDL_Event& e) { seen += e.type == SDL_QUIT; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // This goes through SDL's own queue rather than HandleEvent, so Frame() has to pump it, pass
    // it to listeners and return false in the same call.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(app.Frame());
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(app.Run(0), 0) << "a quit program steps no more frames";
    platform->RemoveEventListener(id);
    platform->HandleEvent(WindowEvent(SDL_WINDOWEVENT_SHOWN));
}

TEST_F(AppWindowTest, ResizingTheWindowUpdatesTheScreenSize) {
    SDL_SetWindowSize(platform->window(), 300, 520);
    platform->PumpEvents();
    EXPECT_EQ(Screen::width, 300);
    EXPECT_EQ(Screen::height, 520);
    SDL_SetWindowSize(platform->window(), 270, 480);
    platform->PumpEvents();
    EXPECT_EQ(Screen::width, 270);
}
