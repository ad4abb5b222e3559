/*
 * Checks lookup of widgets by object name beneath a root, both for components of one type and for
 * the objects themselves. The tests build small trees on the fixture's canvas and switch part of
 * them off, because the lookups must reach inactive objects too. Results are compared in the order
 * returned, which callers that index into the list rely on.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIBinding.h"

using namespace engine;
using engine::testing::UiTest;

namespace {

std::vector<std::string> NamesOf(const std::vector<Image*>& list) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const Image* i : list)
        out.push_back(i->gameObject().name);
    return out;
}

TEST_F(UiTest, BindingByNamesFindsInactiveWidgetsInNameOrderAndAMissingNameShiftsTheRest) {
    Image* popup = Add("RVPopup", {540, 960}, {800, 800});
    Add("RVIcon", {100, 100}, {50, 50}, &popup->gameObject());
    popup->gameObject().SetActive(false);
    Add("ProgressFill", {540, 100}, {600, 40});
    world.CreateGameObject("Joystick", &root().transform());  // no image: not bound

    // Joystick leaves no null slot behind: four names give three images, so RVIcon lands at index
    // 1 although it is third in the list.
    const std::string_view names[] = {"ProgressFill", "Joystick", "RVIcon", "RVPopup"};
    std::vector<Image*> images;
    BindByNames<Image>(root(), names, images);
    EXPECT_EQ(NamesOf(images), (std::vector<std::string>{"ProgressFill", "RVIcon", "RVPopup"}));

    std::vector<Ref<Button>> buttons;
    BindByNames<Button>(root(), names, buttons);
    EXPECT_TRUE(buttons.empty());
}

TEST_F(UiTest, FindingByNameWalksParentsBeforeChildrenAndKeepsDuplicates) {
    Image* a = Add("SkillSet", {0, 0}, {10, 10});
    Add("SkillSet", {0, 0}, {10, 10}, &a->gameObject());
    Image* b = Add("Other", {0, 0}, {10, 10});
    Add("SkillSet", {0, 0}, {10, 10}, &b->gameObject())->gameObject().SetActive(false);

    const auto found = FindAllByName(root(), "SkillSet");
    ASSERT_EQ(found.size(), 3u);
    // Equal names force the comparison by address and parent.
    EXPECT_EQ(found[0], &a->gameObject());
    EXPECT_EQ(found[1]->transform().parent(), &a->transform());
    EXPECT_EQ(found[2]->transform().parent(), &b->transform());
    EXPECT_EQ(FindComponentsByName<RectTransform>(root(), "SkillSet").size(), 3u);
}

}  // namespace
