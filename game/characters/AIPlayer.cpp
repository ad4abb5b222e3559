/*
 * Alternates between a per-frame routine that walks while IsMove is set and an animation event
 * that strikes the veins in _mineList. SearchingMine links the two: it picks a target, lists it
 * and sets IsMove, so the routine already running resumes walking. MoveToMine clears IsMove on
 * arrival and plays Attack, whose events reach PopMines; that searches again once the list is
 * empty or the target is too far off. A failed search ends the routine, and GetAI will not start
 * another.
 */
#include "game/characters/AIPlayer.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/art/MinerBuilder.h"
#include "game/flow/GameManager.h"
#include "game/player/MineSet.h"
#include "game/player/PlayerController.h"

using engine::Vec3;

namespace {

// The descendant reached by the child indices of a path such as "1/2/0", or null.
engine::Transform* ChildAtPath(engine::Transform& root, const std::string& path) {
    engine::Transform* t = &root;
    std::size_t at = 0;
    while (t && at < path.size()) {
        // The last segment has no slash, so find returns npos and min cuts it to the path's
        // length; `at` then lands past the end and the loop stops. For "1/2/0" the segments start
        // at 0, 2 and 4. An empty path yields the root itself.
        const std::size_t slash = std::min(path.find('/', at), path.size());
        t = t->GetChild(std::stoi(path.substr(at, slash - at)));
        at = slash + 1;
    }
    return t;
}

// The way from `from` to `to` on the ground plane.
Vec3 Flat(Vec3 from, Vec3 to) {
    return Vec3(to.x - from.x, 0.0f, to.z - from.z);
}

}  // namespace

void AIPlayer::Awake() {
    // Room for the veins of a stage, so that a search over a wider radius or another vein
    // in the list grows no list.
    _overlaps.reserve(kReservedOverlaps);
    _mineList.reserve(kReservedOverlaps);
    _myAgent = GetComponent<engine::NavMeshAgent>();
    _myAnim = GetComponent<engine::Animator>();
    if (engine::Transform* trail = ChildAtPath(transform(), art::kAIMinerTrailIndex)) {
        _pickaxeTrail = &trail->gameObject();
    } else {
        engine::Log::Error("AIPlayer: the figure has no pickaxe trail");
    }
}

void AIPlayer::OnAnimationEvent(std::string_view name) {
    if (name == "PopMines") PopMines();
}

void AIPlayer::OnActiveAI() {
    if (_myAgent) _myAgent->SetEnabled(true);
    if (auto* body = GetComponent<engine::CapsuleCollider>()) body->SetEnabled(true);
    if (GameManager::instance) GameManager::instance->AddAIPlayer(this);
    GetAI();
}

void AIPlayer::GetAI() {
    // A second walking routine would move the miner twice per frame.
    if (_isActive) return;
    _isActive = true;
    if (SearchingMine()) StartCoroutine(WalkRoutine());
}

engine::Routine AIPlayer::WalkRoutine() {
    for (;;) {
        MoveToMine();
        co_await engine::NextFrame();
    }
}

bool AIPlayer::SearchingMine() {
    const Vec3 here = transform().position();
    MineSet* nearest = nullptr;
    // The first radius that yields an eligible vein ends the search: one first touched at radius 4
    // costs four queries, not 99.
    for (int radius = 1; radius <= kMaxSearchRadius && !nearest; ++radius) {
        float best = 0.0f;
        engine::Physics::OverlapSphere(here, static_cast<float>(radius), _overlaps, _mask);
        for (engine::Collider* c : _overlaps) {
            auto* set = c->gameObject().GetComponent<MineSet>();
            // The ending vein finishes the stage: it is the player's to mine.
            if (!set || set->IsEndingSet) continue;
            const float d = glm::distance(c->transform().position(), here);
            // The null test lets the first candidate set `best`, whose starting 0 no distance
            // could beat. On a tie the earlier collider wins.
            if (!nearest || d < best) {
                nearest = set;
                best = d;
            }
        }
    }
    if (!nearest) {
        if (_myAnim) _myAnim->Play("Idle");
        IsMove = false;
        StopAllCoroutines();
        return false;
    }
    _mineList.emplace_back(nearest);
    _targetMineSet = &nearest->gameObject();
    IsMove = true;
    if (_myAnim) _myAnim->Play("Walk");
    return true;
}

void AIPlayer::MoveToMine() {
    engine::GameObject* target = _targetMineSet.get();
    if (!IsMove || !target) return;
    engine::Transform& t = transform();
    Vec3 direction = Flat(t.position(), target->transform().position());
    const float length = glm::length(direction);
    // Standing exactly over the target leaves a zero direction; dividing by that length would give
    // NaN.
    if (length > 0.0f) direction /= length;

    if (_myAgent) _myAgent->Move(direction * engine::Time::deltaTime * _speed);
    if (length > 0.0f) t.LookAt(t.position() + direction);

    // Measured again because `length` dates from before the step. Height is ignored, so a vein
    // above or below the miner still counts as reached.
    if (glm::length(Flat(t.position(), target->transform().position())) <= kAttackDistance) {
        if (_myAnim) _myAnim->Play("Attack");
        if (_pickaxeTrail) _pickaxeTrail->SetActive(true);
        IsMove = false;
    }
}

void AIPlayer::PopMines() {
    const Vec3 here = transform().position();
    // The index advances only past a vein that stays, since erasing shifts the next one into its
    // place. Activity is tested again after the blow, so a vein switched off by it leaves the list
    // in the same event.
    for (std::size_t i = 0; i < _mineList.size();) {
        MineSet* set = _mineList[i].get();
        if (set && set->gameObject().activeInHierarchy() && PlayerController::instance)
            set->AttackMine(PlayerController::instance->AIDamage(), here, true);
        if (!set || !set->gameObject().activeInHierarchy()) {
            _mineList.erase(_mineList.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // The last blow of a stage's ending vein ends the stage, and this miner with it.
    if (gameObject().destroyed()) return;

    if (_mineList.empty()) {
        if (_pickaxeTrail) _pickaxeTrail->SetActive(false);
        SearchingMine();
    }
    engine::GameObject* target = _targetMineSet.get();
    if (target && glm::length(Flat(here, target->transform().position())) >= kLeaveDistance) {
        // Clearing first keeps a vein that is found again from being listed twice, which would
        // give it two blows per event.
        _mineList.clear();
        SearchingMine();
    }
}
