// The miner avatar: walks on the navigation mesh as the controller steers it, turns at once
// toward the way it goes, swings its pickaxe at every ore vein within reach while it stands
// still, keeps the bag load (in slot units: a piece of level L takes L + 1) and capacity,
// shows the full-bag label and the arrow to the sell zone, and reacts to everything its
// trigger volume touches.
//
// Rig, resolved once in Awake (children by index from the avatar): 0 the model (with an
// Outline: slot 1 the hat, slot 3 the pickaxe), 1 the rig root, 2 the full-bag label, 3 and 4
// the power and speed auras. Under the rig root: 2 the bag attach point, 2/0/0/2/0/0/0 the
// hand (pickaxes 0..n−1, the swing trail at 6, the power and speed effects last), 2/0/0/1/0/0
// the hat holder, 0/0/0/1 and 1/0/0/1 the two skates. A missing part is logged and left out.
//
// Other objects are known by their tag: "MineSet", "MinePiece", "Money", "SellZone",
// "UpgradeZone", "MovingWalk", "RewardObject", "PickaxeShop", "HatShop"; the avatar calls the
// component they carry (MineSet, MinePiece, Money, RewardObject). The other parts it drives
// (the ore flow, the controller, the reward manager, the HUD, the zones the arrows point at,
// the game and sound managers) are reached through their `instance`; one that is absent is
// skipped. A swing's haptic pulse goes to engine::Haptics.
//
// Needs a NavMeshAgent and an Animator (states "Idle", "Walk", "Skate", "Attack"; the attack
// clip's "PopMines" event swings) on the same object. One per scene. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/player/FreeItemType.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
}  // namespace engine

class Player : public engine::Component {
public:
    // Catalog sizes used when no ResourceManager tells them.
    static constexpr int kDefaultCatalogSize = 6;
    static constexpr float kPickaxeEffectSeconds = 30.0f;
    // The full-bag label floats at least this high over the feet, and label and sell arrow
    // this far over the top piece of the stack.
    static constexpr float kMaxLabelHeight = 2.1f;
    static constexpr float kOverStack = 0.6f;

    static inline engine::Transform* PlayerTransform = nullptr;
    static inline engine::Transform* BagTransform = nullptr;

    bool IsOnMovingWalk() const { return _isOnMovingWalk; }
    bool IsMove() const { return _isMove; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnAnimationEvent(std::string_view name) override;

    void StartMove();
    // `dir`: unit vector in the ground plane, or zero.
    void Move(engine::Vec3 dir);
    void StopMove();
    void PopMines();
    // A piece of `level` left the bag.
    void SellCount(int level);
    // A piece of `level` flying to the bag was taken back (stage clear): it no longer loads
    // the bag. No sound.
    void DropFlyingPiece(int level);
    void BagMaxCheck();
    void MaxBag();
    // One Power level bought live: the step of the level just reached (the saved level).
    void PowerUp();
    void BagSizeUp();
    void ShowUpgradeArrow();
    void CloseUpgradeArrow();
    void ResetPlayerData();
    void StartClearMove();
    void EndClearMove();
    void OnPickaxeSizeUP();
    void OffPickaxeSizeUP();
    void OnInfBagSize();
    void OffInfBagSize();
    void ChangeHat(int index);
    void ChangePickaxe(int index);
    void FootEffectReset();
    void SkateOn();
    void SkateOff();
    void OnPickaxeEffect(FreeItemType type);
    void OffPickaxeEffect(FreeItemType type);

    // Damage of one swing now: `_damage`, ten times that under the power effect.
    int SwingDamage() const;

    // State, for the other parts of the game and for tests.
    float speed() const { return _speed; }
    float radius() const { return _radius; }
    int damage() const { return _damage; }
    int bagCount() const { return _bagCount; }
    int bagMaxCount() const { return _bagMaxCount; }
    bool isAttack() const { return _isAttack; }
    bool isMax() const { return _isMax; }
    bool isUpgradeValid() const { return _isUpgradeValid; }
    bool isInfBagSize() const { return _isInfBagSize; }
    bool isSkate() const { return _isSkate; }
    int currentPickaxeIndex() const { return _currentPickaxeIndex; }
    int currentHatIndex() const { return _currentHatIndex; }
    const std::vector<engine::Ref<engine::GameObject>>& mineList() const { return _mineList; }
    engine::Transform* hand() const { return _myHand; }
    engine::Transform* maxText() const { return _maxText; }
    engine::Transform* footEffect() const { return _footEffectTr.get(); }
    engine::Transform* sellArrow() const { return _sellArrow.get(); }
    engine::Transform* upgradeArrow() const { return _upgradeArrow.get(); }
    engine::Transform* tutorialArrow() const { return _Arrow.get(); }
    engine::GameObject* pickaxeTrail() const { return _pickaxeTrail; }
    engine::GameObject* pickaxeEffect(int i) const;
    engine::GameObject* pickaxeAuraEffect(int i) const;
    engine::GameObject* skate(int i) const;
    engine::GameObject* pickaxeModel(int i) const;
    engine::GameObject* hatModel(int i) const;

private:
    // Damage added by reaching Power level `reached`: 10 up to level 5, 20 from level 6 on.
    // The start-up replay passes each replayed level, so a relaunch gives what the live
    // purchases gave.
    void PowerStep(int reached);
    // The most pieces the bag can hold once the Bag levels still open are bought: a level adds
    // at most kMostPlacesPerLevel places, and a piece takes at least one. The controller
    // keeps room for that many, so that neither filling the bag nor an upgrade grows a list.
    static constexpr int kMostPlacesPerLevel = 9;
    int MostBagPieces() const;
    void MakeBagRoom() const;
    // A weak transform: the transform of an object made at start, which the scene may destroy.
    class TransformRef {
    public:
        TransformRef() = default;
        explicit TransformRef(engine::GameObject* go) : go_(go) {}
        engine::Transform* get() const;
        engine::Transform* operator->() const { return get(); }
        explicit operator bool() const { return get() != nullptr; }

    private:
        engine::Ref<engine::GameObject> go_;
    };

    void FindRig();
    // Lifts the full-bag label and the sell arrow over the top of the bag stack, so that a
    // tall stack never hides them.
    void KeepMarkersOverStack();
    engine::GameObject* MakeAtStart(const std::string& prefab, engine::Transform* parent);
    void EnterOre(engine::GameObject& piece);
    void SetSpeedWalkOrBag();  // 3.9/3 or, bag full, 5.2/4: the shared rows of the table
    // Turns `arrow` level toward `zone`; either may be null (the arrow keeps its rotation).
    static void LookAtZone(engine::Transform* arrow, const engine::Transform* zone);
    static engine::Transform* SellZoneTransform();
    static engine::Transform* UpgradeZoneTransform();
    // The stage's active "EndingSet", which the tutorial arrow points at; null if none.
    engine::Transform* EndingSet() const;
    // The HUD's tutorial step; 0 without a HUD.
    static int GuideIndex();
    void PlayStepSound(bool skate, bool on);
    static void SetActive(engine::GameObject* go, bool on);
    engine::Routine PickaxeEffectTimer(FreeItemType type);

    engine::NavMeshAgent* _myAgent = nullptr;
    engine::Animator* _myAnim = nullptr;
    bool _isAttack = false;
    bool _isMax = false;
    bool _isUpgradeValid = false;
    bool _isInfBagSize = false;
    bool _isSkate = false;
    float _speed = 3.0f;
    float _radius = 0.8f;
    int _damage = 10;
    int _bagCount = 0;
    int _bagMaxCount = 9;
    int _currentPickaxeIndex = 0;
    int _currentHatIndex = 0;
    bool _isOnMovingWalk = false;
    bool _isMove = false;
    static constexpr std::size_t kReservedMineList = 32;
    std::vector<engine::Ref<engine::GameObject>> _mineList;
    std::vector<engine::Collider*> _overlaps;  // the last overlap query's colliders, kept
    std::vector<engine::GameObject*> _myPickaxes;
    std::vector<engine::GameObject*> _myHats;
    engine::GameObject* _pickaxeEffects[2] = {nullptr, nullptr};
    engine::GameObject* _pickaxeAuraEffects[2] = {nullptr, nullptr};
    engine::GameObject* _pickaxeTrail = nullptr;
    engine::Transform* _myHand = nullptr;
    engine::Transform* _maxText = nullptr;
    engine::Quat _maxTextRot = engine::Identity();
    TransformRef _footEffectTr;
    TransformRef _sellArrow;
    TransformRef _upgradeArrow;
    TransformRef _Arrow;
    engine::TweenPtr _arrowTw1;
    engine::TweenPtr _arrowTw2;
    engine::GameObject* _skates[2] = {nullptr, nullptr};
    engine::GameObject* _model = nullptr;
};
