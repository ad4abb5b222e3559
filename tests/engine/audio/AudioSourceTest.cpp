/*
 * Checks how an AudioSource plays, pauses and ends by stepping a World in fixed frames with sound
 * switched off, so results follow simulated time and need no device. The fixture saves the global
 * sound-off flag, builds a world with one source, and restores the flag afterwards. Tests set
 * fields on the source, call Play and let Run advance the clock before reading isPlaying and time.
 * The plain tests at the end cover clips built from a recipe and the audio service itself, saving
 * and restoring the flag by hand where they change it.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr float kFrame = Time::kFixedStep;

// A clip of constant 0.1 samples; only its length matters here. At 44100 samples a second, 0.5 s
// gives 22050 samples.
std::shared_ptr<const AudioClip> ClipOf(float seconds) {
    return std::make_shared<const AudioClip>(
        "test",
        std::vector<float>(static_cast<std::size_t>(seconds * AudioClip::kFrequency), 0.1f));
}

class SilentAudioSource : public testing::Test {
protected:
    void SetUp() override {
        wasOff_ = Audio::soundOff();
        // Set before the world is built, so the source created below finds sound already off.
        Audio::SetSoundOff(true);
        world_ = std::make_unique<World>();
        source_ = world_->CreateGameObject("speaker")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        // The world goes first, so it never lives under the restored setting.
        world_.reset();
        Audio::SetSoundOff(wasOff_);
    }
    void Run(float seconds) {
        // Rounded, because the division can land just below a whole number and truncation would
        // lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i)
            world_->Step(kFrame);
    }

    bool wasOff_ = false;
    std::unique_ptr<World> world_;
    AudioSource* source_ = nullptr;
};

TEST_F(SilentAudioSource, PlaysANonLoopingClipForItsLengthOverPitch) {
    for (float pitch : {1.0f, 2.0f, 0.5f, 1.1f}) {
        SCOPED_TRACE(pitch);
        source_->clip = ClipOf(0.5f);
        source_->pitch = pitch;
        source_->Play();
        // Pitch 2 halves the 0.5 s clip to 0.25 s, and pitch 0.5 stretches it to 1 s. The checks
        // sit two frames before the end and one frame after it, which leaves room for lengths that
        // are not whole frames, as at pitch 1.1.
        const float heard = 0.5f / pitch;
        Run(heard - 2 * kFrame);
        EXPECT_TRUE(source_->isPlaying());
        Run(3 * kFrame);
        EXPECT_FALSE(source_->isPlaying());
    }
}

TEST_F(SilentAudioSource, LoopingClipKeepsPlayingUntilStopped) {
    source_->clip = ClipOf(0.2f);
    source_->loop = true;
    source_->Play();
    Run(1.0f);
    EXPECT_TRUE(source_->isPlaying());
    // After five passes the position has to wrap into the clip instead of counting on to 1 s.
    EXPECT_LT(source_->time(), 0.2f);
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(SilentAudioSource, PlayRestartsFromTheBeginning) {
    source_->clip = ClipOf(1.0f);
    source_->Play();
    Run(0.8f);
    EXPECT_NEAR(source_->time(), 0.8f, 0.01f);
    source_->Play();
    EXPECT_FLOAT_EQ(source_->time(), 0.0f);
    Run(0.5f);  // past the first play's end
    EXPECT_TRUE(source_->isPlaying());
    // Now 1.1 s into the second play, past the clip's 1 s.
    Run(0.6f);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(SilentAudioSource, SettingsChangedWhilePlayingApplyFromTheNextFrame) {
    source_->clip = ClipOf(1.0f);
    source_->Play();
    Run(0.25f);
    source_->pitch = 2.0f;
    Run(0.25f);
    // 0.25 s at pitch 1 plus 0.25 s at pitch 2 makes 0.75 s of clip.
    EXPECT_NEAR(source_->time(), 0.75f, 0.02f);
    source_->loop = true;
    // Another 0.25 s at pitch 2 would reach 1.25 s, past the end, so only the new loop setting
    // keeps it playing.
    Run(0.25f);
    EXPECT_TRUE(source_->isPlaying());
}

TEST_F(SilentAudioSource, OutOfRangeSettingsAreTamed) {
    source_->clip = ClipOf(0.5f);
    source_->pitch = -3.0f;  // would never end at a negative rate
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    source_->pitch = std::numeric_limits<float>::quiet_NaN();
    source_->Play();
    Run(0.5f + 2 * kFrame);
    EXPECT_FALSE(source_->isPlaying());  // NaN counts as pitch 1
}

TEST_F(SilentAudioSource, DeactivatingTheObjectStopsTheSound) {
    source_->clip = ClipOf(1.0f);
    source_->Play();
    source_->gameObject().SetActive(false);
    EXPECT_FALSE(source_->isPlaying());
    // Cleared so that the single line expected below can only come from the Play call on the
    // inactive object.
    Log::ClearLines();
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Warning);
}

// Covers both ways of having nothing to play: a null clip, and a clip with no samples.
TEST_F(SilentAudioSource, NoClipPlaysNothing) {
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());
    source_->clip = std::make_shared<const AudioClip>("empty", std::vector<float>{});
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(SilentAudioSource, PausedSoundHoldsItsPlaceUntilEveryPauseIsResumed) {
    Audio& audio = world_->Get<Audio>();
    source_->clip = ClipOf(1.0f);
    source_->Play();
    Run(0.25f);
    audio.Pause();
    audio.Pause();
    // Twice the clip's length, so a sound that kept running would have ended.
    Run(2.0f);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_NEAR(source_->time(), 0.25f, 0.01f);
    // Pauses are counted: two were made, so one Resume still leaves the sound held.
    audio.Resume();
    EXPECT_TRUE(audio.paused());
    Run(0.25f);
    EXPECT_NEAR(source_->time(), 0.25f, 0.01f);
    audio.Resume();
    audio.Resume();  // one too many: ignored, the next Pause still holds
    EXPECT_FALSE(audio.paused());
    Run(0.25f);
    EXPECT_NEAR(source_->time(), 0.5f, 0.01f);
    // Had the extra Resume taken the count to -1, this Pause would only bring it back to 0 and the
    // position would run on to 0.75 s.
    audio.Pause();
    Run(0.25f);
    EXPECT_NEAR(source_->time(), 0.5f, 0.01f);
}

TEST_F(SilentAudioSource, AClipMadeFromARecipeKeepsTimeUnrenderedAndRendersOnceWhenAsked) {
    int renders = 0;
    constexpr int count = AudioClip::kFrequency / 2;
    // The recipe counts its runs, so the test can tell that playing silently needs only the
    // declared sample count.
    const auto clip = std::make_shared<const AudioClip>("recipe", count, [&renders] {
        ++renders;
        return std::vector<float>(static_cast<std::size_t>(count), 0.25f);
    });
    EXPECT_FALSE(clip->rendered());
    EXPECT_EQ(clip->sampleCount(), count);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    source_->clip = clip;
    source_->Play();
    Run(0.4f);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_NEAR(source_->time(), 0.4f, 0.01f);
    Run(0.2f);
    EXPECT_FALSE(source_->isPlaying());  // played out at its declared length
    EXPECT_EQ(renders, 0);
    EXPECT_FALSE(clip->rendered());

    // 0.25 * 32767 is 8191.75, which rounds to 8192.
    EXPECT_EQ(clip->ToPcm16(), std::vector<std::int16_t>(static_cast<std::size_t>(count), 8192));
    EXPECT_TRUE(clip->rendered());
    EXPECT_EQ(clip->samples().size(), static_cast<std::size_t>(count));
    // ToPcm16 and samples both need the samples, yet the recipe ran once because its result is
    // kept.
    EXPECT_EQ(renders, 1);
}

TEST(AudioClip, ARecipeOfTheWrongLengthIsFittedToItsClipWithAnError) {
    struct Case {
        std::size_t rendered;
        float last;  // the clip's last sample
    };
    // Three samples are padded with zeros to five, so the last is 0; eight are cut to five, so the
    // last stays 0.5.
    for (const Case c : {Case{3, 0.0f}, Case{8, 0.5f}}) {
        SCOPED_TRACE(c.rendered);
        Log::ClearLines();
        const AudioClip clip("odd", 5, [&c] { return std::vector<float>(c.rendered, 0.5f); });
        EXPECT_EQ(clip.samples().size(), 5u);
        EXPECT_EQ(clip.samples().back(), c.last);
        EXPECT_EQ(clip.sampleCount(), 5);
        // samples was read twice above, but the mismatch is logged once.
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
    }
}

TEST(AudioService, SoundOffUsesTheSilentBackendWithOneInfoLine) {
    const bool wasOff = Audio::soundOff();
    Audio::SetSoundOff(true);
    Log::ClearLines();
    {
        World world;
        world.CreateGameObject("a")->AddComponent<AudioSource>();
        // Two sources in one world share the service, so the count below must stay at one line.
        world.CreateGameObject("b")->AddComponent<AudioSource>();
        world.Step(kFrame);
        EXPECT_TRUE(world.Get<Audio>().silent());
        EXPECT_STREQ(world.Get<Audio>().backend().name(), "silent");
    }
    const auto& lines = Log::Lines();
    const auto audioLines = std::count_if(lines.begin(), lines.end(), [](const LogLine& l) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        return l.text.rfind("Audio:", 0) == 0;
    });
    EXPECT_EQ(audioLines, 1);
    EXPECT_EQ(lines.front().level, LogLevel::Info);
    Audio::SetSoundOff(wasOff);
}

TEST(AudioService, SourcesOfDestroyedObjectsLeaveTheService) {
    const bool wasOff = Audio::soundOff();
    Audio::SetSoundOff(true);
    {
        World world;
        auto* a = world.CreateGameObject("a")->AddComponent<AudioSource>();
        a->clip = ClipOf(1.0f);
        a->Play();
        world.Destroy(&a->gameObject());
        // The step lets the destruction take effect before the next source is made; the pointer a
        // must not be used after it.
        world.Step(kFrame);
        // A new source reuses the freed voice and must start stopped.
        auto* b = world.CreateGameObject("b")->AddComponent<AudioSource>();
        world.Step(kFrame);
        EXPECT_FALSE(b->isPlaying());
    }
    Audio::SetSoundOff(wasOff);
}

}  // namespace
}  // namespace engine
