/*
 * Carries a freed fossil bone from the ground into the current display case and keeps the saved
 * progress in step. GetBone sets the slot's flag and saves it at once; a chain of tweens then
 * shows the bone, and PlaceBone hands its fossil to a last jump whose landing lights the piece and
 * pays out. Progress therefore runs ahead of the picture, so the slot index and the completing
 * flag are carried along the chain rather than worked out again. CloseCompleteCase moves on to the
 * next case, and only when every flag of the current one is set.
 */
#include "game/collectibles/BoneManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/collectibles/Bone.h"
#include "game/collectibles/BoneCase.h"
#include "game/collectibles/DiaManager.h"
#include "game/economy/DataManager.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"

namespace {

// Falls back to 0, which is below kNoBoneStage, so without a data manager the stage counts as one
// with bones.
int StageNum() {
    return DataManager::instance ? DataManager::instance->StageNum() : 0;
}

// The extra entry is the case index, so the result stands for case 0; a caller that wants another
// case overwrites back().
std::vector<int> FreshBoneData() {
    return std::vector<int>(BoneManager::kBonesPerCase + 1, 0);
}

}  // namespace

void BoneManager::Awake() {
    instance = this;
    // Gives calls made before StartRoutine has loaded the progress a vector of the right shape;
    // CheckCollect would report an empty one as complete.
    _currentBoneData = FreshBoneData();
    // The fossils of a case's bones jump into it from beside this manager: its parent keeps
    // room for all of them at once.
    if (engine::Transform* parent = transform().parent())
        parent->ReserveChildren(parent->childCount() + kBonesPerCase);
}

void BoneManager::OnDestroy() {
    // The test keeps the end of an old manager from clearing a newer one that has already
    // published itself.
    if (instance == this) instance = nullptr;
}

void BoneManager::Start() {
    StartCoroutine(StartRoutine());
}

engine::Routine BoneManager::StartRoutine() {
    // The stage spawned at start registers its bones first.
    co_await engine::NextFrame();
    if (DataManager::instance) _currentBoneData = DataManager::instance->GetBoneData();
    if (_currentBoneData.empty()) {
        engine::Log::Error("BoneManager: no bone progress saved; starting with case 0");
        _currentBoneData = FreshBoneData();
    }
    // The case index doubles as the number of finished cases: with {1, 0, 0, 2}, cases 0 and 1 are
    // lit whole and the loop after this one lights piece 0 of case 2.
    const int c = CurrentCaseIndex();
    for (int k = 0; k < c; ++k) {
        if (BoneCase* done = GetCase(k)) done->OpenAllPiece();
    }
    for (int i = 0; i + 1 < static_cast<int>(_currentBoneData.size()); ++i) {
        if (_currentBoneData[static_cast<std::size_t>(i)] <= 0) continue;
        // A bone placed before the restart does not come back.
        auto placed = std::find_if(StageBoneList.begin(), StageBoneList.end(),
                                   [i](const engine::Ref<Bone>& b) { return b && b->Index == i; });
        if (placed != StageBoneList.end()) {
            (*placed)->gameObject().SetActive(false);
            // Erased as well as hidden, because an empty list is what marks the stage's bones as
            // done, both below and at a landing.
            StageBoneList.erase(placed);
        }
        if (BoneCase* current = GetCase(c)) current->OpenPiece(i);
    }
    // Covers a restart after the stage's last bone was placed, when no landing will follow to set
    // the flag.
    if (StageBoneList.empty() || StageNum() >= kNoBoneStage) _isAllCorrect = true;
}

void BoneManager::RegisterBone(Bone* bone) {
    if (!bone) return;
    if (std::find(StageBoneList.begin(), StageBoneList.end(), bone) != StageBoneList.end()) return;
    StageBoneList.emplace_back(bone);
}

void BoneManager::GetBone() {
    // A bone in its opening motions is still in the list, as only PlaceBone erases it; isFreed
    // keeps it from being started twice.
    auto found = std::find_if(StageBoneList.begin(), StageBoneList.end(),
                              [](const auto& b) { return b && !b->isFreed() && b->GetCheck(); });
    if (found == StageBoneList.end()) return;
    Bone* bone = found->get();
    const int index = bone->Index;
    // The last entry is refused too: with four entries slots 0 to 2 pass, while slot 3 would
    // overwrite the case index.
    if (index < 0 || index + 1 >= static_cast<int>(_currentBoneData.size())) {
        engine::Log::Error("BoneManager: bone slot " + std::to_string(index) +
                           " is not in the current case");
        return;
    }
    // Looked up before MarkFreed, so that a refusal leaves the bone unmarked and the progress
    // unchanged.
    BoneCase* boneCase = GetCase(CurrentCaseIndex());
    if (!boneCase) {
        engine::Log::Error("BoneManager: no bone case " + std::to_string(CurrentCaseIndex()));
        return;
    }
    bone->MarkFreed();
    // Checked before and after the flag is set, so only the bone that turns the last 0 into 1
    // completes the case: index 1 on {1, 0, 1, 4} does, a bone whose slot was already set does
    // not.
    const bool wasComplete = CheckCollect();
    _currentBoneData[static_cast<std::size_t>(index)] = 1;
    const bool completes = !wasComplete && CheckCollect();
    // The case's diamonds are earned with the flag that completes it, in the same flush,
    // though the counter shows them only as they fly in after the bone has landed.
    if (completes && DataManager::instance)
        DataManager::instance->CreditDiaInFlight(DiaManager::kBoneCollectDia);
    // Written before the first tween starts, so the progress does not depend on the flight being
    // seen to its end.
    Save();
    if (AudioManager::instance) AudioManager::instance->PlayGetGemSound();
    if (PlayerController::instance) PlayerController::instance->IsTouchStop = true;

    engine::Transform& t = bone->transform();
    engine::Transform* fossil = t.GetChild(0);
    if (GameManager* gm = GameManager::instance) {
        gm->OnOffBoneCam(true);
        gm->SetBoneCamFollowTarget(fossil ? fossil->GetChild(0) : nullptr);
    }

    // The tweens outlive this call, so their callbacks hold Refs and test them before use. Each
    // motion starts from the completion of the one before: 0.4 s rise, 0.8 s pop and 0.3 s
    // straightening make 1.5 s before PlaceBone.
    engine::Ref<Bone> boneRef(bone);
    engine::Ref<BoneManager> self(this);
    engine::DoMoveY(t, kRiseY, kRiseSeconds)
        ->SetEase(engine::Ease::InSine)
        ->OnComplete([boneRef, self, index, completes] {
            if (!boneRef) return;
            engine::Transform& bt = boneRef->transform();
            if (ParticleManager::instance)
                ParticleManager::instance->SpawnBoneGetEffect(bt.position());
            engine::DoScaleZ(bt, kPopScaleZ, kPopSeconds)
                ->SetEase(engine::Ease::OutBounce)
                ->OnComplete([boneRef, self, index, completes] {
                    if (!boneRef) return;
                    engine::DoRotate(boneRef->transform(), engine::Vec3(0.0f), kStraightenSeconds)
                        ->SetEase(engine::Ease::InSine)
                        ->OnComplete([boneRef, self, index, completes] {
                            if (!boneRef || !self) return;
                            engine::Transform* f = boneRef->transform().GetChild(0);
                            self->PlaceBone(boneRef, f ? &f->gameObject() : nullptr, index,
                                            completes);
                        });
                });
        });
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): `bone` may be an entry this erases
void BoneManager::PlaceBone(engine::Ref<Bone> bone, engine::Ref<engine::GameObject> fossil,
                            int index, bool completes) {
    std::erase(StageBoneList, bone);
    const int caseIndex = CurrentCaseIndex();
    BoneCase* boneCase = GetCase(caseIndex);
    if (!fossil || !boneCase) return;
    engine::Transform& ft = fossil->transform();
    // Takes the fossil off the bone, so it jumps alone while the emptied bone object waits for the
    // landing to destroy it. The new parent is the one Awake reserved room in.
    ft.SetParent(transform().parent());
    engine::DoScale(ft, 1.0f, kJumpSeconds);
    engine::Ref<BoneManager> self(this);
    // The jump moves the fossil: it completes only while the fossil is there, so the landing
    // holds it by pointer. The case is found again by its index. What the landing holds
    // fits a tween's completion without an allocation.
    engine::GameObject* landing = fossil.get();
    // Narrowed to keep the capture small; GetBone has already limited the index to the case's
    // slots.
    const auto slot = static_cast<std::int16_t>(index);
    auto landed = [self, bone, landing, caseIndex, slot, completes] {
        BoneCase* caseRef = self ? self->GetCase(caseIndex) : nullptr;
        if (!caseRef) return;
        bool isCollect = false;
        // Only the bone whose flag completed the case pays it, also when another bone
        // of the case is still in the air.
        if (completes) {
            if (DiaManager::instance) DiaManager::instance->GetBoneCollectDia();
            if (ParticleManager::instance)
                ParticleManager::instance->SpawnBoneCollectEffect(caseRef->transform().position() +
                                                                  engine::Vec3(0.0f, 3.0f, 0.0f));
            if (AudioManager::instance) AudioManager::instance->PlayBoneCollectSound();
            isCollect = true;
        } else if (AudioManager::instance) {
            AudioManager::instance->PlayGetBoneSound();
        }
        caseRef->ChangePieceMat(slot, isCollect);
        // The lit piece takes the fossil's place. The fossil is no longer a child of the bone, so
        // each needs its own Destroy.
        engine::Destroy(landing);
        if (bone) engine::Destroy(&bone->gameObject());
        // Looks at the stage's list, not the case's flags: a stage can be done while its case is
        // still incomplete.
        if (self->StageBoneList.empty()) self->_isAllCorrect = true;
    };
    static_assert(sizeof(landed) <= 64, "the landing must fit a tween's completion");
    engine::DoJump(ft, boneCase->GetMovePos(), kJumpHeight, 1, kJumpSeconds)
        ->OnComplete(std::move(landed));
}

void BoneManager::SaveStageEnd() {
    CloseCompleteCase(false);
}

// If SaveStageEnd has already closed the case, the flags are fresh and the second close does
// nothing, so the index advances only once.
void BoneManager::BoneReset() {
    _isAllCorrect = StageNum() >= kNoBoneStage;
    CloseCompleteCase(true);
}

// {1, 1, 1, 4} becomes {0, 0, 0, 5}, while {1, 0, 1, 4} is left alone. The index must be read
// before the vector is replaced, which resets it to 0.
void BoneManager::CloseCompleteCase(bool flush) {
    if (!CheckCollect()) return;
    const int next = CurrentCaseIndex() + 1;
    _currentBoneData = FreshBoneData();
    _currentBoneData.back() = next;
    if (DataManager::instance) DataManager::instance->SetBoneData(_currentBoneData, flush);
}

// Stops before the last entry, since a case index of 0 would otherwise read as an unplaced bone.
bool BoneManager::CheckCollect() const {
    for (std::size_t i = 0; i + 1 < _currentBoneData.size(); ++i) {
        if (_currentBoneData[i] == 0) return false;
    }
    return true;
}

// Gives null when the set is not assigned or the child has no BoneCase, so callers must test the
// result.
BoneCase* BoneManager::GetCase(int index) const {
    engine::Transform* child = BoneCaseSet ? BoneCaseSet->transform().GetChild(index) : nullptr;
    return child ? child->gameObject().GetComponent<BoneCase>() : nullptr;
}

int BoneManager::CurrentCaseIndex() const {
    return _currentBoneData.empty() ? 0 : _currentBoneData.back();
}

void BoneManager::Save() const {
    if (DataManager::instance) DataManager::instance->SetBoneData(_currentBoneData);
}
