// A small synthesiser that builds clips in memory: a mono buffer at 44100 Hz into which
// tones are mixed at given times, with whole-buffer gain, low-pass, fades, normalising and
// seamless-loop helpers. Deterministic: the same calls give the same samples.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Tone.h"

namespace engine {

class Synth {
public:
    static constexpr int kSampleRate = AudioClip::kFrequency;

    // A silent buffer of `seconds` (at least one sample).
    explicit Synth(float seconds);
    // How many samples a buffer of `seconds` holds, after CrossfadeLoop(`loopOverlap`) if
    // that is above zero: the length of a clip, known before anything is rendered.
    static int SampleCount(float seconds, float loopOverlap = 0.0f);

    // Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz, 60 = middle C).
    static float NoteFrequency(int midiNote);
    // The samples of `tone` alone, duration + release long.
    static std::vector<float> Render(const Tone& tone);

    // Mixes `tone` in, starting `start` seconds in; whatever runs past the end is dropped.
    void Add(const Tone& tone, float start = 0.0f);
    // Mixes `samples` × gain in from `start` seconds.
    void Mix(const std::vector<float>& samples, float start, float gain = 1.0f);

    void Gain(float factor);
    // Two-pole low-pass over the whole buffer.
    void LowPass(float cutoffHz);
    // Scales so the loudest sample has magnitude `peak`; silence stays silent.
    void Normalize(float peak);
    void FadeIn(float seconds);
    void FadeOut(float seconds);
    // Makes the buffer loop without a seam: the last `seconds` are cross-faded (equal power)
    // into the start and then cut off, so the new end runs on into the new start.
    void CrossfadeLoop(float seconds);

    float length() const { return static_cast<float>(samples_.size()) / kSampleRate; }
    float Peak() const;
    const std::vector<float>& samples() const { return samples_; }
    std::vector<float>& samples() { return samples_; }

    // A clip of the buffer as it is (normalise first to keep it within full scale).
    std::shared_ptr<const AudioClip> ToClip(std::string name) const;

private:
    std::vector<float> samples_;
};

}  // namespace engine
