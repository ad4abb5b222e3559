/*
 * Checks how the sound manager starts, restarts, loops and stops its cues, using sources whose
 * clock runs with the world's frames and makes no sound. The fixture builds a full rig and reads
 * the manager from its static instance; each test then steps the world once so that the sources
 * are bound before it plays anything. Results are read from the sources themselves: whether they
 * play, at what time and at what pitch. The last test builds its own incomplete rig to show what
 * happens when sources are missing.
 */
#include "game/presentation/AudioManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/scene/SoundRig.h"

using engine::AudioSource;

namespace {

constexpr float kFrame = engine::Time::kFixedStep;

class AudioManagerTest : public testing::Test {
protected:
    // Sound is switched off before the rig exists, so no source ever starts against a real device.
    // The world is not stepped here, which leaves each test free to change the manager's switches
    // before its Start runs.
    void SetUp() override {
        // The switch is global to the process, so the old value is kept and put back in TearDown.
        wasOff_ = engine::Audio::soundOff();
        engine::Audio::SetSoundOff(true);  // the silent clock follows the frames
        engine::Random::InitState(7);
        world_ = std::make_unique<engine::World>();
        SoundRig::Build(*world_);
        manager_ = AudioManager::instance;
    }
    void TearDown() override {
        // The world goes first, while sound is still off, so its sources are destroyed under the
        // same setting they played under.
        world_.reset();
        engine::Audio::SetSoundOff(wasOff_);
    }
    void Run(float seconds) {
        // Rounds to the nearest whole frame, since a plain cast could lose a frame to float error.
        // At least one frame is run, so Run(kFrame) is exactly the one step that triggers Start.
        const int frames = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
        for (int i = 0; i < frames; ++i)
            world_->Step(kFrame);
    }
    AudioSource* Src(SoundCue cue) { return manager_->Source(cue); }

    bool wasOff_ = false;
    std::unique_ptr<engine::World> world_;
    AudioManager* manager_ = nullptr;
};

TEST_F(AudioManagerTest, StartBindsTheChildrenInCueOrderAndStartsTheMusic) {
    ASSERT_NE(manager_, nullptr);
    EXPECT_EQ(Src(SoundCue::Hit), nullptr);  // bound at Start, not before
    Run(kFrame);
    for (int i = 0; i < kSoundCueCount; ++i) {
        const auto cue = static_cast<SoundCue>(i);
        ASSERT_NE(Src(cue), nullptr) << i;
        // Binding goes by position: child i of the manager must carry the source of the cue with
        // value i. Reordering either the enum or the rig's children breaks this.
        EXPECT_EQ(&Src(cue)->gameObject(), &manager_->transform().GetChild(i)->gameObject());
        EXPECT_EQ(Src(cue)->clip, SoundCues::Get(cue));
        EXPECT_EQ(Src(cue)->loop, SoundCues::IsLoop(cue));
    }
    EXPECT_EQ(manager_->BgMusic, Src(SoundCue::BgMusic));
    EXPECT_TRUE(manager_->BgMusic->isPlaying());
    Run(20.0f);  // longer than the tune: it loops
    EXPECT_TRUE(manager_->BgMusic->isPlaying());
    // Destroying the world must clear the static instance as well, or the next rig would find a
    // dangling pointer. TearDown resets the same pointer again, which does nothing once it is
    // null.
    world_.reset();
    EXPECT_EQ(AudioManager::instance, nullptr);
}

TEST_F(AudioManagerTest, WithMusicOffNeitherStartNorPlayMusicStartsIt) {
    // Set before the first step, because Start is what would otherwise begin the music.
    manager_->IsMusic = false;
    Run(kFrame);
    EXPECT_FALSE(manager_->BgMusic->isPlaying());
    manager_->PlayMusic();
    EXPECT_FALSE(manager_->BgMusic->isPlaying());
    manager_->IsMusic = true;
    manager_->PlayMusic();
    EXPECT_TRUE(manager_->BgMusic->isPlaying());
    manager_->IsMusic = false;  // the switch alone stops nothing
    Run(0.5f);
    EXPECT_TRUE(manager_->BgMusic->isPlaying());
    manager_->StopMusic();
    EXPECT_FALSE(manager_->BgMusic->isPlaying());
}

// One effect and the call that plays it. The lambdas capture nothing, so they convert to plain
// function pointers and the table can be constexpr.
struct RestartCase {
    const char* name;
    void (*play)(AudioManager&);
    SoundCue cue;
};

// Holds the cues that begin again on every call. Money is left out because it refuses to restart,
// and the two step loops and the music because they run until stopped; each of those has its own
// test.
constexpr RestartCase kRestarting[] = {
    {"hit", [](AudioManager& m) { m.PlayHitSound(); }, SoundCue::Hit},
    {"ore", [](AudioManager& m) { m.PlayGetMineSound(); }, SoundCue::GetMine},
    {"upgrade", [](AudioManager& m) { m.PlayUpgradeSound(); }, SoundCue::Upgrade},
    {"reward", [](AudioManager& m) { m.PlaySpawnRVSound(); }, SoundCue::SpawnRV},
    {"gem", [](AudioManager& m) { m.PlayGetGemSound(); }, SoundCue::GetGem},
    {"bone", [](AudioManager& m) { m.PlayGetBoneSound(); }, SoundCue::GetBone},
    {"bone case", [](AudioManager& m) { m.PlayBoneCollectSound(); }, SoundCue::BoneCollect},
    {"tnt", [](AudioManager& m) { m.PlayTNTSound(); }, SoundCue::TNT},
    {"pickaxe item", [](AudioManager& m) { m.PlayGetPickaxeItemSound(); }, SoundCue::PickaxeItem},
};

TEST_F(AudioManagerTest, ASilentRunPlaysEveryCueWithoutEverSynthesisingOne) {
    Run(kFrame);
    for (const RestartCase& c : kRestarting)
        c.play(*manager_);
    manager_->PlayGetMoneySound();
    manager_->PlayFootStepSound();
    Run(0.5f);
    // Starting the skate loop also ends the footsteps begun half a second earlier, so only the
    // skate is expected to be playing below.
    manager_->PlaySkateStepSound();
    Run(0.5f);
    EXPECT_TRUE(manager_->BgMusic->isPlaying());
    EXPECT_TRUE(Src(SoundCue::Skate)->isPlaying());
    EXPECT_FALSE(Src(SoundCue::GetMine)->isPlaying());  // played out at its length
    // A clip knows its length without its samples, which is all the silent clock needs. Clips are
    // shared through SoundCues::Get, so reading samples() anywhere earlier in the same process
    // would make this fail.
    for (int i = 0; i < kSoundCueCount; ++i)
        EXPECT_FALSE(Src(static_cast<SoundCue>(i))->clip->rendered()) << i;
}

TEST_F(AudioManagerTest, OneShotCuesRestartFromTheirStartWhenPlayedAgain) {
    Run(kFrame);
    for (const RestartCase& c : kRestarting) {
        SCOPED_TRACE(c.name);
        c.play(*manager_);
        EXPECT_TRUE(Src(c.cue)->isPlaying());
        Run(0.05f);
        // The bound is lower than the 0.05 s run to leave room for rounding to whole frames, yet
        // high enough to prove that the clock moved before the second play.
        EXPECT_GT(Src(c.cue)->time(), 0.03f);
        c.play(*manager_);
        EXPECT_TRUE(Src(c.cue)->isPlaying());
        EXPECT_EQ(Src(c.cue)->time(), 0.0f);
        // Pitch scales playback speed, so a clip of 0.25 s at pitch 0.5 would last 0.5 s. The
        // extra 0.1 s covers frame rounding.
        Run(Src(c.cue)->clip->length() / Src(c.cue)->pitch + 0.1f);
        EXPECT_FALSE(Src(c.cue)->isPlaying());
    }
}

TEST_F(AudioManagerTest, ABurstOfMoneyPlaysTheChimeOnce) {
    Run(kFrame);
    AudioSource* money = Src(SoundCue::GetMoney);
    manager_->PlayGetMoneySound();
    Run(0.1f);
    manager_->PlayGetMoneySound();
    Run(0.1f);
    manager_->PlayGetMoneySound();
    // Two runs of 0.1 s add up to 0.2 s. A restart on the second call would show about 0.1 here,
    // and one on the third call 0.
    EXPECT_NEAR(money->time(), 0.2f, 0.02f);  // never restarted
    // About 0.2 s has already been played, so one more full length is certain to pass the end.
    Run(money->clip->length());
    EXPECT_FALSE(money->isPlaying());
    manager_->PlayGetMoneySound();
    EXPECT_TRUE(money->isPlaying());
}

TEST_F(AudioManagerTest, TenBlowsRestartTheHitTenTimesAtTheThreePitches) {
    Run(kFrame);
    AudioSource* hit = Src(SoundCue::Hit);
    std::set<float> heard;
    for (int blow = 0; blow < 10; ++blow) {
        // Moves the source off zero between blows; without it the time check below would pass even
        // if the hit were never restarted.
        Run(0.1f);
        manager_->PlayHitSound();
        EXPECT_EQ(hit->time(), 0.0f);
        EXPECT_TRUE(hit->isPlaying());
        // Exact float comparison is fine as long as the pitch is copied unchanged from the table.
        // A count of one also shows that the table does not hold that pitch twice.
        EXPECT_TRUE(std::count(AudioManager::kHitPitches.begin(), AudioManager::kHitPitches.end(),
                               hit->pitch) == 1)
            << hit->pitch;
        heard.insert(hit->pitch);
    }
    // Sixty blows in all make it very unlikely that one of three pitches is never drawn, and the
    // seed set in SetUp keeps engine::Random's sequence the same from run to run.
    for (int blow = 0; blow < 50; ++blow)
        manager_->PlayHitSound(), heard.insert(hit->pitch);
    EXPECT_EQ(heard.size(), 3u);
    // Only the hit varies its pitch.
    manager_->PlayGetMineSound();
    EXPECT_EQ(Src(SoundCue::GetMine)->pitch, 1.0f);
}

TEST_F(AudioManagerTest, StartingOneStepLoopStopsTheOther) {
    Run(kFrame);
    AudioSource* feet = Src(SoundCue::FootStep);
    AudioSource* skate = Src(SoundCue::Skate);
    manager_->PlayFootStepSound();
    // Longer than one pass of the footstep clip, so it is still playing only because it loops.
    Run(2.0f);
    EXPECT_TRUE(feet->isPlaying());
    manager_->PlaySkateStepSound();
    EXPECT_TRUE(skate->isPlaying());
    EXPECT_FALSE(feet->isPlaying());
    manager_->PlayFootStepSound();
    EXPECT_TRUE(feet->isPlaying());
    EXPECT_FALSE(skate->isPlaying());
    manager_->StopFootStepSound();
    // The skate loop was already stopped by the footsteps, so this also covers stopping a source
    // that is not playing.
    manager_->StopSkateStepSound();
    EXPECT_FALSE(feet->isPlaying());
    EXPECT_FALSE(skate->isPlaying());
}

TEST_F(AudioManagerTest, WithEffectsOffNoCueStartsButPlayingLoopsRunOnUntilStopped) {
    Run(kFrame);
    manager_->PlayFootStepSound();
    // Switched off only after the footsteps began: the flag is looked at when a cue is asked for,
    // not while it plays.
    manager_->IsAudio = false;
    for (const RestartCase& c : kRestarting)
        c.play(*manager_);
    manager_->PlayGetMoneySound();
    manager_->PlaySkateStepSound();
    for (int i = 0; i < kSoundCueCount; ++i) {
        const auto cue = static_cast<SoundCue>(i);
        // These two were started before the switch went off and are checked separately below.
        if (cue == SoundCue::FootStep || cue == SoundCue::BgMusic) continue;
        EXPECT_FALSE(Src(cue)->isPlaying()) << SoundCues::Name(cue);
    }
    Run(2.0f);
    EXPECT_TRUE(Src(SoundCue::FootStep)->isPlaying());
    EXPECT_TRUE(manager_->BgMusic->isPlaying());  // effects do not gate the music
    manager_->StopFootStepSound();
    EXPECT_FALSE(Src(SoundCue::FootStep)->isPlaying());
}

// Does without the fixture because it needs a rig with gaps: one good source, one child without a
// source, and no children for the remaining cues.
TEST(AudioManagerBinding, MissingSourcesAreReportedAndTheirCuesStaySilent) {
    const bool wasOff = engine::Audio::soundOff();
    engine::Audio::SetSoundOff(true);
    {
        engine::World world;
        engine::GameObject* root = world.CreateGameObject("AudioManager");
        auto* hit = world.CreateGameObject("Hit", &root->transform())->AddComponent<AudioSource>();
        hit->clip = SoundCues::Get(SoundCue::Hit);
        world.CreateGameObject("FootStep", &root->transform());  // no source on it
        auto* manager = root->AddComponent<AudioManager>();
        // Drops earlier log lines, so that only the warnings from the binding step are counted.
        engine::Log::ClearLines();
        world.Step(kFrame);

        const auto& lines = engine::Log::Lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const engine::LogLine& l) {
                                    // Searching backwards from position 0 can only match at the
                                    // very start, which makes this a prefix test.
                                    return l.level == engine::LogLevel::Warning &&
                                           l.text.rfind("AudioManager: child ", 0) == 0;
                                }),
                  kSoundCueCount - 1);
        manager->PlayFootStepSound();
        manager->PlaySkateStepSound();
        manager->StopFootStepSound();
        manager->PlayGetMoneySound();
        manager->PlayTNTSound();
        manager->PlayMusic();
        manager->StopMusic();
        EXPECT_EQ(manager->Source(SoundCue::FootStep), nullptr);
        // Played last to show that the missing neighbours, and the calls made on them, leave a
        // bound cue working.
        manager->PlayHitSound();
        EXPECT_TRUE(hit->isPlaying());
    }
    engine::Audio::SetSoundOff(wasOff);
}

}  // namespace
