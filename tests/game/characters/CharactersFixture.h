// The mining world of tests/game/player/MiningFixture.h with the characters added: the
// player controller (which holds the AI miners' damage), the gem display of the given
// stage number with its manager, the customer manager with its five figures, and the AI
// miner template. The veins release the AI miners buried in them.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/store/PlayerPrefs.h"
#include "game/art/GemArt.h"
#include "game/characters/AIPlayer.h"
#include "game/characters/Customer.h"
#include "game/characters/CustomerManager.h"
#include "game/collectibles/CollectiblesArt.h"
#include "game/collectibles/GemManager.h"
#include "game/player/PlayerController.h"
#include "game/scene/CharacterTemplates.h"
#include "tests/game/player/MiningFixture.h"

class CharactersTest : public mining::MiningTest {
protected:
    // Stage number in the store before anything wakes: the number of lit gems.
    virtual int StageNumber() const { return 1; }

    void SetUp() override {
        engine::PlayerPrefs::SetInt("StageNumber", StageNumber());
        MiningTest::SetUp();
        CharacterTemplates::Register(*world);
        CollectiblesArt::RegisterDiaImageTemplate(*world);
        engine::World::BuildScope scope(*world);
        controller = world->CreateGameObject("PlayerController")->AddComponent<PlayerController>();
        engine::GameObject* gemObject = world->CreateGameObject("GemManager");
        CollectiblesArt::BuildEndingGem(*world, gemObject->transform(),
                                        art::CollectedGemMaterial());
        gemSet = CollectiblesArt::BuildGemDisplay(*world, nullptr, art::EmptyGemMaterial());
        gems = gemObject->AddComponent<GemManager>();
        gems->_gemSet = gemSet;
        customers =
            CharacterTemplates::BuildCustomerManager(*world)->GetComponent<CustomerManager>();
        rewardManager = AddRewardManager();
    }
    // Veins the avatar mined out toward the next reward pick-up.
    int Rewards() const { return rewardManager->spawnCheckCount(); }

    // Moves display place `i` (the gem customers look at while only stage 0 is cleared).
    void PlaceGem(int i, engine::Vec3 at) { gemSet->transform().GetChild(i)->SetPosition(at); }

    // An AI miner buried on the top block of `set`, as the mine activation manager places it.
    AIPlayer* BuryAI(MineSet* set) {
        engine::Transform& top = Top(set);
        engine::GameObject* go = world->Instantiate(CharacterTemplates::kAIPlayer, top.position(),
                                                    engine::Euler(0, 180, 0), &top);
        go->transform().SetLocalPosition(engine::Vec3(0, 0.4f, 0));
        return go->GetComponent<AIPlayer>();
    }

    static std::string StateOf(const engine::Component& c) {
        const auto* anim = c.GetComponent<engine::Animator>();
        return anim ? std::string(anim->currentState()) : "";
    }
    // Money bundles lying in the gem area (x > 0) or on their way there.
    int GemAreaBundles() const {
        int n = 0;
        for (engine::Transform* c : money->transform().children()) {
            if (c->gameObject().activeInHierarchy() && c->position().x > 0.0f) ++n;
        }
        return n;
    }

    PlayerController* controller = nullptr;
    engine::GameObject* gemSet = nullptr;
    GemManager* gems = nullptr;
    CustomerManager* customers = nullptr;
    RewardManager* rewardManager = nullptr;
};
