// Keeps exactly one copy of the current stage in the scene: removes the old copy and builds
// a new one from the template of the saved stage number (wrapping over the templates), and
// reports each stage number to analytics the first time it is entered.
//
// One per scene, published in `instance` from Awake to OnDestroy. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class MineActiveManager;

class StageManager : public engine::Component {
public:
    // Enciphered preference key of the highest stage number already reported.
    static constexpr const char* kReportedStageKey = "DataManager.instance.StageNum";

    static inline StageManager* instance = nullptr;

    // Registered stage templates, one per stage; each root carries a MineActiveManager.
    std::vector<std::string> _stages;

    void Awake() override;
    void OnDestroy() override;

    // Replaces the stage copy by a new copy of _stages[StageNum mod count], at the origin.
    void SpawnStage();
    // Switches the current copy off and destroys it; nothing without a copy.
    void RemoveStage();

    MineActiveManager* currentStage() const { return _currentStage.get(); }

private:
    void ReportStageEntry(int stageNum);

    engine::Ref<MineActiveManager> _currentStage;
};
