/*
 * Checks which colliders Physics::OverlapSphere finds, in what order, and that it goes by their
 * present poses rather than those of the last step. The query is static and takes no World, so the
 * fixture's World must exist while a test asks. Overlap runs a query in both its forms, compares
 * them and returns the names found. One parameterised test places a sphere in or out of reach of
 * turned, scaled and offset shapes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "support/PhysicsFixtures.h"

using namespace engine;
using namespace testsupport;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    names.reserve(colliders.size());
    for (Collider* c : colliders)
        names.push_back(c->gameObject().name);
    return names;
}

// The colliders found, by the query that returns a list; the one that fills a kept list
// (holding the last query's colliders) must find the same.
std::vector<std::string> Overlap(Vec3 centre, float radius,
                                 std::uint32_t mask = Physics::kAllLayers) {
    // Outlives the tests, so between them it holds pointers to destroyed colliders and must be
    // refilled before anything reads it. It also shows that the query replaces the old contents
    // instead of adding to them.
    static std::vector<Collider*> kept;
    std::vector<std::string> found = Names(Physics::OverlapSphere(centre, radius, mask));
    Physics::OverlapSphere(centre, radius, kept, mask);
    EXPECT_EQ(Names(kept), found) << "into a kept list";
    return found;
}

class OverlapSphereTest : public ::testing::Test {
protected:
    GameObject* OnLayer(const std::string& name, Vec3 position, int layer) {
        GameObject* go = MakeObject(world, name, position);
        go->layer = layer;
        return go;
    }

    World world;
};

TEST_F(OverlapSphereTest, LayerMaskSelectsCollidersInRegistrationOrderAndSkipsSwitchedOffOnes) {
    // The order of creation differs from the order by name, layer or distance (a0 lies at the
    // centre but comes second), so only registration order fits the lists below. The last argument
    // makes this box a trigger, which is found like the rest.
    AddBox(OnLayer("d31", Vec3(0, 0, 1), 31), Vec3(1.0f), true);
    AddSphere(OnLayer("a0", Vec3(0, 0, 0), 0), 0.5f);
    AddCapsule(OnLayer("c5", Vec3(-1, 0, 0), 5), 0.3f, 1.0f, CapsuleCollider::Direction::Y);
    AddSphere(OnLayer("b3", Vec3(1, 0, 0), 3), 0.5f);
    AddBox(OnLayer("far0", Vec3(10, 0, 0), 0), Vec3(1.0f));
    // This one and disabled5 lie at the centre on layers that are asked for, so only their being
    // switched off keeps them out.
    GameObject* inactive = OnLayer("inactive3", Vec3(0, 0, 0), 3);
    AddBox(inactive, Vec3(1.0f));
    inactive->SetActive(false);
    AddBox(OnLayer("disabled5", Vec3(0, 0, 0), 5), Vec3(1.0f))->SetEnabled(false);
    world.Step(Time::kFixedStep);

    struct Case {
        // Bit n selects layer n, so layer 31 takes the top bit and needs the unsigned 1u.
        std::uint32_t mask;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {Physics::kAllLayers, {"d31", "a0", "c5", "b3"}},
        {1u << 0, {"a0"}},
        {1u << 3, {"b3"}},
        {(1u << 5) | (1u << 31), {"d31", "c5"}},
        {(1u << 1) | (1u << 2), {}},
        {0u, {}},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(Overlap(Vec3(0), 2.0f, c.mask), ElementsAreArray(c.found)) << "mask " << c.mask;
    }
    // Moving colliders around does not change the order.
    world.Find("a0")->transform().SetPosition(Vec3(0, 0, -1));
    world.Find("d31")->transform().SetPosition(Vec3(0, 1, 0));
    EXPECT_THAT(Overlap(Vec3(0), 2.0f), ElementsAre("d31", "a0", "c5", "b3"));
}

// A collider switched off after it has been in the collision world is not found while it is
// off, wherever it is moved; switched on again, it is found where it is now, as the newest.
TEST_F(OverlapSphereTest, AColliderSwitchedOffIsNotFoundUntilSwitchedOnWhereItIsThen) {
    BoxCollider* box = AddBox(OnLayer("box", Vec3(0, 0, 0), 0), Vec3(1.0f));
    AddSphere(OnLayer("ball", Vec3(0.5f, 0, 0), 0), 0.5f);
    world.Step(Time::kFixedStep);
    ASSERT_THAT(Overlap(Vec3(0), 1.0f), ElementsAre("box", "ball"));

    box->SetEnabled(false);
    EXPECT_THAT(Overlap(Vec3(0), 1.0f), ElementsAre("ball"));
    box->transform().SetPosition(Vec3(5, 0, 0));
    world.Step(Time::kFixedStep);
    EXPECT_THAT(Overlap(Vec3(5, 0, 0), 1.0f), IsEmpty());
    EXPECT_THAT(Overlap(Vec3(0), 1.0f), ElementsAre("ball"));

    box->SetEnabled(true);
    EXPECT_THAT(Overlap(Vec3(5, 0, 0), 1.0f), ElementsAre("box"));
    EXPECT_THAT(Overlap(Vec3(0), 1.0f), ElementsAre("ball"));
    box->transform().SetPosition(Vec3(0, 0, 0));
    EXPECT_THAT(Overlap(Vec3(0), 1.0f), ElementsAre("ball", "box"));
}

TEST_F(OverlapSphereTest, ObjectsOnALayerOutsideTheRangeMatchNoMask) {
    // A mask has bits for layers 0 to 31 only, and shifting 1u by 40 or -1 is undefined in C++.
    // Such layers must match nothing, not even kAllLayers, the default here.
    AddSphere(OnLayer("odd", Vec3(0), 40), 0.5f);
    AddSphere(OnLayer("negative", Vec3(0), -1), 0.5f);
    EXPECT_THAT(Overlap(Vec3(0), 1.0f), IsEmpty());
}

struct ShapeCase {
    const char* name;
    std::function<void(World&)> build;  // builds one object named "shape"
    Vec3 centre;
    float radius;
    bool found;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class OverlapSphereShape : public OverlapSphereTest,
                           public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(OverlapSphereShape, TestsTheExactScaledAndTurnedShape) {
    GetParam().build(world);
    const std::vector<std::string> expected =
        GetParam().found ? std::vector<std::string>{"shape"} : std::vector<std::string>{};
    EXPECT_THAT(Overlap(GetParam().centre, GetParam().radius), ElementsAreArray(expected));
}

GameObject* Shape(World& world, Vec3 position = Vec3(0)) {
    return MakeObject(world, "shape", position);
}

// A unit box turned 45° about y: its bounding box reaches 0.707 along x and z, its faces
// only 0.5 along the diagonal.
void TurnedBox(World& world) {
    GameObject* go = Shape(world);
    go->transform().SetEulerAngles(Vec3(0, 45, 0));
    AddBox(go, Vec3(1.0f));
}

// A 1 × 1 × 3 box centred 1.5 ahead of an object turned to face +x: it spans x 0..3.
void OffsetBox(World& world) {
    GameObject* go = Shape(world);
    go->transform().SetEulerAngles(Vec3(0, 90, 0));
    // The offset along the object's own z lands on x after the turn. Without it the box would span
    // x -1.5 to 1.5, missing the query at 2.8 and touching the one at -0.5.
    AddBox(go, Vec3(1, 1, 3))->center = Vec3(0, 0, 1.5f);
}

// The box reaches x = 1 after scaling. From x = 1.3 the gap is 0.3, so a radius of 0.35 touches it
// and one of 0.25 does not.
void StretchedBox(World& world) {
    GameObject* go = Shape(world);
    go->transform().SetLocalScale(Vec3(2, 1, 1));
    AddBox(go, Vec3(1.0f));
}

void LyingCapsule(World& world) {
    AddCapsule(Shape(world), 0.25f, 2.0f, CapsuleCollider::Direction::X);
}

// Reaches only 0.25 along x, so it is 0.65 away from the query at x = 0.9 that the lying capsule
// contains.
void StandingCapsule(World& world) {
    AddCapsule(Shape(world), 0.25f, 2.0f, CapsuleCollider::Direction::Y);
}

// A sphere stays round under uneven scale: the radius follows the largest component.
void TallSphere(World& world) {
    // The radius becomes 0.5 * 3 = 1.5 on each axis, so z = 1.4 is inside; stretched along y
    // alone, the shape would end at z = 0.5.
    GameObject* go = Shape(world);
    go->transform().SetLocalScale(Vec3(1, 3, 1));
    AddSphere(go, 0.5f);
}

void UnitBox(World& world) {
    AddBox(Shape(world), Vec3(1.0f));
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The turned box is asked from (0.9, 0.9), 1.273 from its centre. Its face is 0.5 out on that
// diagonal, which leaves a gap of 0.773: a radius of 0.5 misses and 0.8 reaches. The corner of its
// bounding box is only 0.273 away, so a test of bounds alone would hit with 0.5.
INSTANTIATE_TEST_SUITE_P(
    Physics, OverlapSphereShape,
    ::testing::Values(
        ShapeCase{"TurnedBoxMissedInsideItsBounds", TurnedBox, Vec3(0.9f, 0, 0.9f), 0.5f, false},
        ShapeCase{"TurnedBoxReached", TurnedBox, Vec3(0.9f, 0, 0.9f), 0.8f, true},
        ShapeCase{"OffsetBoxFarEnd", OffsetBox, Vec3(2.8f, 0, 0), 0.1f, true},
        ShapeCase{"OffsetBoxNotBehindTheObject", OffsetBox, Vec3(-0.5f, 0, 0), 0.3f, false},
        ShapeCase{"StretchedBoxReached", StretchedBox, Vec3(1.3f, 0, 0), 0.35f, true},
        ShapeCase{"StretchedBoxMissed", StretchedBox, Vec3(1.3f, 0, 0), 0.25f, false},
        ShapeCase{"LyingCapsuleNearItsEnd", LyingCapsule, Vec3(0.9f, 0, 0), 0.1f, true},
        ShapeCase{"StandingCapsuleBesideIt", StandingCapsule, Vec3(0.9f, 0, 0), 0.1f, false},
        ShapeCase{"StandingCapsuleCapIncluded", StandingCapsule, Vec3(0, 1.05f, 0), 0.1f, true},
        ShapeCase{"TallSphere", TallSphere, Vec3(0, 0, 1.4f), 0.05f, true},
        ShapeCase{"ZeroRadiusInside", UnitBox, Vec3(0.2f, 0, 0), 0.0f, true},
        ShapeCase{"NegativeRadius", UnitBox, Vec3(0), -1.0f, false},
        ShapeCase{"NaNCentre", UnitBox, Vec3(kNaN, 0, 0), 1.0f, false},
        ShapeCase{"NaNRadius", UnitBox, Vec3(0), kNaN, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlapSphereTest, SeesCollidersWhereTheyAreNowWithinTheFrame) {
    GameObject* go = MakeObject(world, "moved", Vec3(0));
    AddSphere(go, 0.5f);
    world.Step(Time::kFixedStep);

    // The step above left the sphere at the origin and no other follows, so the query itself must
    // notice the move.
    go->transform().SetPosition(Vec3(5, 0, 0));
    EXPECT_THAT(Overlap(Vec3(5, 0, 0), 0.2f), ElementsAre("moved"));
    EXPECT_THAT(Overlap(Vec3(0), 0.2f), IsEmpty());

    AddSphere(MakeObject(world, "new", Vec3(-5, 0, 0)), 0.5f);
    EXPECT_THAT(Overlap(Vec3(-5, 0, 0), 0.2f), ElementsAre("new"));
}

// A plain TEST without the fixture, so this test makes no World before it calls the static query.
TEST(OverlapSphereWithoutWorld, FindsNothing) {
    EXPECT_THAT(Physics::OverlapSphere(Vec3(0), 1.0f), IsEmpty());
}

}  // namespace
