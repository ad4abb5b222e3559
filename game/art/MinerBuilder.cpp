/*
 * Assembles the player's miner and the AI miner by taking a humanoid body from BuildHumanoid and
 * hanging gear nodes on its hand, hat holder, feet and root. The meshes and effects come from
 * MinerGear; here they are only attached and, where needed, hidden. Child positions are part of
 * the contract in the header, so nodes must be created in the documented order.
 */
#include "game/art/MinerBuilder.h"

#include "game/art/Humanoid.h"
#include "game/art/MinerGear.h"
#include "game/art/Rig.h"

namespace art {

namespace {

using engine::GameObject;

void AddPickaxe(engine::World& w, engine::Transform& hand, int index, bool shown,
                const std::shared_ptr<engine::Material>& mat) {
    GameObject* go = Node(w, &hand, "Pickaxe" + std::to_string(index));
    engine::MeshRenderer* r = Show(go, PickaxeMesh(index), mat);
    r->outlined = true;
    go->SetActive(shown);
}

}  // namespace

GameObject* BuildMiner(engine::World& w, engine::Transform* parent) {
    HumanoidLook look;
    look.shirt = palette::Orange;
    look.pants = palette::Blue;
    look.gloves = palette::Yellow;
    look.backpack = true;
    GameObject* root = BuildHumanoid(w, "Player", look, parent);
    engine::Transform& t = root->transform();
    // White leaves the gear's vertex colours unchanged, since the two multiply, so one material
    // serves the pickaxes, hats and skates alike.
    auto gear = FlatMaterial("miner gear", palette::White);

    engine::Transform* hand = t.Find(rig::kRightHand);
    // Runs before the trail and effects are added, so that pickaxe i is also child i of the hand.
    for (int i = 0; i < kPickaxeCount; ++i)
        AddPickaxe(w, *hand, i, i == 0, gear);
    BuildSwingTrail(w, *hand);
    BuildPickaxeEffect(w, *hand, true);
    BuildPickaxeEffect(w, *hand, false);

    engine::Transform* holder = t.Find(rig::kHatHolder);
    for (int i = 0; i < kHatCount; ++i) {
        GameObject* hat = Node(w, holder, "Hat" + std::to_string(i));
        Show(hat, HatMesh(i), gear)->outlined = true;
        hat->SetActive(i == 0);
    }
    for (auto [foot, name] :
         {std::pair{rig::kLeftFoot, "LeftSkate"}, std::pair{rig::kRightFoot, "RightSkate"}}) {
        GameObject* skate = Node(w, t.Find(foot), name);
        Show(skate, SkateMesh(), gear);
        skate->SetActive(false);
    }

    // Label, power aura, speed aura: this order makes them root children 2, 3 and 4.
    BuildFullBagLabel(w, t);
    BuildAura(w, t, true);
    BuildAura(w, t, false);
    return root;
}

GameObject* BuildAIMiner(engine::World& w, engine::Transform* parent) {
    HumanoidLook look;
    look.shirt = palette::Green;
    look.pants = Rgb(90, 80, 70);
    look.gloves = palette::Orange;
    look.hair = palette::Ink;
    look.beard = true;
    GameObject* root = BuildHumanoid(w, "AIPlayer", look, parent);
    engine::Transform& t = root->transform();
    auto gear = FlatMaterial("ai miner gear", palette::White);
    // Created before the trail, which must be child 1 for kAIMinerTrailIndex to reach it.
    GameObject* pick = Node(w, t.Find(rig::kRightHand), "Pickaxe");
    Show(pick, PickaxeMesh(2), gear);
    BuildSwingTrail(w, *t.Find(rig::kRightHand));
    GameObject* hat = Node(w, t.Find(rig::kHatHolder), "Helmet");
    Show(hat, HatMesh(0), gear);
    return root;
}

}  // namespace art
