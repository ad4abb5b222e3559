/*
 * Swaps stage copies, with the old one always removed before the new one is looked for, so each
 * early return in the spawn leaves no current stage. A copy becomes current only once its
 * component is found, and only then is its number reported.
 */
#include "game/flow/StageManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/economy/DataManager.h"
#include "game/economy/DataPrefabs.h"
#include "game/economy/SavedValue.h"
#include "game/flow/MineActiveManager.h"
#include "game/services/MD.h"

void StageManager::Awake() {
    instance = this;
}

void StageManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void StageManager::RemoveStage() {
    if (!_currentStage) return;
    engine::GameObject& copy = _currentStage->gameObject();
    // Cleared before the copy is switched off, so currentStage() no longer gives the outgoing
    // stage to code that this sets off.
    _currentStage = {};
    copy.SetActive(false);
    world().Destroy(&copy);
}

void StageManager::SpawnStage() {
    RemoveStage();
    DataManager* data = DataManager::instance;
    if (!data || _stages.empty()) return;
    const int stageNum = data->StageNum();
    const int count = static_cast<int>(_stages.size());
    // The second modulo lifts a negative remainder into range: with 5 templates, stage 7 gives 2
    // and -1 gives 4.
    const int index = ((stageNum % count) + count) % count;
    const std::string& name = _stages[static_cast<std::size_t>(index)];

    engine::GameObject* copy = world().Instantiate(name, engine::Vec3(0.0f), engine::Identity());
    if (!copy) return;
    auto* stage = copy->GetComponent<MineActiveManager>();
    if (!stage) {
        engine::Log::Error("StageManager: template \"" + name + "\" has no MineActiveManager");
        world().Destroy(copy);
        return;
    }
    _currentStage = engine::Ref<MineActiveManager>(stage);
    ReportStageEntry(stageNum);
}

void StageManager::ReportStageEntry(int stageNum) {
    int reported = DataPrefabs::GetInt(kReportedStageKey, -1);
    // A number no stage has had would silence the report for good.
    if (reported < -1 || reported > DataManager::kLastStageNum) {
        SavedValue::ReportDamaged(
            kReportedStageKey, std::to_string(reported),
            "a stage number from -1 to " + std::to_string(DataManager::kLastStageNum), "-1");
        reported = -1;
    }
    // Only a number above the stored one goes on, so replaying a stage is silent. The default of
    // -1 lets stage 0 through.
    if (reported >= stageNum) return;
    MD::AddMd("self_game", std::string("map_in"), std::to_string(stageNum));
    DataPrefabs::SetInt(kReportedStageKey, stageNum);
}
