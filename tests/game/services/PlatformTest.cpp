/*
 * Checks that the platform facade passes calls on to the publisher SDK, and that phone vibration
 * takes another route when the SDK reports it cannot vibrate. A recording SDK stands in for the
 * real one and lists the calls it receives. The fallback function and the haptic backend are
 * global state, so the fixture restores the first and clears the second after each test.
 */
#include "game/services/Platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/SdkRecorder.h"

namespace {

class PlatformTest : public testing::Test {
protected:
    void SetUp() override { fallback_ = Platform::HandheldVibrate; }
    void TearDown() override {
        Platform::HandheldVibrate = fallback_;
        // Drops the test's backend, whose pointer refers to a vector local to the test body and
        // already destroyed by now.
        engine::Haptics::SetBackend(nullptr);
    }
    testsupport::SdkRecorder recorder_;
    Nuvo::RecordingSdk* sdk_ = &recorder_.sdk();
    std::function<void()> fallback_;
};

TEST_F(PlatformTest, ForwardsToTheSdk) {
    EXPECT_EQ(Platform::GetChannel(), "test");
    EXPECT_EQ(Platform::GetProjectId(), Platform::GetPrjid());
    EXPECT_EQ(Platform::GetAppId(), "test-app");
    Platform::OpenPrivacyPolicy();
    Platform::OpenUserAgreementByWeb();
    Platform::OpenURL("https://example.org/a");
    Platform::ShockPhoneTime(1500);
    // Compares the whole list, so order and arguments count and an extra call fails too.
    EXPECT_EQ(sdk_->calls,
              (std::vector<std::string>{"OpenPrivacyPolicy", "OpenUserAgreementByWeb",
                                        "OpenUrl:https://example.org/a", "ShockPhoneTime:1500"}));
}

TEST_F(PlatformTest, VibrationFallsBackWhenTheSdkCannotVibrate) {
    int fallbacks = 0;
    Platform::HandheldVibrate = [&] { ++fallbacks; };
    Platform::ShockPhone();
    EXPECT_EQ(fallbacks, 0);
    sdk_->canVibrate = false;
    Platform::ShockPhone();
    EXPECT_EQ(fallbacks, 1);
}

}  // namespace

namespace {

// A device vibrator that records each pulse as (strength, milliseconds).
struct Vibrator : engine::HapticBackend {
    // Haptics takes ownership of the backend, so the pulses go to a vector the test keeps and can
    // read.
    explicit Vibrator(std::vector<std::pair<float, int>>* pulses) : pulses(pulses) {}
    std::string Open() override { return "test vibrator"; }
    bool Rumble(float strength, int milliseconds) override {
        pulses->emplace_back(strength, milliseconds);
        return true;
    }
    std::vector<std::pair<float, int>>* pulses;
};

TEST_F(PlatformTest, TheFallbackIsTheDevicesOwnVibration) {
    std::vector<std::pair<float, int>> pulses;
    engine::Haptics::SetBackend(std::make_unique<Vibrator>(&pulses));
    sdk_->canVibrate = false;
    Platform::ShockPhone();
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_EQ(pulses[0], std::make_pair(engine::Haptics::kVibrateStrength,
                                        Platform::kHandheldVibrateMilliseconds));
    // The SDK vibrates itself when it can.
    sdk_->canVibrate = true;
    Platform::ShockPhone();
    EXPECT_EQ(pulses.size(), 1u);
}

}  // namespace
