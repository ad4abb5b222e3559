// The process-wide state a headless game-scene test runs in: captured log lines (not on
// stderr), a 1080×1920 screen, sound off, a seeded random, a recording SDK and fresh ad
// state; the remote settings are put back to their defaults. Set up in the constructor and put back
// in the destructor, after the test's world is gone.
#pragma once

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "game/services/AD.h"
#include "game/services/NetServe.h"
#include "support/LogCapture.h"
#include "support/SdkRecorder.h"

namespace testsupport {

class HeadlessGame {
public:
    explicit HeadlessGame(unsigned seed) : wasSoundOff_(engine::Audio::soundOff()) {
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        engine::Audio::SetSoundOff(true);
        engine::Random::InitState(seed);
        AD::ResetState();
    }
    ~HeadlessGame() {
        AD::ResetState();
        NetServe::ResetState();
        engine::Audio::SetSoundOff(wasSoundOff_);
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Nuvo::RecordingSdk& sdk() const { return recorder_.sdk(); }

private:
    LogCapture log_;
    SdkRecorder recorder_;
    bool wasSoundOff_;
};

}  // namespace testsupport
