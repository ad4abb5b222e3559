// Owns the money bundles (a pool of 20 made at creation, grown when it runs dry) and the two
// piles they lie on: the sell-area pile of 90 slots, where every sold ore piece drops a
// bundle, and the gem-area pile of 30 slots, where customers pay. A pile's slot i lies at
// corner + (0.7 × (i mod 15 mod 3), 0.13 × ⌊i / 15⌋, −0.4 × ⌊i mod 15 / 3⌋): rows of three
// across x, five rows back along −z per layer, layers 0.13 apart. The sell side lies at
// world x < 0 and the gem side at x > 0; a collected bundle's pile is told by its x.
//
// One per scene, published in `instance` from Awake to OnDestroy. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Money;

class MoneyController : public engine::Component {
public:
    static constexpr int kPoolSize = 20;
    static constexpr int kSellSlots = 90;
    static constexpr int kGemAreaSlots = 30;

    static inline MoneyController* instance = nullptr;

    std::string MoneyPrefab = "Money";  // registered template of a bundle
    // The double sell price boost; set and cleared by the reward manager.
    bool IsDoubleMoney = false;

    void Awake() override;
    void OnDestroy() override;

    // A sold piece of `level`: the bundle appears at the first spot, slides 1 unit along +x,
    // then onto the lowest free sell-area slot (a random occupied one when the pile is full)
    // and can be collected once there, 0.4 s later.
    void SpawnMoney(int level);
    // A customer pays from `pos`: the bundle jumps onto the lowest free gem-area slot in 1 s.
    // A full gem-area pile refuses it: that payment is lost.
    void SpawnGemAreaMoney(int level, engine::Vec3 pos);
    Money* GetMoney();
    void ReturnMoney(Money* money);
    // The lowest free slot, now taken; -1 when the pile is full.
    int GetMoneyNum();
    int GetGemAreaMoneyNum();
    // Frees slot `num` (even if another bundle shares it) and pools the bundle.
    void ReturnMoneySpawnCheck(Money* money, int num);
    void ReturnGemAreaMoneySpawnCheck(Money* money, int num);

    // For tests and the state dump.
    engine::Vec3 sellSlot(int i) const { return _spawnPos[static_cast<std::size_t>(i)]; }
    engine::Vec3 gemAreaSlot(int i) const { return _gemAreaSpawnPos[static_cast<std::size_t>(i)]; }
    bool isSellSlotFree(int i) const { return _moneySpawnCheck[static_cast<std::size_t>(i)]; }
    bool isGemAreaSlotFree(int i) const {
        return _gemAreaMoneySpawnCheck[static_cast<std::size_t>(i)];
    }
    std::size_t pooledCount() const { return _pooled; }

private:
    Money* CreateMoney();
    engine::Vec3 SlotPosition(int i, engine::Vec3 corner) const;

    // The pooled bundles, oldest first: a ring that grows only when more bundles are pooled
    // than ever before.
    std::vector<Money*> _moneyRing;
    std::size_t _ringFront = 0;
    std::size_t _pooled = 0;
    void Pool(Money* money);
    engine::Vec3 _moneyFistSpawnPos{-3.562f, 0.673f, -4.834f};
    engine::Vec3 _spawnOffset{-2.3f, 0.0f, -4.7f};
    engine::Vec3 _gemAreaSpawnOffset{5.7f, 0.0f, -3.2f};
    std::array<engine::Vec3, kSellSlots> _spawnPos{};
    std::array<engine::Vec3, kGemAreaSlots> _gemAreaSpawnPos{};
    std::array<bool, kSellSlots> _moneySpawnCheck{};
    std::array<bool, kGemAreaSlots> _gemAreaMoneySpawnCheck{};
    int _divXZ = 3;
    int _divY = 15;
    float _spawnPosX = 0.7f;
    float _spawnPosY = 0.13f;
    float _spawnPosZ = -0.4f;
};
