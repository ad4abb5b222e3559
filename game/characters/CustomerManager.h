// The visitors of the gem display: five customer figures, the manager's children 0–4, each
// with a Customer component, reused in turn. Once started (StartCustomerCo, once per run:
// at start from stage 1 on, or when the first gem of the game reaches its display) one
// customer spawns at `_spawnPosition` at once and another every 7, 8 or 9 s of game time,
// and every frame each customer on the walking list takes one step. Both routines run
// until the manager is destroyed.
//
// One per scene, published in `instance` from Awake to OnDestroy. The figures belong to the
// manager for the whole run and are switched off, never destroyed. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

class Customer;

class CustomerManager : public engine::Component {
public:
    static constexpr int kCustomerCount = 5;
    // Whole seconds between two spawns, drawn from [kMinSpawnSeconds, kMaxSpawnSeconds].
    static constexpr int kMinSpawnSeconds = 7;
    static constexpr int kMaxSpawnSeconds = 9;

    static inline CustomerManager* instance = nullptr;

    engine::Vec3 _spawnPosition{14.5f, 0.0f, -6.5f};

    void Awake() override;
    void OnDestroy() override;

    void StartCustomerCo();
    // On the walking list once: adding a customer already there changes nothing.
    void AddList(Customer* cus);
    void RemoveList(Customer* cus);

    // For tests and the state dump.
    const std::vector<Customer*>& moveList() const { return _moveList; }
    Customer* customer(int slot) const { return _customers[static_cast<std::size_t>(slot)]; }
    int spawnCount() const { return _spawnCount; }

private:
    void SpawnCustomer();
    engine::Routine SpawnRoutine();
    engine::Routine MoveRoutine();

    std::array<Customer*, kCustomerCount> _customers{};
    std::vector<Customer*> _moveList;
    std::vector<Customer*> _walking;  // the frame's copy of _moveList, kept for its capacity
    int _spawnCount = 0;
};
