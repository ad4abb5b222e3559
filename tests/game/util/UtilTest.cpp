/*
 * Checks the shared wait objects and the lookup of widgets by name. WaitGet() and RealWaitGet()
 * hand out one object for each duration and clock, and many routines may wait on the same one,
 * because each keeps its own progress. BindUI() fills a list with the components found under a
 * root, in the order of the names given.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/util/Util.h"

using namespace engine;

namespace {

struct Host : Component {};

// The list is held by pointer across the wait, so it must still exist when the routine resumes.
Routine Mark(std::vector<int>* marks, int id) {
    co_await Util::WaitGet(0.1f);
    marks->push_back(id);
}

Routine RealMark(std::vector<int>* marks, int id) {
    co_await Util::RealWaitGet(0.1f);
    marks->push_back(id);
}

TEST(UtilTest, OneSharedWaitPerExactValueAndClock) {
    EXPECT_EQ(&Util::WaitGet(1.0f), &Util::WaitGet(1.0f));
    // Durations match only when exactly equal; a near value gets an object of its own.
    EXPECT_NE(&Util::WaitGet(1.0f), &Util::WaitGet(1.0001f));
    EXPECT_NE(static_cast<const void*>(&Util::WaitGet(1.0f)),
              static_cast<const void*>(&Util::RealWaitGet(1.0f)));
    EXPECT_EQ(&Util::RealWaitGet(0.5f), &Util::RealWaitGet(0.5f));
    EXPECT_EQ(Util::WaitGet(7.0f).seconds, 7.0f);
    EXPECT_EQ(Util::RealWaitGet(30.0f).seconds, 30.0f);
    // A NaN is unequal even to itself. Asking for one must neither return another duration's
    // object nor spoil the lookup that follows.
    const float nan = std::nanf("");
    EXPECT_TRUE(std::isnan(Util::WaitGet(nan).seconds));  // a NaN matches no number
    EXPECT_EQ(Util::WaitGet(2.0f).seconds, 2.0f);
}

TEST(UtilTest, OneSharedWaitServesManyRoutinesEachOnItsOwnClock) {
    World world;
    Host* host = world.CreateGameObject("host")->AddComponent<Host>();
    std::vector<int> marks;
    host->StartCoroutine(Mark(&marks, 1));
    // Routine 1 has 0.05 s behind it when the other two start. While the scale is 0 only routine 3
    // advances and finishes; afterwards 1 needs another 0.05 s and 2 the full 0.1 s.
    world.Step(Time::kFixedStep * 3);
    host->StartCoroutine(Mark(&marks, 2));
    host->StartCoroutine(RealMark(&marks, 3));
    Time::timeScale = 0.0f;
    world.Step(Time::kFixedStep * 6);
    EXPECT_EQ(marks, (std::vector<int>{3}));
    Time::timeScale = 1.0f;
    world.Step(Time::kFixedStep * 3);
    EXPECT_EQ(marks, (std::vector<int>{3, 1}));
    world.Step(Time::kFixedStep * 3);
    EXPECT_EQ(marks, (std::vector<int>{3, 1, 2}));
}

}  // namespace

TEST(UtilBindUI, BindsMemberByMemberAndAMissingNameShiftsTheLaterOnes) {
    engine::World world;
    engine::GameObject* root = world.CreateGameObject("Canvas");
    // The children are created in another order than the names below, which shows that the names
    // decide the order of the list.
    for (const char* name : {"B", "A", "C"}) {
        engine::GameObject* go = world.CreateGameObject(name, &root->transform());
        go->AddComponent<engine::Image>();
        go->SetActive(std::string(name) != "C");  // inactive widgets bind too
    }
    world.CreateGameObject("D", &root->transform());  // no image: not bound
    constexpr std::array<std::string_view, 4> names = {"A", "Missing", "C", "D"};
    std::vector<engine::Image*> list;
    Util::BindUI<engine::Image>(*root, names, list);
    // The missing name leaves no empty slot, so "C", third among the names, lands at index 1. Code
    // that uses a name's position as an index would then read the wrong widget.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->gameObject().name, "A");
    EXPECT_EQ(list[1]->gameObject().name, "C");
}
