/*
 * Gives a pooled bundle its worth and pays it out. The amount is fixed by InitMoney, which must
 * run before each reuse because the object still holds its previous amount and slot. Each manager
 * is reached through its instance pointer and skipped when that is null.
 */
#include "game/economy/Money.h"

#include <cstddef>

#include "engine/core/GameObject.h"
#include "game/economy/Amount.h"
#include "game/economy/DataManager.h"
#include "game/economy/MoneyController.h"
#include "game/economy/MoneyTextManager.h"
#include "game/presentation/ParticleManager.h"

void Money::InitMoney(int level, int spawnNum) {
    _spawnNum = spawnNum;
    // Stays 0 when there is no DataManager or the level lies outside the price table.
    _moneyValue = 0.0;
    DataManager* data = DataManager::instance;
    if (data && level >= 0 && level < static_cast<int>(data->MinePrices.size()))
        _moneyValue = data->MinePrices[static_cast<std::size_t>(level)];
    if (MoneyController::instance && MoneyController::instance->IsDoubleMoney)
        _moneyValue = Amount::Held(_moneyValue * 2.0);
}

void Money::GetMoney() {
    const engine::Vec3 pos = transform().position();
    if (DataManager::instance) DataManager::instance->AddGold(_moneyValue, true);
    if (MoneyTextManager::instance) MoneyTextManager::instance->SpawnText(_moneyValue, pos);
    if (ParticleManager::instance) ParticleManager::instance->SpawnMoneyEffect(pos);
    MoneyController* piles = MoneyController::instance;
    if (!piles) return;
    // Slot numbers overlap between the piles, so the side decides which one to free. This comes
    // last because it switches the bundle off and pools it.
    if (pos.x < 0.0f)
        piles->ReturnMoneySpawnCheck(this, _spawnNum);
    else
        piles->ReturnGemAreaMoneySpawnCheck(this, _spawnNum);
}

void Money::ActiveCollider(bool isOn) {
    if (!_myCol) _myCol = GetComponent<engine::BoxCollider>();
    if (_myCol) _myCol->SetEnabled(isOn);
}
