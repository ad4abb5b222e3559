// One test ad on the screen, as the desktop SDK draws it: a full-screen video panel with a
// real-time countdown and a close button, or a framed placeholder (interstitial, banner,
// native ad) with a small label. It lives on its own object under the test-ad canvas
// (1 canvas unit = 1 screen pixel) and lays itself out again when the screen changes size.
//
// The result is called back once: a video succeeds when its countdown runs out and fails
// when it is closed before; an interstitial succeeds when it is closed. While a full-screen
// ad is up, the world's sound is paused. An ad removed with its world (scene cleared, world
// gone) drops its callback: the game objects it would reach are going too.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "sdk/Sdk.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Nuvo {

class TestAdView : public engine::Component {
public:
    enum class Kind { Video, Interstitial, Banner, Native };
    // The ad's rectangle on a screen of `width` × `height` pixels, origin lower left.
    using Area = std::function<engine::Rect(int width, int height)>;

    // Builds the widgets; call once, right after adding the component.
    void Setup(std::string placement, Kind kind, Area area, AdCallback callback,
               float videoSeconds);

    const std::string& placement() const { return placement_; }
    Kind kind() const { return kind_; }
    bool fullScreen() const { return kind_ == Kind::Video || kind_ == Kind::Interstitial; }
    // Real seconds until a video has played out (0 for the other kinds).
    float secondsLeft() const { return secondsLeft_; }
    // Null for banners and native ads, which only the game closes.
    engine::Button* closeButton() const { return close_; }
    // Where the ad is now, in screen pixels (origin lower left).
    engine::Rect area() const { return laidOut_; }

    // Removes the ad; a waiting callback gets `result`.
    void Close(ADResult result);

    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Layout(int width, int height);
    void HoldSound(bool hold);
    void ShowCountdown();

    std::string placement_;
    Kind kind_ = Kind::Native;
    Area areaOf_;
    AdCallback callback_;
    float secondsLeft_ = 0.0f;
    bool holdingSound_ = false;
    bool closed_ = false;

    engine::Rect laidOut_;
    int laidOutWidth_ = -1;
    int laidOutHeight_ = -1;
    int shownSeconds_ = -1;
    engine::Image* frame_ = nullptr;
    engine::Image* inner_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* label_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Text* hint_ = nullptr;
    engine::Button* close_ = nullptr;
    engine::Text* closeText_ = nullptr;
};

}  // namespace Nuvo
