// The fossil bones of the current stage and the bone progress: which bones of the case
// being filled are placed, and which case that is. A freed bone rises out of the ground,
// pops and jumps into its case under the bone cameras while touch is blocked; the third
// bone of a case pays 40 diamonds, stored with its placed-flag and shown flying in once it
// has landed. The way to a stage's end needs every bone of the stage
// in its case, a rule waived from stage number 20 on (those stages have no bones).
//
// Bone progress ("BoneData", through DataManager): entries 0 to n − 2 are the placed-flags
// of the current case's slots (1 placed), the last entry is the current case's index, which
// is also the number of completed cases. Fresh: 0, 0, 0, 0.
//
// One per scene, published in `instance` from Awake to OnDestroy. `BoneCaseSet` is a scene
// setting whose child k is case k (a BoneCase). Touch input is blocked
// (PlayerController::IsTouchStop) while a bone is shown; the game manager releases it when
// the case view ends. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class Bone;
class BoneCase;

class BoneManager : public engine::Component {
public:
    // From this stage number on there are no bones and the way needs none.
    static constexpr int kNoBoneStage = 20;
    static constexpr int kBonesPerCase = 3;
    // The bone's motions, in seconds: rise to world y 3, pop (z scale 2), straighten, and
    // the jump into the case (height 5).
    static constexpr float kRiseY = 3.0f;
    static constexpr float kRiseSeconds = 0.4f;
    static constexpr float kPopScaleZ = 2.0f;
    static constexpr float kPopSeconds = 0.8f;
    static constexpr float kStraightenSeconds = 0.3f;
    static constexpr float kJumpHeight = 5.0f;
    static constexpr float kJumpSeconds = 1.0f;

    static inline BoneManager* instance = nullptr;

    // Bones of the current stage not yet collected, in registration order.
    std::vector<engine::Ref<Bone>> StageBoneList;
    engine::Ref<engine::GameObject> BoneCaseSet;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Every bone of the current stage is in its case, or the stage needs none.
    bool IsAllCorrect() const { return _isAllCorrect; }
    const std::vector<int>& currentBoneData() const { return _currentBoneData; }

    // Adds the bone unless it is already registered.
    void RegisterBone(Bone* bone);
    // A bone-cover vein is mined out: frees the first registered bone whose covers are all
    // off and that is not already on its way, if any. One bone per call.
    void GetBone();
    // The stage is cleared, just before its end is saved: a complete case makes way for a
    // new one (0, 0, 0, k + 1), written without a flush so that the stage-end save makes it
    // durable together with the next stage number. An incomplete one is carried on.
    void SaveStageEnd();
    // The next stage has been spawned: its bone state starts; a complete case still left
    // makes way for a new one (saved as 0, 0, 0, k + 1), an incomplete one is carried on.
    void BoneReset();
    // Every placed-flag of the current case is set.
    bool CheckCollect() const;

    BoneCase* GetCase(int index) const;

private:
    engine::Routine StartRoutine();
    int CurrentCaseIndex() const;
    void Save() const;
    // The straightened bone hands its fossil over to the jump into the current case (slot
    // `index`); the landing lights the piece and may complete the case.
    // `completes`: this bone's flag completed the case, whose diamonds it pays on landing.
    void PlaceBone(engine::Ref<Bone> bone, engine::Ref<engine::GameObject> fossil, int index,
                   bool completes);
    void CloseCompleteCase(bool flush);

    std::vector<int> _currentBoneData;
    bool _isAllCorrect = false;
};
