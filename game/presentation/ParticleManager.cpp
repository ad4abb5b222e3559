#include "game/presentation/ParticleManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

void ParticleManager::Awake() {
    instance = this;
    // Every burst there is may be in use at once: the list of used ones has room for all.
    _usedPops.reserve(kPooledBursts);
    for (int i = 0; i < kPooledBursts; ++i)
        _minepopQueue.emplace_back(MakeInstance(MinePopEffectPrefab, true));
    if (!_minepopQueue.empty() && _minepopQueue.front())
        _burstScale = _minepopQueue.front()->transform().localScale();
    for (int i = 0; i < kMoneyEffects; ++i)
        _moneyEffects.emplace_back(MakeInstance(MoneyEffectPrefab, true));
    _upgradeEffect = MakeInstance(UpgrageEffectPrefab, false);
    _gemGetEffect = MakeInstance(GemGetEffectPrefab, false);
    _tntEffect = MakeInstance(TNTEffectPrefab, false);
    _boneGetEffect = MakeInstance(BoneGetEffectPrefab, false);
    _boneCollectEffect = MakeInstance(BoneCollectEffectPrefab, false);
    _createdBursts = 0;
}

void ParticleManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Pre-created effects are stored inactive, so they do not play until asked to.
GameObject* ParticleManager::MakeInstance(const std::string& prefab, bool atManager) {
    if (prefab.empty() || !world().HasTemplate(prefab)) return nullptr;
    // Built and switched off inside one build scope, so the effect never starts.
    World::BuildScope scope(world());
    GameObject* go = nullptr;
    if (atManager) {
        go = world().Instantiate(prefab, transform().position(), Identity(), &transform());
    } else {
        // At the world origin with the template's own rotation (Instantiate would replace it).
        go = world().InstantiateAsBuilt(prefab, nullptr);
        if (!go) return nullptr;
        const Quat own = go->transform().rotation();
        go->transform().SetParent(&transform(), false);
        go->transform().SetPosition(Vec3(0.0f));
        go->transform().SetRotation(own);
    }
    go->SetActive(false);
    return go;
}

GameObject* ParticleManager::GetPopEffect() {
    while (!_minepopQueue.empty()) {
        GameObject* go = _minepopQueue.front().get();
        _minepopQueue.pop_front();
        if (go) return go;
    }
    ++_createdBursts;
    const auto bursts =
        static_cast<std::size_t>(kPooledBursts) + static_cast<std::size_t>(_createdBursts);
    _usedPops.reserve(bursts);
    _minepopQueue.reserve(bursts);
    return MakeInstance(MinePopEffectPrefab, true);
}

GameObject* ParticleManager::GetMoneyEffect() {
    if (_moneyCount >= kMoneyEffects) _moneyCount = 0;
    return _moneyEffects[static_cast<std::size_t>(_moneyCount++)].get();
}

void ParticleManager::Restart(GameObject* effect, Vec3 pos) {
    if (!effect) return;
    effect->SetActive(false);
    effect->transform().SetPosition(pos);
    effect->SetActive(true);
}

void ParticleManager::SpawnMinePopEffect(Vec3 pos) {
    GameObject* go = GetPopEffect();
    if (!go) return;
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(Vec3(1.0f));
    go->SetActive(true);
    _usedPops.emplace_back(go, Time::time);
}

void ParticleManager::SpawnEndingMinePopEffect(Vec3 pos) {
    GameObject* go = GetPopEffect();
    if (!go) return;
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(go->transform().localScale() * 3.0f);
    go->SetActive(true);
    _usedPops.emplace_back(go, Time::time);
}

void ParticleManager::SpawnMoneyEffect(Vec3 pos) {
    Restart(GetMoneyEffect(), pos);
}

void ParticleManager::ShowUpgradeEffect() {
    GameObject* m = miner.get();
    Restart(_upgradeEffect.get(), m ? m->transform().position() : transform().position());
}

void ParticleManager::SpawnGemGetEffect(Vec3 pos) {
    GameObject* go = _gemGetEffect.get();
    if (!go) return;
    go->transform().SetPosition(pos);
    go->SetActive(true);  // a gem effect still playing moves on without restarting
}

void ParticleManager::SpawnTNTEffect(Vec3 pos) {
    Restart(_tntEffect.get(), pos);
}
void ParticleManager::SpawnBoneGetEffect(Vec3 pos) {
    Restart(_boneGetEffect.get(), pos);
}
void ParticleManager::SpawnBoneCollectEffect(Vec3 pos) {
    Restart(_boneCollectEffect.get(), pos);
}

void ParticleManager::Update() {
    // Played-out bursts go back into the queue, switched off and at the scale they were made
    // with (an ending burst was enlarged).
    while (!_usedPops.empty() && Time::time - _usedPops.front().spawnedAt >= kBurstLifetime) {
        if (GameObject* go = _usedPops.front().effect.get()) {
            go->SetActive(false);
            go->transform().SetLocalScale(_burstScale);
            _minepopQueue.emplace_back(go);
        }
        _usedPops.pop_front();
    }
}
