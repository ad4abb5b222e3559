// The whole game scene through what a player does and what a relaunch reads back: touch,
// quitting inside the stage clear, the bone case's diamonds, the AI miners and the ending
// vein, the video buttons and the haptics of mining.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/store/PlayerPrefs.h"
#include "game/collectibles/BoneManager.h"
#include "game/economy/DataManager.h"
#include "game/economy/PrefText.h"
#include "game/flow/GameManager.h"
#include "game/player/MineSet.h"
#include "game/player/Player.h"
#include "game/rewards/AddSpeed.h"
#include "game/services/NetServe.h"
#include "game/ui/UIManager.h"
#include "sdk/RecordingSdk.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

using engine::PlayerPrefs;

float Moved(Vec3 from, Vec3 to) {
    return glm::length(Vec2(to.x - from.x, to.z - from.z));
}

// What a launch makes of the store: the stage and its bones.
struct Launched {
    int stage = -1;
    std::string boneData;
    std::size_t bonesToFree = 0;
    bool allCorrect = false;
    bool operator==(const Launched&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Launched& l) {
    return out << "stage " << l.stage << ", bones " << l.boneData << ", " << l.bonesToFree
               << " to free, all correct " << l.allCorrect;
}

Launched Now() {
    Launched l;
    l.stage = DataManager::instance->StageNum();
    l.boneData = PrefText::Join(BoneManager::instance->currentBoneData());
    l.bonesToFree = BoneManager::instance->StageBoneList.size();
    l.allCorrect = BoneManager::instance->IsAllCorrect();
    return l;
}

bool Shown(Buttons b) {
    return UIManager::instance->button(b)->gameObject().activeSelf();
}

// The descendant of `t` named `name`, or null.
engine::GameObject* Descendant(engine::Transform& t, const std::string& name) {
    for (engine::Transform* c : t.children()) {
        if (c->gameObject().name == name) return &c->gameObject();
        if (engine::GameObject* found = Descendant(*c, name)) return found;
    }
    return nullptr;
}

// The video icon on a button.
bool IconShown(Buttons b) {
    engine::GameObject* icon = Descendant(UIManager::instance->button(b)->transform(), "Video");
    if (!icon) ADD_FAILURE() << "no video icon";
    return icon && icon->activeSelf();
}

// The network and remote switches are process-wide; each test that changes them puts
// them back.
struct NetRestore {
    ~NetRestore() {
        NetServe::isHaveNet = true;
        NetServe::isVideoIconShow = true;
    }
};

// A rumble device that counts its pulses; installed for one test.
struct CountingRumble : engine::HapticBackend {
    explicit CountingRumble(std::vector<int>* lengths) : lengths(lengths) {}
    std::string Open() override { return "test rumble"; }
    bool Rumble(float, int milliseconds) override {
        lengths->push_back(milliseconds);
        return true;
    }
    std::vector<int>* lengths;
};

struct RumbleScope {
    explicit RumbleScope(std::vector<int>* lengths) {
        engine::Haptics::SetBackend(std::make_unique<CountingRumble>(lengths));
    }
    ~RumbleScope() { engine::Haptics::SetBackend(nullptr); }
};

// Stage 3 with its case complete, as after its third bone, with the tutorial done.
void StoreStageThreeWithItsCaseFull() {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("Guide", 1);
    PlayerPrefs::SetInt("StageNumber", 3);
    PlayerPrefs::SetString("BoneData", "1,1,1,3");
    PlayerPrefs::Save();
}

}  // namespace

TEST_F(GameSceneTest, OnlyTheFirstFingerSteersASecondOneDoesNothing) {
    Build();
    Step(3);
    const Vec3 start = MinerPos();
    const Vec2 first(540.0f, 520.0f), second(300.0f, 700.0f), third(700.0f, 600.0f);
    long long f = Frame() + 1;
    script->PointerDown(f, first, 0);
    script->PointerDown(f + 1, second, 1);
    script->PointerUp(f + 2, first, 0);
    // A finger that goes down while another is still on the screen drags upward.
    script->PointerDown(f + 3, third, 2);
    for (int i = 1; i <= 40; ++i)
        script->PointerMove(f + 3 + i, third + Vec2(0.0f, 4.0f * float(i)), 2);
    script->PointerUp(f + 45, third + Vec2(0.0f, 160.0f), 2);
    script->PointerMove(f + 10, second + Vec2(0.0f, 100.0f), 1);
    script->PointerUp(f + 46, second, 1);
    Step(50);
    EXPECT_LT(Moved(start, MinerPos()), 1e-4f);

    // Once the screen is clear, one finger steers again.
    f = Frame() + 1;
    script->Drag(f, third, third + Vec2(0.0f, 160.0f), 40, 2);
    Step(45);
    EXPECT_GT(Moved(start, MinerPos()), 1.0f);
}

TEST_F(GameSceneTest, AQuitAtAnyFrameOfTheClearWalkRelaunchesIntoTheSameNextStage) {
    // The player who waits: the walk ends in stage 4 with a new case for its bones.
    StoreStageThreeWithItsCaseFull();
    Build();
    Step(3);
    GameManager::instance->StageClear();
    Seconds(3.0f);
    const Launched played = Now();
    ASSERT_EQ(played, (Launched{4, "0,0,0,4", 3, false}));

    // The clear walk's first two legs take 0.4 s (24 frames); the next stage spawns after.
    for (int quitAt : {0, 1, 12, 23, 24, 60}) {
        SCOPED_TRACE("quit " + std::to_string(quitAt) + " frames into the walk");
        StoreStageThreeWithItsCaseFull();
        Build();
        Step(3);
        GameManager::instance->StageClear();
        Step(quitAt);
        PlayerPrefs::Save();  // a player's quit
        world.reset();
        store.Reopen();
        Build();
        Step(3);
        EXPECT_EQ(Now(), played);
    }
}

TEST_F(GameSceneTest, TheBoostButtonsShowOnlyWhileTheirVideoCanPlay) {
    NetRestore restore;
    auto& sdk = static_cast<Nuvo::RecordingSdk&>(Nuvo::Sdk::Get());
    Build();
    Step(3);
    const Buttons boosts[] = {Buttons::SellRVBtn, Buttons::PickaxeRVBtn, Buttons::BagRVBtn};
    for (Buttons b : boosts)
        EXPECT_TRUE(Shown(b));

    // A ready video is looked at again 100 s later: the lost network hides them then.
    NetServe::isHaveNet = false;
    Seconds(101.0f);
    for (Buttons b : boosts)
        EXPECT_FALSE(Shown(b));
    // Without network the next look is 30 s later; the network is back but no video ready.
    NetServe::isHaveNet = true;
    sdk.adReady = false;
    Seconds(31.0f);
    for (Buttons b : boosts)
        EXPECT_FALSE(Shown(b));
    // Not ready is looked at again 10 s later; the remote switch also hides the video icons.
    sdk.adReady = true;
    NetServe::isVideoIconShow = false;
    Seconds(11.0f);
    for (Buttons b : boosts) {
        EXPECT_TRUE(Shown(b));
        EXPECT_FALSE(IconShown(b));
    }
}

TEST_F(GameSceneTest, TheFreeUpgradeButtonsAndTheSpeedUpOfferFollowTheVideoSwitches) {
    NetRestore restore;
    Build();
    Step(3);
    NetServe::isVideoIconShow = false;
    UIManager::instance->ShowUpgradeSet();
    Step();
    for (Buttons b : {Buttons::PowerFreeRVBtn, Buttons::BagFreeRVBtn, Buttons::MovingFreeRVBtn})
        EXPECT_FALSE(IconShown(b));
    UIManager::instance->CloseUpgradeSet();

    // The offer's video button hides when the offer shows without network.
    NetServe::isHaveNet = false;
    engine::GameObject* offer = world->Find("AddSpeed");
    ASSERT_NE(offer, nullptr);
    AddSpeed* speed = offer->GetComponent<AddSpeed>();
    ASSERT_TRUE(speed && speed->bg && speed->RewardBtn);
    speed->bg->SetActive(true);
    EXPECT_FALSE(speed->RewardBtn->gameObject().activeSelf());
    speed->bg->SetActive(false);
    NetServe::isHaveNet = true;
    speed->bg->SetActive(true);
    EXPECT_TRUE(speed->RewardBtn->gameObject().activeSelf());
}

TEST_F(GameSceneTest, EveryMiningHitIsALightHapticOfTheDeviceLoggedOnce) {
    std::vector<int> pulses;
    RumbleScope rumble(&pulses);
    Build();
    Step(3);
    // A vein beside the path at the start line.
    MineSet* vein = nullptr;
    engine::GameObject* ending = world->Find("EndingSet");
    ASSERT_TRUE(ending && ending->transform().parent());
    for (engine::Transform* c : ending->transform().parent()->children()) {
        auto* set = c->gameObject().GetComponent<MineSet>();
        const Vec3 p = c->position();
        if (set && std::abs(p.z - 1.5f) < 0.01f && std::abs(p.x - 1.25f) < 0.01f) vein = set;
    }
    ASSERT_NE(vein, nullptr);
    auto& sdk = static_cast<Nuvo::RecordingSdk&>(Nuvo::Sdk::Get());
    sdk.calls.clear();
    engine::Log::ClearLines();
    ASSERT_TRUE(DragTo(Vec3(vein->transform().position().x, 0.0f, 0.55f)));
    Seconds(4.0f);
    ASSERT_GE(pulses.size(), 3u);
    for (int ms : pulses)
        EXPECT_EQ(ms, engine::Haptics::kLightImpactMilliseconds);
    EXPECT_EQ(std::count(sdk.calls.begin(), sdk.calls.end(), "ShockPhone"), 0);
    int haptic = 0;
    for (const auto& line : engine::Log::Lines())
        haptic += line.text.find("Haptics") != std::string::npos ? 1 : 0;
    EXPECT_EQ(haptic, 1);

    // The settings switch turns them off.
    GameManager::instance->IsHaptic = false;
    const std::size_t before = pulses.size();
    Seconds(2.0f);
    EXPECT_EQ(pulses.size(), before);
}
