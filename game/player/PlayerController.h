// Between the player's finger and the avatar: every frame it reads the pointer, shows the
// floating joystick where the press began and steers the avatar along the drag (direction
// only, screen up = world +z); the arrow keys and WASD steer the same way on desktops. It
// keeps the ore stack on the avatar's back (last in, first out, each piece in a fixed slot),
// sells it piece by piece in the sell zone, empties it at the ending vein, drives the
// stage-clear walk, holds the AI miners' damage, and forwards other parts' commands to the
// avatar.
//
// Ore pieces are the pieces' GameObjects; the ore flow, the diamonds, the money, the scenery,
// the next stage, the bones, the ending gem and the HUD are called through their `instance`
// and skipped when absent. One per scene, published in `instance` from Awake to OnDestroy.
// Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/player/FreeItemType.h"

class Player;

class PlayerController : public engine::Component {
public:
    static constexpr int kBagSlots = 60;
    static constexpr float kSellInterval = 0.05f;

    static inline PlayerController* instance = nullptr;

    // The avatar, set by the avatar at its start.
    engine::Ref<Player> _player;
    // Touch blocked; a running drag is ended.
    bool IsTouchStop = false;

    int AIDamage() const { return _aiDamage; }
    int bagCount() const { return _bagCount; }
    engine::Vec3 dir() const { return _dir; }
    bool isSelling() const { return _sellingCo.IsRunning(); }
    bool isMovingUp() const { return _isMovingUp; }
    // The stack, bottom first.
    std::vector<engine::GameObject*> mineStack() const;
    struct BagPiece {
        engine::Ref<engine::GameObject> piece;
        int level = 0;
    };
    // The same with each piece's level, without a copy.
    const std::vector<BagPiece>& bagPieces() const { return _mineStack; }
    const std::array<engine::Vec3, kBagSlots>& bagPos() const { return _bagPos; }
    engine::Vec3 sellPos() const { return _sellPos; }

    // Local position of stack slot k (0-based) under Player::BagTransform.
    static engine::Vec3 BagSlot(int k);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetPlayer(Player* player);
    // The bag holds up to `pieces` pieces (at least the laid-out slots are kept): the stack
    // and the bag's child list get room for that many, so that filling the bag grows neither.
    void MakeBagRoom(int pieces);
    void SetMineInBag(engine::GameObject& piece);
    void StartSelling();
    void StopSelling();
    void SellingMinePiece();
    void PowerLevelUp();
    void BagLevelUp();
    void OnUpgradeArrow();
    void OffUpgradeArrow();
    void PlayerBagClear();
    void PlayerClearMove();
    void EndClearAction();
    void ResetAIDamage();
    void OnOffPickaxeSizeUP(bool isOn);
    void OnOffInfBagSize(bool isOn);
    void SkateOnOff(bool isUse);
    void ChangePlayerHat(int index);
    void ChangePlayerPickaxe(int index);
    void OnPickaxeItemEffect(FreeItemType type);

private:
    void TouchSteer();
    void KeySteer();
    void Steer(engine::Vec3 dir);
    void EndDrag();
    // Pops the top piece, counts it out of both bags and hands it back to the ore flow's
    // container; false when the stack is empty.
    bool PopPiece(BagPiece* out);
    engine::Routine Selling();
    void ClearWalkLeg2(engine::Vec3 target);
    void ClearWalkLeg3(engine::Vec3 target);
    void ClearWalkEnd();
    static int ComputeAIDamage();

    engine::Vec3 _firstPos{0.0f};
    engine::Vec3 _dir{0.0f};
    std::array<engine::Vec3, kBagSlots> _bagPos{};
    engine::Vec3 _sellPos{-3.55f, 2.14f, -2.547f};
    bool _isMove = false;
    bool _isKeyMove = false;
    bool _isMovingUp = true;
    int _bagCount = 0;
    int _aiDamage = 10;
    std::vector<BagPiece> _mineStack;  // back = top = last collected
    engine::RoutineHandle _sellingCo;
};
