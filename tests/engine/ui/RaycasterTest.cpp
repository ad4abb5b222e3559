/*
 * Checks which widgets a screen point hits and in what order. HitsAt asks the EventSystem to
 * raycast a pixel and turns the results into object names, so a test compares short lists with the
 * top-most widget first. Widgets are placed in canvas units, while points are pixels at half that
 * scale. Most tests change the same scene step by step, so an expectation depends on the changes
 * made before it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

using namespace engine;
using engine::testing::UiTest;

namespace {

class RaycasterTest : public UiTest {
protected:
    // Names of the hits at a screen pixel, top-most first, over every canvas.
    std::vector<std::string> HitsAt(Vec2 px) {
        std::vector<RaycastResult> results;
        world.Get<EventSystem>().RaycastAll(px, results);
        std::vector<std::string> names;
        names.reserve(results.size());
        for (const auto& r : results)
            names.push_back(r.gameObject->name);
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(RaycasterTest, ListsCatchingWidgetsTopMostFirstAndSkipsHiddenOrNonCatchingOnes) {
    Image* back = Add("Back", {540, 960}, {1000, 1000});
    Image* glass = Add("Glass", {540, 960}, {400, 400});
    glass->raycastTarget = false;
    Image* panel = Add("Panel", {540, 960}, {600, 600});
    // Positioned from the panel's lower-left corner, so (300, 300) is the panel's middle. As a
    // child it is hit before the panel, yet after Top, which comes later among the siblings.
    Add<Text>("Label", {300, 300}, {200, 200}, &panel->gameObject());  // inside the panel
    Image* top = Add("Top", {540, 960}, {200, 200});
    const Vec2 centre{270, 480};

    EXPECT_EQ(HitsAt(centre), (Names{"Top", "Label", "Panel", "Back"}));
    top->gameObject().SetActive(false);
    EXPECT_EQ(HitsAt(centre), (Names{"Label", "Panel", "Back"}));
    // Disabling the image removes just its own hit; switching the object off, further down, takes
    // the label with it.
    panel->SetEnabled(false);  // the component off; its children still count
    EXPECT_EQ(HitsAt(centre), (Names{"Label", "Back"}));
    panel->gameObject().SetActive(false);  // a hidden parent hides its children
    EXPECT_EQ(HitsAt(centre), (Names{"Back"}));
    EXPECT_EQ(HitsAt({5, 5}), Names{});  // outside everything
    // What follows a hidden subtree still counts; shown again, the subtree is back in place.
    top->gameObject().SetActive(true);
    EXPECT_EQ(HitsAt(centre), (Names{"Top", "Back"}));
    panel->gameObject().SetActive(true);
    // Panel itself is missing because its image is still disabled from the earlier step.
    EXPECT_EQ(HitsAt(centre), (Names{"Top", "Label", "Back"}));
    back->transform().SetLocalScale(Vec3(0.0f));
    EXPECT_EQ(HitsAt(centre), (Names{"Top", "Label"}));  // scaled to nothing covers nothing
}

TEST_F(RaycasterTest, EdgesCountAndRotatedElementsAreHitOnTheirOwnRectangle) {
    Image* bar = Add("Bar", {540, 960}, {400, 40});  // 200×20 px around (270, 480)
    // The bar covers x 170 to 370 and y 470 to 490, borders included, so one pixel higher already
    // misses.
    EXPECT_EQ(HitsAt({170, 490}), Names{"Bar"});     // the corner itself
    EXPECT_EQ(HitsAt({170, 491}), Names{});
    bar->transform().SetLocalEulerAngles(Vec3(0, 0, 90));  // now standing up
    EXPECT_EQ(HitsAt({270, 570}), Names{"Bar"});
    // Upright, the bar covers x 260 to 280. This point was inside while it lay flat, so a test
    // against the unrotated rectangle would wrongly hit.
    EXPECT_EQ(HitsAt({350, 480}), Names{});
}

TEST_F(RaycasterTest, AHigherSortingOrderCatchesFirstAndACanvasWithoutRaycasterNever) {
    Add("Low", {540, 960}, {200, 200});
    GameObject* over = world.CreateGameObject("Overlay");
    over->AddComponent<RectTransform>();
    auto* overlay = over->AddComponent<Canvas>();
    over->AddComponent<GraphicRaycaster>();
    Add("High", {540, 960}, {200, 200}, over);
    GameObject* deco = world.CreateGameObject("Deco");
    deco->AddComponent<RectTransform>();
    // The highest order of the three canvases, but with no GraphicRaycaster its widget must stay
    // out of both lists.
    deco->AddComponent<Canvas>()->sortingOrder = 9;
    Add("Flourish", {540, 960}, {200, 200}, deco);

    // Puts the fixture's canvas above the overlay, which was created later and still has its
    // default order.
    canvas->sortingOrder = 1;
    EXPECT_EQ(HitsAt({270, 480}), (Names{"Low", "High"}));
    overlay->sortingOrder = 2;
    EXPECT_EQ(HitsAt({270, 480}), (Names{"High", "Low"}));
}

TEST_F(RaycasterTest, TheHitVersionHoldsWhileTheHitsHoldAndMovesWithEverythingThatMovesAHit) {
    Image* panel = Add("Panel", {540, 960}, {600, 600});
    Image* button = Add("Button", {300, 300}, {200, 200}, &panel->gameObject());
    Image* glass = Add("Glass", {900, 1500}, {100, 100});
    glass->raycastTarget = false;
    const auto* raycaster = root().GetComponent<GraphicRaycaster>();
    // The button covers pixels 220..320 × 430..530 around (270, 480). The point is 30 pixels from
    // its centre on both axes, so shrinking the button to 5 pixels uncovers it.
    const Vec2 onButton{300, 510};  // off the button's centre
    ASSERT_EQ(HitsAt(onButton), (Names{"Button", "Panel"}));
    struct Case {
        const char* what;
        std::function<void()> act;
        bool changes;
        Names hits;  // at onButton afterwards
    };
    // The cases run in order on one scene and build on each other. The panel's image stays
    // disabled once it has been switched off, which is why "switched on" brings back the button
    // alone. Destroying the button comes after the last case that uses it. The parent move shifts
    // everything by 100 pixels: the button then starts at (320, 530), past the point, while the
    // panel still covers it.
    const std::vector<Case> cases = {
        {"nothing", [] {}, false, {"Button", "Panel"}},
        {"a graphic that catches no taps moved",
         [&] { glass->transform().SetLocalPosition(Vec3(400, 800, 0)); },
         false,
         {"Button", "Panel"}},
        {"the button moved away",
         [&] {
             button->GetComponent<RectTransform>()->SetAnchoredPosition({100, 100});
         },
         true,
         {"Panel"}},
        {"back again",
         [&] {
             button->GetComponent<RectTransform>()->SetAnchoredPosition({300, 300});
         },
         true,
         {"Button", "Panel"}},
        {"the parent moved the button off the point",
         [&] { panel->transform().SetLocalPosition(Vec3(200, 200, 0)); },
         true,
         {"Panel"}},
        {"moved back",
         [&] { panel->transform().SetLocalPosition(Vec3(0, 0, 0)); },
         true,
         {"Button", "Panel"}},
        {"the button shrunk round its centre",
         [&] {
             button->GetComponent<RectTransform>()->SetSizeDelta({10, 10});
         },
         true,
         {"Panel"}},
        {"grown again",
         [&] {
             button->GetComponent<RectTransform>()->SetSizeDelta({200, 200});
         },
         true,
         {"Button", "Panel"}},
        {"the glass catches taps", [&] { glass->raycastTarget = true; }, true, {"Button", "Panel"}},
        {"the button catches none", [&] { button->raycastTarget = false; }, true, {"Panel"}},
        {"it catches them again", [&] { button->raycastTarget = true; }, true, {"Button", "Panel"}},
        {"the panel's image disabled", [&] { panel->SetEnabled(false); }, true, {"Button"}},
        {"the panel switched off", [&] { panel->gameObject().SetActive(false); }, true, {}},
        {"switched on", [&] { panel->gameObject().SetActive(true); }, true, {"Button"}},
        {"a cover added",
         [&] {
             // Fills the whole canvas and is added last, so it is hit before the button.
             Add("Cover", {540, 960}, {1080, 1920});
         },
         true,
         {"Cover", "Button"}},
        {"the button destroyed", [&] { world.Destroy(&button->gameObject()); }, true, {"Cover"}},
        {"the canvas switched off", [&] { root().SetActive(false); }, true, {}},
    };
    for (const Case& k : cases) {
        const std::uint64_t before = raycaster->hitVersion();
        // Asking must not move the version by itself, or a caller comparing versions would see
        // changes that never happened.
        EXPECT_EQ(raycaster->hitVersion(), before) << k.what << ": asked again";
        k.act();
        // Compared right after the change with no frame stepped between. The version covers the
        // whole canvas, not one point: when the glass starts to catch taps it changes, although
        // the hits at this point stay the same.
        EXPECT_EQ(raycaster->hitVersion() != before, k.changes) << k.what;
        EXPECT_EQ(HitsAt(onButton), k.hits) << k.what;
    }
}

}  // namespace
