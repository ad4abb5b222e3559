// Owns the particle effects: pre-creates them when the scene loads and places and
// restarts them on request, so that no effect is created during play unless the pool of
// ore-block bursts has run dry. Effect instances are children of the manager's object and
// play when activated.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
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
    // A used burst has played out long before this and is then switched off and queued
    // again, so bursts after the first ones reuse the instances made so far.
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
    // A first-in first-out queue that keeps its storage: unlike a deque, taking from the
    // front and adding at the back allocates nothing once it has held its most.
    template <class T>
    class Fifo {
    public:
        bool empty() const { return head_ == items_.size(); }
        std::size_t size() const { return items_.size() - head_; }
        // Room for `n` items at once, so that holding up to that many allocates nothing.
        void reserve(std::size_t n) { items_.reserve(n); }
        T& front() { return items_[head_]; }
        void pop_front() {
            items_[head_++] = T{};
            if (empty()) {
                items_.clear();
                head_ = 0;
            }
        }
        template <class... A>
        void emplace_back(A&&... args) {
            if (head_ > 0 && items_.size() == items_.capacity()) {
                items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
                head_ = 0;
            }
            items_.push_back(T{std::forward<A>(args)...});
        }

    private:
        std::vector<T> items_;
        std::size_t head_ = 0;
    };

    Fifo<engine::Ref<engine::GameObject>> _minepopQueue;
    std::vector<engine::Ref<engine::GameObject>> _moneyEffects;
    engine::Ref<engine::GameObject> _upgradeEffect, _gemGetEffect, _tntEffect, _boneGetEffect,
        _boneCollectEffect;
    int _moneyCount = 0;
    Fifo<UsedBurst> _usedPops;
    int _createdBursts = 0;
    engine::Vec3 _burstScale{1.0f};  // the scale a burst is made with
};
