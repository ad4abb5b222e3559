// The two managers every stage scene of the tests begins with: the data manager, which loads
// the store as it is when it is made, and the game manager beside it, made in that order and
// not started before their world steps. ManagersTest is a test of them over a temporary store
// with the log captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "game/economy/DataManager.h"
#include "game/flow/GameManager.h"
#include "support/FixedSteps.h"
#include "support/LogCapture.h"
#include "support/TempStore.h"

namespace testsupport {

struct Managers {
    DataManager* data = nullptr;
    GameManager* game = nullptr;
};

inline Managers AddManagers(engine::World& world) {
    Managers m;
    m.data = world.CreateGameObject("DataManager")->AddComponent<DataManager>();
    m.game = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    return m;
}

// Replaces `world` by a new one holding the two managers. The old world goes first, so that
// its managers' instances are cleared before the new ones are set.
inline Managers NewManagersWorld(std::unique_ptr<engine::World>& world) {
    world.reset();
    world = std::make_unique<engine::World>();
    return AddManagers(*world);
}

class ManagersTest : public testing::Test {
protected:
    // Before the members of the test itself, which the managers may still reach.
    void TearDown() override { world_.reset(); }
    // A new world of the two managers on the store as it is now.
    void NewWorld() {
        const Managers m = NewManagersWorld(world_);
        dm_ = m.data;
        gm_ = m.game;
    }
    void Seconds(float seconds) { StepSeconds(*world_, seconds); }

    LogCapture log_;
    TempStore store_;
    // Goes before the store and the log.
    std::unique_ptr<engine::World> world_;
    DataManager* dm_ = nullptr;
    GameManager* gm_ = nullptr;
};

}  // namespace testsupport
