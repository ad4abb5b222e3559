// Owns every ore piece that is not in the bag: a pool of idle pieces (20 made at creation,
// more made when the pool runs dry, none ever destroyed), the throw of a new piece out of a
// destroyed block, the spin of loose pieces (3 degrees about y per frame), the flight of a
// touched piece to the avatar and its hand-over to the bag, and the clean-up of the ground at
// a stage clear. Its transform is the parent of every piece outside the bag.
//
// One per scene, published in `instance` from Awake to OnDestroy; its object stays active
// (the spin and flight routines run on it). The avatar (Player::PlayerTransform) and the
// bag (PlayerController) are reached through their statics; one that is absent is skipped. Main
// thread only.
#pragma once

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

class MinePiece;

class ItemController : public engine::Component {
public:
    static constexpr int kPoolSize = 20;
    static constexpr std::size_t kReservedQueue = 256;

    static inline ItemController* instance = nullptr;

    std::string MinePiecePrefab = "MinePiece";  // registered template, inactive at its root

    void Awake() override;
    void OnDestroy() override;

    // Throws a new piece of `pieceLevel` from `pos` (the vein) to the ground just past
    // `targetPos` (the attacker); it can be touched once it has landed, 0.8 s later.
    void SpawnPiece(engine::Vec3 pos, engine::Vec3 targetPos, int pieceLevel, bool isDia = false);
    // A loose piece touched by the avatar starts flying to it.
    void TouchItem(MinePiece* piece);
    // A flying piece has arrived: it leaves the lists and goes into the bag.
    void GetItem(MinePiece* piece);
    // A piece from the pool, or a new one when the pool is empty.
    MinePiece* GetPiece();
    // Back to the pool (queued once however often it is returned), switched off, untouchable.
    void ReturnPiece(MinePiece* piece);
    // Stage clear: every active piece under this transform goes back to the pool; the load
    // each flying one added to the avatar's bag when it was touched is taken off again.
    void ResetMinePiece();

    static engine::Transform* PlayerTransform();

    // For tests and the state dump.
    std::span<MinePiece* const> pieceQueue() const {
        return std::span<MinePiece* const>(_pieceQueue).subspan(_pieceHead);
    }
    const std::vector<MinePiece*>& moveList() const { return _moveList; }
    const std::vector<MinePiece*>& rotList() const { return _rotList; }
    bool isMoving() const { return _pieceMoveCo.IsRunning(); }
    bool isSpinning() const { return _pieceRotCo.IsRunning(); }

private:
    // What the controller knows of each piece it made, so that a pick-up or a return finds
    // the piece in its lists at once.
    struct PieceState {
        bool pooled = false;
        int rotIndex = -1;  // in _rotList, or -1
    };

    MinePiece* CreatePiece();
    PieceState* StateOf(const MinePiece* piece);
    void AddToRotList(MinePiece* piece);
    void RemoveFromRotList(MinePiece* piece);
    void AddToPool(MinePiece* piece);
    engine::Routine PieceMoveRoutine();
    engine::Routine PieceRotRoutine();

    // The pooled pieces from _pieceHead on, oldest first: taken from the front and put at the
    // back in storage that stays.
    std::vector<MinePiece*> _pieceQueue;
    std::size_t _pieceHead = 0;
    std::vector<MinePiece*> _moveList;
    // The spin's order does not matter (each piece turns by itself): a piece leaves by a swap
    // with the last one.
    std::vector<MinePiece*> _rotList;
    // One entry per piece made, never removed (pieces are never destroyed).
    std::unordered_map<const MinePiece*, PieceState> _states;
    // While the flight routine walks _moveList, the index it is at: a piece arriving there
    // leaves a hole, closed when the walk ends, so the walk keeps the order of arrival.
    std::size_t _moveAt = 0;
    bool _moving = false;
    engine::RoutineHandle _pieceMoveCo;
    engine::RoutineHandle _pieceRotCo;
    engine::Vec3 _rotValue{0.0f, 3.0f, 0.0f};
};
