// The background tune: eight bars at 128 beats per minute (15 s) in C major over
// C – G – Am – F – C – G – F – G, with a soft pad, a plucked bass, off-beat chord stabs, a
// square lead and light drums. Every note dies away inside the loop, so the clip starts and ends
// in silence and loops without a click.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

class BackgroundMusic {
public:
    static constexpr float kBeatsPerMinute = 128.0f;
    static constexpr int kBars = 8;
    static constexpr int kBeatsPerBar = 4;
    static constexpr float kSecondsPerBeat = 60.0f / kBeatsPerMinute;
    static constexpr float kLength = kBars * kBeatsPerBar * kSecondsPerBeat;  // seconds

    static std::shared_ptr<const engine::AudioClip> Make();
};
