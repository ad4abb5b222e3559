/*
 * Builds the widgets of one test ad, keeps them laid out and reports how the ad ended. Setup
 * stores the request, then Build creates the widgets and Layout places them, in that order because
 * Layout uses the widget pointers. Update lays out again when the screen size changes and runs a
 * video's countdown. The countdown's end, the close button and outside callers all finish in
 * Close, while OnDestroy covers a view that goes without it.
 */
#include "sdk/TestAdView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Nuvo {

using engine::Vec2;
using engine::Vec4;

namespace {

const Vec4 kBackdrop{0.05f, 0.06f, 0.09f, 0.97f};
const Vec4 kScreenArea{0.15f, 0.19f, 0.29f, 1.0f};
const Vec4 kFrameColor{1.0f, 0.62f, 0.1f, 1.0f};
const Vec4 kInnerColor{0.97f, 0.94f, 0.86f, 1.0f};  // a light card inside the frame
const Vec4 kInk{0.36f, 0.3f, 0.26f, 1.0f};
const Vec4 kCloseColor{1.0f, 1.0f, 1.0f, 0.22f};
const Vec4 kWhite{1.0f};
const Vec4 kGrey{0.72f, 0.74f, 0.8f, 1.0f};

// Place relies on this finding a RectTransform: Child adds one before the widget, and Setup makes
// sure the ad's own object has one for the frame.
engine::RectTransform* Rt(engine::Component* widget) {
    return widget->GetComponent<engine::RectTransform>();
}

template <class W>
W* Child(const char* name, engine::GameObject& parent) {
    engine::GameObject* go = parent.world().CreateGameObject(name, &parent.transform());
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<W>();
}

engine::Text* Label(const char* name, engine::GameObject& parent, std::string text,
                    engine::TextAnchor alignment, Vec4 color) {
    auto* t = Child<engine::Text>(name, parent);
    t->text = std::move(text);
    t->alignment = alignment;
    t->color = color;
    // Labels take no taps, so the text lying over the close button leaves them to the button.
    t->raycastTarget = false;
    return t;
}

// Anchors, pivot, anchored position and size delta in one call.
void Place(engine::Component* widget, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
           Vec2 sizeDelta) {
    engine::RectTransform* rt = Rt(widget);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(position);
}

// The default covers native ads. A video never gets here, as Build labels it with the bare
// placement.
const char* LabelPrefix(TestAdView::Kind kind) {
    switch (kind) {
        case TestAdView::Kind::Interstitial:
            return "测试插屏 ";
        case TestAdView::Kind::Banner:
            return "测试横幅 ";
        default:
            return "测试广告 ";
    }
}

}  // namespace

void TestAdView::Setup(std::string placement, Kind kind, Area area, AdCallback callback,
                       float videoSeconds) {
    placement_ = std::move(placement);
    kind_ = kind;
    areaOf_ = std::move(area);
    callback_ = std::move(callback);
    // A negative length counts as 0, and such a video succeeds at its first Update.
    secondsLeft_ = kind_ == Kind::Video ? std::max(videoSeconds, 0.0f) : 0.0f;
    if (!GetComponent<engine::RectTransform>()) gameObject().AddComponent<engine::RectTransform>();
    Build();
    Layout(engine::Screen::width, engine::Screen::height);
    if (fullScreen()) HoldSound(true);
}

void TestAdView::Build() {
    engine::GameObject& root = gameObject();
    const bool video = kind_ == Kind::Video;
    // The frame catches taps, so nothing of the game under the ad takes them.
    frame_ = root.AddComponent<engine::Image>();
    frame_->color = video ? kBackdrop : kFrameColor;
    inner_ = Child<engine::Image>("Inner", root);
    inner_->color = video ? kScreenArea : kInnerColor;
    inner_->raycastTarget = false;
    if (video) {
        title_ = Label("Title", inner_->gameObject(), "测试视频", engine::TextAnchor::MiddleCenter,
                       kWhite);
        label_ = Label("Placement", inner_->gameObject(), placement_,
                       engine::TextAnchor::LowerCenter, kGrey);
        countdown_ = Label("Countdown", root, "", engine::TextAnchor::MiddleLeft, kWhite);
        hint_ = Label("Hint", root, "看完视频即可获得奖励，提前关闭没有奖励",
                      engine::TextAnchor::UpperCenter, kGrey);
        ShowCountdown();
    } else {
        label_ = Label("Label", inner_->gameObject(), LabelPrefix(kind_) + placement_,
                       engine::TextAnchor::MiddleCenter, kInk);
    }
    if (fullScreen()) {
        auto* closeImage = Child<engine::Image>("Close", root);
        closeImage->color = kCloseColor;
        close_ = closeImage->gameObject().AddComponent<engine::Button>();
        // Closing by hand fails a video, since one that played out has already gone through Close
        // from Update.
        close_->onClick.AddListener(
            [this] { Close(kind_ == Kind::Video ? ADResult::Failed : ADResult::Success); });
        closeText_ = Label("Text", closeImage->gameObject(), video ? "关闭" : "×",
                           engine::TextAnchor::MiddleCenter, kWhite);
    }
}

// Places every widget for a screen of this size and notes the size, so that Update can tell when
// it changes. Widget sizes are written for a shorter screen side of 1080 pixels and scaled by u:
// at 540 pixels u is 0.5 and a video's close button, 110 high, takes 55 pixels. Below 108 pixels u
// stays at 0.1.
void TestAdView::Layout(int width, int height) {
    laidOutWidth_ = width;
    laidOutHeight_ = height;
    if (auto* parent = transform().parent()) {
        // One canvas unit per pixel, whatever the screen.
        if (auto* canvas = parent->gameObject().GetComponent<engine::Canvas>()) {
            canvas->referenceResolution =
                Vec2(float(std::max(width, 1)), float(std::max(height, 1)));
            canvas->matchWidthOrHeight = 0.0f;
            canvas->Refresh();
        }
    }
    laidOut_ = areaOf_ ? areaOf_(width, height) : engine::Rect{};
    const Vec2 size = laidOut_.size();
    Place(frame_, Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), laidOut_.min(), size);

    // Pixels per unit of a 1080-pixel-wide portrait screen.
    const float u = std::max(float(std::min(width, height)) / 1080.0f, 0.1f);
    const Vec2 topRight(1.0f);
    if (kind_ == Kind::Video) {
        const float screenWidth = size.x * 0.9f;
        // A 16:9 picture: an ad 1080 pixels wide gets 972 × 546.75.
        const Vec2 screen(screenWidth, screenWidth * 9.0f / 16.0f);
        Place(inner_, Vec2(0.5f, 0.55f), Vec2(0.5f, 0.55f), Vec2(0.5f), Vec2(0.0f), screen);
        Place(title_, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
        title_->fontSize = int(96.0f * u);
        Place(label_, Vec2(0.0f), Vec2(1.0f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, 24.0f * u),
              Vec2(0.0f, 60.0f * u));
        label_->fontSize = int(40.0f * u);
        const Vec2 topLeft(0.0f, 1.0f);
        Place(countdown_, topLeft, topLeft, topLeft, Vec2(48.0f * u, -48.0f * u),
              Vec2(300.0f * u, 110.0f * u));
        countdown_->fontSize = int(64.0f * u);
        // Hangs from the same 55% line the picture is centred on, so half the picture's height
        // plus a gap puts it just below. The negative width leaves 48 * u free at each side.
        Place(hint_, Vec2(0.0f, 0.55f), Vec2(1.0f, 0.55f), Vec2(0.5f, 1.0f),
              Vec2(0.0f, -screen.y * 0.5f - 48.0f * u), Vec2(-96.0f * u, 120.0f * u));
        hint_->fontSize = int(40.0f * u);
        Place(close_, topRight, topRight, topRight, Vec2(-48.0f * u), Vec2(220.0f * u, 110.0f * u));
        closeText_->fontSize = int(48.0f * u);
    } else {
        const float border = std::max(2.0f, std::round(4.0f * u));
        // Stretched over the frame and shrunk by twice the border, which leaves one border's width
        // of frame showing on each side.
        Place(inner_, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(-2.0f * border));
        const float pad = 8.0f * u;
        // 22% of the ad's shorter side, kept between 10 and 36 * u. A 1080 × 168 banner at u = 1
        // gives 36.96, cut to 36. The inner max keeps the upper bound from falling below 10 on
        // small screens, as std::clamp needs its bounds in order.
        const int font =
            int(std::clamp(std::min(size.x, size.y) * 0.22f, 10.0f, std::max(10.0f, 36.0f * u)));
        label_->fontSize = font;
        // The label sits in the middle of the card, clear of the close button.
        const float side = close_ ? 96.0f * u : 0.0f;
        // The button's width is taken off both sides, not just the right, so that the label stays
        // centred.
        Place(label_, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f),
              Vec2(-2.0f * pad - 2.0f * side, -2.0f * pad));
        if (close_) {
            Place(close_, topRight, topRight, topRight, Vec2(-border), Vec2(side));
            closeText_->fontSize = int(64.0f * u);
        }
    }
    if (closeText_) Place(closeText_, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
}

// Rounds up, so 4.2 seconds left reads 5 and 0 appears only at the end. The text is rewritten only
// when the whole number changes; shownSeconds_ starts at -1, so the first call writes it.
void TestAdView::ShowCountdown() {
    const int seconds = int(std::ceil(secondsLeft_));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    countdown_->text = std::to_string(seconds) + " 秒";
}

void TestAdView::Update() {
    if (closed_) return;
    if (engine::Screen::width != laidOutWidth_ || engine::Screen::height != laidOutHeight_)
        Layout(engine::Screen::width, engine::Screen::height);
    if (kind_ != Kind::Video) return;
    // Real time: an ad plays on while the game's time stands still.
    secondsLeft_ -= engine::Time::unscaledDeltaTime;
    // Frame lengths add up with rounding; a few microseconds short is played out.
    if (secondsLeft_ <= 1e-4f) {
        // The last frame can overshoot zero; the reset makes the text and secondsLeft() end on
        // exactly 0.
        secondsLeft_ = 0.0f;
        ShowCountdown();
        Close(ADResult::Success);
        return;
    }
    ShowCountdown();
}

// The order matters. closed_ is set first, so a second Close, even from within the callback, does
// nothing. The callback is taken out before Destroy, so OnDestroy finds none to drop. It runs
// last, when the sound is already released, so a callback that opens another full-screen ad does
// not have its pause undone by this one.
void TestAdView::Close(ADResult result) {
    if (closed_) return;
    closed_ = true;
    HoldSound(false);
    AdCallback callback = std::exchange(callback_, nullptr);
    world().Destroy(&gameObject());
    engine::Log::Info("LocalSdk: test ad " + placement_ +
                      (result == ADResult::Success ? " ends: success" : " ends: failed"));
    if (callback) callback(result, ADParam{placement_});
}

// After Close both steps find nothing to do, so they matter only when the object is destroyed some
// other way.
void TestAdView::OnDestroy() {
    HoldSound(false);
    if (callback_) {
        engine::Log::Info("LocalSdk: test ad " + placement_ +
                          " went with its scene; its result is dropped");
        callback_ = nullptr;
    }
}

// The flag pairs each Pause with at most one Resume, and a view that never paused the sound never
// resumes it. On release the world may have no Audio left, hence the null check.
void TestAdView::HoldSound(bool hold) {
    if (hold == holdingSound_) return;
    holdingSound_ = hold;
    if (hold) {
        world().Get<engine::Audio>().Pause();
    } else if (auto* audio = world().Find<engine::Audio>()) {
        audio->Resume();
    }
}

}  // namespace Nuvo
