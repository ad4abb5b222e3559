// Haptic feedback through a backend: one look for a device, one log line per change of it.
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/LogCapture.h"

namespace {

using engine::Haptics;

struct Device : engine::HapticBackend {
    std::string name = "pad";
    bool fails = false;
    int looks = 0;
    std::vector<std::pair<float, int>> pulses;
    std::string Open() override {
        ++looks;
        return name;
    }
    bool Rumble(float strength, int milliseconds) override {
        if (fails) return false;
        pulses.emplace_back(strength, milliseconds);
        return true;
    }
};

class HapticsTest : public testing::Test {
protected:
    void TearDown() override { Haptics::SetBackend(nullptr); }
    static std::vector<std::string> Lines() { return testsupport::LogCapture::Texts(); }
    testsupport::LogCapture log_;
};

TEST_F(HapticsTest, WithoutABackendNothingPlaysAndNothingIsLogged) {
    Haptics::LightImpact();
    Haptics::Vibrate(400);
    EXPECT_FALSE(Haptics::hasBackend());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(HapticsTest, TheDeviceIsLookedForOnceAndEachChangeIsLoggedOnce) {
    auto owned = std::make_unique<Device>();
    Device& d = *owned;
    Haptics::SetBackend(std::move(owned));
    for (int i = 0; i < 50; ++i)
        Haptics::LightImpact();
    Haptics::Vibrate(400);
    EXPECT_EQ(d.looks, 1);
    ASSERT_EQ(d.pulses.size(), 51u);
    EXPECT_EQ(d.pulses[0],
              std::make_pair(Haptics::kLightImpactStrength, Haptics::kLightImpactMilliseconds));
    EXPECT_EQ(d.pulses[50], std::make_pair(Haptics::kVibrateStrength, 400));
    EXPECT_EQ(Lines(), std::vector<std::string>{"Haptics: feedback plays on pad"});

    // A device event makes it look again; the same device says nothing new.
    Haptics::DevicesChanged();
    Haptics::LightImpact();
    EXPECT_EQ(d.looks, 2);
    EXPECT_EQ(Lines().size(), 1u);

    // Unplugged: one line, and the pulses stop.
    d.name = "";
    Haptics::DevicesChanged();
    for (int i = 0; i < 5; ++i)
        Haptics::LightImpact();
    EXPECT_EQ(d.pulses.size(), 52u);
    EXPECT_EQ(d.looks, 3);
    EXPECT_EQ(Lines().back(), "Haptics: no vibration or rumble device; no haptic feedback");
    EXPECT_EQ(Lines().size(), 2u);

    // A pulse that fails makes the next one look again.
    d.name = "phone";
    Haptics::DevicesChanged();
    Haptics::LightImpact();
    d.fails = true;
    Haptics::LightImpact();
    Haptics::LightImpact();
    EXPECT_EQ(d.looks, 5);
    EXPECT_EQ(Lines().size(), 3u);
}

}  // namespace
