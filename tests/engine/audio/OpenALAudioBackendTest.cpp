/*
 * Plays short clips on a real OpenAL device and checks playing, stopping, looping and pausing. The
 * voice tests take an open backend and one voice from the fixture, which skips them where no
 * device opens. Since the device runs in real time, they sleep or poll through Within instead of
 * stepping frames. The service tests go through a World: one expects the OpenAL backend, the other
 * the silent fallback in a child process.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/audio/OpenALVoiceFixture.h"

namespace engine {
namespace {

// The tone takes the first four fifths and leaves the rest for its release: in a 0.3 s clip it
// lasts 0.24 s, with 0.06 s after it.
std::shared_ptr<const AudioClip> Beep(float seconds) {
    Synth synth(seconds);
    synth.Add(Tone{.frequency = 660.0f, .duration = seconds * 0.8f});
    return synth.ToClip("beep");
}

using testing_audio::Within;

class OpenALBackend : public testing_audio::OpenALVoiceTest {};

TEST_F(OpenALBackend, PlayStopAndPlayingOut) {
    const auto clip = Beep(0.15f);
    backend_->Play(voice_, clip, {});
    EXPECT_TRUE(backend_->IsPlaying(voice_));
    backend_->Stop(voice_);
    EXPECT_FALSE(backend_->IsPlaying(voice_));

    // The same voice and clip must be playable again after a Stop, this time running out unaided.
    backend_->Play(voice_, clip, {});
    EXPECT_TRUE(Within(3.0, [&] { return !backend_->IsPlaying(voice_); }));
}

TEST_F(OpenALBackend, LoopingVoiceOutlivesItsClipUntilLoopingIsSwitchedOff) {
    backend_->Play(voice_, Beep(0.05f), {.loop = true});
    // Five times the clip's length, so only looping can keep the voice playing.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_TRUE(backend_->IsPlaying(voice_));
    backend_->SetParams(voice_, {.loop = false, .volume = 0.5f, .pitch = 1.5f});
    EXPECT_TRUE(Within(3.0, [&] { return !backend_->IsPlaying(voice_); }));
}

TEST_F(OpenALBackend, APausedVoiceStaysPlayingAndHoldsItsPlace) {
    const auto clip = Beep(0.3f);
    backend_->Play(voice_, clip, {});
    backend_->SetPaused(true);
    const float held = backend_->PlaybackPosition(voice_);
    // Longer than the whole 0.3 s clip, so a voice that was not held would have finished.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(backend_->IsPlaying(voice_));
    EXPECT_NEAR(backend_->PlaybackPosition(voice_), held, 0.05f);
    backend_->SetPaused(false);
    EXPECT_TRUE(Within(3.0, [&] { return !backend_->IsPlaying(voice_); }));
}

TEST(OpenALAudioService, SourcesPlayThroughTheDeviceWhenOneOpens) {
    const bool wasOff = Audio::soundOff();
    Audio::SetSoundOff(false);
    {
        World world;
        auto* source = world.CreateGameObject("speaker")->AddComponent<AudioSource>();
        if (world.Get<Audio>().silent()) {
            // GTEST_SKIP returns from the test at once, so the flag has to be restored here as
            // well as at the end.
            Audio::SetSoundOff(wasOff);
            GTEST_SKIP() << "no OpenAL device";
        }
        EXPECT_STREQ(world.Get<Audio>().backend().name(), "OpenAL");
        source->clip = Beep(0.3f);
        source->loop = true;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        source->Stop();
        EXPECT_FALSE(source->isPlaying());
    }
    Audio::SetSoundOff(wasOff);
}

// OpenAL reads its driver list once per process, so the check runs in a fresh one.
TEST(OpenALAudioServiceDeathTest, WithoutADeviceTheWorldPlaysSilentlyAfterOneLogLine) {
    // The threadsafe style runs the test binary again for the child instead of continuing from a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Failed expectations in the child would not reach the parent, so each check is gathered in ok
    // and reported as the exit code. Twelve steps of 1/60 s make 0.2 s, enough for the 0.1 s clip
    // to end.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "nosuchdriver", 1);
            Audio::SetSoundOff(false);
            Log::ClearLines();
            bool ok = true;
            {
                World world;
                auto* source = world.CreateGameObject("speaker")->AddComponent<AudioSource>();
                source->clip = Beep(0.1f);
                source->Play();
                ok = ok && world.Get<Audio>().silent() && source->isPlaying();
                for (int i = 0; i < 12; ++i)
                    world.Step(1.0f / 60.0f);
                ok = ok && !source->isPlaying();
            }
            const auto& lines = Log::Lines();
            ok = ok && lines.size() == 1 && lines[0].level == LogLevel::Info &&
                 lines[0].text.rfind("Audio: ", 0) == 0;
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
