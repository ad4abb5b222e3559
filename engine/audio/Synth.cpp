/*
 * Computes sound sample by sample into a float buffer. Render makes one tone by running an
 * oscillator through the filters and then the envelope and tremolo; Add mixes that into the buffer
 * at a given time, and the remaining methods rework the whole buffer in place. Those act on what
 * is there when they are called, so tones come first, then filtering, fades or CrossfadeLoop, then
 * Normalize, and ToClip last. Nothing is clipped to [-1, 1] along the way, so overlapping tones
 * can add up to more than full scale.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Smooths the jump of a square or saw edge over one sample, so high notes do not fold
// back into a harsh, out-of-tune buzz.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// The level at t seconds of a note held for `hold` seconds. With sustain 0.7, halfway through the
// decay gives 0.7 + 0.3 × 0.25 = 0.775. Zero attack, decay or release skips its stage, which also
// avoids dividing by zero.
float EnvelopeLevel(const Envelope& e, float hold, float t) {
    auto held = [&e](float at) {
        if (at < e.attack) return at / e.attack;
        const float intoDecay = at - e.attack;
        if (e.decay > 0.0f && intoDecay < e.decay) {
            const float rest = 1.0f - intoDecay / e.decay;
            // Falls fast, then settles, as struck and plucked things do.
            return e.sustain + (1.0f - e.sustain) * rest * rest;
        }
        return e.sustain;
    };
    if (t <= hold) return held(t);
    if (e.release <= 0.0f) return 0.0f;
    const float rest = std::max(0.0f, 1.0f - (t - hold) / e.release);
    // Falls from the level reached at the end of the hold, not from the sustain, so a note let go
    // during its attack does not jump: held for 2 ms of a 5 ms attack, it falls from 0.4.
    return held(hold) * rest * rest;
}

// The share of the gap to its input that a one-pole filter closes per sample. The cut-off is
// capped just below half the sample rate, where the share is about 0.94.
float OnePoleCoefficient(float cutoffHz) {
    const float c = std::min(cutoffHz, 0.45f * Synth::kSampleRate);
    return 1.0f - std::exp(-kTwoPi * c / Synth::kSampleRate);
}

// Exponential, so equal times give equal musical intervals: from 440 to 880, halfway is about 622,
// not 660. If either end is not above zero the value stays at `from`.
float Sweep(float from, float to, float fraction) {
    return to > 0.0f && from > 0.0f ? from * std::pow(to / from, fraction) : from;
}

int SampleIndex(float seconds) {
    return static_cast<int>(std::lround(std::max(0.0f, seconds) * Synth::kSampleRate));
}

// How many samples CrossfadeLoop(seconds) takes off a buffer of `size`.
std::size_t LoopOverlap(std::size_t size, float seconds) {
    // At most half the buffer, so that the faded-out tail and the start it is mixed into never
    // overlap.
    return std::min(size / 2, static_cast<std::size_t>(SampleIndex(seconds)));
}
}  // namespace

Synth::Synth(float seconds)
    : samples_(static_cast<std::size_t>(std::max(1, SampleIndex(seconds)))) {}

// Repeats the sizing of the constructor and of CrossfadeLoop and must change with them. One second
// with an overlap of 0.25 gives 44100 - 11025 = 33075 samples.
int Synth::SampleCount(float seconds, float loopOverlap) {
    const auto size = static_cast<std::size_t>(std::max(1, SampleIndex(seconds)));
    return static_cast<int>(size - LoopOverlap(size, loopOverlap));
}

float Synth::NoteFrequency(int midiNote) {
    // Twelve semitones double the frequency: note 60 is nine below 69, so 440 × 2^(-9/12), about
    // 261.6 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

std::vector<float> Synth::Render(const Tone& tone) {
    const float total = std::max(0.0f, tone.duration) + std::max(0.0f, tone.envelope.release);
    const int n = SampleIndex(total);
    std::vector<float> out(static_cast<std::size_t>(n));
    const float duty = std::clamp(tone.duty, 0.01f, 0.99f);
    float phase = 0.0f;
    float low1 = 0.0f, low2 = 0.0f, high = 0.0f;
    const float highCoefficient = tone.highPassHz > 0.0f ? OnePoleCoefficient(tone.highPassHz) : 0;
    // The noise generator below would stay at zero for ever if it started there.
    std::uint32_t noise = tone.seed ? tone.seed : 1u;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // Runs over the release as well, so pitch and cut-off sweeps go on until the note has died
        // away.
        const float fraction = total > 0.0f ? t / total : 0.0f;
        float f = Sweep(tone.frequency, tone.endFrequency, fraction);
        if (tone.vibratoDepth > 0.0f)
            f *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        // Capped at half a period per sample, the highest pitch the sample rate can carry. It also
        // means that one subtraction is enough to wrap the phase below.
        const float dt = std::clamp(f / kSampleRate, 0.0f, 0.5f);

        float x = 0.0f;
        switch (tone.wave) {
            case Wave::Sine:
                x = std::sin(kTwoPi * phase);
                break;
            case Wave::Square:
                // Two edges to smooth: the rise at phase 0 and the fall at phase `duty`. The fmod
                // shifts the phase so that the fall sits at 0 too.
                x = (phase < duty ? 1.0f : -1.0f) + PolyBlep(phase, dt) -
                    PolyBlep(std::fmod(phase + 1.0f - duty, 1.0f), dt);
                break;
            case Wave::Triangle:
                x = 1.0f - 4.0f * std::fabs(phase - 0.5f);
                break;
            case Wave::Saw:
                x = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
                break;
            case Wave::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // Maps the 32-bit range onto -1 to 1.
                x = static_cast<float>(noise) / 2147483648.0f - 1.0f;
                break;
        }
        phase += dt;
        if (phase >= 1.0f) phase -= 1.0f;

        // Filters before the envelope, so the note still ends exactly at silence.
        if (tone.lowPassHz > 0.0f) {
            // Worked out anew for each sample because the cut-off may be sweeping; the high-pass
            // cut-off is fixed, so its coefficient is computed once before the loop.
            const float a = OnePoleCoefficient(Sweep(tone.lowPassHz, tone.endLowPassHz, fraction));
            low1 += a * (x - low1);
            low2 += a * (low1 - low2);
            x = low2;
        }
        if (tone.highPassHz > 0.0f) {
            high += highCoefficient * (x - high);
            // What is left after taking away the slow part is the high part.
            x -= high;
        }

        float level = tone.amplitude * EnvelopeLevel(tone.envelope, tone.duration, t);
        if (tone.tremoloDepth > 0.0f) {
            // Tremolo only lowers the level and starts from full: with depth 0.5 it swings between
            // 1 and 0.5.
            level *=
                1.0f - tone.tremoloDepth * 0.5f * (1.0f - std::cos(kTwoPi * tone.tremoloHz * t));
        }
        out[static_cast<std::size_t>(i)] = x * level;
    }
    return out;
}

void Synth::Add(const Tone& tone, float start) {
    Mix(Render(tone), start);
}

void Synth::Mix(const std::vector<float>& samples, float start, float gain) {
    // A negative start counts as 0, so the samples are then mixed in from the beginning.
    const std::size_t first = static_cast<std::size_t>(SampleIndex(start));
    if (first >= samples_.size()) return;
    const std::size_t count = std::min(samples.size(), samples_.size() - first);
    for (std::size_t i = 0; i < count; ++i)
        samples_[first + i] += samples[i] * gain;
}

void Synth::Gain(float factor) {
    for (float& s : samples_)
        s *= factor;
}

void Synth::LowPass(float cutoffHz) {
    const float a = OnePoleCoefficient(cutoffHz);
    float low1 = 0.0f, low2 = 0.0f;
    for (float& s : samples_) {
        // Two equal one-pole stages in a row, both starting from silence, as in Render.
        low1 += a * (s - low1);
        low2 += a * (low1 - low2);
        s = low2;
    }
}

float Synth::Peak() const {
    float peak = 0.0f;
    for (float s : samples_)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

void Synth::Normalize(float peak) {
    const float current = Peak();
    // A silent buffer is left alone, as its peak of 0 can not be divided by.
    if (current > 0.0f) Gain(peak / current);
}

void Synth::FadeIn(float seconds) {
    const std::size_t n = std::min(samples_.size(), static_cast<std::size_t>(SampleIndex(seconds)));
    // The first sample becomes exactly 0, and the first one after the fade is untouched.
    for (std::size_t i = 0; i < n; ++i)
        samples_[i] *= static_cast<float>(i) / n;
}

void Synth::FadeOut(float seconds) {
    const std::size_t n = std::min(samples_.size(), static_cast<std::size_t>(SampleIndex(seconds)));
    const std::size_t size = samples_.size();
    // Counts back from the end, so the very last sample becomes exactly 0.
    for (std::size_t i = 0; i < n; ++i)
        samples_[size - 1 - i] *= static_cast<float>(i) / n;
}

void Synth::CrossfadeLoop(float seconds) {
    const std::size_t n = LoopOverlap(samples_.size(), seconds);
    if (n == 0) return;
    const std::size_t keep = samples_.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        const float w = (static_cast<float>(i) / n) * std::numbers::pi_v<float> * 0.5f;
        // At i = 0 the weights are 0 and 1, so the new first sample is the old one at `keep`,
        // which followed the sample that now ends the buffer; that is what hides the seam. The
        // squares of the weights add up to 1, which keeps the loudness of unrelated sounds steady
        // through the fade.
        samples_[i] = samples_[i] * std::sin(w) + samples_[keep + i] * std::cos(w);
    }
    samples_.resize(keep);
}

std::shared_ptr<const AudioClip> Synth::ToClip(std::string name) const {
    return std::make_shared<const AudioClip>(std::move(name), samples_);
}

}  // namespace engine
