/*
 * Opens, finds and closes the test ads of the current world. Each ad is an object of its own under
 * one canvas object, which Layer makes on first need and makes anew when the current world is
 * another one. No separate list of ads is kept: OpenAds reads the canvas object's children, and
 * finding and closing work from that. An ad's place is handed over as a function of the screen
 * size, which the view calls at every layout.
 */
#include "sdk/TestAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace Nuvo {

using engine::Rect;

namespace {

const char* kViewPrefix = "TestAd ";

Rect FullScreen(int width, int height) {
    return Rect{0.0f, 0.0f, float(width), float(height)};
}

// A phone interstitial: most of the screen, centred.
Rect Interstitial(int width, int height) {
    // At 1080 × 1920 this is 864 × 1080 at (108, 420), the height limited by the width. At 1920 ×
    // 1080 the 60% limit holds instead, giving 1536 × 648.
    const float w = std::floor(float(width) * 0.8f);
    const float h = std::floor(std::min(float(height) * 0.6f, w * 1.25f));
    return Rect{std::floor((float(width) - w) * 0.5f), std::floor((float(height) - h) * 0.5f), w,
                h};
}

// A 320 × 50 banner stretched to the width, at the bottom.
Rect Banner(int width, int height) {
    // The height is capped at an eighth of the screen: 1080 × 1920 gives 168, while 1920 × 1080
    // would give 300 and is cut to 135.
    const float h = std::floor(std::min(float(width) * 50.0f / 320.0f, float(height) / 8.0f));
    return Rect{0.0f, 0.0f, float(width), h};
}

}  // namespace

std::optional<PixelRect> TestAds::NativeRect(int width, int height, int x, int y,
                                             int referenceWidth, int referenceHeight,
                                             int screenWidth, int screenHeight) {
    if (referenceWidth <= 0 || referenceHeight <= 0 || width < 0 || height < 0) return std::nullopt;
    // On a reference 1080 wide, x = 100 with width 0 becomes 980. An x beyond the right edge gives
    // width 0, not a negative one.
    if (width == 0) width = std::max(referenceWidth - x, 0);
    if (height == 0) height = std::max(referenceHeight - y, 0);
    // In whole numbers, so that 300 × 1600 / 1920 is 250 and not 249.99….
    auto scaled = [](int value, int screen, int reference) {
        // The product is taken in long long, as two ints multiplied could overflow before the
        // division.
        return static_cast<int>(static_cast<long long>(value) * screen / reference);
    };
    return PixelRect{
        scaled(x, screenWidth, referenceWidth), scaled(y, screenHeight, referenceHeight),
        scaled(width, screenWidth, referenceWidth), scaled(height, screenHeight, referenceHeight)};
}

engine::GameObject* TestAds::Layer() {
    engine::World* world = engine::World::current();
    if (!world) return nullptr;
    // The kept object counts only while it is alive and belongs to the current world.
    if (layer_ && &layer_->world() == world) return layer_.get();
    engine::GameObject* go = world->CreateGameObject("TestAds");
    go->AddComponent<engine::RectTransform>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    go->AddComponent<engine::GraphicRaycaster>();
    layer_ = go;
    return go;
}

engine::Canvas* TestAds::canvas() const {
    engine::World* world = engine::World::current();
    if (!layer_ || &layer_->world() != world) return nullptr;
    return layer_->GetComponent<engine::Canvas>();
}

TestAdView* TestAds::Add(const std::string& placement, TestAdView::Kind kind, TestAdView::Area area,
                         AdCallback callback) {
    engine::GameObject* layer = Layer();
    if (!layer) return nullptr;
    engine::GameObject* go =
        layer->world().CreateGameObject(kViewPrefix + placement, &layer->transform());
    auto* view = go->AddComponent<TestAdView>();
    view->Setup(placement, kind, std::move(area), std::move(callback), videoSeconds_);
    return view;
}

// A false answer leaves the callback uncalled, so the caller still has to answer. Videos and
// interstitials pass it on to the view, which calls it on closing; opening the same placement
// again stacks a second ad.
bool TestAds::Open(const std::string& placement, TestAdView::Kind kind, AdCallback callback) {
    if (kind == TestAdView::Kind::Native || !Layer()) return false;
    if (kind == TestAdView::Kind::Banner) {
        // A banner does not wait to be closed: it has shown.
        if (!IsShowing(placement)) Add(placement, kind, Banner, nullptr);
        if (callback) callback(ADResult::Success, ADParam{placement});
        return true;
    }
    Add(placement, kind, kind == TestAdView::Kind::Video ? FullScreen : Interstitial,
        std::move(callback));
    return true;
}

bool TestAds::OpenNative(const std::string& placement, int width, int height, int x, int y,
                         int referenceWidth, int referenceHeight) {
    if (!Layer()) return false;
    // Checked here so that a bad request is refused before the old ad goes.
    if (!NativeRect(width, height, x, y, referenceWidth, referenceHeight, 1, 1)) return false;
    Close(placement);
    auto area = [=](int screenWidth, int screenHeight) {
        // Dereferenced without a test because the same captured values have passed the check
        // above.
        const PixelRect p = *NativeRect(width, height, x, y, referenceWidth, referenceHeight,
                                        screenWidth, screenHeight);
        // Turns the top-left origin into a lower-left one: on a screen 1080 high, y = 100 and
        // height 200 give 780.
        return Rect{float(p.x), float(screenHeight - p.y - p.height), float(p.width),
                    float(p.height)};
    };
    return Add(placement, TestAdView::Kind::Native, area, nullptr) != nullptr;
}

int TestAds::Close(const std::string& placement) {
    int closed = 0;
    // Loops over a list of its own, so an ad opened by a callback neither disturbs the loop nor
    // gets closed by it.
    for (TestAdView* view : OpenAds()) {
        if (view->placement() != placement) continue;
        view->Close(view->kind() == TestAdView::Kind::Video ? ADResult::Failed : ADResult::Success);
        ++closed;
    }
    return closed;
}

std::vector<TestAdView*> TestAds::OpenAds() const {
    std::vector<TestAdView*> views;
    engine::World* world = engine::World::current();
    if (!layer_ || &layer_->world() != world) return views;
    for (engine::Transform* child : layer_->transform().children()) {
        engine::GameObject& go = child->gameObject();
        // A closed ad can still be among the children; skipping it makes it count as gone at once.
        if (go.destroyed()) continue;
        if (auto* view = go.GetComponent<TestAdView>()) views.push_back(view);
    }
    return views;
}

TestAdView* TestAds::Find(const std::string& placement) const {
    const std::vector<TestAdView*> views = OpenAds();
    // Searched from the back because later ads lie on top.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if ((*it)->placement() == placement) return *it;
    }
    return nullptr;
}

}  // namespace Nuvo
