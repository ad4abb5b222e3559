/*
 * Dresses an ore piece for its level and flies it to the avatar frame by frame; the result of
 * MoveToPlayer tells the caller whether the flight goes on.
 */
#include "game/player/MinePiece.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/economy/Define.h"
#include "game/player/ItemController.h"
#include "game/player/Mine.h"

engine::SphereCollider* MinePiece::Col() {
    if (!_myCol) _myCol = GetComponent<engine::SphereCollider>();
    return _myCol;
}

void MinePiece::InitPiece(int level) {
    _level = level;
    if (!_myMR) _myMR = GetComponent<engine::MeshRenderer>();
    if (!_myMR) return;
    if (auto mat = Mine::MaterialFor(level)) _myMR->SetMaterial(std::move(mat));
}

void MinePiece::ActiveCollider(bool isOn) {
    if (auto* col = Col()) col->SetEnabled(isOn);
}

bool MinePiece::MoveToPlayer() {
    ItemController* items = ItemController::instance;
    engine::Transform* player = items ? items->PlayerTransform() : nullptr;
    // Without an avatar the piece stays where it is and still reports being in flight, so a later
    // call can go on.
    if (!player) return true;
    const engine::Vec3 target = player->position();
    const engine::Vec3 here = transform().position();
    const float step = engine::Time::deltaTime * Define::MinePieceSpeed;
    const float distance = engine::Distance(here, target);
    // Snapping to the target when one step covers the distance prevents overshooting and, at
    // distance 0, a division by zero.
    transform().SetPosition(distance <= step ? target : here + (target - here) * (step / distance));
    if (engine::Distance(transform().position(), target) < kArriveDistance) {
        items->GetItem(this);
        return false;
    }
    return true;
}
