// The tutorial guide on the whole game scene, played through the input layer by the
// autoplay bot or by dragging: its banner follows the real events of a first play, and a
// finished guide never comes back.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "engine/store/PlayerPrefs.h"
#include "game/player/PlayerController.h"
#include "game/player/SellZone.h"
#include "game/scene/AutoPlay.h"
#include "game/ui/UIManager.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace {

struct GuideStep {
    int index;
    std::string text;
    bool bagFull;     // the bag was full when the step began
    bool arrowShown;  // the guide arrow over the miner, one frame later
};

class TutorialGuideTest : public GameSceneTest {
protected:
    UIManager& UI() const { return *UIManager::instance; }
    Player& Avatar() const { return *miner->GetComponent<Player>(); }
    bool BannerShown() const { return UI().image(Images::Guide)->gameObject().activeSelf(); }
    const std::string& Line() const { return UI().text(Texts::GuideText)->text; }
    bool ArrowShown() const {
        engine::Transform* arrow = Avatar().tutorialArrow();
        return arrow && arrow->gameObject().activeSelf();
    }

    // Hands the thumb to the bot and records every step the guide enters, until `last`.
    std::vector<GuideStep> PlayUntil(int last, int limit) {
        bot = std::make_shared<AutoPlay>(*world);
        world->Get<engine::InputService>().SetSource(bot);
        std::vector<GuideStep> steps;
        bool pendingArrow = false;
        watch = [&] {
            if (pendingArrow) {
                steps.back().arrowShown = ArrowShown();
                pendingArrow = false;
            }
            if (UI().guideIndex != (steps.empty() ? 1 : steps.back().index)) {
                steps.push_back({UI().guideIndex, Line(), Avatar().isMax(), false});
                pendingArrow = true;
            }
            if (UI().guideIndex == 1 && Avatar().isMax()) fullAtStepOne = true;
            ASSERT_EQ(bot->failure(), "");
        };
        StepUntil([&] { return UI().guideIndex >= last; }, limit);
        Step();
        watch = nullptr;
        return steps;
    }

    std::shared_ptr<AutoPlay> bot;
    // A frame ended with the bag full and the guide still at its first step.
    bool fullAtStepOne = false;
};

TEST_F(TutorialGuideTest, AFirstPlayIsGuidedThroughMiningSellingCollectingAndUpgrading) {
    Build();
    Step(2);
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(Line(), "前往矿区挖矿");
    EXPECT_EQ(UI().guideIndex, 1);
    ASSERT_TRUE(ArrowShown());
    engine::GameObject* ending = world->Find("EndingSet");
    ASSERT_NE(ending, nullptr);
    engine::Transform* arrow = Avatar().tutorialArrow();
    engine::Vec3 toEnd = ending->transform().position() - arrow->position();
    engine::Vec3 facing = arrow->forward();
    toEnd.y = facing.y = 0.0f;
    EXPECT_GT(glm::dot(glm::normalize(facing), glm::normalize(toEnd)), 0.99f);

    const std::vector<GuideStep> steps = PlayUntil(6, 60 * 60 * 8);
    ASSERT_FALSE(steps.empty());
    ASSERT_EQ(steps.back().index, 6) << "the guide did not finish";
    std::vector<int> order;
    order.reserve(steps.size());
    for (const GuideStep& s : steps)
        order.push_back(s.index);
    // Step 2 needs a full bag before the first sale; step 4 a first sale that buys nothing.
    const std::vector<std::vector<int>> allowed = {
        {2, 3, 4, 5, 6}, {2, 3, 5, 6}, {3, 4, 5, 6}, {3, 5, 6}};
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), order), allowed.end())
        << ::testing::PrintToString(order);
    EXPECT_FALSE(fullAtStepOne) << "a full bag at the first step asks to sell";
    const std::vector<std::pair<int, std::string>> lines = {{2, "背包已满，出售矿石"},
                                                            {3, "收取收益"},
                                                            {4, "继续挖矿赚钱"},
                                                            {5, "升级人物"},
                                                            {6, "继续挖矿，早日致富！"}};
    for (const GuideStep& s : steps) {
        SCOPED_TRACE(s.index);
        EXPECT_EQ(s.text, lines[static_cast<std::size_t>(s.index - 2)].second);
        EXPECT_FALSE(s.arrowShown) << "the arrow guides only the first step";
        if (s.index == 2) {
            EXPECT_TRUE(s.bagFull);
        }
    }

    EXPECT_EQ(engine::PlayerPrefs::GetInt("Guide", 0), 1);
    EXPECT_TRUE(BannerShown());
    Seconds(9.8f);
    EXPECT_TRUE(BannerShown());
    Seconds(0.4f);
    EXPECT_FALSE(BannerShown());

    // The next start, from what reached the disk, shows neither banner nor arrow.
    engine::PlayerPrefs::Save();
    world.reset();
    store.Reopen();
    Build();
    Step(120);
    EXPECT_EQ(UI().guideIndex, 0);
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(Avatar().tutorialArrow(), nullptr);
}

TEST_F(TutorialGuideTest, WalkingIntoTheSellZoneFirstSkipsTheFullBagStep) {
    Build();
    Step(2);
    ASSERT_EQ(UI().guideIndex, 1);
    ASSERT_TRUE(DragTo(SellZone::instance->transform().position(), 0.4f));
    EXPECT_FALSE(Avatar().isMax());
    EXPECT_EQ(UI().guideIndex, 3);
    EXPECT_EQ(Line(), "收取收益");
    EXPECT_FALSE(ArrowShown());
}

TEST_F(TutorialGuideTest, AGuideLeftUnfinishedStartsAgainFromTheFirstStep) {
    Build();
    Step(2);
    const std::vector<GuideStep> steps = PlayUntil(3, 60 * 60 * 3);
    ASSERT_FALSE(steps.empty());
    ASSERT_EQ(steps.back().index, 3);
    engine::PlayerPrefs::Save();
    world.reset();
    store.Reopen();
    Build();
    Step(2);
    EXPECT_EQ(UI().guideIndex, 1);
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(Line(), "前往矿区挖矿");
    EXPECT_TRUE(ArrowShown());
}

}  // namespace
