/*
 * Builds the customers and the AI miner in code and registers them with a world as named
 * templates. Register ties each name to a builder that runs when the template is needed.
 * BuildCustomerManager instantiates the customers by those names, so they must be registered in
 * the same world first. One index selects a customer's name, look and animation value.
 */
#include "game/scene/CharacterTemplates.h"

#include <array>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/art/ArtKit.h"
#include "game/art/Humanoid.h"
#include "game/art/MinerBuilder.h"
#include "game/art/RigClips.h"
#include "game/characters/AIPlayer.h"
#include "game/characters/Customer.h"
#include "game/characters/CustomerManager.h"

namespace CharacterTemplates {
namespace {

using engine::GameObject;
namespace palette = art::palette;

// If kCustomerLooks grows without a new name here, the extra entries are null pointers; if it
// shrinks, this no longer compiles.
constexpr std::array<const char*, kCustomerLooks> kCustomerNames = {
    "Customer0", "Customer1", "Customer2", "Customer3", "Customer4"};

// Five visitors told apart at a glance by their clothes and build.
art::HumanoidLook CustomerLook(int i) {
    art::HumanoidLook look;
    switch (i) {
        case 0:
            look.shirt = palette::Red;
            look.pants = palette::Ink;
            look.hair = palette::DarkWood;
            break;
        case 1:
            look.shirt = palette::Purple;
            look.pants = art::Rgb(70, 90, 150);
            look.hair = palette::Gold;
            look.bodyWidth = 0.9f;
            break;
        case 2:
            look.shirt = palette::Sky;
            look.pants = palette::Sand;
            look.hair = palette::Ink;
            look.bodyWidth = 1.15f;
            look.beard = true;
            break;
        case 3:
            look.shirt = palette::Pink;
            look.pants = palette::White;
            look.hair = palette::Orange;
            look.headSize = 1.1f;
            break;
        // Takes index 4 and every other unlisted value, so a sixth look without its own case would
        // be dressed like Customer4.
        default:
            look.shirt = palette::Yellow;
            look.pants = palette::Blue;
            look.hair = palette::Stone;
            look.backpack = true;
            break;
    }
    return look;
}

GameObject* BuildCustomer(engine::World& w, int i) {
    GameObject* go =
        art::BuildHumanoid(w, kCustomerNames[static_cast<std::size_t>(i)], CustomerLook(i));
    go->SetActive(false);
    // The last argument rises with the index, from 0 for Customer0 to 0.8 for Customer4, so looks
    // sharing the same clips get different values.
    art::AddRigStates(*go->AddComponent<engine::Animator>(), art::CustomerClips(),
                      0.2f * static_cast<float>(i));
    go->AddComponent<Customer>();
    return go;
}

GameObject* BuildAIPlayer(engine::World& w) {
    GameObject* go = art::BuildAIMiner(w);
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.3f;
    // The agent and the collider below both start disabled, and nothing here enables them.
    agent->SetEnabled(false);
    art::AddRigStates(*go->AddComponent<engine::Animator>(), art::AIMinerClips());
    auto* body = go->AddComponent<engine::CapsuleCollider>();
    body->radius = 0.35f;
    body->height = 1.6f;
    // Half the height of 1.6, which puts the capsule's middle at 0.8 above the object's origin;
    // change the two together.
    body->center = engine::Vec3(0.0f, 0.8f, 0.0f);
    body->SetEnabled(false);
    go->AddComponent<AIPlayer>();
    return go;
}

}  // namespace

// There is no range check: i must be from 0 to kCustomerLooks - 1.
const char* CustomerTemplate(int i) {
    return kCustomerNames[static_cast<std::size_t>(i)];
}

void Register(engine::World& world) {
    world.RegisterTemplate(kAIPlayer, [](engine::World& w) { return BuildAIPlayer(w); });
    // The builder captures i by value because it can run after this loop has ended.
    for (int i = 0; i < kCustomerLooks; ++i)
        world.RegisterTemplate(kCustomerNames[static_cast<std::size_t>(i)],
                               [i](engine::World& w) { return BuildCustomer(w, i); });
}

engine::GameObject* BuildCustomerManager(engine::World& world) {
    GameObject* manager = world.CreateGameObject("CustomerManager");
    for (int i = 0; i < kCustomerLooks; ++i)
        world.Instantiate(CustomerTemplate(i), engine::Vec3(0.0f), engine::Identity(),
                          &manager->transform());
    // Added last, so the customers are already children of the manager when the component is
    // attached.
    manager->AddComponent<CustomerManager>();
    return manager;
}

}  // namespace CharacterTemplates
