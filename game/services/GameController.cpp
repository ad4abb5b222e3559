/*
 * Sets up the run in Awake, hands over to the game scene in Start and turns the screen's pixel
 * size into canvas measures. Only the component held in Instance does this work; a further one
 * leaves both steps at their first check. FitScreen relies on the flag Awake stored, so it does
 * nothing before that.
 */
#include "game/services/GameController.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/DataPrefabs.h"
#include "game/economy/SavedValue.h"
#include "game/services/AD.h"
#include "game/services/Encryption.h"
#include "game/services/MD.h"
#include "game/services/MDData.h"
#include "game/services/NetServe.h"
#include "game/util/FDebug.h"

using engine::PlayerPrefs;
using engine::Screen;

namespace {
constexpr float kFitScreenDrop = 80.0f;
}

void GameController::Awake() {
    if (!Instance) Instance = this;
    if (Instance != this) return;
    // Until the tutorial has been finished once, every launch starts from the defaults.
    if (SavedValue::Flag("Guide") == 0) DataPrefabs::DeleteAll();
    // Instance is set by now, which NetServe needs to start its routines on this component.
    NetServe::IsHaveNet();
    Enable_Encryption = true;
    Encryption::Enable_Encryption = true;
    FDebug::debug::enable = isShowDebug;
    // Whole-number division: 1080 x 2340 gives 2 and counts as tall, 1080 x 1920 gives 1 and does
    // not.
    if (Screen::width > 0 && Screen::height / Screen::width > 1) isFitScreen = true;
    // Comes after DeleteAll, which would otherwise wipe the grants.
    if (isPingCePackage || isSuCaiPackage) GrantTestBuild();
}

void GameController::GrantTestBuild() {
    PlayerPrefs::SetString("Gold", "100000");
    PlayerPrefs::SetInt("Dia", 1000);
    AD::isSkipVideo = true;
}

void GameController::Start() {
    if (Instance != this || started_) return;
    started_ = true;
    MD::AddMd(MDData::Event_app_loading_show);
    if (loadGameScene) loadGameScene(world());
}

void GameController::OnDestroy() {
    // A surplus component must not clear the pointer to the live one.
    if (Instance == this) Instance = nullptr;
}

bool GameController::WidePhone() {
    // 9:16 is 0.5625 and stays below the limit; 1536 x 2048 is 0.75 and passes.
    return Screen::height > 0 &&
           static_cast<float>(Screen::width) / static_cast<float>(Screen::height) > 0.57f;
}

engine::Vec2 GameController::TrulySizeScreen() {
    const float w = static_cast<float>(Screen::width);
    const float h = static_cast<float>(Screen::height);
    if (w <= 0.0f || h <= 0.0f) return {SCREEN_GRAPHIC_WIDTH, SCREEN_GRAPHIC_HEIGHT};
    // The height stays fixed and the width grows: 1536 x 2048 gives 1440 x 1920. Below, the width
    // is fixed: 720 x 1600 gives 1080 x 2400.
    if (WidePhone()) return {SCREEN_GRAPHIC_HEIGHT * w / h, SCREEN_GRAPHIC_HEIGHT};
    return {SCREEN_GRAPHIC_WIDTH, SCREEN_GRAPHIC_WIDTH * h / w};
}

void GameController::FitScreen(engine::Transform* transform) {
    if (!transform || !Instance || !Instance->isFitScreen) return;
    engine::Vec3 p = transform->localPosition();
    // The move is relative, so a second call on the same transform lowers it by another 80.
    p.y -= kFitScreenDrop;
    transform->SetLocalPosition(p);
}
