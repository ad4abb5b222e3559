// The frame loop: events → world.Step(dt) (whose render phase draws) → present.
// Windowed, dt is the real time since the previous frame (capped at kMaxStep so a stall
// or a debugger pause does not fling the game forward), paced to Time::targetFrameRate
// unless vsync already paces it; while the window is minimised the world is not stepped
// and time stands still. Headless (no platform), every frame steps Time::kFixedStep and
// nothing is drawn or presented. Offscreen frames also step the fixed step, so
// screenshots are the same on every machine.
#pragma once

#include <chrono>
#include <functional>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace engine {

class App {
public:
    static constexpr float kMaxStep = 0.1f;

    // `platform` may be null (headless); when given it must be open and outlive the App.
    App(World& world, Platform* platform);

    // One frame. Returns false once the program should stop (quit asked for).
    bool Frame();
    // Frames until quit, or until `frames` frames have been stepped (frames <= 0: no
    // limit). Returns the number of frames stepped.
    int Run(int frames);

    // Called after the world has rendered a frame and before it is presented: the frame is
    // still in the back buffer (screenshots read it here).
    void SetBeforePresent(std::function<void()> hook) { beforePresent_ = std::move(hook); }

    int framesStepped() const { return framesStepped_; }
    bool headless() const { return platform_ == nullptr; }

private:
    using Clock = std::chrono::steady_clock;
    float NextDelta();
    void Pace(Clock::time_point frameStart);

    World& world_;
    Platform* platform_;
    std::function<void()> beforePresent_;
    Clock::time_point last_{};
    bool haveLast_ = false;
    int framesStepped_ = 0;
};

}  // namespace engine
