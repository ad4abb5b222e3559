// An ore piece of level 0 to 5: thrown out of a destroyed block, picked up by the avatar,
// carried in the bag and sold. It takes level + 1 bag slots and shows the material of its
// level in the stage's colour scheme. Pooled and moved by ItemController; its object carries
// the tag "MinePiece" and a sphere collider that the avatar's trigger detects.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

class MinePiece : public engine::Component {
public:
    static constexpr const char* kTag = "MinePiece";
    // Distance to the avatar at which a flying piece counts as arrived.
    static constexpr float kArriveDistance = 0.1f;

    bool IsDiaPiece = false;  // selling it also yields a diamond

    int Level() const { return _level; }

    void InitPiece(int level);
    // Whether the avatar can touch the piece.
    void ActiveCollider(bool isOn);
    // One frame of the flight to the avatar, at most Define::MinePieceSpeed units per second;
    // hands the piece to ItemController::GetItem and returns false once it has arrived.
    bool MoveToPlayer();

private:
    engine::SphereCollider* Col();

    engine::SphereCollider* _myCol = nullptr;
    engine::MeshRenderer* _myMR = nullptr;
    int _level = 0;
};
