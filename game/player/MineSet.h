// An ore vein: a column of six blocks (`Mine`, its direct children, index 0 at the bottom),
// 0.4 units apart along the set's local y. Hits eat through the blocks from the bottom with
// the damage carrying over; each destroyed block throws an ore piece of its level toward the
// attacker (none on the ending set, which loses one block per hit and whose top block holds
// the ending gem). A mined-out set counts toward the stage's end, is saved as mined, drops
// what stood on its top block and switches itself off for the rest of the stage.
//
// The set's object carries one collider, on layer kMineLayer, through which the avatar's
// reach query and the TNT blast find it. The other parts of the game are reached through
// their `instance`; one that is absent is skipped. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

class Mine;

class MineSet : public engine::Component {
public:
    static constexpr int kMineLayer = 6;
    static constexpr float kBlockSpacing = 0.4f;

    int Tier = 0;  // row of Define::MineTierTable
    bool IsBoneCover = false;
    bool IsEndingSet = false;

    void Awake() override;
    // The set became active (its stage was spawned): new levels and diamond block.
    void OnEnable() override;

    // One hit of `damage` from an attacker at `attackPos`; isAI for AI miners and TNT (no
    // diamond piece, no reward pick-up). A set already mined out takes no hit.
    void AttackMine(int damage, engine::Vec3 attackPos, bool isAI = false);
    void InitMines();
    // The ending gem on the top block jumps onto the avatar; its landing clears the stage.
    void DropEndingGem();

    // For tests and the state dump.
    int mineCount() const { return _mineCount; }
    int diaCount() const { return _diaCount; }
    void SetDiaCount(int index) { _diaCount = index; }
    const std::vector<Mine*>& mines() const { return _mines; }

private:
    void MinedOut(engine::Vec3 attackPos, bool isAI);
    void DropToGround(engine::GameObject& child, engine::InplaceFunction<void()> onLanded);

    std::vector<Mine*> _mines;
    int _mineCount = 0;
    int _diaCount = -1;
    engine::TweenPtr _scaleTw;
    engine::Vec3 _startScale{1.0f};
};
