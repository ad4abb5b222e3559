// The whole game scene with the reward manager, and the helpers its tests share: the
// recording SDK, the boost's widgets and the pick-ups lying around.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "game/rewards/RewardManager.h"
#include "game/rewards/RewardObject.h"
#include "game/ui/UIManager.h"
#include "sdk/RecordingSdk.h"
#include "tests/game/scene/GameSceneFixture.h"

class RewardsTest : public GameSceneTest {
protected:
    // Builds from the store as it is and runs the first two frames (the stage's prices are
    // made on the second).
    RewardManager& Start() {
        Build();
        Step(2);
        return *RewardManager::instance;
    }
    Nuvo::RecordingSdk& Sdk() const { return static_cast<Nuvo::RecordingSdk&>(Nuvo::Sdk::Get()); }
    int AdsOpened(const std::string& placement) const {
        int n = 0;
        for (const auto& c : Sdk().calls)
            n += c == "OpenAd:" + placement;
        return n;
    }
    bool HasEvent(const std::string& id, const std::string& key, const std::string& value) const {
        for (const auto& e : Sdk().events) {
            if (e.id != id || !e.hasMap) continue;
            for (const auto& [k, v] : e.map.items())
                if (k == key && v == value) return true;
        }
        return false;
    }
    static std::vector<RewardObject*> Pickups() {
        std::vector<RewardObject*> out;
        for (engine::Transform* child : RewardManager::instance->transform().children()) {
            auto* r = child->gameObject().GetComponent<RewardObject>();
            if (r && !child->gameObject().destroyed()) out.push_back(r);
        }
        return out;
    }
    static engine::Text* TextOf(Texts t) { return UIManager::instance->text(t); }
    static bool Shown(Texts t) { return TextOf(t)->gameObject().activeSelf(); }
};
