/*
 * Builds the figures with the art builders and holds them to what the game relies on: fixed child
 * positions, bone names, shared meshes and poses that move and return. Structure is checked by
 * reaching the same node through an index path and through a name path. Poses are mostly checked
 * without moving a figure: Sample runs a pose into a Recorded, and MaxDifference reduces two such
 * recordings to one number that the tests compare with a limit. The attack test applies its poses
 * to the real transforms instead, because it needs the resulting world height of the hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/art/ArtKit.h"
#include "game/art/Humanoid.h"
#include "game/art/MinerBuilder.h"
#include "game/art/MinerGear.h"
#include "game/art/Poses.h"
#include "game/art/Rig.h"

using namespace engine;
using art::ChildAtPath;

TEST(MinerArt, AvatarHoldsEveryPartWhereTheAvatarLooksForIt) {
    World world;
    Transform& t = art::BuildMiner(world)->transform();

    ASSERT_NE(ChildAtPath(t, "0"), nullptr);
    // The index path and the name path must end at the same node, so inserting or reordering
    // children breaks this even when every name is still right.
    EXPECT_EQ(ChildAtPath(t, art::rig::kBagIndex), t.Find(art::rig::kSpine));
    Transform* hand = ChildAtPath(t, art::rig::kHandIndex);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand, t.Find(art::rig::kRightHand));
    // The hand's child order is fixed: pickaxes at 0 to 5, then the trail and the two effects at 6
    // to 8. The assert stops the test before a GetChild below could run past the end.
    ASSERT_EQ(hand->childCount(), 9);
    for (int i = 0; i < 6; ++i) {
        Transform* pick = hand->GetChild(i);
        EXPECT_NE(pick->gameObject().GetComponent<MeshRenderer>(), nullptr) << i;
        // Only pickaxe 0 is shown on a newly built miner; the other five are present but switched
        // off.
        EXPECT_EQ(pick->gameObject().activeSelf(), i == 0) << i;
    }
    EXPECT_EQ(hand->GetChild(6)->gameObject().name, "SwingTrail");
    EXPECT_EQ(hand->GetChild(7)->gameObject().name, "PowerEffect");
    EXPECT_EQ(hand->GetChild(8)->gameObject().name, "SpeedEffect");

    Transform* holder = ChildAtPath(t, art::rig::kHatHolderIndex);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder, t.Find(art::rig::kHatHolder));
    ASSERT_EQ(holder->childCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(holder->GetChild(i)->gameObject().GetComponent<MeshRenderer>(), nullptr);

    for (const char* skate : {art::rig::kLeftSkateIndex, art::rig::kRightSkateIndex}) {
        Transform* s = ChildAtPath(t, skate);
        ASSERT_NE(s, nullptr) << skate;
        EXPECT_NE(s->gameObject().name.find("Skate"), std::string::npos);
    }
    EXPECT_EQ(ChildAtPath(t, "2")->gameObject().name, "MaxText");
    EXPECT_EQ(ChildAtPath(t, "3")->gameObject().name, "PowerAura");
    EXPECT_EQ(ChildAtPath(t, "4")->gameObject().name, "SpeedAura");
    for (const char* hidden : {"2", "3", "4", "1/2/0/0/2/0/0/0/6", "1/0/0/0/1"})
        EXPECT_FALSE(ChildAtPath(t, hidden)->gameObject().activeSelf()) << hidden;

    // The bag point sits on the back at chest height, the hat holder above the head.
    EXPECT_GT(ChildAtPath(t, art::rig::kBagIndex)->position().y, 0.6f);
    EXPECT_GT(holder->position().y, 1.4f);
}

TEST(MinerArt, IndexPathsRejectWhatIsNotThere) {
    World world;
    Transform& t = art::BuildMiner(world)->transform();
    // An empty path means the root itself. A number past the last child, a non-number, a negative
    // number and an empty step between two slashes all give null, so a malformed path never falls
    // back to some nearby node.
    EXPECT_EQ(ChildAtPath(t, ""), &t);
    EXPECT_EQ(ChildAtPath(t, "9"), nullptr);
    EXPECT_EQ(ChildAtPath(t, "1/x"), nullptr);
    EXPECT_EQ(ChildAtPath(t, "1/-1"), nullptr);
    EXPECT_EQ(ChildAtPath(t, "1//2"), nullptr);
}

TEST(MinerArt, AIMinerHasItsTrailAndTheRigThePosesUse) {
    World world;
    Transform& t = art::BuildAIMiner(world)->transform();
    Transform* trail = ChildAtPath(t, art::kAIMinerTrailIndex);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->gameObject().name, "SwingTrail");
    // The looping test samples the AI clips on the player's miner, so the bone names have to be
    // looked up on the AI figure itself here.
    for (const char* bone : {art::rig::kHips, art::rig::kLeftLowerLeg, art::rig::kHead,
                             art::rig::kRightLowerArm, art::rig::kLeftUpperArm})
        EXPECT_NE(t.Find(bone), nullptr) << bone;
}

TEST(MinerArt, SixPickaxesAndSixHatsLookDifferent) {
    for (int i = 0; i < art::kPickaxeCount; ++i) {
        // Starting at i + 1 compares each pair once and never a pickaxe with itself; six pickaxes
        // make 15 pairs.
        for (int j = i + 1; j < art::kPickaxeCount; ++j) {
            const auto a = art::PickaxeMesh(i), b = art::PickaxeMesh(j);
            // Two pickaxes may share a shape if their vertex colours differ, while the hats below
            // must differ in shape.
            EXPECT_TRUE(a->positions != b->positions || a->colors != b->colors) << i << " " << j;
        }
    }
    for (int i = 0; i < art::kHatCount; ++i) {
        for (int j = i + 1; j < art::kHatCount; ++j)
            EXPECT_NE(art::HatMesh(i)->positions, art::HatMesh(j)->positions) << i << " " << j;
    }
}

namespace {

// Keeps what a pose writes, in call order, instead of passing it on to the bones. Samples at
// different times can therefore be compared without resetting the figure. The stored pointers are
// valid only while the figure's World lives.
struct Recorded : art::PoseTarget {
    std::vector<std::pair<Transform*, Quat>> rotations;
    std::vector<std::pair<Transform*, Vec3>> positions;
    void SetLocalPosition(Transform& b, Vec3 p) override { positions.push_back({&b, p}); }
    void SetLocalRotation(Transform& b, Quat r) override { rotations.push_back({&b, r}); }
};

Recorded Sample(art::RigPose pose, Transform& root, float t, float phase = 0.0f) {
    Recorded r;
    pose(root, t, phase, r);
    return r;
}

// Returns the largest single change between two recordings, not a sum. Entries are paired by
// index, so a pose has to write its bones in the same order at any time; the check on the rotation
// targets catches a change of order. The size check does not end the function, which is why the
// loops stop at the shorter list.
float MaxDifference(const Recorded& a, const Recorded& b) {
    float most = 0.0f;
    EXPECT_EQ(a.rotations.size(), b.rotations.size());
    for (std::size_t i = 0; i < std::min(a.rotations.size(), b.rotations.size()); ++i) {
        EXPECT_EQ(a.rotations[i].first, b.rotations[i].first);
        most = std::max(most, Angle(a.rotations[i].second, b.rotations[i].second));
    }
    // Distances are scaled by 100 to share one limit with the angles: a shift of 0.06 units counts
    // as 6 and passes the 5.0 needed to count as movement.
    for (std::size_t i = 0; i < std::min(a.positions.size(), b.positions.size()); ++i)
        most = std::max(most, 100.0f * Distance(a.positions[i].second, b.positions[i].second));
    return most;
}

}  // namespace

TEST(MinerArt, LoopingPosesMoveTheirPartsAndComeBackAfterOneCycle) {
    World world;
    Transform& miner = art::BuildMiner(world)->transform();
    Transform& customer = art::BuildHumanoid(world, "c", {})->transform();
    struct Case {
        const art::ClipArt* clip;
        Transform* root;
    };
    std::vector<Case> cases;
    for (const auto& c : art::MinerClips())
        cases.push_back({&c, &miner});
    for (const auto& c : art::AIMinerClips())
        cases.push_back({&c, &miner});
    for (const auto& c : art::CustomerClips())
        cases.push_back({&c, &customer});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip->state);
        const Recorded start = Sample(c.clip->pose, *c.root, 0.0f);
        EXPECT_GE(start.rotations.size(), 8u);
        float moved = 0.0f;
        // A swinging part can pass through its starting pose midway, so one sample could show no
        // movement. The largest difference over four times is used instead.
        for (float t : {0.2f, 0.4f, 0.55f, 0.75f})
            moved = std::max(moved, MaxDifference(start, Sample(c.clip->pose, *c.root, t)));
        EXPECT_GT(moved, 5.0f);
        if (c.clip->loop) {
            EXPECT_LT(MaxDifference(start, Sample(c.clip->pose, *c.root, 1.0f)), 0.05f);
            // Phase shifts time within the cycle: time 0.1 with phase 0.2 has to give the same
            // pose as time 0.3 with no phase.
            EXPECT_LT(MaxDifference(Sample(c.clip->pose, *c.root, 0.3f),
                                    Sample(c.clip->pose, *c.root, 0.1f, 0.2f)),
                      0.05f);
        } else {
            // A one-shot look starts and ends at rest, so cutting in and out never jumps.
            EXPECT_LT(MaxDifference(start, Sample(c.clip->pose, *c.root, 1.0f)), 0.05f);
        }
        // An event placed after the end of its clip would lie outside the time the clip plays.
        EXPECT_LE(c.clip->eventTime, c.clip->length);
    }
}

TEST(MinerArt, AttackRaisesThePickaxeArmAndStrikesAtTheHitEvent) {
    World world;
    Transform& miner = art::BuildMiner(world)->transform();
    Transform* arm = miner.Find(art::rig::kRightUpperArm);
    Transform* hand = miner.Find(art::rig::kRightHand);
    // Copied before any pose is applied, so the raised and the struck height are both measured
    // from the same resting shoulder, even if a pose moves the arm's root.
    const Vec3 shoulder = arm->position();
    art::ApplyPose(&art::MinerAttack, miner, 0.5f);
    const float raised = hand->position().y - shoulder.y;
    art::ApplyPose(&art::MinerAttack, miner, art::kAttackHitTime);
    const float struck = hand->position().y - shoulder.y;
    EXPECT_GT(raised, 0.2f);
    EXPECT_LT(struck, 0.0f);
    const auto& attack = art::MinerClips()[3];
    EXPECT_STREQ(attack.eventName, "PopMines");
    // The pose takes time as a fraction of the clip, while the event is stored on the same scale
    // as the length. Dividing brings them together, so changing the length without moving the
    // event fails here.
    EXPECT_NEAR(attack.eventTime / attack.length, art::kAttackHitTime, 1e-5f);
}

TEST(MinerArt, FiguresOfDifferentLooksShareTheirPartMeshesAndWearTheirColoursInMaterials) {
    World world;
    Transform& miner = art::BuildMiner(world)->transform();
    Transform& ai = art::BuildAIMiner(world)->transform();
    auto part = [](Transform& figure, const char* path) {
        return figure.Find(path)->gameObject().GetComponent<MeshRenderer>();
    };
    for (const char* path : {art::rig::kHips, art::rig::kLeftUpperLeg, art::rig::kRightLowerArm,
                             art::rig::kChest, art::rig::kHead}) {
        const MeshRenderer* a = part(miner, path);
        const MeshRenderer* b = part(ai, path);
        ASSERT_NE(a, nullptr) << path;
        ASSERT_NE(b, nullptr) << path;
        // This asks for the very same mesh object, not for equal vertices; two identical copies
        // would fail.
        EXPECT_EQ(a->GetComponent<MeshFilter>()->sharedMesh,
                  b->GetComponent<MeshFilter>()->sharedMesh)
            << path;
    }
    // The miner's blue trousers and the AI miner's brown ones on one white mesh.
    const MeshRenderer* legA = part(miner, art::rig::kLeftUpperLeg);
    const MeshRenderer* legB = part(ai, art::rig::kLeftUpperLeg);
    EXPECT_EQ(legA->sharedMaterial->color, art::palette::Blue);
    EXPECT_EQ(legB->sharedMaterial->color, art::Rgb(90, 80, 70));
    // White vertices add no colour of their own, so the difference between the two pairs of
    // trousers has to come from the materials.
    for (const Vec4& c : legA->GetComponent<MeshFilter>()->sharedMesh->colors)
        EXPECT_EQ(c, Vec4(1.0f));
}
