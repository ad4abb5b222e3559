/*
 * Turns game calls into SDK requests: a method checks its own conditions, converts the ADName to
 * text and calls OpenAd, OpenYsAd or CloseAd. Outcome actions travel inside the callback built by
 * MapResult, while requests without actions ignore the result. Native ads also need a position and
 * size, taken from a canvas rectangle through FrameInRoot or computed from the screen size, and
 * passed as whole numbers. The static flags are the shared state: isSkipVideo turns many requests
 * away on entry, and haveOpenedBanner keeps the banner from being requested twice.
 */
#include "game/services/AD.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/SavedValue.h"
#include "game/services/MD.h"
#include "game/util/CoroutinesMng.h"
#include "game/util/FDebug.h"
#include "sdk/Sdk.h"

using engine::Log;
using engine::RectTransform;
using FDebug::debug;
using Nuvo::ADParam;
using Nuvo::ADResult;

namespace {

Nuvo::Sdk& Sdk() {
    return Nuvo::Sdk::Get();
}

void IgnoreResult(ADResult, const ADParam&) {}

// Runs the action that belongs to `result`; with `event`, a success with a success action
// also sends "ad_video_ready".
Nuvo::AdCallback MapResult(ADName name, AD::Action success, AD::Action failed, AD::Action notLoaded,
                           bool event) {
    // The closure owns the moved actions, because the SDK may call back after the opening method
    // has returned. Each action is tested first, since calling an empty std::function throws.
    return [name, success = std::move(success), failed = std::move(failed),
            notLoaded = std::move(notLoaded), event](ADResult result, const ADParam&) {
        switch (result) {
            case ADResult::NotReady:
                if (notLoaded) notLoaded();
                break;
            case ADResult::Failed:
                if (failed) failed();
                break;
            case ADResult::Success:
                if (success) {
                    success();
                    if (event) MD::AddMd("ad_video_ready", "ad_pos", ToString(name));
                }
                break;
        }
    };
}

// The cast drops the fraction toward zero: 12.9 becomes 12 and -0.5 becomes 0.
int Truncate(float v) {
    return static_cast<int>(v);
}

}  // namespace

void AD::OpenVideo(ADName name, Action PlaySuccessaction, Action PlayFailedaction,
                   Action NotLoadedaction) {
    // Skipping does what MapResult does for a success, the action first and then the event, but
    // both run before OpenVideo returns.
    if (isSkipVideo) {
        if (PlaySuccessaction) {
            PlaySuccessaction();
            MD::AddMd("ad_video_ready", "ad_pos", ToString(name));
        }
        return;
    }
    Sdk().OpenAd(ToString(name),
                 MapResult(name, std::move(PlaySuccessaction), std::move(PlayFailedaction),
                           std::move(NotLoadedaction), true));
}

bool AD::IsVideoReady(ADName name) {
    const std::string text = ToString(name);
    // Asked at every refresh of the upgrade panel: its lines are put together in one buffer.
    static std::string line;
    line.assign("unity:IsVideoReady:").append(text);
    debug::Log(line);
    // While skipping, the SDK is not asked and every placement counts as ready, which matches
    // OpenVideo succeeding at once.
    const bool ready = isSkipVideo || Sdk().IsAdReady(text);
    line.assign("=========> AD ")
        .append(text)
        .append(" isReady = ")
        .append(ready ? "True" : "False");
    debug::Log(line);
    return ready;
}

bool AD::PlaqueAllowed() {
    return SavedValue::Flag("Guide") == 1 && !isSkipVideo;
}

void AD::RequestPlaque(ADName name) {
    const std::string text = ToString(name);
    char line[96];
    // snprintf returns the length the full text would need, not what it stored. A 200-character
    // line would give 200, so the view is cut to the 95 characters the buffer holds besides its
    // terminator.
    const int length = std::snprintf(line, sizeof line, "=========> OpenPlaque %s", text.c_str());
    Log::Info(std::string_view(line, std::min(static_cast<std::size_t>(length), sizeof line - 1)));
    Sdk().OpenAd(text, IgnoreResult);
}

void AD::OpenPlaque(ADName name) {
    if (PlaqueAllowed()) RequestPlaque(name);
}

void AD::DelayOpenPlaque(ADName name, float delayTime) {
    if (!PlaqueAllowed() || !CoroutinesMng::instance) return;
    // Only the name is captured, by value, so the request does not depend on the caller still
    // existing when the delay ends.
    CoroutinesMng::instance->StartSchedule(
        delayTime, [name] { RequestPlaque(name); }, true);
}

// This overload has no default for the success action, so a call with the name alone picks the
// tutorial-checked one above. The final false given to MapResult means a success sends no event.
void AD::OpenPlaque(ADName name, Action PlaySuccessaction, Action PlayFailedaction,
                    Action NotLoadedaction) {
    Log::Info("unity:OpenPlaque:" + ToString(name));
    if (isSkipVideo) {
        if (PlaySuccessaction) PlaySuccessaction();
        return;
    }
    Sdk().OpenAd(ToString(name),
                 MapResult(name, std::move(PlaySuccessaction), std::move(PlayFailedaction),
                           std::move(NotLoadedaction), false));
}

void AD::OpenPlaque_byLevel(ADName name, int level) {
    const std::string text = ToString(name);
    debug::Log("=========> OpenPlaque " + text + "=========> level " + std::to_string(level));
    // The SDK's level rule is asked only for levels from 1 up; the log line above is written even
    // when the request is dropped here.
    if (isSkipVideo || level <= 0) return;
    if (!Sdk().IsAdBeOpenInLevel(text, level)) return;
    Sdk().OpenAd(text, IgnoreResult);
}

void AD::ClosePlaque(ADName name) {
    debug::Log("=========> ClosePlaque " + ToString(name));
    Sdk().CloseAd(ToString(name));
}

void AD::CloseAD(ADName name) {
    Sdk().CloseAd(ToString(name));
}

void AD::OpenBanner() {
    if (isSkipVideo || haveOpenedBanner) return;
    Sdk().OpenAd(ToString(ADName::banner));
    // Set as soon as the request is made, without waiting for an outcome, so repeated calls do not
    // stack up requests.
    haveOpenedBanner = true;
}

void AD::CloseBanner() {
    // Clearing the flag lets the next OpenBanner request again. The close is sent even if no
    // banner was requested.
    haveOpenedBanner = false;
    Sdk().CloseAd(ToString(ADName::banner));
}

// Climbs to the topmost rectangle and measures against it. Corner 0 is the bottom left and corner
// 2 the top right, so a rectangle that is itself the root gets position 0, 0.
AD::Frame AD::FrameInRoot(const RectTransform& rect) {
    const RectTransform* root = &rect;
    while (const RectTransform* parent = root->parentRectTransform())
        root = parent;
    // Both rectangles in screen pixels, then in the root's units (its rectangle may be
    // scaled to the screen, as a canvas is).
    const auto rc = rect.GetWorldCorners();
    const auto oc = root->GetWorldCorners();
    const engine::Rect rootRect = root->rect();
    const float pxWidth = oc[2].x - oc[0].x;
    const float pxHeight = oc[2].y - oc[0].y;
    // Root units per pixel; 1 is used when either size is unusable, which also avoids dividing by
    // zero.
    const float sx = rootRect.width > 0.0f && pxWidth != 0.0f ? rootRect.width / pxWidth : 1.0f;
    const float sy = rootRect.height > 0.0f && pxHeight != 0.0f ? rootRect.height / pxHeight : 1.0f;
    Frame f;
    f.x = (rc[0].x - oc[0].x) * sx;
    // Screen y grows upward but the frame's y grows downward, so the distance is taken between the
    // two top edges. With a root 1920 pixels and 960 units high, the scale is 0.5, and a top edge
    // 200 pixels below the root's gives y = 100.
    f.y = (oc[2].y - rc[2].y) * sy;
    f.width = (rc[2].x - rc[0].x) * sx;
    f.height = (rc[2].y - rc[0].y) * sy;
    f.rootWidth = rootRect.width;
    f.rootHeight = rootRect.height;
    return f;
}

void AD::OpenMSGRect(RectTransform* rect) {
    if (isSkipVideo || !rect) return;
    const Frame f = FrameInRoot(*rect);
    Sdk().OpenYsAd(ToString(ADName::load_msg), Truncate(f.width), Truncate(f.height), Truncate(f.x),
                   Truncate(f.y), Truncate(f.rootWidth), Truncate(f.rootHeight));
}

void AD::CloseMSG() {
    Sdk().CloseAd(ToString(ADName::load_msg));
}

void AD::OpenLoadMsg(float rate) {
    if (isSkipVideo) return;
    Log::Info("=========> AD OpenLoadMsg");
    const int W = engine::Screen::width;
    const int H = engine::Screen::height;
    // A zero width would make the ratio below a division by zero.
    if (W <= 0 || H <= 0) return;
    const float ratio = static_cast<float>(H) / static_cast<float>(W);
    const float shorter = static_cast<float>(ratio < 1.0f ? H : W);
    // On a portrait screen a rate below 1 gains the extra height ratio. For 800 x 1000 and rate
    // 0.5, t = 1.25 - 1 + 0.5 = 0.75, so side = 0.75 * 800 - 40 = 560, x = 120 and y = 1000 - 560
    // - 20 = 420. The clamp keeps the square within the shorter side.
    float t = ratio > 1.0f && rate < 1.0f ? ratio - 1.0f + rate : rate;
    t = std::clamp(t, 0.0f, 1.0f);
    const int side = static_cast<int>(std::floor(t * shorter - 40.0f));
    Sdk().OpenYsAd(ToString(ADName::load_msg), side, side, (W - side) / 2, H - side - 20, W, H);
}

void AD::OpenBottomMSG() {
    if (isSkipVideo) return;
    const int W = engine::Screen::width;
    const int H = engine::Screen::height;
    // b is the distance of the ad's top from the bottom edge, at most half the screen. For H =
    // 1920 it is about 951.1, giving y = 968; for H = 1080 the 1.75 minimum gives 936.25, which is
    // cut to 540, so y = 540.
    double b = std::max(static_cast<double>(H) / 1080.0, 1.75) * 535.0;
    const int half = H / 2;
    if (b > half) b = half;
    PlayMsgVideo(ADName::load_msg, W, 0, 0, static_cast<int>(H - b));
}

void AD::PlayMsgVideo(ADName name, int width, int height, int x, int y) {
    if (isSkipVideo) return;
    const std::string text = ToString(name);
    // Readiness is asked before opening here, unlike in OpenMSGRect and OpenLoadMsg; an ad that is
    // not ready leaves only an error line.
    if (!Sdk().IsAdReady(text)) {
        Log::Error(text + "广告未就绪");
        return;
    }
    Sdk().OpenYsAd(text, width, height, x, y, engine::Screen::width, engine::Screen::height);
}

void AD::OpenHutui(RectTransform* rect) {
    if (!rect) return;
    isShowingHuTui = true;
    const Frame f = FrameInRoot(*rect);
    OpenHutui(f.x, f.y, f.width, f.height, f.rootWidth, f.rootHeight);
}

void AD::OpenHutui(float x, float y, engine::Vec2 size, engine::Vec2 winSize) {
    OpenHutui(x, y, size.x, size.y, winSize.x, winSize.y);
}

void AD::OpenHutui(float x, float y, float width, float height, float winWidth, float winHeight) {
    Log::Info("=========> AD OpenHutui");
    Sdk().OpenYsAd(ToString(ADName::mini_video), Truncate(width), Truncate(height), Truncate(x),
                   Truncate(y), Truncate(winWidth), Truncate(winHeight));
}

void AD::CloseHutui() {
    debug::LogError(" CloseHutui");
    isShowingHuTui = false;
    Log::Info("=========> AD CloseHutui");
    Sdk().CloseAd(ToString(ADName::mini_video));
}
