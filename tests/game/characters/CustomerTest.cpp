#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/economy/Define.h"
#include "tests/game/characters/CharactersFixture.h"

namespace {

using engine::Vec3;

// Far from every leg of the walk: a customer coming for it never stops.
const Vec3 kFarAway(40.0f, 0.0f, 40.0f);

class CustomerTest : public CharactersTest {
protected:
    Customer* Slot(int i) const { return customers->customer(i); }
    bool Walking(Customer* c) const {
        const auto& list = customers->moveList();
        return std::find(list.begin(), list.end(), c) != list.end();
    }
    bool StepUntilLook(Customer* c, int limit) {
        for (int f = 0; f < limit && c->gameObject().activeSelf(); ++f) {
            Frames(1);
            if (StateOf(*c) == "Look") return true;
        }
        return false;
    }
};

bool NearOneOf(int gap, std::initializer_list<int> seconds) {
    for (int s : seconds) {
        if (std::abs(gap - s * 60) <= 1) return true;
    }
    return false;
}

TEST_F(CustomerTest, CustomersSpawnAtOnceThenEverySevenToNineSecondsCyclingTheFiveFigures) {
    PlaceGem(0, kFarAway);
    Frames(1);
    for (int i = 0; i < CustomerManager::kCustomerCount; ++i)
        EXPECT_FALSE(Slot(i)->gameObject().activeSelf());

    customers->StartCustomerCo();
    EXPECT_TRUE(Slot(0)->gameObject().activeSelf());
    EXPECT_EQ(Slot(0)->transform().position(), Vec3(14.5f, 0, -6.5f));
    EXPECT_EQ(customers->moveList(), std::vector<Customer*>{Slot(0)});
    EXPECT_EQ(StateOf(*Slot(0)), "Walk");

    // Record the frame of each spawn, the six after the first (the sixth reuses slot 0).
    std::vector<int> spawnedAt;
    int lastCount = customers->spawnCount();
    bool reusedFresh = false;
    for (int frame = 1; spawnedAt.size() < 6 && frame < 60 * 60; ++frame) {
        Frames(1);
        if (customers->spawnCount() == lastCount) continue;
        lastCount = customers->spawnCount();
        spawnedAt.push_back(frame);
        if (spawnedAt.size() == 5) {
            // Slot 0 again: the figure starts a fresh visit at the spawn point.
            reusedFresh =
                Slot(0)->gameObject().activeSelf() && Slot(0)->moveCount() == 0 &&
                glm::distance(Slot(0)->transform().position(), Vec3(14.5f, 0, -6.5f)) < 0.1f;
        }
    }
    ASSERT_EQ(spawnedAt.size(), 6u);
    EXPECT_TRUE(reusedFresh);
    int previous = 0;
    std::vector<int> gaps;
    for (int at : spawnedAt) {
        gaps.push_back(at - previous);
        previous = at;
    }
    for (int gap : gaps)
        EXPECT_TRUE(NearOneOf(gap, {7, 8, 9})) << gap << " frames";
    // The draw is random: not every gap is the same.
    EXPECT_NE(std::count(gaps.begin(), gaps.end(), gaps[0]), static_cast<long>(gaps.size()));
}

TEST_F(CustomerTest, ACustomerThatNeverStopsWalksThePathAndLeavesAfterAboutElevenSeconds) {
    PlaceGem(0, kFarAway);
    Frames(1);
    customers->StartCustomerCo();
    Customer* c = Slot(0);
    std::vector<int> legs;
    int frames = 0;
    while (c->gameObject().activeSelf() && frames < 20 * 60) {
        Frames(1);
        ++frames;
        // The stop at the end of the walk looks in the frame it leaves: no look is seen.
        if (c->gameObject().activeSelf()) {
            EXPECT_NE(StateOf(*c), "Look") << "at frame " << frames;
        }
        if (legs.empty() || legs.back() != c->moveCount()) legs.push_back(c->moveCount());
        // Each leg faces the waypoint walked to.
        if (c->isMove() && c->gameObject().activeSelf()) {
            Vec3 to = Define::CustomerMovePos[static_cast<std::size_t>(c->moveCount())] -
                      c->transform().position();
            to.y = 0;
            if (glm::length(to) > 0.2f) {
                EXPECT_GT(glm::dot(glm::normalize(to), c->transform().forward()), 0.99f);
            }
        }
    }
    // 22.5 units at 2 units a second: 11.25 s, less the 0.1 units short of each waypoint
    // that count as reached.
    EXPECT_NEAR(frames / 60.0f, 11.25f, 0.3f);
    EXPECT_EQ(legs, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(Walking(c));
    EXPECT_EQ(GemAreaBundles(), 0);
}

struct LookCase {
    const char* name;
    Vec3 gem;
    int leg;      // the waypoint being walked to when the customer stops
    Vec3 facing;  // the way it turns to look; zero: it keeps facing waypoint 0
};

TEST_F(CustomerTest, ACustomerStopsOnceByItsGemFacesTheDisplayPaysAfterTheLookAndWalksOn) {
    const LookCase cases[] = {
        {"toward waypoint 0", Vec3(13.5f, 0, -7.6f), 0, Vec3(0)},
        {"toward waypoint 1", Vec3(13.7f, 0, -4.5f), 1, Vec3(1, 0, 0)},
        {"toward waypoint 2", Vec3(10.0f, 0, -1.3f), 2, Vec3(0, 0, 1)},
        {"toward waypoint 3", Vec3(6.8f, 0, -5.0f), 3, Vec3(0, 0, -1)},
        {"toward waypoint 4", Vec3(11.0f, 0, -9.2f), 4, Vec3(0, 0, -1)},
    };
    for (const LookCase& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        PlaceGem(0, k.gem);
        Frames(1);
        customers->StartCustomerCo();
        Customer* c = Slot(0);
        EXPECT_EQ(c->myGemPos(), k.gem);
        const Vec3 startFacing = c->transform().forward();
        ASSERT_TRUE(StepUntilLook(c, 15 * 60));
        EXPECT_EQ(c->moveCount(), k.leg);
        EXPECT_LT(glm::distance(c->transform().position(), k.gem), Customer::kLookDistance);
        EXPECT_FALSE(c->isMove());
        EXPECT_TRUE(c->isPay());
        EXPECT_FALSE(Walking(c));
        const Vec3 expected = k.facing == Vec3(0) ? startFacing : k.facing;
        EXPECT_GT(glm::dot(c->transform().forward(), expected), 0.999f);

        // Standing still for the whole look; the "Go" at its end pays one bundle.
        const Vec3 stoodAt = c->transform().position();
        Seconds(2.4f);
        EXPECT_EQ(c->transform().position(), stoodAt);
        EXPECT_EQ(GemAreaBundles(), 0);
        Seconds(0.2f);
        EXPECT_TRUE(c->isMove());
        EXPECT_TRUE(Walking(c));
        EXPECT_EQ(StateOf(*c), "Walk");
        EXPECT_EQ(GemAreaBundles(), 1);
        EXPECT_FALSE(money->isGemAreaSlotFree(0));

        // It walks on past its gem without a second look and leaves.
        for (int f = 0; f < 20 * 60 && c->gameObject().activeSelf(); ++f) {
            Frames(1);
            if (c->gameObject().activeSelf()) {
                EXPECT_NE(StateOf(*c), "Look");
            }
        }
        EXPECT_FALSE(c->gameObject().activeSelf());
        EXPECT_EQ(c->moveCount(), Customer::kLastWaypoint);
    }
}

TEST_F(CustomerTest, APaymentOntoAFullGemAreaPileIsLostAndTheCustomerWalksOn) {
    PlaceGem(0, Vec3(13.7f, 0, -4.5f));
    Frames(1);
    for (int i = 0; i < MoneyController::kGemAreaSlots; ++i)
        ASSERT_EQ(money->GetGemAreaMoneyNum(), i);
    customers->StartCustomerCo();
    Customer* c = Slot(0);
    ASSERT_TRUE(StepUntilLook(c, 15 * 60));
    Seconds(2.6f);
    EXPECT_TRUE(c->isMove());
    EXPECT_TRUE(Walking(c));
    EXPECT_EQ(GemAreaBundles(), 0);
    EXPECT_EQ(money->GetGemAreaMoneyNum(), -1);
}

}  // namespace
