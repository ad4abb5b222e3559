// Heap allocations of the engine's per-event work once it has run a first time: tweens
// started and finished, colliders whose size changes while contacts come and go, animation
// events, numbers written as text. Each case warms up with one round of the work, then
// counts a second, identical round.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "engine/core/FloatText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/Routine.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIEvent.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

void Steps(World& world, int frames) {
    for (int i = 0; i < frames; ++i)
        world.Step(Time::kFixedStep);
}

// One tween of each kind the game starts at its events, each with a completion; steps until
// all have completed and returns how many did.
int PlayOneOfEach(World& world, Transform& t) {
    int completed = 0;
    // Like the game's completions: handles to objects that may be gone by then, and a number.
    const Ref<GameObject> self(&t.gameObject());
    const Ref<Object> other(&t.gameObject());
    auto done = [&completed, self, other, step = 1] {
        if (self && other) completed += step;
    };
    DoMove(t, Vec3(1.0f, 2.0f, 3.0f), 0.1f)->OnComplete(done);
    DoMoveY(t, 2.0f, 0.1f)->SetEase(Ease::OutBack)->OnComplete(done);
    DoLocalMove(t, Vec3(0.5f), 0.1f)->SetDelay(0.05f)->OnComplete(done);
    DoLocalMoveX(t, 2.0f, 0.1f)->SetLoops(2, LoopType::Yoyo)->OnComplete(done);
    DoScale(t, 2.0f, 0.1f)->OnComplete(done);
    DoScaleZ(t, 0.5f, 0.1f)->OnComplete(done);
    DoRotate(t, Vec3(0.0f, 90.0f, 0.0f), 0.1f)->OnComplete(done);
    DoLocalRotate(t, Vec3(0.0f, 360.0f, 0.0f), 0.1f, RotateMode::Beyond360)->OnComplete(done);
    DoJump(t, Vec3(2.0f, 0.0f, 0.0f), 1.0f, 1, 0.1f)->OnComplete(done);
    DoLocalJump(t, Vec3(0.0f), 0.5f, 2, 0.1f)->OnComplete(done);
    Steps(world, 20);
    return completed;
}

TEST(EngineAllocation, TweensStartedAndCompletedAgainReuseTheirStorage) {
    World world;
    GameObject* go = world.CreateGameObject("mover");
    ASSERT_EQ(PlayOneOfEach(world, go->transform()), 10);
    testsupport::CountAllocations counting;
    EXPECT_EQ(PlayOneOfEach(world, go->transform()), 10);
    EXPECT_EQ(counting.count(), 0);
}

// Counts the trigger contacts its object receives.
class Contacts : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
    int enters = 0;
    int exits = 0;
};

// A box that grows and shrinks every frame while it passes through a trigger sphere and
// back, the way a piece scales as it flies to the miner: its shape changes every frame, and
// each pass gives an enter and an exit on both sides.
TEST(EngineAllocation, AColliderResizedEveryFrameAndItsContactsMakeNoAllocation) {
    World world;
    GameObject* zone = world.CreateGameObject("zone");
    auto* sphere = zone->AddComponent<SphereCollider>();
    sphere->radius = 1.0f;
    sphere->isTrigger = true;
    auto* zoneHears = zone->AddComponent<Contacts>();
    GameObject* piece = world.CreateGameObject("piece");
    piece->AddComponent<BoxCollider>();
    auto* pieceHears = piece->AddComponent<Contacts>();
    auto pass = [&] {
        for (int i = 0; i < 60; ++i) {
            const float x = 4.0f * std::cos(static_cast<float>(i) * 6.2831853f / 60.0f);
            piece->transform().SetPosition(Vec3(x, 0.0f, 0.0f));
            piece->transform().SetLocalScale(Vec3(0.5f + 0.01f * static_cast<float>(i)));
            world.Step(Time::kFixedStep);
        }
    };
    pass();
    const int enters = zoneHears->enters, exits = zoneHears->exits;
    ASSERT_GT(enters, 0);
    testsupport::CountAllocations counting;
    pass();
    EXPECT_EQ(counting.count(), 0);
    EXPECT_EQ(zoneHears->enters, enters + 2);
    EXPECT_EQ(zoneHears->exits, exits + 2);
    EXPECT_EQ(pieceHears->enters, zoneHears->enters);
}

// A money bundle's collider is switched off while it flies and on once it lies on the pile.
TEST(EngineAllocation, AColliderSwitchedOffAndOnAgainMakesNoAllocation) {
    World world;
    GameObject* zone = world.CreateGameObject("zone");
    auto* sphere = zone->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    auto* zoneHears = zone->AddComponent<Contacts>();
    GameObject* bundle = world.CreateGameObject("bundle");
    auto* box = bundle->AddComponent<BoxCollider>();
    auto toggle = [&] {
        for (int i = 0; i < 10; ++i) {
            box->SetEnabled(i % 2 == 0);
            world.Step(Time::kFixedStep);
        }
    };
    toggle();
    const int enters = zoneHears->enters;
    testsupport::CountAllocations counting;
    toggle();
    EXPECT_EQ(counting.count(), 0);
    EXPECT_EQ(zoneHears->enters, enters + 5);  // a fresh enter at every switch on
}

// A miner's collider is switched off in its template, while the miner is buried, and on for
// the first time when the miner is freed, well into the stage, after it has dropped.
TEST(EngineAllocation, AColliderSwitchedOnForTheFirstTimeInARunningWorldMakesNoAllocation) {
    World world;
    GameObject* zone = world.CreateGameObject("zone");
    auto* sphere = zone->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    auto* zoneHears = zone->AddComponent<Contacts>();
    Steps(world, 1);
    // Another body, made a frame later, passes through first: the lists of contacts (and the
    // world's queues of components to start) have grown to hold one.
    GameObject* passer = world.CreateGameObject("passer");
    passer->AddComponent<BoxCollider>();
    Steps(world, 2);
    passer->transform().SetPosition(Vec3(5.0f, 0.0f, 0.0f));
    Steps(world, 2);
    ASSERT_EQ(zoneHears->exits, 1);
    CapsuleCollider* body = nullptr;
    {
        World::BuildScope building(world);
        GameObject* miner = world.CreateGameObject("miner");
        miner->transform().SetPosition(Vec3(0.0f, 3.0f, 0.0f));
        body = miner->AddComponent<CapsuleCollider>();
        body->SetEnabled(false);
    }
    Steps(world, 10);
    body->transform().SetPosition(Vec3(0.0f));
    Steps(world, 10);
    ASSERT_EQ(zoneHears->enters, 1);
    testsupport::CountAllocations counting;
    body->SetEnabled(true);
    Steps(world, 2);
    EXPECT_EQ(counting.count(), 0);
    EXPECT_EQ(zoneHears->enters, 2);
}

class Hits : public Component {
public:
    void OnAnimationEvent(std::string_view name) override { count += name == "Hit" ? 1 : 0; }
    int count = 0;
};

// A looping swing, played fast enough that a frame raises several events, in time order.
TEST(EngineAllocation, AnimationEventsRaisedFrameAfterFrameMakeNoAllocation) {
    World world;
    GameObject* rig = world.CreateGameObject("rig");
    auto* animator = rig->AddComponent<Animator>();
    auto* hits = rig->AddComponent<Hits>();
    AnimationClip swing;
    swing.length = 0.01f;
    swing.loop = true;
    swing.events = {{0.002f, "Hit"}, {0.006f, "Hit"}};
    animator->AddState("swing", swing);
    animator->Play("swing");
    Steps(world, 60);
    const int heard = hits->count;
    ASSERT_GT(heard, 0);
    testsupport::CountAllocations counting;
    Steps(world, 60);
    EXPECT_EQ(counting.count(), 0);
    EXPECT_GT(hits->count, heard + 60);
}

// Notes the names it hears in strings made beforehand, so that hearing allocates nothing.
class Heard : public Component {
public:
    Heard() : kept(4, std::string(32, ' ')) {}
    void OnAnimationEvent(std::string_view name) override {
        if (count < kept.size()) kept[count++].assign(name);
    }
    std::vector<std::string> names() const {
        return {kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(count)};
    }
    std::vector<std::string> kept;
    std::size_t count = 0;
};

// Like a pooled customer's first look at the display once others have looked at theirs: an
// animator raising events for the first time, with a name too long to be kept inline.
TEST(EngineAllocation, AnAnimatorRaisingItsFirstEventsAfterOthersHaveMakesNoAllocation) {
    World world;
    AnimationClip look;
    look.length = 0.2f;
    look.loop = false;
    look.events = {{0.0f, "LookAtTheDisplayCase"}, {0.2f, "WalkOnToTheNextPlace"}};
    AnimationClip idle;
    idle.length = 1.0f;
    std::vector<Animator*> animators;
    std::vector<Heard*> heard;
    for (int i = 0; i < 3; ++i) {
        GameObject* figure = world.CreateGameObject("figure");
        animators.push_back(figure->AddComponent<Animator>());
        heard.push_back(figure->AddComponent<Heard>());
        animators.back()->AddState("Idle", idle);
        animators.back()->AddState("Look", look);
    }
    animators[0]->Play("Look");
    Steps(world, 30);
    ASSERT_EQ(heard[0]->count, 2u);

    testsupport::CountAllocations counting;
    animators[1]->Play("Look");
    Steps(world, 30);
    EXPECT_EQ(counting.count(), 0);
    EXPECT_EQ(heard[1]->names(),
              (std::vector<std::string>{"LookAtTheDisplayCase", "WalkOnToTheNextPlace"}));
    EXPECT_EQ(heard[2]->count, 0u);
}

engine::Routine AfterAFrame(int* done) {
    co_await engine::NextFrame();
    ++*done;
}

// A sale or a pick-up starts a routine of its own each time.
TEST(EngineAllocation, RoutinesStartedAgainReuseTheirFrames) {
    World world;
    auto* runner = world.CreateGameObject("runner")->AddComponent<Hits>();
    int done = 0;
    auto round = [&] {
        for (int i = 0; i < 5; ++i)
            runner->StartCoroutine(AfterAFrame(&done));
        Steps(world, 3);
    };
    round();
    ASSERT_EQ(done, 5);
    testsupport::CountAllocations counting;
    round();
    EXPECT_EQ(counting.count(), 0);
    EXPECT_EQ(done, 10);
}

// Saved amounts and shown numbers: the shortest text that reads back, and printf's forms.
TEST(EngineAllocation, NumbersWrittenAsTextMakeNoAllocation) {
    const double values[] = {0.0,   -0.0, 33.0,    40.59000062942505,      0.1,
                             1e21,  1e-7, 5e-324,  1.7976931348623157e308, -1234.5,
                             1e300, NAN,  INFINITY};
    char buf[400];
    testsupport::CountAllocations counting;
    for (const double v : values) {
        EXPECT_EQ(ToChars(buf, buf + sizeof buf, v).ec, std::errc()) << v;
        EXPECT_EQ(ToChars(buf, buf + sizeof buf, static_cast<float>(v)).ec, std::errc()) << v;
        EXPECT_EQ(ToChars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ec, std::errc());
        ToChars(buf, buf + 4, v);  // too small for most: an error, still nothing allocated
    }
    EXPECT_EQ(counting.count(), 0);
}

// The lines the state dump shows: a clear keeps the capture's store for the next lines.
TEST(EngineAllocation, LogLinesWrittenAgainAfterAClearMakeNoAllocation) {
    testsupport::LogCapture capture;
    const std::string line(300, 'x');
    auto write = [&line] {
        for (int i = 0; i < 200; ++i)
            Log::Info(line);
    };
    write();
    Log::ClearLines();
    testsupport::CountAllocations counting;
    write();
    EXPECT_EQ(counting.count(), 0);
    ASSERT_EQ(Log::Lines().size(), 200u);
    EXPECT_EQ(Log::Lines().back().text, line);
}

// Overlap queries into a list the caller keeps.
TEST(EngineAllocation, AnOverlapQueryIntoAKeptListMakesNoAllocation) {
    World world;
    for (int i = 0; i < 5; ++i) {
        GameObject* go = world.CreateGameObject("box");
        go->transform().SetPosition(Vec3(static_cast<float>(i), 0.0f, 0.0f));
        go->AddComponent<BoxCollider>();
    }
    Steps(world, 1);
    std::vector<Collider*> found;
    Physics::OverlapSphere(Vec3(0.0f), 10.0f, found);
    ASSERT_EQ(found.size(), 5u);
    testsupport::CountAllocations counting;
    Physics::OverlapSphere(Vec3(0.0f), 10.0f, found);
    Physics::OverlapSphere(Vec3(0.0f), 1.0f, found);
    EXPECT_EQ(counting.count(), 0);
    EXPECT_EQ(found.size(), 2u);
}

// The game marks the same keys and sets its long texts (the mined veins' list) again at
// each save.
TEST(EngineAllocation, KeysSavedAgainAndLongTextsSetAgainMakeNoAllocation) {
    testsupport::TempDir dir{"mine-alloc"};
    ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
    const std::vector<std::string> keys = {"a fairly long key name, one", "b",
                                           "a fairly long key name, two"};
    const std::vector<std::string> texts = {std::string(100, 'x'), std::string(100, 'y')};
    auto save = [&](int round) {
        for (const std::string& key : keys) {
            PlayerPrefs::SetString(key, texts[static_cast<std::size_t>(round % 2)]);
            PlayerPrefs::SetInt("count", round);
        }
        PlayerPrefs::Save();
    };
    save(0);
    {
        testsupport::CountAllocations counting;
        save(1);
        EXPECT_EQ(counting.count(), 0);
    }
    EXPECT_EQ(PlayerPrefs::GetString(keys[2]), texts[1]);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
    EXPECT_EQ(PlayerPrefs::GetString(keys[0]), texts[1]) << "saved to the file";
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 1);
    PlayerPrefs::Close();
}

// Keys the game stores for the first time mid-play (a diamond count, the bone progress):
// set, saved, deleted and replaced by others, they take map nodes the store made ahead, and
// the file holds exactly what was set.
TEST(EngineAllocation, KeysStoredForTheFirstTimeAllocateNothingWhileSpareNodesLast) {
    testsupport::TempDir dir{"mine-alloc"};
    ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
    PlayerPrefs::SetInt("kept", 7);
    PlayerPrefs::Save();
    const std::string text(60, 't');
    std::vector<std::string> keys;
    for (char c = 'a'; c < 'a' + 12; ++c) {
        for (const char* type : {"i", "f", "s"})
            keys.push_back(std::string("a key stored for once: ") + c + type);
    }
    {
        testsupport::CountAllocations counting;
        for (std::size_t k = 0; k < keys.size(); k += 3) {
            PlayerPrefs::SetInt(keys[k], static_cast<int>('a' + k / 3));
            PlayerPrefs::SetFloat(keys[k + 1], 0.5f);
            PlayerPrefs::SetString(keys[k + 2], text);
        }
        PlayerPrefs::Save();
        PlayerPrefs::DeleteKey("a key stored for once: ai");
        PlayerPrefs::DeleteKey("kept");
        PlayerPrefs::Save();
        PlayerPrefs::SetString("Dia", "12");
        PlayerPrefs::SetInt("kept", 8);
        PlayerPrefs::Save();
        EXPECT_EQ(counting.count(), 0);
    }
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
    const std::vector<PlayerPrefs::Entry> rows = PlayerPrefs::All();
    ASSERT_EQ(rows.size(), 12u * 3u - 1u + 2u);
    EXPECT_FALSE(PlayerPrefs::HasKey("a key stored for once: ai"));
    EXPECT_EQ(PlayerPrefs::GetInt("a key stored for once: bi"), 'b');
    EXPECT_EQ(PlayerPrefs::GetFloat("a key stored for once: lf"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("a key stored for once: cs"), text);
    EXPECT_EQ(PlayerPrefs::GetString("Dia"), "12");
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 8);
    PlayerPrefs::Close();
}

// A stage's list of mined veins grows by one index at a time up to a length the stage knows,
// and is set and saved at each step.
TEST(EngineAllocation, ATextGrowingToTheLengthSaidForItsKeyAllocatesNothing) {
    testsupport::TempDir dir{"mine-alloc"};
    ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
    PlayerPrefs::SetString("list", "");
    PlayerPrefs::Save();
    PlayerPrefs::ReserveText("list", 400);
    std::string text;
    text.reserve(400);
    {
        testsupport::CountAllocations counting;
        while (text.size() + 4 <= 400) {
            text += text.empty() ? "100" : ",100";
            PlayerPrefs::SetString("list", text);
            PlayerPrefs::Save();
        }
        EXPECT_EQ(counting.count(), 0);
    }
    // Said before the key is first stored: its strings are made with the room when it is.
    PlayerPrefs::ReserveText("fresh", 300);
    PlayerPrefs::SetString("fresh", std::string_view(text).substr(0, 20));
    PlayerPrefs::Save();
    {
        testsupport::CountAllocations counting;
        for (std::size_t length = 24; length <= 300; length += 4) {
            PlayerPrefs::SetString("fresh", std::string_view(text).substr(0, length));
            PlayerPrefs::Save();
        }
        EXPECT_EQ(counting.count(), 0);
    }
    EXPECT_GT(text.size(), 390u);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
    EXPECT_EQ(PlayerPrefs::GetString("list"), text);
    EXPECT_EQ(PlayerPrefs::GetString("fresh"), text.substr(0, 300));
    PlayerPrefs::Close();
}

// A tap's handlers, one of which takes itself off and puts a new one on, as a popup's
// close button does.
TEST(EngineAllocation, AClickRunsItsHandlersWithoutCopyingThem) {
    UIEvent<> onClick;
    int taps = 0;
    const std::string text(100, 'x');  // a capture too large to sit inside the handler
    for (int i = 0; i < 5; ++i)
        onClick.AddListener([&taps, text] { taps += text.empty() ? 0 : 1; });
    onClick.Invoke();
    ASSERT_EQ(taps, 5);
    testsupport::CountAllocations counting;
    for (int i = 0; i < 10; ++i)
        onClick.Invoke();
    EXPECT_EQ(counting.count(), 0);
    EXPECT_EQ(taps, 55);
}

// Trees of the depth the game destroys (a carried piece, a money bundle with its parts),
// with components; the first destroy and free is the warm-up.
TEST(EngineAllocation, ATreeDestroyedAndFreedMakesNoAllocation) {
    World world;
    auto makeTree = [&world] {
        GameObject* root = world.CreateGameObject("root");
        for (int i = 0; i < 8; ++i) {
            GameObject* part = world.CreateGameObject("part", &root->transform());
            part->AddComponent<Hits>();
            for (int k = 0; k < 4; ++k)
                world.CreateGameObject("leaf", &part->transform())->AddComponent<Hits>();
        }
        return root;
    };
    GameObject* first = makeTree();
    GameObject* second = makeTree();
    GameObject* other = world.CreateGameObject("other");
    Hits* part = other->AddComponent<Hits>();
    Steps(world, 1);
    world.Destroy(first);
    Steps(world, 1);
    ASSERT_EQ(world.objectCount(), 42);
    testsupport::CountAllocations counting;
    world.Destroy(second);
    world.Destroy(part);
    Steps(world, 1);
    EXPECT_EQ(counting.count(), 0);
    EXPECT_EQ(world.objectCount(), 1);
    EXPECT_EQ(other->GetComponent<Hits>(), nullptr);
}

}  // namespace
