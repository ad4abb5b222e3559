/*
 * Renders tones into sample buffers and judges them by measurement rather than against stored
 * sound. Zero crossings give the pitch, the peak over a short window gives the envelope level, and
 * the root mean square shows how much a filter took away. Later tests mix, normalize and crossfade
 * a whole Synth buffer, and the last converts an AudioClip to and from 16 bit.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Upward zero crossings per second over [from, to) seconds: the pitch of a plain tone.
float CrossingRate(const std::vector<float>& s, float from, float to) {
    // The loop starts one past a because it looks back a sample, and b is capped at the buffer's
    // end. Over 0.4 s, 176 crossings give 440 Hz, and one crossing more or less shifts the result
    // by 2.5 Hz.
    const auto a = static_cast<std::size_t>(from * Synth::kSampleRate);
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * Synth::kSampleRate));
    int crossings = 0;
    for (std::size_t i = a + 1; i < b; ++i)
        crossings += (s[i - 1] < 0.0f && s[i] >= 0.0f);
    return crossings / (to - from);
}

float Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float x : s)
        sum += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(sum / s.size()));
}

TEST(Synth, EveryWaveSoundsAtItsFrequencyAndEndsInSilence) {
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
        SCOPED_TRACE(static_cast<int>(wave));
        Tone tone{.wave = wave, .frequency = 440.0f, .duration = 0.5f, .amplitude = 0.8f};
        const auto s = Synth::Render(tone);
        // The release follows the duration, so it adds to the sample count.
        EXPECT_EQ(s.size(), static_cast<std::size_t>((0.5f + tone.envelope.release) * 44100));
        EXPECT_NEAR(CrossingRate(s, 0.05f, 0.45f), 440.0f, 10.0f);
        EXPECT_NEAR(s.front(), 0.0f, 1e-6f);
        EXPECT_NEAR(s.back(), 0.0f, 1e-3f);
        for (float x : s)
            ASSERT_LE(std::fabs(x), 0.8f * 1.1f);
    }
}

TEST(Synth, EnvelopeRisesDecaysToSustainAndReleases) {
    Tone tone{.wave = Wave::Square,
              .frequency = 100.0f,
              .duration = 0.4f,
              .amplitude = 1.0f,
              .envelope = {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f}};
    const auto s = Synth::Render(tone);
    // At 100 Hz a period is 441 samples, so 220 on each side cover about one. The index is
    // unsigned: t must be at least 0.005 s and stay as far from the end.
    auto levelAt = [&](float t) {  // peak over one period around t
        float peak = 0.0f;
        const auto c = static_cast<std::size_t>(t * 44100);
        for (std::size_t i = c - 220; i < c + 220; ++i)
            peak = std::max(peak, std::fabs(s[i]));
        return peak;
    };
    // Halfway up the 0.1 s attack.
    EXPECT_NEAR(levelAt(0.05f), 0.5f, 0.08f);
    EXPECT_NEAR(levelAt(0.1f), 1.0f, 0.08f);
    EXPECT_NEAR(levelAt(0.3f), 0.5f, 0.05f);
    // Three quarters through the release, a straight fall from 0.5 would still leave 0.125, so the
    // bound asks for a steeper curve.
    EXPECT_LT(levelAt(0.55f), 0.1f);
}

TEST(Synth, PitchSweepMovesFromStartToEndFrequency) {
    const auto s = Synth::Render({.frequency = 200.0f,
                                  .endFrequency = 800.0f,
                                  .duration = 1.0f,
                                  .envelope = {.release = 0.0f}});
    // The expected values suit a sweep by equal ratios: in the first tenth 200 Hz grows by 4^0.1
    // to about 230, averaging near 215. In a 0.1 s window each crossing counts for 10 Hz, hence
    // the wide tolerances.
    EXPECT_NEAR(CrossingRate(s, 0.0f, 0.1f), 215.0f, 20.0f);
    EXPECT_NEAR(CrossingRate(s, 0.9f, 1.0f), 745.0f, 40.0f);
}

TEST(Synth, LowPassTakesTheHissOutOfNoise) {
    const Tone noise{.wave = Wave::Noise, .duration = 0.5f, .amplitude = 1.0f};
    Tone muffled = noise;
    muffled.lowPassHz = 300.0f;
    Tone bright = noise;
    bright.highPassHz = 8000.0f;
    const float full = Rms(Synth::Render(noise));
    EXPECT_LT(Rms(Synth::Render(muffled)), full * 0.3f);
    // Noise keeps much of its energy above 8 kHz, so this bound is far looser than the low-pass
    // one.
    EXPECT_LT(Rms(Synth::Render(bright)), full * 0.9f);
    Synth whole(0.5f);
    whole.Add(noise);
    whole.LowPass(300.0f);
    EXPECT_LT(Rms(whole.samples()), full * 0.3f);
}

TEST(Synth, NoiseIsTheSameForTheSameSeed) {
    Tone a{.wave = Wave::Noise, .duration = 0.1f, .seed = 7};
    Tone b = a;
    EXPECT_EQ(Synth::Render(a), Synth::Render(b));
    b.seed = 8;
    EXPECT_NE(Synth::Render(a), Synth::Render(b));
}

TEST(Synth, MixingAddsAtTheStartTimeAndDropsWhatRunsPastTheEnd) {
    Synth synth(0.3f);
    // The tone would end at 0.35 s; the last 0.05 s are dropped and the buffer keeps its length.
    synth.Add({.duration = 0.1f, .envelope = {.release = 0.0f}}, 0.25f);
    const auto& s = synth.samples();
    EXPECT_EQ(s.size(), static_cast<std::size_t>(0.3f * 44100));
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.25f * 44100); ++i)
        ASSERT_EQ(s[i], 0.0f);
    EXPECT_GT(synth.Peak(), 0.4f);
    synth.Normalize(0.9f);
    EXPECT_FLOAT_EQ(synth.Peak(), 0.9f);
    Synth silent(0.1f);
    // With a peak of 0 there is nothing to scale, and the result must stay 0 rather than become
    // NaN.
    silent.Normalize(0.9f);
    EXPECT_EQ(silent.Peak(), 0.0f);
}

TEST(Synth, CrossfadedLoopRunsOnFromItsEndIntoItsStart) {
    Synth synth(1.1f);
    synth.Add({.wave = Wave::Noise, .duration = 1.1f, .amplitude = 0.8f, .lowPassHz = 2000.0f});
    // Copied, because the crossfade changes the buffer it is compared with.
    const std::vector<float> before = synth.samples();
    synth.CrossfadeLoop(0.1f);
    const auto& s = synth.samples();
    // The faded 0.1 s is folded into the start, leaving 44100 of 48510 samples. An assert, since
    // the next check indexes before by the new size.
    ASSERT_EQ(s.size(), before.size() - static_cast<std::size_t>(0.1f * 44100));
    // The new start is the sample that followed the new end.
    EXPECT_FLOAT_EQ(s.front(), before[s.size()]);
    EXPECT_EQ(s.back(), before[s.size() - 1]);
}

TEST(AudioClip, KeepsLengthAndConvertsToAndFrom16Bit) {
    const auto clip = AudioClip::FromPcm16("c", {0, 32767, -32767, 16384});
    EXPECT_EQ(clip->name(), "c");
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / 44100);
    EXPECT_FLOAT_EQ(clip->samples()[1], 1.0f);
    const AudioClip loud("l", {2.0f, -2.0f, std::nanf(""), 0.5f});
    // Values beyond full scale are clamped to 32767 either way, NaN becomes 0, and 0.5 * 32767 =
    // 16383.5 rounds to 16384.
    EXPECT_EQ(loud.ToPcm16(), (std::vector<std::int16_t>{32767, -32767, 0, 16384}));
}

}  // namespace
}  // namespace engine
