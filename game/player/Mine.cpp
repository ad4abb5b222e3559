/*
 * Gives a block its level, hit points and material from shared tables, and passes damage beyond
 * its hit points back to the caller.
 */
#include "game/player/Mine.h"

#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/Define.h"
#include "game/flow/GameManager.h"
#include "game/presentation/ResourceManager.h"

std::shared_ptr<engine::Material> Mine::MaterialFor(int level) {
    ResourceManager* res = ResourceManager::instance;
    GameManager* gm = GameManager::instance;
    if (!res || !gm || level < 0) return nullptr;
    const auto color = static_cast<std::size_t>(gm->MineColorNum());
    // A negative colour number becomes a huge unsigned value in the cast, so this one test rejects
    // it too.
    if (color >= res->MineMatsList.size()) return nullptr;
    const auto& mats = res->MineMatsList[color];
    if (static_cast<std::size_t>(level) >= mats.size()) return nullptr;
    return mats[static_cast<std::size_t>(level)];
}

void Mine::InitMine(int level) {
    if (level < 0 || level >= static_cast<int>(Define::MineHP.size())) return;
    _level = level;
    HP = Define::MineHP[static_cast<std::size_t>(level)];
    if (auto* mr = GetComponent<engine::MeshRenderer>()) {
        // Without a matching material the renderer keeps the one it has, while level and hit
        // points still change.
        if (auto mat = MaterialFor(level)) mr->SetMaterial(std::move(mat));
    }
}

// With 30 HP, a damage of 50 leaves HP at -20 and 20 damage to spend; a damage of 20 leaves HP at
// 10 and damage at -10, so only a positive rest is surplus.
void Mine::HitMine(int& damage) {
    const int hp = HP;
    HP = hp - damage;
    damage -= hp;
}
