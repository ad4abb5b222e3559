// A real OpenAL device with one voice, for the backend's tests; skipped where the machine
// has no device.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/OpenALAudioBackend.h"

namespace engine::testing_audio {

// Polls the device's own clock; the deadline only guards against a hang.
template <class Pred>
bool Within(double seconds, Pred pred) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
}

class OpenALVoiceTest : public testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        backend_ = OpenALAudioBackend::Open(&whyNot);
        if (!backend_) GTEST_SKIP() << "no OpenAL device: " << whyNot;
        voice_ = backend_->CreateVoice();
        ASSERT_GE(voice_, 0);
    }
    std::unique_ptr<OpenALAudioBackend> backend_;
    int voice_ = -1;
};

}  // namespace engine::testing_audio
