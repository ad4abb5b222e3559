/*
 * Checks the life of objects and components in a World: the order of their callbacks, activation,
 * deferred destruction, templates, version counters and component lookup. Probe components append
 * their callbacks to the shared list g_calls, which the fixture empties before each test, and
 * tests compare that list with an exact sequence. World::Step drives a frame, including the
 * freeing of destroyed objects at its end. The last tests run worlds one after another and side by
 * side to show that they keep their contents apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSources.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "support/NavFixtures.h"

using namespace engine;

namespace {

// Shared by all probes, so the list shows the order of calls across different objects and not just
// within one.
std::vector<std::string> g_calls;

// Records each callback as "<tag>.<name>". The per-frame ones are logged only with logUpdates set,
// so that tests about activation and destruction get short lists.
class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag_ + ".Start"); }
    void Update() override {
        ++updates;
        if (logUpdates) g_calls.push_back(tag_ + ".Update");
    }
    void LateUpdate() override {
        if (logUpdates) g_calls.push_back(tag_ + ".LateUpdate");
    }
    void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }
    int updates = 0;
    bool logUpdates = false;

private:
    std::string tag_;
};

// Remembers whether a Probe was already on the same object when Awake ran, which shows if Awake
// came before or after the object was fully built.
class Sibling : public Component {
public:
    void Awake() override { sawProbe = GetComponent<Probe>() != nullptr; }
    bool sawProbe = false;
};

class WorldTest : public ::testing::Test {
protected:
    // The list outlives each fixture's world, so calls left over from an earlier test have to go
    // first.
    void SetUp() override { g_calls.clear(); }
    World world;
};

TEST_F(WorldTest, AddingAComponentToAnActiveObjectAwakesAndEnablesItAndStartsItBeforeUpdate) {
    GameObject* go = world.CreateGameObject("a");
    auto* p = go->AddComponent<Probe>("a");
    p->logUpdates = true;
    // Awake and OnEnable run inside AddComponent, before any frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // The first frame runs Start ahead of the component's first Update.
    world.Step(Time::kFixedStep);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.LateUpdate"}));
}

TEST_F(WorldTest, SetActivePropagatesParentsFirstAndSkipsInactiveSubtrees) {
    GameObject* root = world.CreateGameObject("root");
    GameObject* child = world.CreateGameObject("child", &root->transform());
    GameObject* grand = world.CreateGameObject("grand", &child->transform());
    root->AddComponent<Probe>("root");
    child->AddComponent<Probe>("child");
    grand->AddComponent<Probe>("grand");
    // Switched off by itself, so that it must stay off when the root comes back on.
    grand->SetActive(false);
    // Drops the calls made while the tree was set up, leaving those of the switch alone.
    g_calls.clear();

    root->SetActive(false);
    // No second grand.OnDisable: it was already off, and nothing changes for it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.OnDisable", "child.OnDisable"}));
    // The child keeps its own flag and is inactive only because of its parent, which is why it
    // returns with the root.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    g_calls.clear();
    root->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.OnEnable", "child.OnEnable"}));
    // Its own flag is still off although all its ancestors are active again.
    EXPECT_FALSE(grand->activeInHierarchy());
}

TEST_F(WorldTest, AwakeOfAnInactiveObjectWaitsForItsFirstActivation) {
    GameObject* go = world.CreateGameObject("a");
    // The object must be off before the component is added, or Awake would run at once.
    go->SetActive(false);
    go->AddComponent<Probe>("a");
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(WorldTest, DestroyIsInactiveAtOnceAndFreedAtTheEndOfTheFrame) {
    GameObject* go = world.CreateGameObject("a");
    GameObject* child = world.CreateGameObject("b", &go->transform());
    auto* p = go->AddComponent<Probe>("a");
    p->logUpdates = true;
    child->AddComponent<Probe>("b");
    // The references have to notice the freeing by themselves; the raw pointers must not be used
    // after the second Step.
    Ref<GameObject> ref(go);
    Ref<Probe> pref(p);
    // One full frame first, so that Start is already done and cannot appear in the lists below.
    world.Step(Time::kFixedStep);
    g_calls.clear();

    world.Destroy(go);
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_TRUE(ref);  // still there until the frame ends
    // Destroying the parent disables the whole subtree at once, parent before child.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "b.OnDisable"}));
    world.Step(Time::kFixedStep);  // no update after its destruction
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    // Freeing goes the other way round from disabling: the child's OnDestroy comes before its
    // parent's.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "b.OnDestroy",
                                                 "a.OnDestroy"}));
    EXPECT_EQ(world.objectCount(), 0);
}

TEST_F(WorldTest, DestroyDuringUpdateStillFinishesTheFrameSafely) {
    // Destroys another object from inside the update loop, while that loop still has the victim's
    // components ahead of it.
    struct Killer : Component {
        GameObject* victim = nullptr;
        void Update() override { world().Destroy(victim); }
    };
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    // The victim was created after the killer, so the loop has not reached it when it is
    // destroyed.
    a->AddComponent<Killer>()->victim = b;
    auto* probe = b->AddComponent<Probe>("b");
    world.Step(Time::kFixedStep);
    // The victim is gone by the end of the very frame that destroyed it; the killer's object
    // remains.
    EXPECT_EQ(world.objectCount(), 1);
    (void)probe;
}

TEST_F(WorldTest, WhatAnObjectDestroysAsItIsFreedGoesInTheSameFrame) {
    // Destroys another tree and a component of a third object when it goes.
    struct Takes : Component {
        GameObject* tree = nullptr;
        Component* part = nullptr;
        // Runs while the world is already freeing objects, so these two requests arrive in the
        // middle of that work.
        void OnDestroy() override {
            g_calls.push_back("takes.OnDestroy");
            world().Destroy(tree);
            world().Destroy(part);
        }
    };
    GameObject* a = world.CreateGameObject("a");
    auto* takes = a->AddComponent<Takes>();
    for (const char* tag : {"a1", "a2"})
        world.CreateGameObject(tag, &a->transform())->AddComponent<Probe>(tag);
    GameObject* b = world.CreateGameObject("b");
    b->AddComponent<Probe>("b");
    world.CreateGameObject("b1", &b->transform())->AddComponent<Probe>("b1");
    GameObject* c = world.CreateGameObject("c");
    takes->tree = b;
    // Only this component is handed over for destruction; its object must survive.
    takes->part = c->AddComponent<Probe>("c");
    world.Step(Time::kFixedStep);
    g_calls.clear();

    world.Destroy(a);
    world.Step(Time::kFixedStep);
    // Children a1 and a2 go before a. The OnDestroy on a then disables the tree b and the part on
    // c, and both are freed in the same Step: the single component first, then b's tree from the
    // child up.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a1.OnDisable", "a2.OnDisable", "a1.OnDestroy",
                                                 "a2.OnDestroy", "takes.OnDestroy", "b.OnDisable",
                                                 "b1.OnDisable", "c.OnDisable", "c.OnDestroy",
                                                 "b1.OnDestroy", "b.OnDestroy"}));
    // Of the six objects only c is left, and it has lost its probe.
    EXPECT_EQ(world.objectCount(), 1);
    EXPECT_EQ(c->GetComponent<Probe>(), nullptr);
}

TEST_F(WorldTest, BuildScopeDefersAwakeUntilTheTreeIsComplete) {
    world.RegisterTemplate("pair", [](World& w) {
        GameObject* go = w.CreateGameObject("pair");
        // Sibling is added before the Probe it looks for. Had Awake run at once, as it does for an
        // object built outside a template, it would have found nothing.
        go->AddComponent<Sibling>();
        go->AddComponent<Probe>("p");
        return go;
    });
    GameObject* go = world.Instantiate("pair", Vec3(1, 2, 3));
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->GetComponent<Sibling>()->sawProbe);
    EXPECT_EQ(go->transform().position(), Vec3(1, 2, 3));
    // An unknown template name gives null instead of an object.
    EXPECT_EQ(world.Instantiate("missing"), nullptr);
}

TEST_F(WorldTest, GetComponentInChildrenSkipsInactiveUnlessAsked) {
    GameObject* root = world.CreateGameObject("root");
    GameObject* child = world.CreateGameObject("child", &root->transform());
    child->AddComponent<Probe>("c");
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    // The argument true includes inactive objects in the search.
    EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
}

TEST_F(WorldTest, TimeScaleZeroStopsGameTimeButNotRealTime) {
    world.Step(0.5f);
    Time::timeScale = 0.0f;
    world.Step(0.5f);
    // Two steps of 0.5 were made, the second at scale 0: game time stays at 0.5, real time reaches
    // 1.0, and both count as frames.
    EXPECT_FLOAT_EQ(Time::time, 0.5f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.0f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup, 1.0);
    EXPECT_EQ(Time::frameCount, 2);
}

// Publishes the component that awoke last, so a test can see whether one is alive without holding
// a pointer into its world.
class Counted : public Component {
public:
    static inline Counted* instance = nullptr;
    void Awake() override { instance = this; }
    void OnDestroy() override {
        // An older instance that goes later must not clear the pointer to a newer one.
        if (instance == this) instance = nullptr;
    }
};

TEST_F(WorldTest, TheTreeVersionChangesWithTheTreeAndNotWithPosesOrActivation) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b", &a->transform());
    GameObject* c = world.CreateGameObject("c", &a->transform());
    struct Case {
        const char* what;
        std::function<void()> act;
        bool changes;
    };
    // The cases run in order on one tree, each on what the last one left: a stays switched off,
    // and b is first marked for destruction, then freed by the Step that follows.
    const std::vector<Case> cases = {
        {"moved", [&] { b->transform().SetPosition(Vec3(1, 2, 3)); }, false},
        {"turned and scaled",
         [&] {
             b->transform().SetLocalRotation(Euler(0, 40, 0));
             b->transform().SetLocalScale(Vec3(2.0f));
         },
         false},
        {"switched off", [&] { a->SetActive(false); }, false},
        {"created", [&] { world.CreateGameObject("d"); }, true},
        {"re-parented", [&] { c->transform().SetParent(&b->transform()); }, true},
        {"to the root", [&] { c->transform().SetParent(nullptr); }, true},
        {"moved among its siblings",
         [&] {
             c->transform().SetParent(&a->transform());
             // Setting the parent already changes the version, so the sibling move is measured on
             // its own here; otherwise the outer check would pass even if the move changed
             // nothing.
             const auto before = world.treeVersion();
             c->transform().SetSiblingIndex(0);
             EXPECT_NE(world.treeVersion(), before);
         },
         true},
        {"destroyed, still there", [&] { world.Destroy(b); }, false},
        {"freed at the end of the frame", [&] { world.Step(0.016f); }, true},
    };
    for (const Case& k : cases) {
        const auto before = world.treeVersion();
        k.act();
        // Compares whether the version changed with what the row expects; how far it moved does
        // not matter.
        EXPECT_EQ(world.treeVersion() != before, k.changes) << k.what;
    }
}

TEST_F(WorldTest, ASubtreeVersionChangesWithItsOwnTreeOnly) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b", &a->transform());
    GameObject* other = world.CreateGameObject("other");
    const auto aBefore = a->transform().subtreeVersion();
    const auto otherBefore = other->transform().subtreeVersion();
    // Adding a component counts as a change of the subtree, and it must reach the ancestor a, not
    // just b.
    b->AddComponent<Sibling>();
    EXPECT_NE(a->transform().subtreeVersion(), aBefore) << "a component below";
    EXPECT_EQ(other->transform().subtreeVersion(), otherBefore);
    const auto aWithPart = a->transform().subtreeVersion();
    // Moving a child changes both sides: the tree it leaves and the tree it joins.
    b->transform().SetParent(&other->transform());
    EXPECT_NE(a->transform().subtreeVersion(), aWithPart) << "a child left";
    EXPECT_NE(other->transform().subtreeVersion(), otherBefore) << "a child came";
}

TEST_F(WorldTest, TheStateVersionChangesUpTheTreeWithWhatIsLiveBelowAndNotWithPoses) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b", &a->transform());
    GameObject* c = world.CreateGameObject("c", &b->transform());
    GameObject* other = world.CreateGameObject("other");
    Counted* part = c->AddComponent<Counted>();
    // A second component of the same kind, so that one can be disabled and the other destroyed,
    // each on its own.
    Counted* spare = c->AddComponent<Counted>();
    struct Case {
        const char* what;
        std::function<void()> act;
        bool changes;  // for a, b and c; `other` never changes
    };
    // Order matters: "disabled again" repeats the row before it and so must change nothing, just
    // as switching an active object on does.
    const std::vector<Case> cases = {
        {"moved, turned and scaled",
         [&] {
             c->transform().SetPosition(Vec3(1, 2, 3));
             b->transform().SetLocalRotation(Euler(0, 40, 0));
             c->transform().SetLocalScale(Vec3(2.0f));
         },
         false},
        {"switched to what it was", [&] { c->SetActive(true); }, false},
        {"switched off", [&] { c->SetActive(false); }, true},
        {"switched on", [&] { c->SetActive(true); }, true},
        {"a component disabled", [&] { part->SetEnabled(false); }, true},
        {"disabled again", [&] { part->SetEnabled(false); }, false},
        {"a component destroyed", [&] { world.Destroy(spare); }, true},
        {"the object destroyed", [&] { world.Destroy(c); }, true},
    };
    for (const Case& k : cases) {
        // All four versions are read before the action, because one change at c has to show in
        // both ancestors as well and leave the unrelated object alone.
        const std::uint64_t av = a->stateVersion(), bv = b->stateVersion(), cv = c->stateVersion(),
                            ov = other->stateVersion();
        k.act();
        EXPECT_EQ(a->stateVersion() != av, k.changes) << k.what;
        EXPECT_EQ(b->stateVersion() != bv, k.changes) << k.what;
        EXPECT_EQ(c->stateVersion() != cv, k.changes) << k.what;
        EXPECT_EQ(other->stateVersion(), ov) << k.what;
    }
}

// Component classes of every shape a query meets: a chain of bases, and an interface that
// comes before Component in the bases, so that the Component part does not start the object.
struct Shape {
    // Being polymorphic lets the test go from a Component to this unrelated base with
    // dynamic_cast.
    virtual ~Shape() = default;
    virtual int Corners() const = 0;
};
class BasePart : public Component {};
class DerivedPart : public BasePart {};
class ShapedPart : public Shape, public Component {
public:
    explicit ShapedPart(int corners) : corners_(corners) {}
    int Corners() const override { return corners_; }

private:
    int corners_;
};
// Has no corners, so a visit to it adds nothing to a plain sum of corners; the lookup test allows
// for that.
class RoundPart : public ShapedPart {
public:
    RoundPart() : ShapedPart(0) {}
};

TEST_F(WorldTest, GetComponentFindsTheFirstPartOfAKindThroughAnyOfItsBases) {
    GameObject* go = world.CreateGameObject("go");
    GameObject* child = world.CreateGameObject("child", &go->transform());
    // The order of adding is the order of lookup: plain, triangle, derived, base. The expectations
    // below rest on it.
    auto* plain = go->AddComponent<Counted>();
    auto* triangle = go->AddComponent<ShapedPart>(3);
    auto* derived = go->AddComponent<DerivedPart>();
    auto* base = go->AddComponent<BasePart>();
    auto* round = child->AddComponent<RoundPart>();
    // Asked twice: the second answer comes from what the first one learnt.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(go->GetComponent<Counted>(), plain);
        // Both derived and base qualify as a BasePart; the derived one was added earlier and wins.
        EXPECT_EQ(go->GetComponent<BasePart>(), derived);
        EXPECT_EQ(go->GetComponent<DerivedPart>(), derived);
        EXPECT_EQ(go->GetComponent<ShapedPart>(), triangle);
        // The only RoundPart sits on the child, and GetComponent does not look there.
        EXPECT_EQ(go->GetComponent<RoundPart>(), nullptr);
        // Every component is a Component, so this gives the very first one.
        EXPECT_EQ(go->GetComponent<Component>(), plain);
        Shape* shape = go->GetComponent<Shape>();
        // The Shape part and the Component part of a ShapedPart have different addresses, so the
        // lookup must convert the pointer properly; a plain reinterpretation would give the wrong
        // one.
        ASSERT_EQ(shape, static_cast<Shape*>(triangle));
        EXPECT_EQ(shape->Corners(), 3);
        EXPECT_EQ(go->GetComponents<BasePart>(), (std::vector<BasePart*>{derived, base}));
        // The object's own parts come first, then those of its children.
        EXPECT_EQ(go->GetComponentsInChildren<Shape>(), (std::vector<Shape*>{triangle, round}));
        int corners = 0;
        // Ten for each visit plus the corners: 13 for the triangle and 10 for the round part make
        // 23. The ten makes a missed or repeated visit show even where there are no corners.
        go->ForEachComponentInChildren<Shape>([&](Shape& s) { corners += 10 + s.Corners(); });
        EXPECT_EQ(corners, 23);
        EXPECT_EQ(child->GetComponentInParent<BasePart>(), derived);
        // Every answer is the one dynamic_cast gives.
        for (const auto& c : go->components()) {
            // Covers the misses too: for a component that is no Shape, both casts must give null.
            EXPECT_EQ(ComponentCast<Shape>(c.get()), dynamic_cast<Shape*>(c.get()));
            EXPECT_EQ(ComponentCast<BasePart>(c.get()), dynamic_cast<BasePart*>(c.get()));
        }
    }
    world.Destroy(derived);  // skipped at once, though freed only at the end of the frame
    // With the derived part skipped, the search goes on to the next BasePart.
    EXPECT_EQ(go->GetComponent<BasePart>(), base);
}

// Logs "<name>.U" or "<name>.L" on each Update and LateUpdate, then runs its action.
class Stepper : public Component {
public:
    // Keeps a reference to the log, so the log must outlive the stepper's updates.
    Stepper(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void Update() override {
        log_.push_back(name_ + ".U");
        // The action is taken out before it runs, so it happens in one frame only and the next
        // frame shows just its lasting effect.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void LateUpdate() override { log_.push_back(name_ + ".L"); }
    std::function<void()> onUpdate;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// The update loops run the live components in creation order as they stand when the loop
// reaches each: one switched on during Update runs in that frame only if it comes later.
TEST(WorldUpdateOrder, ComponentsSwitchedDuringUpdateRunWhenTheLoopReachesThem) {
    using Log = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* off;    // switched off after the first frame (empty: none)
        const char* actor;  // whose Update acts in the third frame
        const char* target;
        bool on;        // what the actor does to the target's object
        bool flipBack;  // and then the opposite at once
        // The expected logs of the frame in which the actor acts and of the one after it.
        Log third, fourth;
    };
    const Case cases[] = {
        {"a later one switched on",
         "D",
         "B",
         "D",
         true,
         false,
         {"A.U", "B.U", "C.U", "D.U", "E.U", "A.L", "B.L", "C.L", "D.L", "E.L"},
         {"A.U", "B.U", "C.U", "D.U", "E.U", "A.L", "B.L", "C.L", "D.L", "E.L"}},
        {"an earlier one switched on",
         "A",
         "C",
         "A",
         true,
         false,
         {"B.U", "C.U", "D.U", "E.U", "A.L", "B.L", "C.L", "D.L", "E.L"},
         {"A.U", "B.U", "C.U", "D.U", "E.U", "A.L", "B.L", "C.L", "D.L", "E.L"}},
        {"a later one switched off",
         "",
         "B",
         "D",
         false,
         false,
         {"A.U", "B.U", "C.U", "E.U", "A.L", "B.L", "C.L", "E.L"},
         {"A.U", "B.U", "C.U", "E.U", "A.L", "B.L", "C.L", "E.L"}},
        {"a later one switched off and on",
         "",
         "B",
         "D",
         false,
         true,
         {"A.U", "B.U", "C.U", "D.U", "E.U", "A.L", "B.L", "C.L", "D.L", "E.L"},
         {"A.U", "B.U", "C.U", "D.U", "E.U", "A.L", "B.L", "C.L", "D.L", "E.L"}},
        {"an earlier one switched off and on",
         "",
         "D",
         "B",
         false,
         true,
         {"A.U", "B.U", "C.U", "D.U", "E.U", "A.L", "B.L", "C.L", "D.L", "E.L"},
         {"A.U", "B.U", "C.U", "D.U", "E.U", "A.L", "B.L", "C.L", "D.L", "E.L"}},
    };
    // Every case gets a new world, so no switch carries over into the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Log log;
        std::map<std::string, Stepper*> steppers;
        for (const char* name : {"A", "B", "C", "D", "E"})
            steppers[name] = world.CreateGameObject(name)->AddComponent<Stepper>(name, log);
        // The first frame runs with everything active, so each stepper has updated once before any
        // is switched.
        world.Step(Time::kFixedStep);
        if (*c.off) steppers[c.off]->gameObject().SetActive(false);
        // A quiet frame with the chosen object off, so that the action in the third frame starts
        // from a settled state.
        world.Step(Time::kFixedStep);
        GameObject& target = steppers[c.target]->gameObject();
        // The captured references stay valid because the action runs within this pass of the loop.
        steppers[c.actor]->onUpdate = [&target, &c] {
            target.SetActive(c.on);
            // Leaves the object as it was before the action, yet it went through a disable and an
            // enable while the loop was running.
            if (c.flipBack) target.SetActive(!c.on);
        };
        log.clear();
        world.Step(Time::kFixedStep);
        // With A switched on by C, the Update loop has already passed A, so "A.U" is missing; the
        // LateUpdate loop starts afterwards and does include "A.L".
        EXPECT_EQ(log, c.third);
        log.clear();
        world.Step(Time::kFixedStep);
        // By now the order is again the order of creation: switching an object off and on does not
        // send it to the back.
        EXPECT_EQ(log, c.fourth);
    }
}

TEST(WorldLifetime, TwoWorldsOneAfterTheOtherDoNotSeeEachOther) {
    {
        World w;
        w.CreateGameObject("m")->AddComponent<Counted>();
        EXPECT_NE(Counted::instance, nullptr);
        EXPECT_EQ(World::current(), &w);
    }
    // The first world ended with the block, and its end ran OnDestroy on the component, which
    // cleared the pointer.
    EXPECT_EQ(Counted::instance, nullptr);
    World w2;
    EXPECT_EQ(Counted::instance, nullptr);
    // The newer world has taken over as the current one.
    EXPECT_EQ(World::current(), &w2);
}

}  // namespace

// Templates, cameras, navigation obstacles and walkable ground live in their world: a second
// world in the same process neither sees nor disturbs those of the first.
TEST(Worlds, TwoWorldsShareNoTemplatesCamerasObstaclesOrGround) {
    // Set back on the last line, since the setting belongs to the process and not to one of these
    // worlds.
    Log::SetStderr(false);
    World first;
    first.RegisterTemplate("rock", [](World& w) { return w.CreateGameObject("first rock"); });
    auto* firstCamera = first.CreateGameObject("camera")->AddComponent<Camera>();
    GameObject* wall = first.CreateGameObject("wall");
    // Ten wide and one deep, at the origin: it lies across the path that the walker of the other
    // world takes below.
    wall->AddComponent<NavMeshObstacle>()->size = Vec3(10, 3, 1);
    GameObject* ground = first.CreateGameObject("ground");
    first.Get<NavSources>().Add(
        ground->AddComponent<MeshFilter>(testsupport::FloorQuad(0, 0, 4, 4)));

    World second;
    EXPECT_FALSE(second.HasTemplate("rock"));
    // Asking for the template must fail here even though a world with that name registered is
    // still alive.
    EXPECT_EQ(second.Instantiate("rock"), nullptr);
    second.RegisterTemplate("rock", [](World& w) { return w.CreateGameObject("second rock"); });
    // Both worlds now use the same name, and each must run its own builder.
    EXPECT_EQ(first.Instantiate("rock")->name, "first rock");
    EXPECT_EQ(second.Instantiate("rock")->name, "second rock");

    // Passing a world asks for that world's camera; without an argument the current world is
    // meant.
    EXPECT_EQ(Camera::main(first), firstCamera);
    EXPECT_EQ(Camera::main(second), nullptr);
    EXPECT_EQ(Camera::main(), nullptr) << "the newest world is current and has no camera";
    auto* secondCamera = second.CreateGameObject("camera")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), secondCamera);
    // The new camera in the second world must not displace the first world's.
    EXPECT_EQ(Camera::main(first), firstCamera);

    GameObject* walker = second.CreateGameObject("walker");
    walker->transform().SetPosition(Vec3(0, 0, -2));
    auto* agent = walker->AddComponent<NavMeshAgent>();
    // Forty moves of 0.1 make 4 units, from z = -2 to z = 2, straight through the place where the
    // first world's wall stands.
    for (int i = 0; i < 40; ++i)
        agent->Move(Vec3(0, 0, 0.1f));
    EXPECT_NEAR(agent->transform().position().z, 2.0f, 1e-3f) << "the first world's wall";
    EXPECT_FALSE(agent->blocked());

    // The same size and place as the other wall, but now in the walker's own world, so the two
    // walks differ in nothing else.
    second.CreateGameObject("own wall")->AddComponent<NavMeshObstacle>()->size = Vec3(10, 3, 1);
    // Back to the start, so that the second walk covers the same way.
    agent->Warp(Vec3(0, 0, -2));
    for (int i = 0; i < 40; ++i)
        agent->Move(Vec3(0, 0, 0.1f));
    // The wall stands at z = 0, so the walker has to stop short of it.
    EXPECT_LT(agent->transform().position().z, 0.0f) << "its own wall";
    EXPECT_TRUE(agent->blocked());

    std::vector<NavBuildSource> sources;
    second.Get<NavSources>().Collect(sources);
    EXPECT_TRUE(sources.empty()) << "the first world's ground";
    first.Get<NavSources>().Collect(sources);
    // The list was still empty after asking the second world, so this one source is the first
    // world's ground.
    EXPECT_EQ(sources.size(), 1u);
    Log::SetStderr(true);
}
