#include "game/characters/CustomerManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/characters/Customer.h"

void CustomerManager::Awake() {
    instance = this;
    for (int i = 0; i < kCustomerCount; ++i) {
        engine::Transform* child = transform().GetChild(i);
        Customer* c = child ? child->gameObject().GetComponent<Customer>() : nullptr;
        if (!c)
            engine::Log::Error("CustomerManager: child " + std::to_string(i) + " is no customer");
        _customers[static_cast<std::size_t>(i)] = c;
    }
}

void CustomerManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CustomerManager::StartCustomerCo() {
    // The walkers move from the next frame on, so the first customer starts where it spawns.
    StartCoroutine(MoveRoutine());
    StartCoroutine(SpawnRoutine());
}

void CustomerManager::AddList(Customer* cus) {
    if (!cus || std::find(_moveList.begin(), _moveList.end(), cus) != _moveList.end()) return;
    _moveList.push_back(cus);
}

void CustomerManager::RemoveList(Customer* cus) {
    auto it = std::find(_moveList.begin(), _moveList.end(), cus);
    if (it != _moveList.end()) _moveList.erase(it);
}

void CustomerManager::SpawnCustomer() {
    Customer* cus = _customers[static_cast<std::size_t>(_spawnCount)];
    _spawnCount = (_spawnCount + 1) % kCustomerCount;
    if (!cus) return;
    cus->transform().SetPosition(_spawnPosition);
    _moveList.push_back(cus);
    cus->gameObject().SetActive(true);
    cus->ActiveCustomer();
}

engine::Routine CustomerManager::SpawnRoutine() {
    for (;;) {
        SpawnCustomer();
        const int wait = engine::Random::Range(kMinSpawnSeconds, kMaxSpawnSeconds + 1);
        co_await engine::WaitForSeconds(static_cast<float>(wait));
    }
}

engine::Routine CustomerManager::MoveRoutine() {
    for (;;) {
        // A customer that stops takes itself off the list while the list is being walked:
        // walk a copy, so the customer after it still gets its step this frame.
        _walking.assign(_moveList.begin(), _moveList.end());
        for (Customer* cus : _walking) {
            if (std::find(_moveList.begin(), _moveList.end(), cus) != _moveList.end()) cus->Move();
        }
        co_await engine::NextFrame();
    }
}
