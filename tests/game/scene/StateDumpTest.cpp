// The state dump of a small game world: the miner, its controller, the saved progress, the
// game manager and the game canvas, with the local SDK recording events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/player/MineSet.h"
#include "game/scene/StateDump.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/UIManager.h"
#include "sdk/LocalSdk.h"
#include "support/TempDir.h"
#include "tests/game/player/AvatarFixture.h"

using engine::Vec3;
using StateDump::Json;

namespace avatartest {
namespace {

// Installs a LocalSdk for each test so that the dump has recorded events to read.
class StateDumpTest : public AvatarTest {
protected:
    void SetUp() override {
        AvatarTest::SetUp();
        auto sdk = std::make_unique<Nuvo::LocalSdk>(Nuvo::LocalSdk::Options{});
        // The raw pointer is taken before the move, which leaves `sdk` empty.
        sdk_ = sdk.get();
        Nuvo::Sdk::Set(std::move(sdk));
    }
    void TearDown() override {
        // The base tears down first, while the SDK is still installed, so events sent during that
        // time have somewhere to go.
        AvatarTest::TearDown();
        Nuvo::Sdk::Set(nullptr);
    }
    // Not owned: Nuvo::Sdk holds the object, and the pointer dangles after Set(nullptr).
    Nuvo::LocalSdk* sdk_ = nullptr;
};

TEST_F(StateDumpTest, HoldsEveryPartOfTheGameWithItsStoredTypes) {
    withOreFlow = true;  // the piece in the bag comes from the ore flow
    Build();
    GameCanvas::Build(*world_);
    Frames(1);
    engine::PlayerPrefs::SetFloat("Volume", 0.5f);
    dm->AddGold(12.5);
    dm->AddDia();
    gm->TotalMineSetCount = 30;
    gm->CurrentMineSetCount = 4;
    UIManager::instance->SetProgress(0.25f);
    // Of the four veins made here only v0 and v1 count as active in the dump: one is the ending
    // vein and v2 is switched off. That gives the activeVeins of 2 expected below.
    for (const char* name : {"v0", "v1", "ending"})
        Vein(name, Vec3(3.0f))->IsEndingSet = std::string(name) == "ending";
    Vein("v2", Vec3(3.0f))->gameObject().SetActive(false);
    pc->SetMineInBag(*Piece("p", 0, Vec3(9.0f)));

    sdk_->TJCustomEvent("bare");
    // Two frames between the first event and the others let the test tell their frame numbers
    // apart.
    Frames(2);
    sdk_->TJCustomEvent("self_game", Nuvo::EventMap{{"map_in", "0"}, {"a", "1"}});
    sdk_->TJCustomEvent("with_label", "x");
    // Cleared so that the dump's log holds exactly the two lines written next.
    engine::Log::ClearLines();
    engine::Log::Info("hello");
    engine::Log::Error("broken");

    const Json d = StateDump::Build(*world_, sdk_);
    // Keys are compared as a list, so their order in the dump is fixed as well as their names.
    std::vector<std::string> keys;
    for (const auto& [k, v] : d.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "time", "prefs", "events", "hud", "player",
                                              "stage", "gold", "dia", "log"}));
    EXPECT_EQ(d["frame"], engine::Time::frameCount);
    EXPECT_NEAR(d["time"].get<double>(), world_->gameTime(), 1e-9);

    EXPECT_EQ(d["prefs"]["Guide"], 1);
    // The stored type must survive: a float stays a JSON number and does not turn into text.
    EXPECT_TRUE(d["prefs"]["Volume"].is_number_float());
    EXPECT_EQ(d["prefs"]["Volume"], 0.5);
    EXPECT_EQ(d["prefs"]["Dia"], 1);
    ASSERT_EQ(d["prefs"].size(), engine::PlayerPrefs::All().size());
    for (const auto& entry : engine::PlayerPrefs::All()) {
        if (std::holds_alternative<std::string>(entry.value)) {
            EXPECT_EQ(d["prefs"][entry.key], std::get<std::string>(entry.value)) << entry.key;
        }
    }

    const long long f = engine::Time::frameCount;
    // The game's own events of its start come first.
    ASSERT_EQ(d["events"].size(), sdk_->sentEvents().size());
    ASSERT_GE(d["events"].size(), 3u);
    // Takes the last three events, the ones this test sent, into an array of their own.
    const Json events(d["events"].end() - 3, d["events"].end());
    // Comparing the dumped text also checks the key order, and that an event without a label or
    // map has neither key. "bare" was sent two frames before the dump, hence f - 2.
    EXPECT_EQ(events[0].dump(), R"({"frame":)" + std::to_string(f - 2) + R"(,"name":"bare"})");
    // "map_in" stays ahead of "a", so the map keeps the order in which it was given and is not
    // sorted.
    EXPECT_EQ(events[1].dump(), R"({"frame":)" + std::to_string(f) +
                                    R"(,"name":"self_game","map":{"map_in":"0","a":"1"}})");
    EXPECT_EQ(events[2]["label"], "x");
    EXPECT_FALSE(events[2].contains("map"));

    ASSERT_EQ(d["hud"].size(), TextsNames.size());
    for (std::size_t i = 0; i < TextsNames.size(); ++i) {
        // The position in TextsNames serves as the Texts value, so both must list the texts in the
        // same order.
        const engine::Text* text = UIManager::instance->text(static_cast<Texts>(i));
        const Json& h = d["hud"][std::string(TextsNames[i])];
        ASSERT_TRUE(text && h.is_object()) << TextsNames[i];
        EXPECT_EQ(h["text"], text->text);
        EXPECT_EQ(h["shown"], text->gameObject().activeInHierarchy());
    }
    EXPECT_EQ(d["hud"]["MoneyText"]["shown"], true);

    const Json& p = d["player"];
    EXPECT_EQ(p["position"].size(), 3u);
    EXPECT_EQ(p["_bagCount"], player->bagCount());
    EXPECT_EQ(p["_bagMaxCount"], player->bagMaxCount());
    EXPECT_EQ(p["_isMax"], false);
    EXPECT_FLOAT_EQ(p["_speed"].get<float>(), player->speed());
    EXPECT_EQ(p["_damage"], player->damage());
    // The one piece put into the bag above.
    EXPECT_EQ(p["stack"], 1);

    EXPECT_EQ(d["stage"].dump(), R"({"StageNum":0,"TotalMineSetCount":30,"CurrentMineSetCount":4,)"
                                 R"("progressFill":0.25,"activeVeins":2})");
    EXPECT_EQ(d["gold"], 12.5);
    EXPECT_TRUE(d["dia"].is_number_integer());
    EXPECT_EQ(d["dia"], 1);
    EXPECT_EQ(d["log"].dump(),
              R"([{"level":"info","text":"hello"},{"level":"error","text":"broken"}])");
}

// The top-level parts stay present as null, and the hud keeps a key for each text name, so a
// reader can look up the same keys with or without a game. Without an SDK the events are an empty
// array, not null.
TEST(StateDump, AWorldWithoutTheGameIsStillAWholeDumpWithNulls) {
    engine::Log::ClearLines();
    engine::World world;
    const Json d = StateDump::Build(world, nullptr);
    EXPECT_TRUE(d["events"].is_array() && d["events"].empty());
    for (const char* part : {"player", "stage", "gold", "dia"})
        EXPECT_TRUE(d[part].is_null()) << part;
    EXPECT_TRUE(d["hud"]["MoneyText"].is_null());
    EXPECT_EQ(d["hud"].size(), TextsNames.size());
}

TEST(StateDump, WritesOneJsonObjectAndSaysWhenItCannot) {
    const testsupport::TempDir dir("mine-statedump");
    // The byte 0xff cannot occur in UTF-8, and a strict JSON writer would throw on it. The extra
    // braces make "log" an array with one object.
    Json dump = {{"frame", 3}, {"log", {{{"level", "info"}, {"text", "bad \xff byte"}}}}};
    std::string error;
    ASSERT_TRUE(StateDump::Write((dir / "d.json").string(), dump, error)) << error;
    std::ifstream in(dir / "d.json");
    const Json back = Json::parse(in);
    EXPECT_EQ(back["frame"], 3);
    // The bad byte comes back as U+FFFD, the replacement character, whose UTF-8 form is EF BF BD;
    // the words around it are kept.
    EXPECT_EQ(back["log"][0]["text"], "bad \xEF\xBF\xBD byte");

    // The parent directory does not exist, so the file cannot be opened, and Write returns false
    // with the reason in `error`.
    EXPECT_FALSE(StateDump::Write((dir / "missing" / "d.json").string(), dump, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    // The reason fits on one line, so it can be printed as a single log entry.
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace avatartest
