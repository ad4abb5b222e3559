/*
 * Runs the popup's cycle as a chain of coroutines: wait for the tutorial, the pause and the other
 * popups, then show the offer. Closing it, by button or after a watched video, goes through
 * close(), which starts the next wait. `_showCo` holds that wait, while `_addspeedCo` separately
 * times the speed-up, so the offer can come back while a speed-up still runs.
 */
#include "game/rewards/AddSpeed.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/FloatText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/DataPrefabs.h"
#include "game/economy/SavedValue.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/rewards/RewardManager.h"
#include "game/services/AD.h"
#include "game/services/MD.h"
#include "game/services/NetServe.h"
#include "game/ui/UIManager.h"
#include "game/util/CoroutinesMng.h"
#include "game/util/Util.h"

using engine::Log;
using engine::Routine;

namespace {

constexpr const char* kSpeedKey = "AddSpeed";

// The shortest text that reads back as `value` ("40", "40.5").
std::string FloatText(float value) {
    // The buffer is not zero-terminated, so the string is built from the end pointer ToChars
    // returns.
    char buffer[32];
    const auto result = engine::ToChars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool TutorialDone() {
    return SavedValue::Flag("Guide") == 1;
}

}  // namespace

void AddSpeed::Start() {
    if (RewardBtn) RewardBtn->onClick.AddListener([this] { GetReward(); });
    if (CloseBtn) CloseBtn->onClick.AddListener([this] { close(); });
    _showCo = StartCoroutine(FirstShowing(this));
}

// Empty entries are skipped, and with no entries at all the offer may show.
bool AddSpeed::isCanShow() const {
    for (const auto& p : pop) {
        if (p && p->activeSelf()) return false;
    }
    return true;
}

bool AddSpeed::IsShowing() const {
    return bg && bg->activeSelf();
}

float AddSpeed::Pause() const {
    // Tested before the sign because every comparison with NaN is false, so it would slip through
    // the clamp below. A pause of -5 becomes 0.
    const float pause = NetServe::showAdPlaqueInterval_Time;
    // A pause that is no number would never end; a negative one is no pause.
    if (std::isnan(pause)) return kDefaultPause;
    return pause < 0.0f ? 0.0f : pause;
}

void AddSpeed::StartShowing() {
    // One showing at a time: a second close before the offer is back restarts the pause.
    StopCoroutine(_showCo);
    _showCo = StartCoroutine(Showing(this));
}

Routine AddSpeed::FirstShowing(AddSpeed* self) {
    // Lets one frame pass before the first check; later rounds go straight to Showing.
    co_await engine::NextFrame();
    co_await Showing(self);
}

Routine AddSpeed::Showing(AddSpeed* self) {
    Log::Error("等待引导");
    co_await engine::WaitUntil(TutorialDone);
    // Read only once the tutorial is done, so a remote value that arrives in the meantime still
    // counts.
    const float pause = self->Pause();
    Log::Error("等待Time：" + FloatText(pause));
    co_await engine::WaitForSeconds(pause);
    Log::Error("等待其他页面关闭");
    auto noOtherPopup = [self] { return self->isCanShow(); };
    co_await engine::WaitUntil(noOtherPopup);
    self->Show();
}

void AddSpeed::Show() {
    if (bg) bg->SetActive(true);
    if (UIManager::instance) UIManager::instance->ShowCommonMsg();
    AD::CloseHutui();
    if (CloseBtn) CloseBtn->gameObject().SetActive(false);
    AD::DelayOpenPlaque(ADName::active_plaqueA, 1.25f);
    // The routine is this component's: it ends with it, so `this` is alive when it runs.
    StartCoroutine(CoroutinesMng::DoAction(kCloseButtonDelay, [this] {
        if (CloseBtn) CloseBtn->gameObject().SetActive(true);
    }));
}

void AddSpeed::close() {
    if (bg) bg->SetActive(false);
    if (UIManager::instance) UIManager::instance->ShowADHT();
    AD::CloseMSG();
    StartShowing();
}

void AddSpeed::GetReward() {
    // The SDK may answer after this scene is gone.
    engine::Ref<AddSpeed> self(this);
    AD::OpenVideo(ADName::box_mfzs, [self] {
        if (!self) return;
        PlayerController* controller = PlayerController::instance;
        // Without a player the skate is not switched on, but the flag and the timer below still
        // run.
        if (Player* player = controller ? controller->_player.get() : nullptr) player->SkateOn();
        DataPrefabs::SetString(kSpeedKey, "True");
        // Stops the earlier timer first; otherwise it would write "False" and end the speed-up in
        // the middle of the new one.
        self->StopCoroutine(self->_addspeedCo);
        self->_addspeedCo = self->StartCoroutine(SpeedUpTimer(self.get()));
        self->close();
        MD::AddMd("self_buff", "speed", "2");
    });
}

Routine AddSpeed::SpeedUpTimer(AddSpeed* self) {
    int t = kTimerStart;
    for (;;) {
        // Counts down before waiting: t is 299 during the first wait and 179 after the 121st, the
        // first value below 180.
        t -= 1;
        co_await Util::WaitGet(1.0f);
        if (t < kTimerEnd) break;
    }
    DataPrefabs::SetString(kSpeedKey, "False");
    if (RewardManager::instance) RewardManager::instance->CloseAddSpeed();
    // Clears the handle so that it no longer refers to the finished timer.
    self->_addspeedCo = {};
}
