#include "game/services/Platform.h"

#include <gtest/gtest.h>

#include <memory>

#include "sdk/RecordingSdk.h"

namespace {

class PlatformTest : public testing::Test {
protected:
    void SetUp() override {
        auto sdk = std::make_unique<Nuvo::RecordingSdk>();
        sdk_ = sdk.get();
        Nuvo::Sdk::Set(std::move(sdk));
    }
    void TearDown() override {
        Nuvo::Sdk::Set(nullptr);
        Platform::HandheldVibrate = nullptr;
    }
    Nuvo::RecordingSdk* sdk_ = nullptr;
};

TEST_F(PlatformTest, ForwardsToTheSdk) {
    EXPECT_EQ(Platform::GetChannel(), "test");
    EXPECT_EQ(Platform::GetProjectId(), Platform::GetPrjid());
    EXPECT_EQ(Platform::GetAppId(), "test-app");
    Platform::OpenPrivacyPolicy();
    Platform::OpenUserAgreementByWeb();
    Platform::OpenURL("https://example.org/a");
    Platform::ShockPhoneTime(1500);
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
