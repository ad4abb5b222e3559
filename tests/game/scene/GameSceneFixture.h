// The whole game scene, headless: a temporary store, a recording SDK, seeded random, sound
// off, a 1080×1920 screen and scripted input. Build() makes the scene from what the store
// holds; the steering helpers drive the miner the way a player does, by dragging on the
// screen or holding keys, one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/player/SellZone.h"
#include "game/scene/GameScene.h"
#include "game/services/AD.h"
#include "sdk/RecordingSdk.h"
#include "support/HeadlessGame.h"
#include "support/TempStore.h"

class GameSceneTest : public testing::Test {
protected:
    void TearDown() override { world.reset(); }

    void Build() {
        world.reset();
        world = std::make_unique<engine::World>();
        script = std::make_shared<engine::ScriptedInputSource>();
        world->Get<engine::InputService>().SetSource(script);
        miner = GameScene::Build(*world);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->Step(engine::Time::kFixedStep);
            if (watch) watch();
        }
    }
    void Seconds(float s) { Step(static_cast<int>(std::lround(s * 60.0f))); }
    long long Frame() const { return engine::Time::frameCount; }
    // Frames stepped until `done` holds, at most `limit`; false if it never does.
    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    engine::Vec3 MinerPos() const { return Player::PlayerTransform->position(); }

    // Drags from a free spot of the screen toward `target` (screen up = world +z), turning
    // the drag each frame, until the miner is within `within` of it or `limit` frames pass;
    // then lets go. True when it arrived.
    bool DragTo(engine::Vec3 target, float within = 0.3f, int limit = 1200) {
        const engine::Vec2 press(540.0f, 520.0f);
        script->PointerDown(Frame() + 1, press);
        Step();
        bool arrived = false;
        for (int i = 0; i < limit && !arrived; ++i) {
            engine::Vec3 d = target - MinerPos();
            d.y = 0.0f;
            const float length = glm::length(d);
            arrived = length <= within;
            if (arrived) break;
            script->PointerMove(Frame() + 1, press + engine::Vec2(d.x, d.z) / length * 120.0f);
            Step();
        }
        script->PointerUp(Frame() + 1, press);
        Step();
        return arrived;
    }

    // Walks to the counter and waits there until the bag is empty, as a player with a full
    // bag does before mining on. True when it emptied.
    bool EmptyTheBagAtTheCounter() {
        const Player* player = PlayerController::instance->_player.get();
        if (!DragTo(SellZone::instance->transform().position(), 0.4f)) return false;
        return StepUntil([&] { return player->bagCount() == 0; }, 60 * 20);
    }

    TempStore store;
    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::ScriptedInputSource> script;
    engine::GameObject* miner = nullptr;
    // Called after every frame stepped, while set.
    std::function<void()> watch;

private:
    testsupport::HeadlessGame env_{5};
};
