// An AI miner: a figure buried on the top block of an ore vein, freed when the player mines
// that vein out. Once it has dropped to the ground (OnActiveAI) it walks straight at the
// nearest active vein, kept on the navigation mesh, hacks it blow by blow with
// PlayerController::AIDamage (the "Attack" clip's "PopMines" event) and moves on to the
// next nearest, until no vein is left within kMaxSearchRadius units; then it stands idle
// for the rest of the stage. Its blows are AI blows: no diamond piece, no reward pick-up.
// The ore it knocks loose lies there for the player.
//
// The figure (ResourceManager::AIPlayerPrefab) carries a NavMeshAgent, an Animator with
// "Idle", "Walk" and "Attack", and a capsule collider; agent and collider are off while it
// is buried. Once awake it is registered with GameManager, which destroys it when the
// stage's ending gem drops. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
}  // namespace engine

class MineSet;

class AIPlayer : public engine::Component {
public:
    // Whole-unit search radii tried, 1 up to this.
    static constexpr int kMaxSearchRadius = 99;
    static constexpr std::size_t kReservedOverlaps = 256;
    // Nearer than this to its target, a walking miner starts hacking.
    static constexpr float kAttackDistance = 1.5f;
    // A hacking miner this far or farther from its target searches again.
    static constexpr float kLeaveDistance = 2.0f;

    void Awake() override;
    void OnAnimationEvent(std::string_view name) override;

    // The vein it was buried in is mined out and it has landed: agent and collider on,
    // registered with the game manager, and off to work.
    void OnActiveAI();
    // Starts the search and the walking routine, once in the miner's life.
    void GetAI();
    // Picks the nearest active vein as the target; none within reach leaves the miner
    // idle with its routines stopped. True when a target was found.
    bool SearchingMine();
    // One frame of walking toward the target; near enough, it starts hacking.
    void MoveToMine();
    // One blow at every vein being hacked.
    void PopMines();

    // For tests and the state dump.
    bool isActive() const { return _isActive; }
    bool isMove() const { return IsMove; }
    engine::GameObject* targetMineSet() const { return _targetMineSet.get(); }
    std::size_t mineListCount() const { return _mineList.size(); }
    engine::GameObject* pickaxeTrail() const { return _pickaxeTrail.get(); }

private:
    engine::Routine WalkRoutine();

    engine::NavMeshAgent* _myAgent = nullptr;
    engine::Animator* _myAnim = nullptr;
    float _speed = 3.0f;
    engine::Ref<engine::GameObject> _pickaxeTrail;
    bool _isActive = false;
    bool IsMove = true;
    std::uint32_t _mask = 64;
    std::vector<engine::Ref<MineSet>> _mineList;
    std::vector<engine::Collider*> _overlaps;  // the last overlap query's colliders, kept
    // The object of the vein walked to (its transform is the target).
    engine::Ref<engine::GameObject> _targetMineSet;
};
