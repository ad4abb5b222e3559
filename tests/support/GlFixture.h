// One offscreen GL ES 3 window for every render test of the process (SDL_VIDEODRIVER is
// set to offscreen when unset), sized 270 × 480 so the frames stay small.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"

namespace testing_gl {

inline engine::Platform* SharedPlatform() {
    static engine::Platform* platform = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* p = new engine::Platform();
        engine::PlatformOptions o;
        o.width = 270;
        o.height = 480;
        o.vsync = false;
        if (!p->Open(o)) {
            delete p;
            return static_cast<engine::Platform*>(nullptr);
        }
        return p;
    }();
    return platform;
}

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform = SharedPlatform();
        ASSERT_NE(platform, nullptr) << "no offscreen GL ES 3 context";
        platform->CancelQuit();
        engine::Screen::width = 270;
        engine::Screen::height = 480;
    }
    engine::Platform* platform = nullptr;
};

}  // namespace testing_gl
