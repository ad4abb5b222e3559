/*
 * Moves money bundles between a ring-shaped pool and two piles of numbered slots. A spawn takes a
 * bundle and a slot, calls InitMoney, switches the object on and tweens it into place; the
 * collider comes on only at landing. Collection comes back through the two SpawnCheck methods,
 * which free the slot and pool the bundle. The flag arrays hold true for a free slot.
 */
#include "game/economy/MoneyController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/economy/Money.h"

using engine::Vec3;

namespace {

constexpr float kSlideSeconds = 0.2f;

// Finds and claims in one step, so a caller that then gives up must hand the slot back through
// Free.
template <std::size_t N>
int TakeLowestFree(std::array<bool, N>& free) {
    for (std::size_t i = 0; i < N; ++i) {
        if (free[i]) {
            free[i] = false;
            return static_cast<int>(i);
        }
    }
    return -1;
}

template <std::size_t N>
void Free(std::array<bool, N>& free, int num) {
    // Numbers outside the pile are ignored, including the -1 that stands for a full pile.
    if (num >= 0 && static_cast<std::size_t>(num) < N) free[static_cast<std::size_t>(num)] = true;
}

}  // namespace

void MoneyController::Awake() {
    instance = this;
    for (int i = 0; i < kPoolSize; ++i) {
        Money* money = CreateMoney();
        // Stops at the first failure, since the remaining tries would use the same template;
        // GetMoney tries again on demand.
        if (!money) break;
        Pool(money);
    }
    for (int i = 0; i < kSellSlots; ++i) {
        _spawnPos[static_cast<std::size_t>(i)] = SlotPosition(i, _spawnOffset);
        // The arrays start out all false, meaning taken, so each slot must be opened here before
        // the first spawn.
        _moneySpawnCheck[static_cast<std::size_t>(i)] = true;
    }
    for (int i = 0; i < kGemAreaSlots; ++i) {
        _gemAreaSpawnPos[static_cast<std::size_t>(i)] = SlotPosition(i, _gemAreaSpawnOffset);
        _gemAreaMoneySpawnCheck[static_cast<std::size_t>(i)] = true;
    }
}

void MoneyController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Splits i into layer, row and column. For i = 19, a is 4 and the layer 1, giving row 1 and column
// 1: the corner moved by (0.7, 0.13, -0.4).
Vec3 MoneyController::SlotPosition(int i, Vec3 corner) const {
    const int a = i % _divY;
    const int layer = i / _divY;
    const int row = a / _divXZ;
    return Vec3(_spawnPosX * static_cast<float>(a % _divXZ) + corner.x,
                _spawnPosY * static_cast<float>(layer) + corner.y,
                _spawnPosZ * static_cast<float>(row) + corner.z);
}

// Made switched off and untouchable, so an idle bundle is never collected.
Money* MoneyController::CreateMoney() {
    engine::World::BuildScope scope(world());
    engine::GameObject* go =
        world().Instantiate(MoneyPrefab, Vec3(0.0f), engine::Identity(), &transform());
    if (!go) return nullptr;
    auto* money = go->GetComponent<Money>();
    if (!money) {
        engine::Log::Error("MoneyController: template \"" + MoneyPrefab + "\" has no Money");
        world().Destroy(go);
        return nullptr;
    }
    go->SetActive(false);
    money->ActiveCollider(false);
    return money;
}

// Hands out the longest-pooled bundle, still switched off and with its previous amount; the caller
// initialises and activates it. Null only when the pool is empty and a new one cannot be made.
Money* MoneyController::GetMoney() {
    if (_pooled > 0) {
        Money* money = _moneyRing[_ringFront];
        _ringFront = (_ringFront + 1) % _moneyRing.size();
        --_pooled;
        return money;
    }
    return CreateMoney();
}

// Each bundle must come back once per outing: a second return would put the same pointer in the
// ring twice, and two spawns would then share one object.
void MoneyController::ReturnMoney(Money* money) {
    if (!money) return;
    money->gameObject().SetActive(false);
    money->ActiveCollider(false);
    Pool(money);
}

void MoneyController::Pool(Money* money) {
    // Also true for the initial ring of size 0, so the first call allocates and the modulo below
    // never divides by zero.
    if (_pooled == _moneyRing.size()) {
        // Full: unrolled oldest first into a bigger ring.
        std::vector<Money*> bigger;
        bigger.reserve(std::max<std::size_t>(2 * _moneyRing.size(), kPoolSize));
        for (std::size_t i = 0; i < _pooled; ++i)
            bigger.push_back(_moneyRing[(_ringFront + i) % _moneyRing.size()]);
        // Makes the size match the storage, so that indexing can reach every entry; those past
        // _pooled are unused.
        bigger.resize(bigger.capacity(), nullptr);
        _moneyRing.swap(bigger);
        _ringFront = 0;
    }
    // The live entries are the _pooled ones from _ringFront on, wrapping at the end. With front
    // 18, 5 pooled and size 20, the new one goes to index 3.
    _moneyRing[(_ringFront + _pooled) % _moneyRing.size()] = money;
    ++_pooled;
}

int MoneyController::GetMoneyNum() {
    return TakeLowestFree(_moneySpawnCheck);
}

int MoneyController::GetGemAreaMoneyNum() {
    return TakeLowestFree(_gemAreaMoneySpawnCheck);
}

void MoneyController::ReturnMoneySpawnCheck(Money* money, int num) {
    Free(_moneySpawnCheck, num);
    ReturnMoney(money);
}

void MoneyController::ReturnGemAreaMoneySpawnCheck(Money* money, int num) {
    Free(_gemAreaMoneySpawnCheck, num);
    ReturnMoney(money);
}

void MoneyController::SpawnMoney(int level) {
    // The bundle is taken before the slot, so an early return leaves no slot marked as taken.
    Money* money = GetMoney();
    if (!money) return;
    int slot = GetMoneyNum();
    // A shared slot becomes free as soon as either of its bundles is collected, even while the
    // other still lies there.
    if (slot < 0) slot = engine::Random::Range(0, kSellSlots);
    money->InitMoney(level, slot);
    engine::Transform& t = money->transform();
    t.SetPosition(_moneyFistSpawnPos);
    money->gameObject().SetActive(true);

    const Vec3 slotPos = _spawnPos[static_cast<std::size_t>(slot)];
    // The callbacks run in later frames, so they hold a Ref and test it in case the bundle has
    // been destroyed by then.
    engine::Ref<Money> ref(money);
    engine::DoMove(t, _moneyFistSpawnPos + Vec3(1.0f, 0.0f, 0.0f), kSlideSeconds)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([ref, slotPos] {
            if (!ref) return;
            engine::DoMove(ref->transform(), slotPos, kSlideSeconds)
                ->SetEase(engine::Ease::Linear)
                ->OnComplete([ref] {
                    if (ref) ref->ActiveCollider(true);
                });
        });
}

void MoneyController::SpawnGemAreaMoney(int level, Vec3 pos) {
    // The slot is claimed first here, because a full pile refuses the payment; it has to be
    // released again if no bundle can be had.
    const int slot = GetGemAreaMoneyNum();
    if (slot < 0) return;
    Money* money = GetMoney();
    if (!money) {
        Free(_gemAreaMoneySpawnCheck, slot);
        return;
    }
    money->InitMoney(level, slot);
    engine::Transform& t = money->transform();
    t.SetPosition(pos);
    money->gameObject().SetActive(true);
    engine::Ref<Money> ref(money);
    engine::DoJump(t, _gemAreaSpawnPos[static_cast<std::size_t>(slot)], 3.0f, 1, 1.0f)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([ref] {
            if (ref) ref->ActiveCollider(true);
        });
}
