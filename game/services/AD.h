// The game's one way into ads. Every ad is a placement of ADName; AD sends its name to the
// publisher SDK (Nuvo::Sdk::Get()). Five kinds are used: rewarded videos, interstitials
// ("plaques"), one banner, the native message ad shown in a HUD frame while a popup is open,
// and a small corner video ad shown in another HUD frame during play.
//
// Interstitials are paced by three rules: none before the tutorial has ended (preference
// "Guide" is 1), none while videos are skipped, and the 1.25 s real-time delay of
// DelayOpenPlaque. The SDK decides whether one is ready.
//
// All static, main thread only; the state lives for the whole run.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "game/services/ADName.h"

namespace engine {
class RectTransform;
}

class AD {
public:
    using Action = std::function<void()>;

    // Videos count as watched at once and no interstitial, banner or native message ad is
    // requested (evaluation and footage builds, the developer panel).
    static inline bool isSkipVideo = false;
    // The banner has been requested and not closed since.
    static inline bool haveOpenedBanner = false;
    // The corner video ad was last opened, not closed.
    static inline bool isShowingHuTui = false;

    // A rewarded video; at most one of the actions runs, chosen by the outcome. A success
    // with a success action sends "ad_video_ready" {"ad_pos": name}.
    static void OpenVideo(ADName name, Action PlaySuccessaction = {}, Action PlayFailedaction = {},
                          Action NotLoadedaction = {});
    static bool IsVideoReady(ADName name);

    // An interstitial now, after the tutorial and unless skipping.
    static void OpenPlaque(ADName name);
    // The same checks now, the request `delayTime` seconds of real time later (without
    // checking again). Needs the scene's CoroutinesMng; without one nothing is requested.
    static void DelayOpenPlaque(ADName name, float delayTime = 1.25f);
    // An interstitial with outcome actions, mapped as for videos; no tutorial check.
    static void OpenPlaque(ADName name, Action PlaySuccessaction, Action PlayFailedaction = {},
                           Action NotLoadedaction = {});
    // An interstitial if the SDK allows the placement at this level (above 0).
    static void OpenPlaque_byLevel(ADName name, int level);
    static void ClosePlaque(ADName name);
    static void CloseAD(ADName name);

    // The banner is requested once until CloseBanner.
    static void OpenBanner();
    static void CloseBanner();
    static bool isBannerShowing() { return haveOpenedBanner; }

    // The native message ad over a canvas rectangle (null: nothing), and its close.
    static void OpenMSGRect(engine::RectTransform* rect);
    static void CloseMSG();
    // The native message ad placed by screen geometry (pixels of engine::Screen).
    static void OpenLoadMsg(float rate = 1.0f);
    static void OpenBottomMSG();
    static void PlayMsgVideo(ADName name, int width, int height, int x, int y);

    // The corner video ad over a canvas rectangle (null: nothing), or over a rectangle of a
    // reference size (origin top left). Requested also while skipping.
    static void OpenHutui(engine::RectTransform* rect);
    static void OpenHutui(float x, float y, engine::Vec2 size, engine::Vec2 winSize);
    static void OpenHutui(float x, float y, float width, float height, float winWidth,
                          float winHeight);
    static void CloseHutui();

    static bool SkipAD() { return isSkipVideo; }
    static void SetSkipVideo() { isSkipVideo = !isSkipVideo; }
    static void OpenMSG() {}

    // Back to the state of a fresh run (tests).
    static void ResetState() { isSkipVideo = haveOpenedBanner = isShowingHuTui = false; }

    // A canvas rectangle as the SDK's native ads take it: position from the top-left
    // corner of its root canvas rectangle, size, and that root's size, in canvas units.
    struct Frame {
        float x = 0, y = 0, width = 0, height = 0, rootWidth = 0, rootHeight = 0;
    };
    static Frame FrameInRoot(const engine::RectTransform& rect);

private:
    static bool PlaqueAllowed();
    static void RequestPlaque(ADName name);
};
