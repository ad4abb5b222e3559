/*
 * Drives a stage from spawn to clear. Start picks the ore materials and spawns the stage;
 * ClearMineSet then counts mined veins until the share and the bones allow OpenNextBridge, and
 * StageClear reports, resets, saves and sends the avatar on its walk. The flag _isClear makes sure
 * that the way opens once per stage, whether the last vein or the last bone completes it, and
 * StageReset lowers it again. The remaining methods handle upgrades, the walkway's scrolling, the
 * AI miners and the cameras, which are switched by activating their objects.
 */
#include "game/flow/GameManager.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/render/VirtualCamera.h"
#include "game/collectibles/BoneManager.h"
#include "game/collectibles/GemManager.h"
#include "game/economy/DataManager.h"
#include "game/flow/BackGroundManager.h"
#include "game/flow/MineActiveManager.h"
#include "game/flow/SceneryMotion.h"
#include "game/flow/StageManager.h"
#include "game/player/ItemController.h"
#include "game/player/MovingWalk.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/rewards/RewardManager.h"
#include "game/services/MD.h"
#include "game/ui/StageClearBanner.h"
#include "game/ui/UIManager.h"

namespace {

UIManager* Hud() {
    return UIManager::instance;
}

PlayerController* Controller() {
    return PlayerController::instance;
}

void OpenMovingWalk() {
    if (MovingWalk::instance) MovingWalk::instance->OpenMovingWalk();
}

// A camera object's virtual camera follows `target`.
void SetFollowTarget(engine::GameObject& cam, engine::Transform* target) {
    if (auto* v = cam.GetComponent<engine::VirtualCamera>()) v->SetFollow(target);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void ResetOffset(const std::shared_ptr<engine::Material>& material) {
    // These materials are not copied here, so an offset left by an earlier scroll would otherwise
    // stay.
    if (material) material->SetTextureOffset("_MainTex", engine::Vec2(0.0f));
}

}  // namespace

void GameManager::Awake() {
    engine::Time::targetFrameRate = 60;
    // One thumb steers: a finger that joins another on the screen is ignored.
    world().Get<engine::InputService>().SetMultiTouchEnabled(false);
    instance = this;
}

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameManager::Start() {
    ResetOffset(_convMat);
    ResetOffset(_magmaMat);
    ResetOffset(_movingWalkMat);
    StartCoroutine(SceneryMotion::ScrollTexture(_convMat, {0.0f, 1.0f}, 3.0f, true));
    StartCoroutine(SceneryMotion::ScrollTexture(_magmaMat, {0.0f, 1.0f}, 5.0f, false));
    StartCoroutine(SceneryMotion::BobLocalY(_sellText, 2.8f, 0.8f));
    StartCoroutine(SceneryMotion::BobLocalY(_upgradeText, 2.8f, 0.8f));

    DataManager* data = DataManager::instance;
    if (!data) {
        engine::Log::Error("GameManager: no DataManager; the stage is not spawned");
        // The scrolling and bobbing started above go on even without a stage.
        return;
    }
    // The stage's blocks take their material from MineColorNum while they are created.
    _mineColorNum = data->StageNum() % MineMatSetCount();
    if (StageManager::instance) StageManager::instance->SpawnStage();
    // The walkway is opened one step per saved level, so a MovingSkill of 3 calls it three times.
    for (int i = 0; i < data->PlayerDatas.MovingSkill; ++i)
        OpenMovingWalk();
}

int GameManager::MineMatSetCount() const {
    const ResourceManager* res = ResourceManager::instance;
    const int n = res ? static_cast<int>(res->MineMatsList.size()) : kDefaultMineMatSetCount;
    // The result is a divisor in StageNum() % MineMatSetCount(), so an empty list must not give 0.
    // With 5 sets, stage 7 uses set 2.
    return n > 0 ? n : kDefaultMineMatSetCount;
}

void GameManager::UpgradeSkill(int index, bool isRV) {
    char line[48];
    // The longest line, with an 11-character index and "False", has 28 characters. It fits the
    // buffer, so the returned length is also the length of the text in it.
    const int length =
        std::snprintf(line, sizeof line, "index:%d isRV:%s", index, isRV ? "True" : "False");
    engine::Log::Info(std::string_view(line, static_cast<std::size_t>(length)));
    DataManager* data = DataManager::instance;
    if (!data) return;
    switch (index) {
        case 2:
            // Gold is checked for a paid upgrade alone; isRV is passed on to SkillLevelUp, which
            // is told in this way how the level was obtained.
            if (!isRV && !data->IsEnoughGold(2)) return;
            data->SkillLevelUp(2, isRV);
            break;
        case 1:
            if (!isRV && !data->IsEnoughGold(1)) return;
            // Saved first: the avatar reads the new level.
            data->SkillLevelUp(1, isRV);
            if (Controller()) Controller()->BagLevelUp();
            break;
        case 0:
            if (!isRV && !data->IsEnoughGold(0)) return;
            data->SkillLevelUp(0, isRV);
            if (Controller()) Controller()->PowerLevelUp();
            break;
        default:
            return;
    }
    // Reached after a level was gained: a refused purchase or an unknown index has returned above,
    // without sound, effect or refresh.
    if (AudioManager::instance) AudioManager::instance->PlayUpgradeSound();
    if (ParticleManager::instance) ParticleManager::instance->ShowUpgradeEffect();
    if (Hud()) {
        Hud()->RefreshMoney();
        Hud()->RefreshUpgradeUI();
    }
}

float GameManager::GetProgressValue() const {
    // Both counts are cast first, since an integer division would give 0 until the last vein. The
    // total must be set before veins are counted: with a total of 0 the result is NaN for 0 mined,
    // which fails the comparisons here, and infinity for more.
    return static_cast<float>(CurrentMineSetCount) / static_cast<float>(TotalMineSetCount);
}

void GameManager::ClearMineSet() {
    CurrentMineSetCount += 1;
    float fill = GetProgressValue();
    const bool bonesPlaced = !BoneManager::instance || BoneManager::instance->IsAllCorrect();
    // Of 20 veins, 16 give 0.8 and are too few; the 17th gives 0.85 and opens the way if the bones
    // are placed. Without the bones the bar shows the true share; with them it jumps to full
    // although veins are left.
    if (fill >= kClearRatio && bonesPlaced) {
        // Veins mined after the opening still come through here, and without the flag each would
        // open the way again.
        if (!_isClear) {
            _isClear = true;
            OpenNextBridge();
        }
        fill = 1.0f;
    }
    if (Hud()) Hud()->SetProgress(fill);
}

// Does not look at _isClear itself; both callers test and set it first.
void GameManager::OpenNextBridge() {
    if (GemManager::instance) GemManager::instance->EndingGemSetting();
    if (BackGroundManager::instance) BackGroundManager::instance->LinkEndBridge();
    if (MineActiveManager::instance) MineActiveManager::instance->EndingMineSetMove();
}

void GameManager::StageClear() {
    DataManager* data = DataManager::instance;
    // Reported before the number advances, so it names the stage just finished.
    if (data) MD::AddMd("self_game", "map_finish", std::to_string(data->StageNum()));
    // StageReset leaves the total alone, so it is cleared here and waits for the next layout.
    TotalMineSetCount = 0;
    StageReset();
    if (RewardManager::instance) RewardManager::instance->ResetReward();
    if (ItemController::instance) ItemController::instance->ResetMinePiece();
    // One flush holds the next stage number and the case its bones go into: a quit at any
    // frame of the clear walk relaunches into the same next stage.
    if (BoneManager::instance) BoneManager::instance->SaveStageEnd();
    if (data) data->ClearSaveData();
    if (Hud()) Hud()->ResetUI();
    // Computed again after the number has advanced, so that blocks created from now on take the
    // new stage's material.
    if (data) _mineColorNum = data->StageNum() % MineMatSetCount();
    if (Controller()) Controller()->PlayerClearMove();
    // The walk's banner: the number of the stage being entered (StageNum has advanced).
    if (StageClearBanner::instance && data) StageClearBanner::instance->Show(data->StageNum() + 1);
    // Switched off outright because OnOffGemCam is a toggle: a camera left on here would make its
    // next call switch it off instead of on.
    if (_gemCam && _gemCam->activeSelf()) _gemCam->SetActive(false);
    SetActive(_endingCam, true);
}

void GameManager::StageReset() {
    if (_movingWalkTw.IsRunning()) {
        StopCoroutine(_movingWalkTw);
        // The handle is emptied together with the stop, so IsMovingWalkScrolling reports false
        // until a new scroll starts.
        _movingWalkTw = {};
        ResetOffset(_movingWalkMat);
    }
    _isClear = false;
    CurrentMineSetCount = 0;
}

void GameManager::StartMovingWalkScroll(float direction) {
    // The running scroll is stopped first, or two routines would write the same offset in
    // different directions.
    if (_movingWalkTw.IsRunning()) StopCoroutine(_movingWalkTw);
    _movingWalkTw = StartCoroutine(
        SceneryMotion::ScrollTexture(_movingWalkMat, {0.0f, direction}, 3.0f, false));
}

void GameManager::FirstOnMovingWalk() {
    StartMovingWalkScroll(-1.0f);
}

void GameManager::SetMovingWalkDir(bool isUp) {
    StartMovingWalkScroll(isUp ? -1.0f : 1.0f);
}

void GameManager::AddAIPlayer(engine::Component* ai) {
    _aiList.emplace_back(ai);
}

void GameManager::ResetAI() {
    for (const auto& ai : _aiList) {
        // A miner destroyed elsewhere leaves an empty reference in the list, which is skipped.
        if (!ai) continue;
        // Stopped before the object is given up, so that no routine goes on working with a miner
        // that is being removed.
        ai->StopAllCoroutines();
        world().Destroy(&ai->gameObject());
    }
    _aiList.clear();
}

void GameManager::OnMainCam(engine::Transform* target) {
    if (_mainCam) SetFollowTarget(*_mainCam, target);
    // Hands the view back from the ending camera that StageClear switched on, even when there is
    // no main camera to aim.
    SetActive(_endingCam, false);
}

void GameManager::OnOffUpgrdeCam(bool isOn) {
    SetActive(_upgradeCam, isOn);
}

void GameManager::OnOffBridgeCam(bool isOn, float posZ) {
    if (!_bridgeCam) return;
    // A posZ of 0, the default, leaves the camera where it is, as when LinkEndBridge switches it
    // off. The move comes before the switch so that the view does not open on the old place.
    if (posZ > 0.0f) {
        engine::Vec3 p = _bridgeCam->transform().position();
        p.z = posZ;
        _bridgeCam->transform().SetPosition(p);
    }
    _bridgeCam->SetActive(isOn);
}

void GameManager::OnOffFirstUpgradeCam() {
    StartCoroutine(FirstUpgradeCamRoutine());
}

engine::Routine GameManager::FirstUpgradeCamRoutine() {
    SetActive(_firstUpgradeCam, true);
    co_await engine::WaitForSeconds(1.5f);
    SetActive(_firstUpgradeCam, false);
}

void GameManager::OnOffGemCam() {
    // Flips the current state, so callers must pair their calls, as
    // BackGroundManager::ReviewRoutine does.
    if (_gemCam) _gemCam->SetActive(!_gemCam->activeSelf());
}

void GameManager::OnOffBoneCam(bool isOn) {
    SetActive(_boneCam, isOn);
}

void GameManager::SetBoneCamFollowTarget(engine::Transform* target) {
    if (_boneCam) SetFollowTarget(*_boneCam, target);
}

void GameManager::OnOffBoneCaseCam(bool isOn) {
    SetActive(_boneCaseCam, isOn);
}

void GameManager::SetBoneCaseCamFollowTarget(engine::Transform* target) {
    if (_boneCaseCam) SetFollowTarget(*_boneCaseCam, target);
}

void GameManager::BoneCamOffDelay(bool isCollect) {
    StartCoroutine(BoneCamOffRoutine(isCollect));
}

engine::Routine GameManager::BoneCamOffRoutine(bool isCollect) {
    co_await engine::WaitForSeconds(isCollect ? 1.2f : 0.5f);
    SetActive(_boneCaseCam, false);
    // The bones were completed after every regular vein was mined.
    if (!_isClear && GetProgressValue() == 1.0f) {
        _isClear = true;
        OpenNextBridge();
    }
    // Cleared last, after the case view has ended.
    if (Controller()) Controller()->IsTouchStop = false;
}
