#include "game/player/ItemController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/player/MinePiece.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

namespace {

template <class T>
void Remove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

void ItemController::Awake() {
    instance = this;
    for (int i = 0; i < kPoolSize; ++i) {
        MinePiece* piece = CreatePiece();
        if (!piece) break;
        piece->gameObject().name += std::to_string(i);
        _pieceQueue.push_back(piece);
    }
    _pieceRotCo = StartCoroutine(PieceRotRoutine());
}

void ItemController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

MinePiece* ItemController::CreatePiece() {
    engine::GameObject* go =
        world().Instantiate(MinePiecePrefab, engine::Vec3(0.0f), engine::Identity(), &transform());
    if (!go) return nullptr;
    auto* piece = go->GetComponent<MinePiece>();
    if (!piece) {
        engine::Log::Error("ItemController: template \"" + MinePiecePrefab + "\" has no MinePiece");
        world().Destroy(go);
    }
    return piece;
}

MinePiece* ItemController::GetPiece() {
    if (!_pieceQueue.empty()) {
        MinePiece* piece = _pieceQueue.front();
        _pieceQueue.pop_front();
        return piece;
    }
    return CreatePiece();
}

void ItemController::SpawnPiece(engine::Vec3 pos, engine::Vec3 targetPos, int pieceLevel,
                                bool isDia) {
    MinePiece* piece = GetPiece();
    if (!piece) return;
    engine::Transform& t = piece->transform();
    // A pooled piece may still carry the throw or sale it was taken from at a stage clear.
    engine::KillTweensOf(&t);
    piece->ActiveCollider(false);
    piece->InitPiece(pieceLevel);
    piece->IsDiaPiece = isDia;
    t.SetPosition(pos);
    const float r1 = engine::Random::Range(-0.5f, 0.5f);
    const float r2 = engine::Random::Range(-0.5f, 0.5f);
    t.SetLocalScale(engine::Vec3(1.0f));
    t.SetLocalRotation(engine::Identity());
    piece->gameObject().SetActive(true);

    _rotList.push_back(piece);
    if (!_pieceRotCo.IsRunning()) _pieceRotCo = StartCoroutine(PieceRotRoutine());

    const engine::Vec3 land(pos.x + (targetPos.x - pos.x) * 1.2f + r1, 0.0f,
                            pos.z + (targetPos.z - pos.z) * 1.2f + r2);
    engine::Ref<MinePiece> ref(piece);
    engine::DoJump(t, land, 2.5f, 1, 0.8f)->OnComplete([ref] {
        if (ref && ref->gameObject().activeInHierarchy()) ref->ActiveCollider(true);
    });
}

engine::Transform* ItemController::PlayerTransform() {
    return Player::PlayerTransform;
}

void ItemController::TouchItem(MinePiece* piece) {
    if (!piece) return;
    piece->ActiveCollider(false);
    _moveList.push_back(piece);
    if (!_pieceMoveCo.IsRunning()) _pieceMoveCo = StartCoroutine(PieceMoveRoutine());
}

void ItemController::GetItem(MinePiece* piece) {
    Remove(_moveList, piece);
    Remove(_rotList, piece);
    if (piece && PlayerController::instance)
        PlayerController::instance->SetMineInBag(piece->gameObject());
}

void ItemController::ReturnPiece(MinePiece* piece) {
    if (!piece) return;
    Remove(_rotList, piece);
    piece->ActiveCollider(false);
    if (std::find(_pieceQueue.begin(), _pieceQueue.end(), piece) == _pieceQueue.end())
        _pieceQueue.push_back(piece);
    piece->gameObject().SetActive(false);
}

void ItemController::ResetMinePiece() {
    // The bag counted a flying piece when it was touched; it never arrives now.
    const std::vector<MinePiece*> flying = _moveList;
    _moveList.clear();
    for (MinePiece* piece : flying) {
        Player* player =
            PlayerController::instance ? PlayerController::instance->_player.get() : nullptr;
        if (piece && player) player->DropFlyingPiece(piece->Level());
    }
    for (engine::Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        if (auto* piece = child->gameObject().GetComponent<MinePiece>()) ReturnPiece(piece);
    }
    if (_pieceMoveCo.IsRunning()) StopCoroutine(_pieceMoveCo);
    _pieceMoveCo = {};
}

engine::Routine ItemController::PieceMoveRoutine() {
    for (;;) {
        if (_moveList.empty()) {
            _pieceMoveCo = {};
            co_return;
        }
        for (std::size_t i = 0; i < _moveList.size();) {
            // An arrived piece has left the list: the next one is now at index i.
            if (_moveList[i]->MoveToPlayer()) ++i;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine ItemController::PieceRotRoutine() {
    for (;;) {
        if (_rotList.empty()) {
            _pieceRotCo = {};
            co_return;
        }
        for (MinePiece* piece : _rotList)
            piece->transform().Rotate(_rotValue);
        co_await engine::NextFrame();
    }
}
