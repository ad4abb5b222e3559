// A world holding only the start-up component, headless, with a recording SDK set up by
// the test before Start() and the publisher-service state of a fresh run.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "game/services/AD.h"
#include "game/services/Encryption.h"
#include "game/services/GameController.h"
#include "game/services/NetServe.h"
#include "game/util/FDebug.h"
#include "support/LogCapture.h"
#include "support/SdkRecorder.h"
#include "support/TempStore.h"

class ServicesTest : public testing::Test {
protected:
    void SetUp() override {
        NetServe::ResetState();
        AD::ResetState();
    }
    void TearDown() override {
        world.reset();
        NetServe::ResetState();
        NetServe::streamingAssetsPath.clear();
        AD::ResetState();
        FDebug::debug::enable = true;
        Encryption::Enable_Encryption = true;
    }

    // Creates the start-up component (its Awake runs the start-up sequence) with the
    // debug log on.
    GameController* Start(bool pingCe = false) {
        world = std::make_unique<engine::World>();
        engine::World::BuildScope scope(*world);
        controller = world->CreateGameObject("GameController")->AddComponent<GameController>();
        controller->isShowDebug = true;
        controller->isPingCePackage = pingCe;
        return controller;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(engine::Time::kFixedStep);
    }
    void Seconds(float s) { Step(static_cast<int>(std::lround(s * 60.0f))); }
    // Frames stepped, letting web requests finish between them, until `done` holds.
    template <class F>
    bool StepUntil(F done, int limit = 200) {
        for (int i = 0; i < limit && !done(); ++i) {
            world->Get<engine::WebRequests>().WaitAll(20);
            Step();
        }
        return done();
    }

    static int LinesWith(const std::string& part) { return testsupport::LogCapture::Count(part); }
    int Calls(const std::string& call) const {
        int n = 0;
        for (const auto& c : sdk->calls)
            n += c == call ? 1 : 0;
        return n;
    }

    testsupport::LogCapture logCapture;
    testsupport::SdkRecorder recorder;
    TempStore store;
    Nuvo::RecordingSdk* sdk = &recorder.sdk();
    std::unique_ptr<engine::World> world;
    GameController* controller = nullptr;
};
