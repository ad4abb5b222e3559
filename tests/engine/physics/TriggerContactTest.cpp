#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "support/PhysicsFixtures.h"

using namespace engine;
using namespace testsupport;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// Moves its object by `step` every Update.
class Mover : public Component {
public:
    explicit Mover(Vec3 step) : step_(step) {}
    void Update() override { transform().Translate(step_); }

private:
    Vec3 step_;
};

class TriggerContactTest : public ::testing::Test {
protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(Time::kFixedStep);
    }
    GameObject* Recorded(const std::string& name, Vec3 position) {
        GameObject* go = MakeObject(world, name, position);
        go->AddComponent<ContactRecorder>(log);
        return go;
    }

    World world;
    ContactLog log;
};

TEST_F(TriggerContactTest, TriggerMovingThroughThreeCollidersEntersAndExitsEachInTheFrameItShould) {
    AddBox(Recorded("A", Vec3(0, 0, 0)), Vec3(1.0f));
    AddSphere(Recorded("B", Vec3(3, 0, 0)), 0.5f);
    AddCapsule(Recorded("C", Vec3(6, 0, 0)), 0.5f, 2.0f, CapsuleCollider::Direction::Z);
    // The trigger is a child of the moving object, so it has to follow its parent's pose.
    GameObject* avatar = MakeObject(world, "avatar", Vec3(-2, -1, 0));
    GameObject* volume = world.CreateGameObject("T", &avatar->transform());
    volume->transform().SetLocalPosition(Vec3(0, 1, 0));
    volume->AddComponent<ContactRecorder>(log);
    AddSphere(volume, 0.4f, true);
    avatar->AddComponent<Mover>(Vec3(0.25f, 0, 0));
    log.withFrame = true;

    // In frame f the trigger is at x = -2 + f/4 and touches a shape 0.5 wide when it is
    // less than 0.9 from the shape's centre line.
    Step(40);
    EXPECT_THAT(log.lines, ElementsAre("A+T@5", "T+A@5", "A-T@12", "T-A@12",    //
                                       "B+T@17", "T+B@17", "B-T@24", "T-B@24",  //
                                       "C+T@29", "T+C@29", "C-T@36", "T-C@36"));
}

TEST_F(TriggerContactTest,
       OnlyPairsWithATriggerOfTwoObjectsReportAndATriggerPairReportsOncePerSide) {
    AddBox(Recorded("plain1", Vec3(0, 0, 0)), Vec3(1.0f));
    AddBox(Recorded("plain2", Vec3(0.5f, 0, 0)), Vec3(1.0f));
    AddSphere(Recorded("T1", Vec3(10, 0, 0)), 0.5f, true);
    AddSphere(Recorded("T2", Vec3(10.5f, 0, 0)), 0.5f, true);
    // A trigger never touches another collider of its own object.
    GameObject* own = Recorded("own", Vec3(-10, 0, 0));
    AddSphere(own, 0.5f, true);
    AddBox(own, Vec3(1.0f));

    Step(3);
    EXPECT_THAT(log.lines, ElementsAre("T1+T2", "T2+T1"));
}

TEST_F(TriggerContactTest, SizeAndCentreOfABoxTakeEffectAtTheNextPhysicsStep) {
    GameObject* walk = Recorded("walk", Vec3(0, 0, 0));
    BoxCollider* box = AddBox(walk, Vec3(2.4f, 2, 3), true);
    box->center = Vec3(0, 0, 1.5f);
    AddSphere(Recorded("miner", Vec3(0, 0, 4.5f)), 0.3f);
    Step();
    EXPECT_THAT(log.lines, IsEmpty());

    box->size = Vec3(2.4f, 2, 6);
    box->center = Vec3(0, 0, 3);
    Step();
    EXPECT_THAT(log.lines, ElementsAre("walk+miner", "miner+walk"));

    log.lines.clear();
    box->size = Vec3(2.4f, 2, 3);
    box->center = Vec3(0, 0, 1.5f);
    Step();
    EXPECT_THAT(log.lines, ElementsAre("walk-miner", "miner-walk"));
}

struct SwitchCase {
    const char* name;
    // Switches the collider of "C" or of the trigger "T" off (false) or on (true).
    std::function<void(GameObject& c, GameObject& t, bool on)> flip;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class SwitchingOffInsideATrigger : public TriggerContactTest,
                                   public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchingOffInsideATrigger, SendsNoExitAndSwitchingOnSendsAFreshEnter) {
    GameObject* c = Recorded("C", Vec3(0, 0, 0));
    AddBox(c, Vec3(1.0f));
    GameObject* t = Recorded("T", Vec3(0.2f, 0, 0));
    AddSphere(t, 0.5f, true);
    Step();
    ASSERT_THAT(log.lines, ElementsAre("C+T", "T+C"));

    log.lines.clear();
    GetParam().flip(*c, *t, false);
    Step(3);
    EXPECT_THAT(log.lines, IsEmpty());

    GetParam().flip(*c, *t, true);
    Step(2);
    EXPECT_THAT(log.lines, UnorderedElementsAre("C+T", "T+C"));

    // The fresh pair is tracked like any other: leaving it exits once.
    log.lines.clear();
    t->transform().SetPosition(Vec3(5, 0, 0));
    Step(2);
    EXPECT_THAT(log.lines, UnorderedElementsAre("C-T", "T-C"));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SwitchingOffInsideATrigger,
    ::testing::Values(SwitchCase{"DeactivatingTheColliderObject",
                                 [](GameObject& c, GameObject&, bool on) { c.SetActive(on); }},
                      SwitchCase{"DisablingTheCollider",
                                 [](GameObject& c, GameObject&, bool on) {
                                     c.GetComponent<Collider>()->SetEnabled(on);
                                 }},
                      SwitchCase{"DeactivatingTheTriggerObject",
                                 [](GameObject&, GameObject& t, bool on) { t.SetActive(on); }},
                      SwitchCase{"DisablingTheTrigger",
                                 [](GameObject&, GameObject& t, bool on) {
                                     t.GetComponent<Collider>()->SetEnabled(on);
                                 }},
                      SwitchCase{"DeactivatingAParentOfTheCollider",
                                 [](GameObject& c, GameObject&, bool on) {
                                     if (!c.transform().parent()) {
                                         GameObject* holder = c.world().CreateGameObject("holder");
                                         c.transform().SetParent(&holder->transform());
                                     }
                                     c.transform().parent()->gameObject().SetActive(on);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A collider switched off in its template (a buried miner) is neither touched nor found
// until it is first switched on, wherever it was moved meanwhile; its body is kept while it
// is off and freed with it.
TEST_F(TriggerContactTest, AColliderThatWakesSwitchedOffIsUnseenUntilSwitchedOnAndFreedWithIt) {
    GameObject* t = Recorded("T", Vec3(0, 0, 0));
    Collider* trigger = AddSphere(t, 1.0f, true);
    Collider* box = nullptr;
    {
        World::BuildScope building(world);
        GameObject* c = Recorded("C", Vec3(0.5f, 0, 0));
        box = AddBox(c, Vec3(1.0f));
        box->SetEnabled(false);
    }
    Physics& physics = world.Get<Physics>();
    Step(2);
    EXPECT_THAT(log.lines, IsEmpty());
    EXPECT_THAT(Physics::OverlapSphere(Vec3(0.5f, 0, 0), 0.1f), ElementsAre(trigger));
    EXPECT_EQ(physics.colliderCount(), 1);
    EXPECT_EQ(physics.parkedCount(), 1);

    box->transform().SetPosition(Vec3(3, 0, 0));
    Step();
    EXPECT_THAT(Physics::OverlapSphere(Vec3(3, 0, 0), 0.1f), IsEmpty());
    box->SetEnabled(true);
    EXPECT_THAT(Physics::OverlapSphere(Vec3(3, 0, 0), 0.1f), ElementsAre(box));
    EXPECT_THAT(Physics::OverlapSphere(Vec3(0.5f, 0, 0), 0.1f), ElementsAre(trigger));
    box->transform().SetPosition(Vec3(0.8f, 0, 0));
    Step();
    EXPECT_THAT(log.lines, UnorderedElementsAre("C+T", "T+C"));
    EXPECT_EQ(physics.colliderCount(), 2);
    EXPECT_EQ(physics.parkedCount(), 0);

    log.lines.clear();
    box->SetEnabled(false);
    Step();
    EXPECT_THAT(log.lines, IsEmpty());
    EXPECT_EQ(physics.parkedCount(), 1);
    world.Destroy(&box->gameObject());
    Step();
    EXPECT_EQ(physics.colliderCount(), 1);
    EXPECT_EQ(physics.parkedCount(), 0);
}

TEST_F(TriggerContactTest, DestroyingAColliderMidOverlapSendsNothingAndIsSafe) {
    GameObject* a = Recorded("A", Vec3(0, 0, 0));
    AddBox(a, Vec3(1.0f));
    GameObject* b = Recorded("B", Vec3(0, 0, 0));
    AddBox(b, Vec3(1.0f));
    GameObject* t = Recorded("T", Vec3(0.2f, 0, 0));
    AddSphere(t, 0.5f, true);
    Step();
    ASSERT_THAT(log.lines, ElementsAre("A+T", "T+A", "B+T", "T+B"));

    log.lines.clear();
    world.Destroy(a);
    world.Destroy(b->GetComponent<Collider>());
    Step(2);
    t->transform().SetPosition(Vec3(5, 0, 0));
    Step(2);
    EXPECT_THAT(log.lines, IsEmpty());
    EXPECT_EQ(world.Get<Physics>().colliderCount(), 1);
}

TEST_F(TriggerContactTest, ColliderDestroyedByAContactCallbackMissesTheRestOfThatFrame) {
    // The trigger registers first, so of each pair it hears first.
    GameObject* t = Recorded("T", Vec3(0, 0, 0));
    AddSphere(t, 0.5f, true);
    AddBox(Recorded("B1", Vec3(0.3f, 0, 0)), Vec3(1.0f));
    AddBox(Recorded("B2", Vec3(-0.3f, 0, 0)), Vec3(1.0f));
    t->GetComponent<ContactRecorder>()->onEnter = [](Collider& other) {
        Destroy(&other.gameObject());
    };

    Step();
    EXPECT_THAT(log.lines, ElementsAre("T+B1", "T+B2"));
    log.lines.clear();
    t->transform().SetPosition(Vec3(5, 0, 0));
    Step(2);
    EXPECT_THAT(log.lines, IsEmpty());
    EXPECT_EQ(world.Get<Physics>().colliderCount(), 1);
}

TEST_F(TriggerContactTest, TriggerThatDestroysItselfInACallbackTellsNoOneElse) {
    GameObject* t = Recorded("T", Vec3(0, 0, 0));
    AddSphere(t, 0.5f, true);
    AddBox(Recorded("B1", Vec3(0.3f, 0, 0)), Vec3(1.0f));
    AddBox(Recorded("B2", Vec3(-0.3f, 0, 0)), Vec3(1.0f));
    t->AddComponent<ContactRecorder>(log);  // a second listener on the same object
    t->GetComponent<ContactRecorder>()->onEnter = [t](Collider&) { Destroy(t); };

    Step(3);
    EXPECT_THAT(log.lines, ElementsAre("T+B1"));
    EXPECT_EQ(world.Get<Physics>().colliderCount(), 2);
}

}  // namespace

TEST_F(TriggerContactTest, RestingPairsKeepTheirContactUntilOneOfThemChanges) {
    AddSphere(Recorded("T", Vec3(0)), 0.5f, true);
    GameObject* b = Recorded("B", Vec3(0.8f, 0, 0));
    AddBox(b, Vec3(1.0f));
    // Two plain boxes touch without a contact until one of them turns into a trigger.
    BoxCollider* p = AddBox(Recorded("P", Vec3(10, 0, 0)), Vec3(1.0f));
    AddBox(Recorded("Q", Vec3(10.5f, 0, 0)), Vec3(1.0f));
    Step();
    EXPECT_THAT(log.lines, ElementsAre("T+B", "B+T"));

    log.lines.clear();
    Step(3);
    EXPECT_THAT(log.lines, IsEmpty());

    p->isTrigger = true;
    Step();
    EXPECT_THAT(log.lines, ElementsAre("P+Q", "Q+P"));

    // A new collider where a touching one was is a new contact.
    log.lines.clear();
    world.Destroy(b->GetComponent<BoxCollider>());
    Step();
    AddBox(b, Vec3(1.0f));
    Step(2);
    EXPECT_THAT(log.lines, ElementsAre("T+B", "B+T"));
}

// A collider left alone keeps its place in the collision world; every way its world pose can
// change between two steps must still reach it, also when the pose was read (and its cached
// values made fresh) after the change and before the step.
struct PoseChangeCase {
    const char* name;
    // Brings "B" (a unit box at x = 3 under parent P under grandparent G, all at the origin)
    // onto the trigger at `trigger`.
    std::function<void(GameObject& g, GameObject& p, GameObject& b, BoxCollider& box)> change;
    Vec3 trigger{0.0f};
};

TEST(TriggerContactPoseChanges, EveryChangeOfAWorldPoseMovesTheShapeAtTheNextStep) {
    const PoseChangeCase cases[] = {
        {"own position", [](auto&, auto&, auto& b, auto&) { b.transform().SetPosition(Vec3(0)); }},
        {"parent moved",
         [](auto&, auto& p, auto&, auto&) { p.transform().SetPosition(Vec3(-3, 0, 0)); }},
        {"grandparent turned",
         [](auto& g, auto&, auto&, auto&) { g.transform().SetEulerAngles(Vec3(0, 90, 0)); },
         Vec3(0, 0, -3)},
        {"grandparent shrunk",
         [](auto& g, auto&, auto&, auto&) { g.transform().SetLocalScale(Vec3(0.1f)); }},
        {"new parent",
         [](auto&, auto&, auto& b, auto&) {
             GameObject* other = b.world().CreateGameObject("other");
             other->transform().SetPosition(Vec3(-3, 0, 0));
             b.transform().SetParent(&other->transform(), false);
         }},
        {"centre alone", [](auto&, auto&, auto&, auto& box) { box.center = Vec3(-3, 0, 0); }},
        {"parent moved, then read",
         [](auto&, auto& p, auto& b, auto&) {
             p.transform().SetPosition(Vec3(-3, 0, 0));
             (void)b.transform().position();
             (void)b.transform().rotation();
             (void)b.transform().lossyScale();
         }},
        {"read between two moves",
         [](auto&, auto& p, auto& b, auto&) {
             p.transform().SetPosition(Vec3(-1, 0, 0));
             (void)b.transform().position();
             p.transform().SetPosition(Vec3(-3, 0, 0));
         }},
    };
    for (const PoseChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        ContactLog log;
        GameObject* t = MakeObject(world, "T", c.trigger);
        t->AddComponent<ContactRecorder>(log);
        AddSphere(t, 0.5f, true);
        GameObject* g = MakeObject(world, "G", Vec3(0));
        GameObject* p = world.CreateGameObject("P", &g->transform());
        GameObject* b = world.CreateGameObject("B", &p->transform());
        b->transform().SetLocalPosition(Vec3(3, 0, 0));
        BoxCollider* box = AddBox(b, Vec3(1.0f));
        world.Step(Time::kFixedStep);
        world.Step(Time::kFixedStep);
        ASSERT_THAT(log.lines, IsEmpty());

        c.change(*g, *p, *b, *box);
        world.Step(Time::kFixedStep);
        EXPECT_THAT(log.lines, UnorderedElementsAre("T+B"));
    }
}

// Every shape field of a collider at rest, next to a trigger at rest, takes effect at the next
// step, both ways.
TEST(TriggerContactShapeFields, AChangedFieldOfAColliderAtRestTakesEffectAtTheNextStep) {
    struct Case {
        const char* name;
        // Adds to "C" at x = 2 a collider that stays clear of the trigger until `grow`.
        std::function<Collider*(GameObject& c)> add;
        std::function<void(Collider& c, bool grown)> grow;
    };
    const Case cases[] = {
        {"sphere radius", [](GameObject& c) { return AddSphere(&c, 0.5f); },
         [](Collider& c, bool grown) {
             static_cast<SphereCollider&>(c).radius = grown ? 1.8f : 0.5f;
         }},
        {"box size", [](GameObject& c) { return AddBox(&c, Vec3(1.0f)); },
         [](Collider& c, bool grown) {
             static_cast<BoxCollider&>(c).size = grown ? Vec3(3.6f, 1, 1) : Vec3(1.0f);
         }},
        {"capsule height",
         [](GameObject& c) { return AddCapsule(&c, 0.3f, 1.0f, CapsuleCollider::Direction::X); },
         [](Collider& c, bool grown) {
             static_cast<CapsuleCollider&>(c).height = grown ? 3.6f : 1.0f;
         }},
        {"capsule radius",
         [](GameObject& c) { return AddCapsule(&c, 0.3f, 1.0f, CapsuleCollider::Direction::Y); },
         [](Collider& c, bool grown) {
             static_cast<CapsuleCollider&>(c).radius = grown ? 1.8f : 0.3f;
         }},
        {"capsule direction",
         [](GameObject& c) { return AddCapsule(&c, 0.3f, 3.6f, CapsuleCollider::Direction::Y); },
         [](Collider& c, bool grown) {
             static_cast<CapsuleCollider&>(c).direction =
                 grown ? CapsuleCollider::Direction::X : CapsuleCollider::Direction::Y;
         }},
        {"centre", [](GameObject& c) { return AddSphere(&c, 0.5f); },
         [](Collider& c, bool grown) { c.center = grown ? Vec3(-1.3f, 0, 0) : Vec3(0.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        ContactLog log;
        GameObject* t = MakeObject(world, "T", Vec3(0));
        t->AddComponent<ContactRecorder>(log);
        AddSphere(t, 0.5f, true);
        GameObject* other = MakeObject(world, "C", Vec3(2, 0, 0));
        Collider* collider = c.add(*other);
        for (int i = 0; i < 3; ++i)
            world.Step(Time::kFixedStep);
        ASSERT_THAT(log.lines, IsEmpty());

        c.grow(*collider, true);
        world.Step(Time::kFixedStep);
        world.Step(Time::kFixedStep);
        EXPECT_THAT(log.lines, ElementsAre("T+C"));

        log.lines.clear();
        c.grow(*collider, false);
        world.Step(Time::kFixedStep);
        EXPECT_THAT(log.lines, ElementsAre("T-C"));
    }
}

// Spheres wandering, resting, growing, switched off and on and turning into triggers and back:
// after every step the contacts heard so far say exactly which pairs with a trigger touch, as
// the distances do.
struct RandomScene {
    int count;
    float moving;  // the chance that a sphere moves in a frame
};

class TriggerContactRandomScene : public ::testing::TestWithParam<RandomScene> {};

// A few spheres, and enough for the broadphase to be asked, with few or most of them moving.
INSTANTIATE_TEST_SUITE_P(Scenes, TriggerContactRandomScene,
                         ::testing::Values(RandomScene{16, 0.15f}, RandomScene{120, 0.15f},
                                           RandomScene{120, 0.8f}));

TEST_P(TriggerContactRandomScene, ContactsHeardMatchTheDistancesAfterEveryStep) {
    const int kCount = GetParam().count;
    const float side = 6.0f * std::sqrt(static_cast<float>(kCount) / 16.0f);
    World world;
    ContactLog log;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<GameObject*> objects;
    std::vector<SphereCollider*> spheres;
    for (int i = 0; i < kCount; ++i) {
        GameObject* go =
            MakeObject(world, std::to_string(i), Vec3(side * unit(random), 0, side * unit(random)));
        go->AddComponent<ContactRecorder>(log);
        objects.push_back(go);
        spheres.push_back(AddSphere(go, 0.3f + 0.5f * unit(random), i % 4 == 0));
    }
    std::set<std::pair<int, int>> heard;
    int checked = 0, touching = 0;
    for (int frame = 0; frame < 400; ++frame) {
        for (int i = 0; i < kCount; ++i) {
            const float roll = unit(random);
            // Most spheres rest most of the time, so resting pairs and resting triggers abound.
            const float moving = GetParam().moving;
            if (roll < moving) {
                const Vec3 step(unit(random) - 0.5f, 0, unit(random) - 0.5f);
                objects[i]->transform().Translate(step);
            } else if (roll < moving + 0.02f) {
                spheres[i]->isTrigger = !spheres[i]->isTrigger;
            } else if (roll < moving + 0.04f) {
                spheres[i]->radius = 0.3f + 0.5f * unit(random);
            } else if (roll < moving + 0.05f) {
                // Switched off, its contacts are forgotten without an exit.
                spheres[i]->SetEnabled(!spheres[i]->enabled());
                std::erase_if(heard, [i](const auto& p) { return p.first == i || p.second == i; });
            }
        }
        log.lines.clear();
        world.Step(Time::kFixedStep);
        for (const std::string& line : log.lines) {
            const auto sign = line.find_first_of("+-");
            const int a = std::stoi(line.substr(0, sign)), b = std::stoi(line.substr(sign + 1));
            const std::pair<int, int> pair(std::min(a, b), std::max(a, b));
            if (line[sign] == '+')
                heard.insert(pair);
            else
                heard.erase(pair);
        }
        for (int a = 0; a < kCount; ++a) {
            for (int b = a + 1; b < kCount; ++b) {
                const float gap = glm::length(objects[a]->transform().position() -
                                              objects[b]->transform().position()) -
                                  spheres[a]->radius - spheres[b]->radius;
                if (std::fabs(gap) < 1e-3f) continue;  // too close to call
                const bool expected = (spheres[a]->isTrigger || spheres[b]->isTrigger) &&
                                      spheres[a]->enabled() && spheres[b]->enabled() && gap < 0.0f;
                EXPECT_EQ(heard.count({a, b}) == 1, expected)
                    << "frame " << frame << ", pair " << a << " " << b << ", gap " << gap;
                ++checked;
                touching += expected ? 1 : 0;
            }
        }
    }
    // The scene is busy enough to say something: a touching pair per sphere every tenth frame.
    EXPECT_GT(touching, kCount * 40) << checked << " pairs checked";
}
