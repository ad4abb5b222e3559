// The test ads of windowed desktop runs: each ad the game opens is drawn over the game on a
// canvas of its own (above every other canvas) in the current world, so that a player can see
// and answer it. The SDK decides readiness and results it answers at once; this draws the
// rest. No world, no drawing: Open answers false and the caller answers at once instead.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "sdk/Sdk.h"
#include "sdk/TestAdView.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace Nuvo {

// A rectangle in screen pixels with its origin at the top left, y down.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

class TestAds {
public:
    // Drawn over every canvas of the game.
    static constexpr int kSortingOrder = 30000;

    // `videoSeconds`: real seconds a test video plays before it counts as watched.
    explicit TestAds(float videoSeconds = 5.0f) : videoSeconds_(videoSeconds) {}

    // A video panel, an interstitial or the banner (not a native ad: see OpenNative). A
    // banner already up stays as it is. False when there is no world to draw in.
    bool Open(const std::string& placement, TestAdView::Kind kind, AdCallback callback);
    // A native ad over a rectangle of a reference screen (see NativeRect); it replaces an ad
    // of the same placement. False without a world or for a rectangle that cannot be placed.
    bool OpenNative(const std::string& placement, int width, int height, int x, int y,
                    int referenceWidth, int referenceHeight);
    // Removes every ad of the placement, calling back what waits (a video fails, an
    // interstitial succeeds); returns how many were up.
    int Close(const std::string& placement);

    bool IsShowing(const std::string& placement) const { return Find(placement) != nullptr; }
    // The top-most ad of the placement that is up, or null.
    TestAdView* Find(const std::string& placement) const;
    // Every ad up, bottom first.
    std::vector<TestAdView*> OpenAds() const;
    // The canvas of the ads in the current world, or null before the first ad.
    engine::Canvas* canvas() const;

    // A native ad's pixels on a `screenWidth` × `screenHeight` screen: the request (origin top
    // left, on a reference screen) scaled by screen size over reference size, each value
    // truncated. A width or height of 0 reaches to the reference screen's right or bottom
    // edge. None when a reference side is not positive or a size is negative.
    static std::optional<PixelRect> NativeRect(int width, int height, int x, int y,
                                               int referenceWidth, int referenceHeight,
                                               int screenWidth, int screenHeight);

private:
    engine::GameObject* Layer();
    TestAdView* Add(const std::string& placement, TestAdView::Kind kind, TestAdView::Area area,
                    AdCallback callback);

    float videoSeconds_;
    engine::Ref<engine::GameObject> layer_;
};

}  // namespace Nuvo
