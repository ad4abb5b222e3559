/*
 * Checks the synthesised sound clips: their names, lengths, loudness, smooth ends and differences
 * from one another. A table gives the expected values for each cue, and most tests walk through
 * it. Clips are shared and render their samples on first use, so the order of the tests matters:
 * the one that looks at unrendered clips has to run before any that reads samples.
 */
#include "game/presentation/SoundCues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/audio/AudioClip.h"

namespace {

// Root mean square of the samples in [from, to), with 0 for an empty range. The samples 0.3 and
// -0.4 give sqrt((0.09 + 0.16) / 2), about 0.35. The sum is kept in double because the music has a
// great many small terms.
float Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

// Upward zero crossings per second: a rough measure of how bright a sound is.
float CrossingRate(const std::vector<float>& s) {
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        crossings += (s[i - 1] < 0.0f && s[i] >= 0.0f);
    // Dividing by the sample count and multiplying by the rate turns the count into a frequency:
    // 220 crossings in half a second give 440. The vector must not be empty.
    return crossings * static_cast<float>(engine::AudioClip::kFrequency) / s.size();
}

struct CueCase {
    SoundCue cue;
    const char* name;
    float seconds;
    bool loop;
};

// One row for each cue; a static_assert further down fails the build if a cue is added without a
// row.
constexpr CueCase kCues[] = {
    {SoundCue::Hit, "Hit", 0.25f, false},
    {SoundCue::FootStep, "FootStep", 0.6f, true},
    {SoundCue::GetMoney, "GetMoney", 0.45f, false},
    {SoundCue::GetMine, "GetMine", 0.12f, false},
    {SoundCue::Upgrade, "Upgrade", 0.8f, false},
    {SoundCue::SpawnRV, "SpawnRV", 1.0f, false},
    {SoundCue::Skate, "Skate", 1.0f, true},
    {SoundCue::GetGem, "GetGem", 1.2f, false},
    {SoundCue::GetBone, "GetBone", 0.25f, false},
    {SoundCue::BoneCollect, "BoneCollect", 1.45f, false},
    {SoundCue::TNT, "TNT", 1.4f, false},
    {SoundCue::PickaxeItem, "PickaxeItem", 0.55f, false},
    {SoundCue::BgMusic, "BgMusic", 15.0f, true},
};

// First in the file: the clips are made once per process.
TEST(SoundCues, ClipsKnowTheirLengthAtOnceAndRenderExactlyWhatMakeMakes) {
    for (const CueCase& c : kCues) {
        SCOPED_TRACE(c.name);
        const auto clip = SoundCues::Get(c.cue);
        EXPECT_FALSE(clip->rendered());
        // A separate clip from the cached one, so asking for its sample count cannot be what
        // renders the clip under test.
        const auto made = SoundCues::Make(c.cue);
        EXPECT_EQ(clip->sampleCount(), made->sampleCount());
        EXPECT_FALSE(clip->rendered());
        // Reading the samples is what triggers rendering, hence the opposite answers before and
        // after.
        EXPECT_EQ(clip->samples(), made->samples());
        EXPECT_TRUE(clip->rendered());
    }
}

TEST(SoundCues, EveryCueIsAnAudibleUnclippedClipOfItsLength) {
    static_assert(std::size(kCues) == kSoundCueCount);
    for (const CueCase& c : kCues) {
        SCOPED_TRACE(c.name);
        const auto clip = SoundCues::Get(c.cue);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_STREQ(SoundCues::Name(c.cue), c.name);
        EXPECT_EQ(SoundCues::IsLoop(c.cue), c.loop);
        // The length is a whole number of samples, so it may differ from the table by up to one
        // sample.
        EXPECT_NEAR(clip->length(), c.seconds, 1.0f / engine::AudioClip::kFrequency);

        const auto& s = clip->samples();
        float peak = 0.0f;
        for (float x : s) {
            // Must come before the peak: std::max would keep the old value when given a NaN and so
            // hide it.
            ASSERT_TRUE(std::isfinite(x));
            peak = std::max(peak, std::fabs(x));
        }
        EXPECT_LE(peak, 0.95f);
        EXPECT_GE(peak, 0.5f);
        // A single loud spike would satisfy the peak limits, while this average needs sound over
        // the whole clip.
        EXPECT_GT(Rms(s, 0, s.size()), 0.03f);
    }
}

TEST(SoundCues, ClipsStartAndEndWithoutAClickAndLoopsRunOnIntoTheirStart) {
    for (const CueCase& c : kCues) {
        SCOPED_TRACE(c.name);
        const auto& s = SoundCues::Get(c.cue)->samples();
        if (c.cue == SoundCue::Skate) {
            // A bed of sound with no silence: the end must meet the start.
            EXPECT_LT(std::fabs(s.back() - s.front()), 0.02f);
        } else {
            EXPECT_LT(std::fabs(s.front()), 0.01f);
            EXPECT_LT(std::fabs(s.back()), 0.01f);
        }
    }
}

TEST(SoundCues, TheMusicNeverFallsSilentBetweenItsBeats) {
    const auto& s = SoundCues::Get(SoundCue::BgMusic)->samples();
    // A twentieth of a second, short enough for a gap between two notes to fill a window and show
    // up as silence.
    const std::size_t window = engine::AudioClip::kFrequency / 20;
    // The last window is where every note dies away into the loop's start.
    for (std::size_t at = 0; at + 2 * window <= s.size(); at += window) {
        SCOPED_TRACE(at);
        EXPECT_GT(Rms(s, at, at + window), 0.02f);
    }
}

TEST(SoundCues, CuesAreDistinctCachedAndTheBoomIsDarkerThanTheChimes) {
    std::set<std::vector<float>> seen;
    // The set compares whole sample vectors, so insert reports false only when two cues are
    // identical sample for sample.
    for (const CueCase& c : kCues)
        EXPECT_TRUE(seen.insert(SoundCues::Get(c.cue)->samples()).second) << c.name;
    // Compares the clips themselves, proving they are cached. The next line compares contents,
    // proving that synthesis gives the same result each time.
    EXPECT_EQ(SoundCues::Get(SoundCue::TNT), SoundCues::Get(SoundCue::TNT));
    EXPECT_EQ(SoundCues::Make(SoundCue::Hit)->samples(), SoundCues::Get(SoundCue::Hit)->samples());

    const float boom = CrossingRate(SoundCues::Get(SoundCue::TNT)->samples());
    for (SoundCue bright : {SoundCue::GetMoney, SoundCue::GetGem, SoundCue::SpawnRV})
        EXPECT_GT(CrossingRate(SoundCues::Get(bright)->samples()), 2.0f * boom);
}

}  // namespace
