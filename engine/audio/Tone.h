// One synthesised note: a waveform with an ADSR envelope, an optional pitch sweep,
// vibrato, tremolo and filters. Plain data, rendered by Synth.
#pragma once

#include <cstdint>

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release in seconds; sustain a level in [0, 1]. The level rises 0 → 1
// over the attack, falls to the sustain over the decay, holds until the note's duration is
// over, then falls to 0 over the release (from wherever it had got to).
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

struct Tone {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;   // Hz at the start
    float endFrequency = 0.0f;  // Hz at the end of the note, swept exponentially; 0 = none
    float duration = 0.2f;      // seconds held before the release; the note lasts
                                // duration + envelope.release
    float amplitude = 0.5f;     // peak level, [0, 1]
    float duty = 0.5f;          // square only: share of the period spent high, (0, 1)
    Envelope envelope{};
    float vibratoHz = 0.0f;     // rate of the pitch wobble
    float vibratoDepth = 0.0f;  // its size, as a share of the frequency (0.01 = 1 %)
    float tremoloHz = 0.0f;     // rate of the level wobble
    float tremoloDepth = 0.0f;  // its size, [0, 1]
    float lowPassHz = 0.0f;     // two-pole low-pass cut-off at the start; 0 = off
    float endLowPassHz = 0.0f;  // cut-off at the end, swept exponentially; 0 = fixed
    float highPassHz = 0.0f;    // one-pole high-pass cut-off; 0 = off
    std::uint32_t seed = 1;     // noise only: the same seed gives the same noise
};

}  // namespace engine
