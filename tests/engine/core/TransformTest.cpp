/*
 * Exercises Transform through objects made in a World: parenting, child lookup, aiming, and the
 * world values derived up the parent chain. Most checks use a small tolerance, through ExpectNear.
 * The cache test instead demands exact equality with values that the Fresh functions recompute
 * recursively from the local ones, after each of a series of changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Compares each part on its own, so the tolerance bounds every axis and not the distance.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, ReparentingKeepsWorldPoseOrLocalValuesAsAsked) {
    World world;
    GameObject* parent = world.CreateGameObject("p");
    parent->transform().SetPosition(Vec3(10, 0, 0));
    parent->transform().SetLocalRotation(Euler(0, 90, 0));
    parent->transform().SetLocalScale(Vec3(2.0f));
    GameObject* a = world.CreateGameObject("a");
    a->transform().SetPosition(Vec3(1, 2, 3));

    // With true the world pose stays: under a parent scaled by 2, a world scale of 1 means the
    // local scale has to become 0.5.
    a->transform().SetParent(&parent->transform(), true);
    ExpectNear(a->transform().position(), Vec3(1, 2, 3));
    ExpectNear(a->transform().lossyScale(), Vec3(1.0f));

    GameObject* b = world.CreateGameObject("b");
    b->transform().SetLocalPosition(Vec3(1, 0, 0));
    // With false the local values stay, so the object jumps to wherever the parent's pose puts
    // them.
    b->transform().SetParent(&parent->transform(), false);
    ExpectNear(b->transform().localPosition(), Vec3(1, 0, 0));
    // Rotated 90° about y, +x maps to -z; scaled by 2.
    ExpectNear(b->transform().position(), Vec3(10, 0, -2));
}

TEST(Transform, ChildrenByIndexAndPathAndSiblingOrder) {
    World world;
    GameObject* root = world.CreateGameObject("root");
    GameObject* a = world.CreateGameObject("a", &root->transform());
    GameObject* b = world.CreateGameObject("b", &root->transform());
    world.CreateGameObject("c", &b->transform());
    EXPECT_EQ(root->transform().GetChild(1), &b->transform());
    // An index past the last child gives null, as does a path that leads nowhere.
    EXPECT_EQ(root->transform().GetChild(2), nullptr);
    EXPECT_EQ(root->transform().Find("b/c")->gameObject().name, "c");
    EXPECT_EQ(root->transform().Find("b/x"), nullptr);
    // Moving b to the front pushes a from index 0 to 1.
    b->transform().SetSiblingIndex(0);
    EXPECT_EQ(root->transform().GetChild(0), &b->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
}

TEST(Transform, LookAtPointsForwardAtTheTargetAndEulerRoundTrips) {
    World world;
    GameObject* go = world.CreateGameObject("a");
    go->transform().LookAt(Vec3(5, 0, 0));
    ExpectNear(go->transform().forward(), Vec3(1, 0, 0));
    ExpectNear(go->transform().eulerAngles(), Vec3(0, 90, 0), 1e-3f);

    // Angles are expected back within 0 to 360: 270 must not return as -90, nor 350 as -10.
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(45, 0, 350)}) {
        ExpectNear(EulerAngles(Euler(e)), e, 1e-2f);
    }
}

TEST(Transform, SettingWorldPositionUnderAMovedParentReadsBack) {
    World world;
    GameObject* p = world.CreateGameObject("p");
    GameObject* c = world.CreateGameObject("c", &p->transform());
    p->transform().SetPosition(Vec3(3, 0, 0));
    c->transform().SetPosition(Vec3(0, 1, 0));
    // The parent is at x = 3, so a world x of 0 is a local x of -3. Once the parent goes to the
    // origin, the same local value is the world position.
    ExpectNear(c->transform().localPosition(), Vec3(-3, 1, 0));
    p->transform().SetPosition(Vec3(0, 0, 0));
    ExpectNear(c->transform().position(), Vec3(-3, 1, 0));
}

// The world values computed afresh up the chain, the way the cached ones must come out.
Quat FreshRotation(const Transform& t) {
    // Normalised at every level below the root, while a root's rotation is returned untouched. The
    // test compares exactly, so these steps must round just as the cached computation does.
    return t.parent() ? glm::normalize(FreshRotation(*t.parent()) * t.localRotation())
                      : t.localRotation();
}
Vec3 FreshScale(const Transform& t) {
    // A plain product part by part, which takes no account of rotations between the levels.
    return t.parent() ? FreshScale(*t.parent()) * t.localScale() : t.localScale();
}
Mat4 FreshMatrix(const Transform& t) {
    // The parent's matrix is multiplied on the left, so a point goes through the local transform
    // first.
    const Mat4 local = TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? FreshMatrix(*t.parent()) * local : local;
}

TEST(Transform, CachedWorldValuesFollowEveryChangeUpTheChainBitForBit) {
    World world;
    Transform& a = world.CreateGameObject("a")->transform();
    Transform& b = world.CreateGameObject("b", &a)->transform();
    Transform& c = world.CreateGameObject("c", &b)->transform();
    Transform& other = world.CreateGameObject("other")->transform();
    // The second parent gets an uneven scale and a tilt, so that moving b under it alters the
    // values c inherits.
    other.SetLocalPosition(Vec3(-4, 1, 2));
    other.SetLocalRotation(Euler(10, 0, 70));
    other.SetLocalScale(Vec3(0.5f, 2.0f, 1.0f));
    a.SetLocalRotation(Euler(0, 33, 0));
    b.SetLocalPosition(Vec3(1, 2, 3));
    b.SetLocalScale(Vec3(1.5f));
    c.SetLocalRotation(Euler(20, 0, 5));

    // The changes build on one another: each starts from the tree the previous one left. Together
    // they touch c itself and both ancestors, and they change the chain it hangs from.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"grandparent turned", [&] { a.SetLocalRotation(Euler(5, 80, 0)); }},
        {"grandparent scaled", [&] { a.SetLocalScale(Vec3(3, 1, 2)); }},
        {"grandparent moved", [&] { a.SetPosition(Vec3(7, 0, -1)); }},
        {"parent turned in world space", [&] { b.SetRotation(Euler(0, 0, 45)); }},
        {"parent scaled", [&] { b.SetLocalScale(Vec3(0.25f)); }},
        {"parent moved under another, pose kept", [&] { b.SetParent(&other, true); }},
        {"new grandparent turned", [&] { other.Rotate(Vec3(0, 15, 0)); }},
        {"parent back, local values kept", [&] { b.SetParent(&a, false); }},
        {"itself turned", [&] { c.SetLocalEulerAngles(Vec3(1, 2, 3)); }},
        {"itself to the root", [&] { c.SetParent(nullptr, true); }},
    };
    for (const auto& [what, change] : changes) {
        // Read first, so that the change has cached values to invalidate.
        (void)c.rotation();
        (void)c.lossyScale();
        (void)c.worldToLocalMatrix();
        // The values read just before are now stale, and each check below fails if the change did
        // not reach c's cache.
        change();
        EXPECT_EQ(c.rotation(), FreshRotation(c)) << what;
        EXPECT_EQ(c.lossyScale(), FreshScale(c)) << what;
        EXPECT_EQ(c.localToWorldMatrix(), FreshMatrix(c)) << what;
        // The fourth column of the matrix holds the translation.
        EXPECT_EQ(c.position(), Vec3(FreshMatrix(c)[3])) << what;
        EXPECT_EQ(c.worldToLocalMatrix(), glm::inverse(FreshMatrix(c))) << what;
    }
}

}  // namespace
