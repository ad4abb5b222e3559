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
#include "sdk/RecordingSdk.h"
#include "support/TempStore.h"

class ServicesTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearLines();
        engine::Log::SetStderr(false);
        auto owned = std::make_unique<Nuvo::RecordingSdk>();
        sdk = owned.get();
        Nuvo::Sdk::Set(std::move(owned));
        NetServe::ResetState();
        AD::ResetState();
    }
    void TearDown() override {
        world.reset();
        Nuvo::Sdk::Set(nullptr);
        NetServe::ResetState();
        NetServe::streamingAssetsPath = MINE_ASSETS_DIR;
        AD::ResetState();
        FDebug::debug::enable = true;
        Encryption::Enable_Encryption = true;
        engine::Log::SetStderr(true);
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

    static int LinesWith(const std::string& part) {
        int n = 0;
        for (const auto& l : engine::Log::Lines())
            n += l.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    int Calls(const std::string& call) const {
        int n = 0;
        for (const auto& c : sdk->calls)
            n += c == call ? 1 : 0;
        return n;
    }

    TempStore store;
    Nuvo::RecordingSdk* sdk = nullptr;
    std::unique_ptr<engine::World> world;
    GameController* controller = nullptr;
};
