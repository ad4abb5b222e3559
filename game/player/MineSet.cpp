/*
 * Deals ore levels to the blocks of a vein when it is switched on, eats them away hit by hit and
 * winds the vein up when the last one is gone. _mineCount ties this together: it is the number of
 * blocks destroyed and also the index of the lowest one left. AttackMine advances it, throws the
 * pieces, then either slides the remaining blocks down or calls MinedOut, which frees what stood
 * on the top block before the set switches itself off.
 */
#include "game/player/MineSet.h"

#include <cstddef>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "game/characters/AIPlayer.h"
#include "game/collectibles/BoneManager.h"
#include "game/economy/Define.h"
#include "game/flow/GameManager.h"
#include "game/flow/MineActiveManager.h"
#include "game/player/FreeItem.h"
#include "game/player/ItemController.h"
#include "game/player/Mine.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"
#include "game/rewards/RewardManager.h"

using engine::Vec3;

namespace {

constexpr float kSettleSeconds = 0.3f;
constexpr float kDropSeconds = 0.3f;
const Vec3 kGemRidePos(0.0f, 0.5f, -0.5f);

int TierLevel(int tier, int column) {
    return Define::MineTierTable[static_cast<std::size_t>(tier)][static_cast<std::size_t>(column)];
}

}  // namespace

void MineSet::Awake() {
    gameObject().layer = kMineLayer;
}

void MineSet::OnEnable() {
    // Rebuilt on each activation; without the clear a second one would list every block twice.
    _mines.clear();
    for (engine::Transform* child : transform().children()) {
        if (Mine* mine = child->gameObject().GetComponent<Mine>()) _mines.push_back(mine);
    }
    _startScale = transform().localScale();
    // The upper bound is exclusive, so this gives -2 to 5: a block index, or a negative number for
    // a vein without a diamond.
    _diaCount = engine::Random::Range(-2, 6);
    InitMines();
}

void MineSet::InitMines() {
    const int n = static_cast<int>(_mines.size());
    if (n == 0 || Tier < 0 || Tier >= static_cast<int>(Define::MineTierTable.size())) return;
    const int columns = static_cast<int>(Define::MineTierTable[0].size());
    if (Tier == 0) {
        for (int i = 0; i < n && i < columns; ++i)
            _mines[i]->InitMine(TierLevel(0, i));
        return;
    }
    // The draw below waits for a block at level 0: a set enabled a second time must start
    // from level 0 again, or a tier without level-0 entries would draw forever.
    for (Mine* mine : _mines)
        mine->InitMine(0);
    // Each pass turns at most one level-0 block into another level and there are at most n passes,
    // so the draw still has a level-0 block to find.
    for (int i = 0; i < n && i < columns; ++i) {
        int a = engine::Random::Range(0, n);
        while (_mines[a]->Level() != 0)
            a = engine::Random::Range(0, n);
        _mines[a]->InitMine(TierLevel(Tier, i));
    }
    for (Mine* mine : _mines) {
        if (mine->Level() == 0) mine->InitMine(TierLevel(Tier, 0));
    }
    // The last column belongs to the top block, whatever the draw gave it. For instance, a row 1,
    // 2, 3 over six blocks puts 1, 2 and 3 at random places, fills the other three with 1, then
    // sets the top to 3.
    _mines[n - 1]->InitMine(TierLevel(Tier, columns - 1));
}

void MineSet::AttackMine(int damage, Vec3 attackPos, bool isAI) {
    const int n = static_cast<int>(_mines.size());
    if (_mineCount >= n) return;

    engine::Transform& t = transform();
    // A pulse cut short leaves the set enlarged; without the reset the next one would take that as
    // the size to return to.
    if (_scaleTw && _scaleTw->IsActive()) {
        _scaleTw->Kill();
        t.SetLocalScale(_startScale);
    }
    _scaleTw = engine::DoScale(t, _startScale * 1.1f, 0.1f)
                   ->SetEase(engine::Ease::Linear)
                   ->SetLoops(2, engine::LoopType::Yoyo);

    const int old = _mineCount;
    // HitMine leaves in damage what the block did not absorb. Against blocks of 20 points a hit of
    // 50 goes to 30, 10, then -10: two blocks are gone and the third keeps 10.
    while (damage > 0) {
        _mines[_mineCount]->HitMine(damage);
        if (damage < 0) break;
        _mineCount += 1;
        if (_mineCount > n - 1) break;
        if (IsEndingSet) damage = 0;
    }

    for (int j = old; j < _mineCount; ++j) {
        Mine* block = _mines[j];
        const Vec3 blockPos = block->transform().position();
        block->gameObject().SetActive(false);
        if (IsEndingSet) {
            if (ParticleManager::instance)
                ParticleManager::instance->SpawnEndingMinePopEffect(blockPos);
            continue;
        }
        const bool isDia = _diaCount >= 0 && j == _diaCount && !isAI;
        if (ItemController::instance)
            ItemController::instance->SpawnPiece(t.position(), attackPos, block->Level(), isDia);
        if (ParticleManager::instance) ParticleManager::instance->SpawnMinePopEffect(blockPos);
    }

    if (_mineCount == n) {
        MinedOut(attackPos, isAI);
        return;
    }
    // With two of six blocks gone, blocks 2 to 5 move to 0, 0.4, 0.8 and 1.2.
    for (int i = _mineCount, k = 0; i < n; ++i, ++k) {
        engine::DoLocalMoveY(_mines[i]->transform(), kBlockSpacing * static_cast<float>(k),
                             kSettleSeconds)
            ->SetEase(engine::Ease::InBack);
    }
}

void MineSet::MinedOut(Vec3 attackPos, bool isAI) {
    if (GameManager::instance) GameManager::instance->ClearMineSet();
    if (!IsEndingSet && MineActiveManager::instance)
        MineActiveManager::instance->SaveMineData(gameObject());

    // What stands on the top block has to be moved out before the set is switched off at the end,
    // or it would go inactive along with it.
    engine::Transform& top = _mines.back()->transform();
    if (top.childCount() > 0) {
        engine::GameObject& first = top.GetChild(0)->gameObject();
        if (FreeItem* item = first.GetComponent<FreeItem>()) {
            // The drop outlasts this call, so the callback holds a Ref and checks that the item
            // still exists.
            engine::Ref<FreeItem> ref(item);
            DropToGround(first, [ref] {
                if (ref) ref->ActiveItem();
            });
        } else {
            const int children = top.childCount();
            for (int i = 0; i < children && top.childCount() > 0; ++i) {
                engine::GameObject& child = top.GetChild(0)->gameObject();
                AIPlayer* miner = child.GetComponent<AIPlayer>();
                if (!miner) continue;
                engine::Ref<AIPlayer> ai(miner);
                DropToGround(child, [ai] {
                    if (ai) ai->OnActiveAI();
                });
            }
        }
    }

    if (IsEndingSet) {
        if (PlayerController::instance) PlayerController::instance->PlayerBagClear();
        DropEndingGem();
    } else if (!isAI && !IsBoneCover && RewardManager::instance) {
        RewardManager::instance->SpawnRewardObject(transform().position(), attackPos);
    }
    if (IsBoneCover && BoneManager::instance) BoneManager::instance->GetBone();
    gameObject().SetActive(false);
}

// Off the set, onto the stage beside it, down to the ground.
void MineSet::DropToGround(engine::GameObject& child, engine::InplaceFunction<void()> onLanded) {
    engine::Transform* container = transform().parent();
    child.transform().SetParent(container ? container->parent() : nullptr, true);
    engine::DoMoveY(child.transform(), 0.0f, kDropSeconds)
        ->SetEase(engine::Ease::InBack)
        ->OnComplete(std::move(onLanded));
}

void MineSet::DropEndingGem() {
    if (_mines.empty()) return;
    engine::Transform& top = _mines.back()->transform();
    engine::Transform* player = Player::PlayerTransform;
    if (top.childCount() == 0 || !player) return;
    engine::Transform& gem = *top.GetChild(0);
    gem.SetParent(player, true);
    if (GameManager::instance) GameManager::instance->ResetAI();
    if (AudioManager::instance) AudioManager::instance->PlaySpawnRVSound();
    engine::DoScale(gem, 1.0f, 1.0f)->SetEase(engine::Ease::OutBack);
    engine::Ref<engine::GameObject> ref(&gem.gameObject());
    // MinedOut switches the set off long before the landing, so the callback uses only the game
    // manager and its own Ref to the gem. The last step puts the gem exactly on its riding place.
    engine::DoLocalJump(gem, kGemRidePos, 3.0f, 1, 1.0f)->OnComplete([ref] {
        if (GameManager::instance) GameManager::instance->StageClear();
        if (ref) ref->transform().SetLocalPosition(kGemRidePos);
    });
}
