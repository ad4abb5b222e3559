#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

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

    a->transform().SetParent(&parent->transform(), true);
    ExpectNear(a->transform().position(), Vec3(1, 2, 3));
    ExpectNear(a->transform().lossyScale(), Vec3(1.0f));

    GameObject* b = world.CreateGameObject("b");
    b->transform().SetLocalPosition(Vec3(1, 0, 0));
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
    EXPECT_EQ(root->transform().GetChild(2), nullptr);
    EXPECT_EQ(root->transform().Find("b/c")->gameObject().name, "c");
    EXPECT_EQ(root->transform().Find("b/x"), nullptr);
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
    ExpectNear(c->transform().localPosition(), Vec3(-3, 1, 0));
    p->transform().SetPosition(Vec3(0, 0, 0));
    ExpectNear(c->transform().position(), Vec3(-3, 1, 0));
}

}  // namespace
