// Runs the game from launch: spawns the current stage at start, performs the three upgrades
// (0 = Power, 1 = Bag, 2 = Moving), counts the mined veins of the stage toward the way to its
// end (85 % mined and every fossil bone in its case), clears and resets stages, scrolls the
// conveyor, magma and walkway textures, switches the scene's cameras and keeps the live AI
// miners.
//
// One per scene, published in `instance` from Awake to OnDestroy; it must start before the
// avatar. Progress itself lives in DataManager::instance, which this class reads and asks to
// change. The other parts of the game it drives are reached through their `instance`; one
// that is absent is skipped (no bone manager: the stage has no bones to wait for). Main
// thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"

class GameManager : public engine::Component {
public:
    // Ore material sets of the spawn templates while there are no resources to count them.
    static constexpr int kDefaultMineMatSetCount = 5;
    // Share of the regular veins that must be mined before the way to the end opens.
    static constexpr float kClearRatio = 0.85f;

    static inline GameManager* instance = nullptr;

    // Scene references. Labels over the sell and upgrade zones bob up and down.
    engine::Ref<engine::GameObject> _sellText;
    engine::Ref<engine::GameObject> _upgradeText;
    // Scenery materials whose "_MainTex" offset scrolls.
    std::shared_ptr<engine::Material> _convMat;
    std::shared_ptr<engine::Material> _magmaMat;
    std::shared_ptr<engine::Material> _movingWalkMat;
    // Camera objects: switching one on hands it the view, switching it off hands it back.
    // The first three hold virtual cameras whose follow target is also set.
    engine::Ref<engine::GameObject> _mainCam;
    engine::Ref<engine::GameObject> _boneCam;
    engine::Ref<engine::GameObject> _boneCaseCam;
    engine::Ref<engine::GameObject> _upgradeCam;
    engine::Ref<engine::GameObject> _bridgeCam;
    engine::Ref<engine::GameObject> _endingCam;
    engine::Ref<engine::GameObject> _firstUpgradeCam;
    engine::Ref<engine::GameObject> _gemCam;

    // Regular veins of the stage (the ending vein excluded); set by the stage layout, 0 after
    // StageClear.
    int TotalMineSetCount = 0;
    // Veins mined in this stage, restored ones included; the ending vein counts too.
    int CurrentMineSetCount = 0;
    // Haptics on; changed by the settings toggle.
    bool IsHaptic = true;

    // Index of the stage's ore material set: StageNum mod the number of sets.
    int MineColorNum() const { return _mineColorNum; }
    bool isClear() const { return _isClear; }
    bool IsMovingWalkScrolling() const { return _movingWalkTw.IsRunning(); }
    const std::vector<engine::Ref<engine::Component>>& aiList() const { return _aiList; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Buys one level, paid in gold unless isRV (after a rewarded video). A level the player
    // cannot afford is refused silently after the log line.
    void UpgradeSkill(int index, bool isRV = false);
    // One more vein of the stage is mined; may open the way to the end.
    void ClearMineSet();
    // Mined share of the regular veins, in single precision; above 1 once the ending vein
    // is mined.
    float GetProgressValue() const;
    // The ending gem, the end bridge and the ending vein's move, in that order.
    void OpenNextBridge();
    // The ending gem has landed: save the stage's end, advance, start the clear walk.
    void StageClear();
    void StageReset();

    void FirstOnMovingWalk();
    void SetMovingWalkDir(bool isUp);

    void AddAIPlayer(engine::Component* ai);
    // Stops and destroys every AI miner of the stage.
    void ResetAI();

    void OnMainCam(engine::Transform* target);
    void OnOffUpgrdeCam(bool isOn);
    // posZ > 0 first moves the bridge camera to that world z.
    void OnOffBridgeCam(bool isOn, float posZ = 0.0f);
    void OnOffFirstUpgradeCam();
    void OnOffGemCam();
    void OnOffBoneCam(bool isOn);
    void SetBoneCamFollowTarget(engine::Transform* target);
    void OnOffBoneCaseCam(bool isOn);
    void SetBoneCaseCamFollowTarget(engine::Transform* target);
    // A bone was placed in its case: end the case view after 1.2 s (0.5 s unless isCollect)
    // and open the way if every regular vein is already mined.
    void BoneCamOffDelay(bool isCollect);

private:
    int MineMatSetCount() const;
    engine::Routine FirstUpgradeCamRoutine();
    engine::Routine BoneCamOffRoutine(bool isCollect);
    void StartMovingWalkScroll(float direction);

    int _mineColorNum = 0;
    bool _isClear = false;
    engine::RoutineHandle _movingWalkTw;
    std::vector<engine::Ref<engine::Component>> _aiList;
};
