// The game's own SDK answers the calls the game makes in its frames without allocating: ads
// shown and closed, native ads placed, vibration, and analytics events written to the file
// that stays open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "alloc/AllocationCounter.h"
#include "engine/core/Log.h"
#include "sdk/LocalSdk.h"

namespace {

namespace fs = std::filesystem;

const std::string kToast = "a toast longer than a string holds in place";
const std::string kLabel = "a label \"quoted\", 中文, and a tab\t";

// A popup's calls, with names, labels and numbers longer than a string holds in place.
void PopupCalls(Nuvo::LocalSdk& sdk, const std::string& placement, const Nuvo::EventMap& map,
                const Nuvo::AdCallback& answered) {
    sdk.IsAdReady(placement);
    sdk.OpenAd(placement, answered);
    sdk.OpenYsAd(placement, 1080, 1920, -40, 300, 1080, 1920);
    sdk.CloseAd(placement);
    sdk.ShockPhoneTime(1234567890123);
    sdk.ShockPhone();
    sdk.ShowToast(kToast);
    sdk.TJCustomEvent(placement);
    sdk.TJCustomEvent(placement, kLabel);
    sdk.TJCustomEvent(placement, map);
}

TEST(LocalSdkAllocation, AMinuteOfTheGamesCallsAllocatesNothingAfterTheFirst) {
    const fs::path dir = fs::path(testing::TempDir()) / "local_sdk_allocation";
    fs::remove_all(dir);
    Nuvo::LocalSdk::Options options;
    options.saveDir = dir.string();
    options.configFile = (dir / "missing.json").string();
    Nuvo::LocalSdk sdk(options);
    engine::Log::SetStderr(false);
    const std::string placement = "a_native_ad_placement";
    const Nuvo::EventMap map{{"moving", "12"}, {"the position of the ad", "skin_mfzs_long_value"}};
    int answers = 0;
    std::string placementSeen;
    const Nuvo::AdCallback answered = [&](Nuvo::ADResult result, const Nuvo::ADParam& param) {
        if (result == Nuvo::ADResult::Success) ++answers;
        placementSeen = param.placement;
    };
    PopupCalls(sdk, placement, map, answered);  // the file opened, the kept texts grown
    long long allocations = 0;
    {
        testsupport::CountAllocations counting;
        // A popup every second of a minute of frames.
        for (int frame = 1; frame <= 3600; ++frame) {
            if (frame % 60 == 0) PopupCalls(sdk, placement, map, answered);
        }
        allocations = counting.count();
    }
    engine::Log::SetStderr(true);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(answers, 61);
    EXPECT_EQ(placementSeen, placement);

    ASSERT_EQ(sdk.eventLines().size(), 183u);
    ASSERT_EQ(sdk.sentEvents().size(), 183u);
    EXPECT_EQ(sdk.sentEvents().back().map, map);
    EXPECT_FALSE(sdk.sentEvents().back().label.has_value());
    EXPECT_FALSE(sdk.sentEvents()[180].label.has_value() || sdk.sentEvents()[180].map.has_value());
    std::ifstream in(sdk.analyticsPath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string expected;
    for (const std::string& line : sdk.eventLines())
        expected += line + "\n";
    EXPECT_EQ(text.str(), expected);
    EXPECT_EQ(sdk.eventLines()[181],
              "{\"event\":\"a_native_ad_placement\",\"label\":\"a label \\\"quoted\\\", 中文, and "
              "a tab\\t\"}");
    fs::remove_all(dir);
}

}  // namespace
