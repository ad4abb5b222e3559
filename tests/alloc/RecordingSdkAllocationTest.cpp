// The recording SDK of the tests keeps what the game calls in storage made up front, so that
// counting a scene's allocations counts the game's and not the recorder's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "sdk/RecordingSdk.h"

namespace {

// The calls and events of a popup opened and closed, with names and numbers longer than a
// string holds in place.
void OpenAndClosePopup(Nuvo::Sdk& sdk, const std::string& placement, const Nuvo::EventMap& map) {
    sdk.IsAdReady(placement);
    sdk.IsAdBeOpenInLevel(placement, 123456);
    sdk.OpenYsAd(placement, 1080, 1920, -40, 300, 1080, 1920);
    sdk.CloseAd(placement);
    sdk.ShockPhoneTime(1234567890123);
    sdk.ShockPhone();
    sdk.TJCustomEvent(placement);
    sdk.TJCustomEvent(placement, placement);
    sdk.TJCustomEvent(placement, map);
}

const std::vector<std::string> kPopupCalls = {
    "IsAdReady:a_native_ad_placement",
    "IsAdBeOpenInLevel:a_native_ad_placement:123456",
    "OpenYsAd:a_native_ad_placement:1080,1920,-40,300,1080,1920",
    "CloseAd:a_native_ad_placement",
    "ShockPhoneTime:1234567890123",
    "ShockPhone"};

TEST(RecordingSdkAllocation, CallsAndEventsAreRecordedWithoutAllocating) {
    Nuvo::RecordingSdk sdk;
    const std::string placement = "a_native_ad_placement";
    const Nuvo::EventMap map{{"moving", "12"}, {"ad_pos", "skin_mfzs"}};
    {
        testsupport::CountAllocations counting;
        for (int i = 0; i < 100; ++i)
            OpenAndClosePopup(sdk, placement, map);
        EXPECT_EQ(counting.count(), 0);
    }
    ASSERT_EQ(sdk.calls.size(), 600u);
    ASSERT_EQ(sdk.events.size(), 300u);
    const std::vector<std::string> last(sdk.calls.end() - 6, sdk.calls.end());
    EXPECT_EQ(last, kPopupCalls);
    const Nuvo::RecordingSdk::Event& bare = sdk.events[297];
    const Nuvo::RecordingSdk::Event& labelled = sdk.events[298];
    const Nuvo::RecordingSdk::Event& mapped = sdk.events.back();
    EXPECT_EQ(bare.id, placement);
    EXPECT_FALSE(bare.hasLabel || bare.hasMap);
    EXPECT_TRUE(labelled.hasLabel && !labelled.hasMap);
    EXPECT_EQ(labelled.label, placement);
    EXPECT_TRUE(mapped.hasMap && !mapped.hasLabel);
    EXPECT_EQ(mapped.map, map);
}

// A test that clears the records between its steps: the slots keep their texts' storage,
// long ones too, and a run longer than the slots made up front still records every call.
TEST(RecordingSdkAllocation, ClearedRecordsAreWrittenOverInTheirStorage) {
    Nuvo::RecordingSdk sdk;
    const std::string placement = "a_native_ad_placement";
    const Nuvo::EventMap longMap{{"a key longer than a string holds", "and a value as long"}};
    OpenAndClosePopup(sdk, placement, longMap);
    sdk.calls.clear();
    sdk.events.clear();
    {
        testsupport::CountAllocations counting;
        OpenAndClosePopup(sdk, placement, longMap);
        EXPECT_EQ(counting.count(), 0);
    }
    EXPECT_EQ(sdk.calls, kPopupCalls);
    ASSERT_EQ(sdk.events.size(), 3u);
    EXPECT_EQ(sdk.events[2].map, longMap);
    sdk.events.clear();
    sdk.TJCustomEvent("a");
    sdk.TJCustomEvent("b");
    sdk.TJCustomEvent("c", "label");
    EXPECT_FALSE(sdk.events[2].hasMap);
    EXPECT_TRUE(sdk.events[2].map.empty()) << "the earlier map is not left in a reused slot";

    sdk.calls.clear();
    for (std::size_t i = 0; i < Nuvo::RecordingSdk::kReservedCalls + 10; ++i)
        sdk.ShockPhoneTime(static_cast<long long>(i));
    ASSERT_EQ(sdk.calls.size(), Nuvo::RecordingSdk::kReservedCalls + 10);
    EXPECT_EQ(sdk.calls.back(), "ShockPhoneTime:" + std::to_string(sdk.calls.size() - 1));
}

}  // namespace
