/*
 * Drives the world one frame at a time. Run repeats Frame which, given a platform, pumps events,
 * steps the world, presents and then sleeps off what is left of the frame. last_ and haveLast_
 * carry the clock from one NextDelta call to the next.
 */
#include "engine/platform/App.h"

#include <algorithm>
#include <thread>

#include "engine/core/Time.h"

namespace engine {

App::App(World& world, Platform* platform) : world_(world), platform_(platform) {}

float App::NextDelta() {
    if (!platform_ || platform_->offscreen()) return Time::kFixedStep;
    const Clock::time_point now = Clock::now();
    float dt = Time::kFixedStep;
    // With no earlier reading, on the first frame or after being minimised, the fixed step stands
    // in for a measured one.
    if (haveLast_) dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    haveLast_ = true;
    return std::clamp(dt, 0.0f, kMaxStep);
}

void App::Pace(Clock::time_point frameStart) {
    if (!platform_ || platform_->offscreen() || platform_->vsync()) return;
    if (Time::targetFrameRate <= 0) return;
    const auto frame = std::chrono::duration<double>(1.0 / Time::targetFrameRate);
    const auto end = frameStart + std::chrono::duration_cast<Clock::duration>(frame);
    // A frame that overran has its end in the past, and the sleep returns at once.
    std::this_thread::sleep_until(end);
}

bool App::Frame() {
    if (!platform_) {
        world_.Step(Time::kFixedStep);
        ++framesStepped_;
        return true;
    }
    const Clock::time_point start = Clock::now();
    if (!platform_->PumpEvents()) return false;
    if (platform_->minimized()) {
        // Time stands still: forget the clock so the first frame back has a normal dt.
        haveLast_ = false;
        return platform_->WaitEvents(100);
    }
    world_.Step(NextDelta());
    ++framesStepped_;
    if (beforePresent_) beforePresent_();
    platform_->SwapBuffers();
    Pace(start);
    return !platform_->quitRequested();
}

int App::Run(int frames) {
    const int first = framesStepped_;
    // Counts stepped frames, not loop turns, so passes spent minimised do not use up the limit.
    while (frames <= 0 || framesStepped_ - first < frames) {
        if (!Frame()) break;
    }
    return framesStepped_ - first;
}

}  // namespace engine
