// The twenty stage templates against their layouts, and the ore templates in the pools that
// use them.
#include "game/scene/StageTemplates.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldLabel.h"
#include "engine/ui/Text.h"
#include "game/collectibles/Bone.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyController.h"
#include "game/economy/MoneyTextManager.h"
#include "game/flow/MineActiveManager.h"
#include "game/player/FreeItem.h"
#include "game/player/ItemController.h"
#include "game/player/Mine.h"
#include "game/player/MinePiece.h"
#include "game/player/MineSet.h"
#include "game/scene/OreTemplates.h"
#include "support/NavFixtures.h"

namespace {

// Compares one built vein with its layout entry. With `ending` set, the tier must be 9, the cover
// flag off and the item is not looked at. A failed ASSERT leaves only this helper; the caller goes
// on to the next vein.
void ExpectVein(engine::GameObject& vein, const VeinLayout& layout, bool ending,
                const std::string& where) {
    SCOPED_TRACE(where);
    auto* set = vein.GetComponent<MineSet>();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->IsEndingSet, ending);
    EXPECT_EQ(set->Tier, ending ? 9 : layout.tier);
    EXPECT_EQ(set->IsBoneCover, !ending && layout.isBoneCover);
    EXPECT_EQ(vein.tag, "MineSet");
    EXPECT_EQ(vein.layer, MineSet::kMineLayer);
    // The lookup by base class counts colliders of every kind, so together with the next line the
    // box is the vein's only one.
    EXPECT_EQ(vein.GetComponents<engine::Collider>().size(), 1u);
    EXPECT_NE(vein.GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_NE(vein.GetComponent<engine::NavMeshObstacle>(), nullptr);
    // Compares world positions, which works because the stage root stands at the origin.
    EXPECT_EQ(vein.transform().position(), layout.position);

    ASSERT_EQ(vein.transform().childCount(), 6);
    for (int i = 0; i < 6; ++i) {
        engine::GameObject& block = vein.transform().GetChild(i)->gameObject();
        EXPECT_NE(block.GetComponent<Mine>(), nullptr);
        EXPECT_NE(block.GetComponent<engine::MeshRenderer>(), nullptr);
        // The conditional binds last, so 1 is expected only for block 5 of a vein with an item,
        // and 0 for the other blocks.
        EXPECT_EQ(block.transform().childCount(), i == 5 && !layout.item.empty() ? 1 : 0) << i;
    }
    EXPECT_EQ(set->mines().size(), 6u);
    engine::Transform& top = *vein.transform().GetChild(5);
    // The rest concerns the item, which hangs as the single child of the top block.
    if (ending || layout.item.empty()) return;
    auto* item = top.GetChild(0)->gameObject().GetComponent<FreeItem>();
    ASSERT_NE(item, nullptr);
    // The order must follow the numeric values of the item's type, since MyType() is used as the
    // index.
    const char* names[] = {"PowerPickaxe", "SpeedPickaxe", "TNT"};
    EXPECT_EQ(names[static_cast<int>(item->MyType())], layout.item);
}

TEST(StageTemplates, EveryTemplateHasItsLayoutsVeinsEndingVeinAndBones) {
    // The switch is global to the process, so it is turned back on at the end of the test.
    engine::Log::SetStderr(false);
    EXPECT_EQ(StageTemplates::TemplateNames().size(), 20u);
    for (int s = 0; s < StageTemplates::kStageCount; ++s) {
        const std::string name = StageTemplates::TemplateName(s);
        SCOPED_TRACE(name);
        const auto layout = LoadStageLayout(s);
        ASSERT_TRUE(layout);
        // A new world for each stage keeps one stage's objects out of the next one's checks.
        engine::World world;
        ASSERT_TRUE(StageTemplates::RegisterStageTemplates(world));
        ASSERT_TRUE(world.HasTemplate(name));
        engine::GameObject* root = world.Instantiate(name);
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->GetComponent<MineActiveManager>(), nullptr);
        EXPECT_EQ(root->transform().position(), engine::Vec3(0.0f));

        const int veins = static_cast<int>(layout->veins.size());
        engine::Transform& rt = root->transform();
        // Children come in a fixed order: veins, ending vein, bones. With 43 veins and 3 bones
        // there are 47, the ending at index 43 and the bones at 44 to 46. The index arithmetic
        // below depends on it.
        ASSERT_EQ(rt.childCount(), veins + 1 + static_cast<int>(layout->bones.size()));
        for (int i = 0; i < veins; ++i) {
            ExpectVein(rt.GetChild(i)->gameObject(), layout->veins[static_cast<std::size_t>(i)],
                       false, name + " vein " + std::to_string(i));
        }
        engine::GameObject& ending = rt.GetChild(veins)->gameObject();
        EXPECT_EQ(ending.name, "EndingSet");
        ExpectVein(ending, layout->ending, true, name + " ending");

        for (std::size_t b = 0; b < layout->bones.size(); ++b) {
            engine::GameObject& go = rt.GetChild(veins + 1 + static_cast<int>(b))->gameObject();
            auto* bone = go.GetComponent<Bone>();
            ASSERT_NE(bone, nullptr);
            const BoneLayout& bl = layout->bones[b];
            EXPECT_EQ(bone->Index, bl.index);
            ASSERT_GE(go.transform().childCount(), 1);
            EXPECT_NE(go.transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>(),
                      nullptr);
            ASSERT_EQ(bone->_coverMines.size(), bl.covers.size());
            for (std::size_t c = 0; c < bl.covers.size(); ++c) {
                // A bone refers to the top block of each covering vein, not to the vein. Comparing
                // addresses proves that the reference leads into this very instance and not to
                // another copy of the stage.
                EXPECT_EQ(bone->_coverMines[c].get(),
                          &rt.GetChild(bl.covers[c])->GetChild(5)->gameObject());
            }
            EXPECT_FALSE(bone->GetCheck());
        }
    }
    engine::Log::SetStderr(true);
}

// Builds the navigation mesh from a bare floor before the vein exists, so whatever stops the agent
// comes from the vein's own obstacle.
TEST(StageTemplates, AStandingVeinBlocksTheMinersAndAMinedOneLetsThemThrough) {
    engine::World world;
    ASSERT_TRUE(world.Get<engine::NavMesh>().Build(
        {{testsupport::FloorQuad(-5, -5, 5, 5), engine::Mat4(1.0f), 0}},
        engine::Bounds{engine::Vec3(0), engine::Vec3(20, 10, 20)}));
    StageLayout layout;
    layout.veins.push_back({engine::Vec3(0.0f, 0.0f, 2.0f), 0, false, ""});
    // The ending vein stands off to the side, clear of the agent's path along x = 0.
    layout.ending.position = engine::Vec3(4.0f, 0.0f, 4.0f);
    engine::GameObject* root = nullptr;
    {
        engine::World::BuildScope scope(world);
        root = StageTemplates::BuildStage(world, layout, "Stage");
    }
    auto* agent = world.CreateGameObject("Miner")->AddComponent<engine::NavMeshAgent>();
    agent->Warp(engine::Vec3(0.0f, 0.0f, -1.0f));
    // 40 moves of 0.1 would carry the agent from z = -1 to z = 3, past the vein at z = 2, if
    // nothing stood in the way.
    for (int i = 0; i < 40; ++i)
        agent->Move(engine::Vec3(0.0f, 0.0f, 0.1f));
    // The agent must stop before the near face of the vein, which is half a footprint in front of
    // its centre.
    EXPECT_LT(agent->transform().position().z, 2.0f - kVeinFootprint * 0.5f);
    EXPECT_TRUE(agent->blocked());

    // Deactivating the vein stands in for mining it out. The agent then repeats the same moves
    // from where it was stopped.
    root->transform().GetChild(0)->gameObject().SetActive(false);
    for (int i = 0; i < 40; ++i)
        agent->Move(engine::Vec3(0.0f, 0.0f, 0.1f));
    EXPECT_GT(agent->transform().position().z, 2.5f);
}

TEST(StageTemplates, TheOreAndMoneyPoolsFillFromTheirTemplates) {
    // Old lines are dropped so that the check for an empty log below sees only what this world
    // writes.
    engine::Log::ClearLines();
    engine::Log::SetStderr(false);
    {
        engine::World world;
        // The templates are registered before the controllers are created, because the pools are
        // filled from them.
        OreTemplates::RegisterOreTemplates(world);
        ItemController* items = nullptr;
        MoneyController* money = nullptr;
        MoneyTextManager* texts = nullptr;
        {
            engine::World::BuildScope scope(world);
            items = world.CreateGameObject("ItemController")->AddComponent<ItemController>();
            money = world.CreateGameObject("MoneyController")->AddComponent<MoneyController>();
            texts = world.CreateGameObject("MoneyTextManager")->AddComponent<MoneyTextManager>();
        }
        world.Step(engine::Time::kFixedStep);
        // A quiet first step means that filling the pools raised no complaint, such as one about
        // an unknown template.
        EXPECT_TRUE(engine::Log::Lines().empty());

        // Pooled objects are children of their controller, so the child count is the pool's size.
        ASSERT_EQ(items->transform().childCount(), ItemController::kPoolSize);
        engine::GameObject& piece = items->transform().GetChild(0)->gameObject();
        // A piece waits inactive in the pool until it is needed.
        EXPECT_FALSE(piece.activeSelf());
        EXPECT_EQ(piece.tag, MinePiece::kTag);
        EXPECT_NE(piece.GetComponent<engine::SphereCollider>(), nullptr);
        EXPECT_NE(piece.GetComponent<engine::MeshRenderer>(), nullptr);

        ASSERT_GT(money->transform().childCount(), 0);
        engine::GameObject& bundle = money->transform().GetChild(0)->gameObject();
        EXPECT_EQ(bundle.tag, Money::kTag);
        EXPECT_NE(bundle.GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_NE(bundle.GetComponent<Money>(), nullptr);

        // A floating amount shows its Text's words and fade in the world.
        texts->SpawnText(1234.0, engine::Vec3(0.0f));
        // Thirty steps bring the label partway into its fade, where its alpha has dropped below 1.
        for (int i = 0; i < 30; ++i)
            world.Step(engine::Time::kFixedStep);
        engine::GameObject& label = texts->transform().GetChild(0)->gameObject();
        auto* text = label.GetComponent<engine::Text>();
        auto* shown = label.GetComponent<engine::WorldLabel>();
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(text->text.empty());
        // Text and WorldLabel hold separate words and colours, so the equal values here show that
        // the label keeps following the Text, not merely that it was set up once.
        EXPECT_EQ(shown->text, text->text);
        EXPECT_LT(shown->color.a, 1.0f);
        EXPECT_FLOAT_EQ(shown->color.a, text->color.a);
    }
    // Reached after the inner block has destroyed the world, so its teardown is silent too.
    engine::Log::SetStderr(true);
}

}  // namespace
