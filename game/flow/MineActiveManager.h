// The root of every stage copy. Children 0..n−1 are the ore veins (the last one, "EndingSet",
// the ending vein beyond the end bridge), children n onward the fossil bones; within a vein
// child 5 is the top block.
//
// One frame after the copy starts it counts the veins and bones (from stage number 20 on the
// bones are destroyed and no vein covers one), hands the regular vein count to the game
// manager, switches off the veins saved as mined in this stage ("MineActive"), has the cost
// and price tables built for the stage's size and places one AI miner. During play it
// records every mined regular vein, and once the way to the end opens it slides the ending
// vein back and puts the ending gem on it.
//
// `instance` is the component of the most recently created copy (set in Awake, cleared in
// OnDestroy). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class EndingGem;

class MineActiveManager : public engine::Component {
public:
    static constexpr const char* kMineActiveKey = "MineActive";
    static constexpr int kTopBlock = 5;
    // From this stage number on the stages have no bones.
    static constexpr int kLastBoneStage = 19;
    static constexpr float kEndingSlide = 2.0f;
    static constexpr float kEndingSlideSeconds = 2.0f;

    static inline MineActiveManager* instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Records the vein `go` (a child of this stage) as mined and switches it off; the store
    // is flushed either way.
    void SaveMineData(engine::GameObject& go);
    // Places an AI miner on the aiNum-th vein that is on and has nothing on its top block.
    void InitAI(int aiNum);
    // Slides the ending vein kEndingSlide units toward −z.
    void EndingMineSetMove();
    // The gem on the ending vein's top block, switched on and spinning.
    void SetEndingGem(EndingGem& gem);
    int GetBoneCount() const { return _boneCount; }

    // For tests and the state dump.
    int activeCount() const { return _activeCount; }
    int childMineCount() const { return _childMineCount; }
    bool started() const { return _started; }

private:
    engine::Routine StageStart();
    void CountBones(bool destroyBones);
    void RestoreMinedVeins();
    void PlaceAI(int stageNum);
    engine::GameObject* Vein(int index) const;
    engine::Transform* TopBlock(int index) const;

    int _activeCount = 0;
    int _childMineCount = 0;
    // Veins mined in this stage, in the order they were mined (as stored).
    std::vector<int> _minedVeins;
    std::string _minedText;  // the list as stored, kept for the next save
    int _boneCount = 0;
    bool _started = false;
};
