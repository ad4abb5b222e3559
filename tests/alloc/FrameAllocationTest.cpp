// Heap allocations in the frames of the running game scene: none while nothing is played,
// and none made by the bot that plays it. Counted on the main thread by the replaced
// operator new (and the collision library's allocator).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/InputSource.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/economy/DataManager.h"
#include "game/economy/Define.h"
#include "game/flow/GameManager.h"
#include "game/player/ItemController.h"
#include "game/scene/AutoPlay.h"
#include "support/HeavyScene.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace {

// Hands the bot's input on, counting what the bot allocates while it plays.
class CountingSource : public engine::InputSource {
public:
    explicit CountingSource(std::shared_ptr<AutoPlay> bot) : bot_(std::move(bot)) {}
    void Poll(long long frame, engine::InputState& into) override {
        testsupport::CountAllocations counting;
        bot_->Poll(frame, into);
        if (counting.count() > 0) {
            allocating += " " + std::to_string(frame) + ":" + std::to_string(counting.count());
        }
    }
    std::string allocating;  // "frame:count" of each poll that allocated

private:
    std::shared_ptr<AutoPlay> bot_;
};

class FrameAllocationTest : public GameSceneTest {
protected:
    // A scene after the tutorial.
    void Open() {
        engine::PlayerPrefs::SetInt("Guide", 1);
        Build();
    }
    // Steps `frames` frames, counting each one's allocations; returns the frames that
    // allocated, as "frame:count" (empty when none did).
    std::string Count(int frames, long long* total = nullptr) {
        std::string allocating;
        std::vector<long long> counts(static_cast<std::size_t>(frames));
        {
            testsupport::CountAllocations counting;
            for (int i = 0; i < frames; ++i) {
                counting.Reset();
                Step();
                counts[static_cast<std::size_t>(i)] = counting.count();
            }
        }
        if (total) *total = 0;
        for (int i = 0; i < frames; ++i) {
            if (total) *total += counts[static_cast<std::size_t>(i)];
            if (counts[static_cast<std::size_t>(i)] == 0) continue;
            allocating +=
                " " + std::to_string(i) + ":" + std::to_string(counts[static_cast<std::size_t>(i)]);
        }
        return allocating;
    }
};

TEST_F(FrameAllocationTest, TheCounterSeesAnAllocationOnItsThread) {
    testsupport::CountAllocations counting;
    auto one = std::make_unique<int>(1);
    std::vector<int> two(100, *one);
    EXPECT_EQ(counting.count(), 2);
    counting.Reset();
    two.clear();
    EXPECT_EQ(counting.count(), 0);
}

TEST_F(FrameAllocationTest, AnIdleSceneAllocatesNothingInAFrame) {
    Open();
    Seconds(5.0f);
    EXPECT_EQ(Count(600), "");
}

// Every mined piece comes from the pool and goes back to it: round after round, the pool's
// queue is taken from the front and put at the back in the storage it has.
TEST_F(FrameAllocationTest, PiecesTakenFromThePoolAndReturnedAllocateNothing) {
    Open();
    Step(2);
    ItemController* items = ItemController::instance;
    ASSERT_NE(items, nullptr);
    const std::size_t pooled = items->pieceQueue().size();
    ASSERT_GT(pooled, 1u);
    MinePiece* first = items->pieceQueue().front();
    testsupport::CountAllocations counting;
    for (int round = 0; round < 500; ++round) {
        MinePiece* piece = items->GetPiece();
        ASSERT_NE(piece, nullptr);
        items->ReturnPiece(piece);
    }
    EXPECT_EQ(counting.count(), 0);
    EXPECT_EQ(items->pieceQueue().size(), pooled);
    EXPECT_EQ(items->pieceQueue()[(pooled - 500 % pooled) % pooled], first)
        << "taken and returned in turn";
}

// The bag gets room for the most it can hold when the avatar starts, also for the levels
// still to be bought: filling it after every Bag upgrade, past the laid-out slots, grows no
// list (the stack, the bag's children).
TEST_F(FrameAllocationTest, ABagFilledToItsCapacityAfterEveryUpgradeAllocatesNothing) {
    Open();
    Step(2);
    PlayerController* controller = PlayerController::instance;
    ASSERT_NE(controller, nullptr);
    Player* player = controller->_player.get();
    ASSERT_NE(player, nullptr);
    std::vector<engine::GameObject*> pieces;
    // The first upgrade shows its effect for the first time.
    GameManager::instance->UpgradeSkill(1, true);
    {
        testsupport::CountAllocations counting;
        for (int level = 1; level < Define::BagMaxLevel; ++level)
            GameManager::instance->UpgradeSkill(1, true);
        EXPECT_EQ(counting.count(), 0) << "the upgrades make no room of their own";
    }
    const int capacity = player->bagMaxCount();
    ASSERT_GT(capacity, PlayerController::kBagSlots);
    // The pieces, and the pop-in tweens' storage for as many at once, made beforehand.
    for (int i = 0; i < capacity; ++i) {
        pieces.push_back(world->CreateGameObject("piece"));
        engine::DoScale(pieces.back()->transform(), 1.0f, 0.3f);
    }
    Seconds(1.0f);
    {
        testsupport::CountAllocations counting;
        for (engine::GameObject* piece : pieces)
            controller->SetMineInBag(*piece);
        EXPECT_EQ(counting.count(), 0);
    }
    EXPECT_EQ(controller->bagPieces().size(), static_cast<std::size_t>(capacity));
    EXPECT_EQ(pieces.back()->transform().parent(), Player::BagTransform);
}

TEST_F(FrameAllocationTest, TheBotAllocatesNothingInAFrameOnceItKnowsTheScene) {
    Open();
    Step(2);
    auto bot = std::make_shared<AutoPlay>(*world);
    auto counting = std::make_shared<CountingSource>(bot);
    world->Get<engine::InputService>().SetSource(counting);
    // Mining, selling, collecting and upgrading, with the upgrade panel and its buttons
    // looked up at least once.
    Seconds(60.0f);
    ASSERT_EQ(bot->failure(), "");
    ASSERT_GT(bot->upgradesTapped(), 0);
    counting->allocating.clear();
    const int upgrades = bot->upgradesTapped();
    Seconds(120.0f);
    EXPECT_EQ(counting->allocating, "");
    EXPECT_GT(bot->upgradesTapped(), upgrades) << "the window holds taps too";
    EXPECT_EQ(bot->failure(), "");
}

// The heavy late-stage scene under the bot, after a minute of warm-up (pools and buffers at
// their size): a minute of mining, selling, collecting and upgrading, with AI miners set to
// work, fossils placed, keys stored for the first time and popups shown. Tweens, routines,
// particles, money texts, collider switching, contacts, taps, destroys, the store and the
// calls the publisher SDK records allocate nothing by now: any allocation in the frame fails
// here.
TEST_F(FrameAllocationTest, TheHeavySceneUnderTheBotAllocatesNothing) {
    world = std::make_unique<engine::World>();
    auto bot = std::make_shared<AutoPlay>(*world);
    world->Get<engine::InputService>().SetSource(bot);
    testsupport::BuildHeavyScene(*world);
    Seconds(60.0f);
    ASSERT_EQ(bot->failure(), "");
    const int upgrades = bot->upgradesTapped();
    const double earned = DataManager::instance->GoldEarned;
    long long total = 0;
    const std::string allocating = Count(3600, &total);
    EXPECT_GT(bot->upgradesTapped(), upgrades);
    EXPECT_GT(DataManager::instance->GoldEarned, earned);
    EXPECT_EQ(total, 0) << "allocating frames:" << allocating;
    RecordProperty("allocations", std::to_string(total));
    EXPECT_EQ(bot->failure(), "");
}

}  // namespace
