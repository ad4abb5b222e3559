/*
 * Moves each piece through a cycle: taken from the pool, thrown and spinning, touchable after
 * landing, flying once touched, then handed to the bag or returned to the pool. The pool, spin
 * list and flight list hold plain pointers, while _states mirrors pool membership and the spin
 * index, so the helpers that add and remove must change both together. The two routines run only
 * while their lists have entries and are started again by the next throw or touch.
 */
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

// Erases the first match and keeps the order of the rest; an item that is not listed changes
// nothing.
template <class T>
void Remove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

void ItemController::Awake() {
    instance = this;
    // Pieces returned while the pool is being taken from go behind it in this storage.
    _pieceQueue.reserve(kReservedQueue);
    for (int i = 0; i < kPoolSize; ++i) {
        MinePiece* piece = CreatePiece();
        if (!piece) break;
        piece->gameObject().name += std::to_string(i);
        AddToPool(piece);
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
        return nullptr;
    }
    // Needed before the piece is first pooled or spun, since the helpers then use its flag and
    // index instead of searching.
    _states[piece] = PieceState{};
    return piece;
}

// Null for a piece not made here. The pointer stays valid while more pieces are made, because an
// unordered_map does not move its elements when it grows.
ItemController::PieceState* ItemController::StateOf(const MinePiece* piece) {
    const auto it = _states.find(piece);
    return it == _states.end() ? nullptr : &it->second;
}

void ItemController::AddToRotList(MinePiece* piece) {
    PieceState* state = StateOf(piece);
    // Taken before the push, so the size is the slot the piece is about to fill.
    if (state && state->rotIndex < 0) state->rotIndex = static_cast<int>(_rotList.size());
    _rotList.push_back(piece);
}

void ItemController::RemoveFromRotList(MinePiece* piece) {
    PieceState* state = StateOf(piece);
    if (!state) {
        Remove(_rotList, piece);
        return;
    }
    // Makes a second removal harmless, as when a piece leaves the spin on pick-up and is returned
    // later.
    if (state->rotIndex < 0) return;
    const auto at = static_cast<std::size_t>(state->rotIndex);
    state->rotIndex = -1;
    // Removing slot 1 of A, B, C, D moves D there and leaves A, D, C, with D's index now 1. The
    // last piece skips this, or its own index would be set again after being cleared.
    if (at + 1 != _rotList.size()) {
        MinePiece* last = _rotList.back();
        _rotList[at] = last;
        if (PieceState* moved = StateOf(last)) moved->rotIndex = static_cast<int>(at);
    }
    _rotList.pop_back();
}

void ItemController::AddToPool(MinePiece* piece) {
    PieceState* state = StateOf(piece);
    const auto queued = pieceQueue();
    // A known piece is checked by its flag; one without an entry needs a search of the queue.
    if (state ? state->pooled : std::find(queued.begin(), queued.end(), piece) != queued.end())
        return;
    if (state) state->pooled = true;
    // Full storage with taken slots in front is packed instead of grown: with 256 slots and the
    // head at 100, the 156 waiting pieces move to the start and 100 slots come free. The head must
    // then go back to 0.
    if (_pieceHead > 0 && _pieceQueue.size() == _pieceQueue.capacity()) {
        _pieceQueue.erase(_pieceQueue.begin(),
                          _pieceQueue.begin() + static_cast<std::ptrdiff_t>(_pieceHead));
        _pieceHead = 0;
    }
    _pieceQueue.push_back(piece);
}

MinePiece* ItemController::GetPiece() {
    if (_pieceHead < _pieceQueue.size()) {
        MinePiece* piece = _pieceQueue[_pieceHead++];
        // Taking the last waiting piece resets the queue to the start of its storage, which
        // clear() keeps allocated.
        if (_pieceHead == _pieceQueue.size()) {
            _pieceQueue.clear();
            _pieceHead = 0;
        }
        if (PieceState* state = StateOf(piece)) state->pooled = false;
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

    AddToRotList(piece);
    // The spin routine ends when its list is empty, so it is started again here, after the piece
    // has been added.
    if (!_pieceRotCo.IsRunning()) _pieceRotCo = StartCoroutine(PieceRotRoutine());

    // The throw goes 1.2 times the distance to the target, plus up to half a unit either way: from
    // x 0 towards x 5 it lands between 5.5 and 6.5, at height 0.
    const engine::Vec3 land(pos.x + (targetPos.x - pos.x) * 1.2f + r1, 0.0f,
                            pos.z + (targetPos.z - pos.z) * 1.2f + r2);
    engine::Ref<MinePiece> ref(piece);
    engine::DoJump(t, land, 2.5f, 1, 0.8f)->OnComplete([ref] {
        // A piece returned to the pool before it lands is inactive and must not become touchable.
        if (ref && ref->gameObject().activeInHierarchy()) ref->ActiveCollider(true);
    });
}

engine::Transform* ItemController::PlayerTransform() {
    return Player::PlayerTransform;
}

void ItemController::TouchItem(MinePiece* piece) {
    if (!piece) return;
    // Switched off at once so that contact during the flight does not list the piece a second
    // time.
    piece->ActiveCollider(false);
    _moveList.push_back(piece);
    if (!_pieceMoveCo.IsRunning()) _pieceMoveCo = StartCoroutine(PieceMoveRoutine());
}

void ItemController::GetItem(MinePiece* piece) {
    // Erasing during the walk would shift the next piece into the current slot and the loop would
    // step over it, so that piece would miss a frame. A null entry holds the place instead.
    if (_moving && _moveAt < _moveList.size() && _moveList[_moveAt] == piece)
        _moveList[_moveAt] = nullptr;
    else
        Remove(_moveList, piece);
    RemoveFromRotList(piece);
    if (piece && PlayerController::instance)
        PlayerController::instance->SetMineInBag(piece->gameObject());
}

void ItemController::ReturnPiece(MinePiece* piece) {
    if (!piece) return;
    RemoveFromRotList(piece);
    piece->ActiveCollider(false);
    AddToPool(piece);
    piece->gameObject().SetActive(false);
}

void ItemController::ResetMinePiece() {
    // The bag counted a flying piece when it was touched; it never arrives now.
    const std::vector<MinePiece*> flying = _moveList;
    // Emptied before the pieces are returned, so no pooled piece is left in flight.
    _moveList.clear();
    for (MinePiece* piece : flying) {
        Player* player =
            PlayerController::instance ? PlayerController::instance->_player.get() : nullptr;
        if (piece && player) player->DropFlyingPiece(piece->Level());
    }
    for (engine::Transform* child : transform().children()) {
        // Idle pieces are inactive children of the same transform and are already in the pool.
        if (!child->gameObject().activeSelf()) continue;
        if (auto* piece = child->gameObject().GetComponent<MinePiece>()) ReturnPiece(piece);
    }
    if (_pieceMoveCo.IsRunning()) StopCoroutine(_pieceMoveCo);
    _pieceMoveCo = {};
}

engine::Routine ItemController::PieceMoveRoutine() {
    for (;;) {
        if (_moveList.empty()) {
            // The handle is cleared before the routine ends, so the next touch finds nothing
            // running and starts a new flight.
            _pieceMoveCo = {};
            co_return;
        }
        // Pieces touched meanwhile join at the end and fly this frame too.
        _moving = true;
        // Walks by index and reads the size each time, because an addition during the walk may
        // reallocate the list and would invalidate iterators.
        for (_moveAt = 0; _moveAt < _moveList.size(); ++_moveAt) {
            if (MinePiece* piece = _moveList[_moveAt]) piece->MoveToPlayer();
        }
        _moving = false;
        // The holes go only after the walk; with _moving off, GetItem erases directly again.
        std::erase(_moveList, nullptr);
        co_await engine::NextFrame();
    }
}

engine::Routine ItemController::PieceRotRoutine() {
    for (;;) {
        if (_rotList.empty()) {
            _pieceRotCo = {};
            co_return;
        }
        // One turn for every piece: the same rotation, worked out once a frame.
        const engine::Quat turn = engine::Euler(_rotValue);
        for (MinePiece* piece : _rotList) {
            engine::Transform& t = piece->transform();
            // Multiplying on the right turns the piece about its own axis; at 3 degrees a frame, a
            // full turn takes 120 frames.
            t.SetLocalRotation(t.localRotation() * turn);
        }
        co_await engine::NextFrame();
    }
}
