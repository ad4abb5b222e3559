// The first scene of a run: the start-up component prepares the run, then builds the game
// scene on the first frame; the publisher-service widgets of the game canvas.
#include "game/scene/BootScene.h"

#include <filesystem>
#include <fstream>

#include "engine/net/WebRequest.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/DataManager.h"
#include "game/flow/BackGroundManager.h"
#include "game/flow/GameManager.h"
#include "game/services/Crash_Script.h"
#include "game/services/CustomReviewManager.h"
#include "game/services/Encryption.h"
#include "game/services/GameController.h"
#include "game/services/NetServe.h"
#include "game/services/NetTime.h"
#include "game/ui/UIManager.h"
#include "game/util/FDebug.h"
#include "support/TempDir.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace {

using engine::PlayerPrefs;

// Launches the game through BootScene and checks what a launch does to the store, the SDK record,
// the static switches and the canvas widgets. Boot() makes a new world holding the start-up
// component, and the first Step() after it builds the game scene, so widgets can be looked up only
// from then on. The store and the recording SDK outlive a world, which lets a test prepare them
// beforehand and call Boot() again as a relaunch. SetUp() and TearDown() put back the static state
// that would otherwise leak between tests.
class BootSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        NetServe::ResetState();
        // Relies on the recording SDK being the installed one; with another SDK the cast gives
        // null and the next line would fail.
        sdk = dynamic_cast<Nuvo::RecordingSdk*>(&Nuvo::Sdk::Get());
        sdk->channel = "local";
    }
    void TearDown() override {
        // The base class destroys the world first, so its components are gone before the static
        // state is reset.
        GameSceneTest::TearDown();
        NetServe::ResetState();
        FDebug::debug::enable = true;
        Encryption::Enable_Encryption = true;
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
    }

    void Boot(const BootScene::Options& options = {}) {
        // The old world is destroyed before the new one is made, because the scene's objects are
        // reached through static instance pointers that two living worlds would share.
        world.reset();
        world = std::make_unique<engine::World>();
        script = std::make_shared<engine::ScriptedInputSource>();
        world->Get<engine::InputService>().SetSource(script);
        boot = BootScene::Build(*world, options);
    }
    int EventsNamed(const std::string& id) const {
        int n = 0;
        for (const auto& e : sdk->events)
            n += e.id == id ? 1 : 0;
        return n;
    }
    // A widget of the canvas by name, shown or not.
    engine::GameObject* Widget(const std::string& name) const {
        // Needs the game scene, so a frame must have been stepped since Boot(). The result is null
        // when no widget has that name, which the more-games test uses to tell a removed button
        // from a hidden one.
        engine::GameObject* canvas = &UIManager::instance->gameObject();
        for (auto* rt : canvas->GetComponentsInChildren<engine::RectTransform>(true)) {
            if (rt->gameObject().name == name) return &rt->gameObject();
        }
        return nullptr;
    }
    void OpenSettings() {
        Widget("SettingPopup")->SetActive(true);
        // The widgets of the panel wake when it is shown; the frame lets them finish before a test
        // reads them.
        Step();
    }
    // Steps until the packaged channel file has been read.
    bool ConfigLoaded() {
        return StepUntil(
            [this] {
                // Waiting for the outstanding requests on each check keeps the limit of 200 frames
                // from depending on how fast the file is read.
                world->Get<engine::WebRequests>().WaitAll(20);
                return NetServe::gameConfig.has_value();
            },
            200);
    }

    Nuvo::RecordingSdk* sdk = nullptr;
    engine::GameObject* boot = nullptr;
};

TEST_F(BootSceneTest, ALaunchSendsAppLoadingShowOnceAndBuildsTheGameSceneOnTheFirstFrame) {
    Boot();
    EXPECT_EQ(GameController::Instance, boot->GetComponent<GameController>());
    EXPECT_EQ(GameManager::instance, nullptr) << "the game scene waits for the first frame";
    EXPECT_EQ(sdk->events.size(), 0u);
    Step();
    ASSERT_NE(GameManager::instance, nullptr);
    ASSERT_NE(Player::PlayerTransform, nullptr);
    ASSERT_FALSE(sdk->events.empty());
    EXPECT_EQ(sdk->events[0].id, "app_loading_show");
    EXPECT_FALSE(sdk->events[0].hasLabel || sdk->events[0].hasMap);
    // Long enough for a repeated event to show up, since the count is taken only afterwards.
    Seconds(20.0f);
    EXPECT_EQ(EventsNamed("app_loading_show"), 1);
    EXPECT_NE(NetTime::Instance, nullptr);
    EXPECT_EQ(boot->GetComponent<Crash_Script>(), nullptr) << "no such device headless";
}

TEST_F(BootSceneTest, BeforeTheTutorialIsFinishedALaunchStartsFromAnEmptyStore) {
    // -1 stands for a store in which Guide was never written; it has to behave like 0.
    for (const int guide : {-1, 0, 1}) {
        PlayerPrefs::DeleteAll();
        if (guide >= 0) PlayerPrefs::SetInt("Guide", guide);
        PlayerPrefs::SetString("Gold", "500");
        // A key besides the gold, so its loss shows that the whole store is emptied and not just
        // the money.
        PlayerPrefs::SetInt("Marker", 7);
        Boot();
        Step();
        const bool kept = guide == 1;
        EXPECT_EQ(PlayerPrefs::HasKey("Marker"), kept) << "Guide " << guide;
        EXPECT_EQ(DataManager::instance->Gold, kept ? 500.0 : 0.0) << "Guide " << guide;
    }
}

TEST_F(BootSceneTest, EvaluationAndFootageBuildsGrantGoldAndDiamondsAndSkipVideosOnEveryLaunch) {
    for (const bool footage : {false, true}) {
        // Clears the skip-video switch set by the previous round, so each round has to set it
        // itself.
        AD::ResetState();
        // Without a finished tutorial the launch would empty the store, and the gold of 3 would be
        // gone before the grant could be seen to replace it.
        PlayerPrefs::SetInt("Guide", 1);
        PlayerPrefs::SetString("Gold", "3");
        BootScene::Options options;
        options.isPingCePackage = !footage;
        options.isSuCaiPackage = footage;
        Boot(options);
        Step();
        EXPECT_EQ(PlayerPrefs::GetString("Gold"), "100000");
        EXPECT_EQ(PlayerPrefs::GetInt("Dia"), 1000);
        EXPECT_EQ(DataManager::instance->Gold, 100000.0);
        EXPECT_TRUE(AD::isSkipVideo);
    }
    // The control launch with neither option. The gold is written back to 3 because the earlier
    // launches left 100000 in the store, and it must come through unchanged.
    AD::ResetState();
    PlayerPrefs::SetString("Gold", "3");
    Boot();
    Step();
    EXPECT_EQ(DataManager::instance->Gold, 3.0);
    EXPECT_FALSE(AD::isSkipVideo);
}

TEST_F(BootSceneTest, TheCipherAndTheDebugSwitchAreSetAndATallScreenIsNoted) {
    struct Case {
        int width, height;
        bool fit;
    };
    // The height to width ratios are about 2.17, 1.78 and exactly 2. The last one counts as tall,
    // so the limit itself is included.
    for (const Case c : {Case{1080, 2340, true}, Case{1080, 1920, false}, Case{1080, 2160, true}}) {
        engine::Screen::width = c.width;
        engine::Screen::height = c.height;
        // Set to the opposite of what is expected, so the true seen after Boot() can only come
        // from the launch.
        Encryption::Enable_Encryption = false;
        BootScene::Options options;
        options.isShowDebug = false;
        Boot(options);
        auto* gc = GameController::Instance;
        ASSERT_NE(gc, nullptr);
        EXPECT_EQ(gc->isFitScreen, c.fit) << c.height;
        EXPECT_TRUE(Encryption::Enable_Encryption);
        EXPECT_FALSE(FDebug::debug::enable);
        engine::GameObject* panel = world->CreateGameObject("Panel");
        GameController::FitScreen(&panel->transform());
        // A tall screen moves the panel down by 80; otherwise it stays where it was created.
        EXPECT_EQ(panel->transform().localPosition().y, c.fit ? -80.0f : 0.0f);
    }
}

TEST_F(BootSceneTest, TheContactLineShowsTheChannelsPackagedContactText) {
    Boot();
    // The channel file is read in the background, so the settings are opened only once its content
    // is there for the label.
    ASSERT_TRUE(ConfigLoaded());
    OpenSettings();
    auto* label = Widget("LXFS")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, "联系邮箱：support@example.com");
}

TEST_F(BootSceneTest, WithoutNetworkTheContactLineIsEmptyAndTheChildrensPageButtonHidden) {
    sdk->netState = 0;
    // Replaces the packaged file with one whose address is empty. The next test supplies an
    // address in the same place and finds the button shown.
    sdk->assets[NetServe::configPlumoFile] =
        "<ConfigPlumo><ChildrenUrl></ChildrenUrl></ConfigPlumo>";
    Boot();
    Seconds(1.0f);
    OpenSettings();
    EXPECT_EQ(Widget("LXFS")->GetComponent<engine::Text>()->text, "");
    EXPECT_FALSE(Widget("BtnChildrenUrl")->activeSelf());
}

TEST_F(BootSceneTest, TheChildrensPageButtonOpensThePackagedAddress) {
    sdk->assets[NetServe::configPlumoFile] =
        "<ConfigPlumo><ChildrenUrl>https://example.org/children</ChildrenUrl></ConfigPlumo>";
    Boot();
    Step();
    OpenSettings();
    engine::GameObject* button = Widget("BtnChildrenUrl");
    ASSERT_TRUE(button->activeInHierarchy());
    button->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(sdk->calls.back(), "OpenUrl:https://example.org/children");
}

TEST_F(BootSceneTest, TheMoreGamesButtonStaysOnlyOnAnOppoChannelThatOffersIt) {
    struct Case {
        const char* channel;
        bool offered;
        bool kept;
    };
    // Both conditions are needed: the offer alone fails on "local", and "oppo" alone fails without
    // the offer. The channel name is compared with case, so "OPPO" does not match.
    for (const Case c : {Case{"local", true, false}, Case{"oppo", false, false},
                         Case{"oppo", true, true}, Case{"OPPO", true, false}}) {
        NetServe::ResetState();
        sdk->channel = c.channel;
        sdk->moreGameButton = c.offered;
        Boot();
        Step();
        OpenSettings();  // the button wakes with its panel
        engine::GameObject* button = Widget("BtnMoreGame");
        // Widget() also finds inactive objects, so null means that the button was taken off the
        // canvas and not merely hidden.
        EXPECT_EQ(button != nullptr, c.kept) << c.channel << " " << c.offered;
        if (!button) continue;
        button->GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_EQ(sdk->calls.back(), "OpenMoreGame");
    }
}

TEST_F(BootSceneTest, TheStoreReviewOfTheFirstGemWaitsTwoSecondsAndOpensNothing) {
    Boot();
    Step();
    ASSERT_NE(CustomReviewManager::instance, nullptr);
    CustomReviewManager::instance->StoreReview();
    // 1.9 seconds and then 0.2 more bracket the two-second delay: nothing is logged at 1.9, and
    // the line is there by 2.1.
    Seconds(1.9f);
    const auto logged = [] {
        for (const auto& l : engine::Log::Lines())
            if (l.text == "StoreReview: no review dialog is requested") return true;
        return false;
    };
    EXPECT_FALSE(logged());
    Seconds(0.2f);
    EXPECT_TRUE(logged());
    for (const std::string& call : sdk->calls)
        EXPECT_NE(call.rfind("OpenUrl", 0), 0u) << call;
}

TEST(CrashScript, OnlyTheTwoAffectedDevicesAreFlushed) {
    // GE8300 belongs to the same family as the two flushed devices and is not flushed, so matching
    // the family name would be too wide. An empty device name is accepted and gives false.
    for (const auto& [name, flush] :
         {std::pair{"PowerVR Rogue GE8320", true}, std::pair{"PowerVR Rogue GE8322", true},
          std::pair{"PowerVR Rogue GE8300", false}, std::pair{"llvmpipe (LLVM 15.0.6)", false},
          std::pair{"", false}}) {
        EXPECT_EQ(Crash_Script::NeedsFlush(name), flush) << name;
    }
}

TEST(BootSceneSettings, ThePackagedTimeServersAreTheWebAddressesOfTheFile) {
    EXPECT_EQ(BootScene::PackagedDateUrls().size(), 3u);
    const testsupport::TempDir dir("mine-net-time");
    const auto path = dir / "net_time.json";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read. Of its five entries the https and http addresses are kept in their order, while the
    // file and ftp addresses and the number 5 are dropped.
    std::ofstream(path) << R"({"dateUrls": ["https://a.example/getTime", "file:///etc/passwd",
                                "http://b.example/", 5, "ftp://c.example/"]})";
    EXPECT_EQ(BootScene::PackagedDateUrls(path.string()),
              (std::vector<std::string>{"https://a.example/getTime", "http://b.example/"}));
    // Overwrites the file with broken JSON. That and a missing file both give an empty list and no
    // exception.
    std::ofstream(path) << "[";
    EXPECT_TRUE(BootScene::PackagedDateUrls(path.string()).empty());
    EXPECT_TRUE(BootScene::PackagedDateUrls("/nonexistent/net_time.json").empty());
}

}  // namespace
