// Owns the particle effects: pre-creates them when the scene loads and places and
// restarts them on request, so that no effect is created during play unless the pool of
// ore-block bursts has run dry. Effect instances are children of the manager's object and
// play when activated.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class ParticleManager : public engine::Component {
public:
    static inline ParticleManager* instance = nullptr;

    // Effect templates (registered template names), set by the scene before Awake.
    std::string MinePopEffectPrefab;
    std::string MoneyEffectPrefab;
    std::string UpgrageEffectPrefab;
    std::string GemGetEffectPrefab;
    std::string TNTEffectPrefab;
    std::string BoneGetEffectPrefab;
    std::string BoneCollectEffectPrefab;
    // The miner, whose position the upgrade effect takes; set by the scene.
    engine::Ref<engine::GameObject> miner;

    static constexpr int kPooledBursts = 20;
    static constexpr int kMoneyEffects = 60;
    // A used burst has played out long before this and is then destroyed.
    static constexpr float kBurstLifetime = 3.0f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void SpawnMinePopEffect(engine::Vec3 pos);
    void SpawnEndingMinePopEffect(engine::Vec3 pos);
    void SpawnMoneyEffect(engine::Vec3 pos);
    void ShowUpgradeEffect();
    void SpawnGemGetEffect(engine::Vec3 pos);
    void SpawnTNTEffect(engine::Vec3 pos);
    void SpawnBoneGetEffect(engine::Vec3 pos);
    void SpawnBoneCollectEffect(engine::Vec3 pos);

    // For tests and the state dump.
    std::size_t pooledBurstCount() const { return _minepopQueue.size(); }
    std::size_t usedBurstCount() const { return _usedPops.size(); }
    engine::GameObject* moneyEffect(int i) const {
        return _moneyEffects[static_cast<std::size_t>(i)].get();
    }
    engine::GameObject* gemGetEffect() const { return _gemGetEffect.get(); }
    int createdBursts() const { return _createdBursts; }

private:
    engine::GameObject* MakeInstance(const std::string& prefab, bool atManager);
    engine::GameObject* GetPopEffect();
    engine::GameObject* GetMoneyEffect();
    static void Restart(engine::GameObject* effect, engine::Vec3 pos);

    struct UsedBurst {
        engine::Ref<engine::GameObject> effect;
        float spawnedAt;
    };

    std::deque<engine::Ref<engine::GameObject>> _minepopQueue;
    std::vector<engine::Ref<engine::GameObject>> _moneyEffects;
    engine::Ref<engine::GameObject> _upgradeEffect, _gemGetEffect, _tntEffect, _boneGetEffect,
        _boneCollectEffect;
    int _moneyCount = 0;
    std::deque<UsedBurst> _usedPops;
    int _createdBursts = 0;
};
