// Long clips not made yet are made beside the main thread when first played.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/OpenALAudioBackend.h"
#include "tests/engine/audio/OpenALVoiceFixture.h"

namespace engine {
namespace {

using testing_audio::Within;

class ClipMadeAside : public testing_audio::OpenALVoiceTest {};

// A long clip made from a recipe that holds until `release` is set (10 s at most, so that a
// recipe run on the caller's thread fails the test instead of hanging it).
struct HeldRecipe {
    std::atomic<bool> release{false};
    std::atomic<bool> ran{false};
    std::thread::id thread;
    std::shared_ptr<const AudioClip> Clip(float seconds) {
        const int count = static_cast<int>(seconds * AudioClip::kFrequency);
        return std::make_shared<const AudioClip>("long", count, [this, count] {
            thread = std::this_thread::get_id();
            for (int i = 0; i < 2000 && !release.load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ran = true;
            return std::vector<float>(static_cast<std::size_t>(count), 0.25f);
        });
    }
};

TEST_F(ClipMadeAside, ALongClipIsMadeBesideTheCallerAndHeardOnceMade) {
    HeldRecipe recipe;
    const auto clip = recipe.Clip(3.0f);
    backend_->Play(voice_, clip, {});
    // Counted as playing, at its start, while it is being made.
    EXPECT_TRUE(backend_->IsPlaying(voice_));
    EXPECT_EQ(backend_->PlaybackPosition(voice_), 0.0f);
    backend_->SetParams(voice_, {.loop = true});
    backend_->Advance(0.016f);
    EXPECT_TRUE(backend_->IsPlaying(voice_));

    recipe.release = true;
    EXPECT_TRUE(Within(10.0, [&] {
        backend_->Advance(0.016f);
        return backend_->PlaybackPosition(voice_) > 0.0f;
    }));
    EXPECT_TRUE(recipe.ran);
    EXPECT_NE(recipe.thread, std::this_thread::get_id());
    // The loop asked for while it was being made holds.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(backend_->IsPlaying(voice_));
}

TEST_F(ClipMadeAside, AVoiceStoppedWhileItsClipIsMadeStaysSilent) {
    HeldRecipe recipe;
    backend_->Play(voice_, recipe.Clip(3.0f), {});
    backend_->Stop(voice_);
    EXPECT_FALSE(backend_->IsPlaying(voice_));
    recipe.release = true;
    EXPECT_TRUE(Within(10.0, [&] { return recipe.ran.load(); }));
    // Long enough for the samples to be converted and handed over.
    EXPECT_FALSE(Within(0.3, [&] {
        backend_->Advance(0.016f);
        return backend_->IsPlaying(voice_);
    }));
}

}  // namespace
}  // namespace engine
