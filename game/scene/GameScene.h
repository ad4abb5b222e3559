// The game scene: every manager, the scenery, the cameras, the miner, the collectibles and
// the canvas, created in the order their Awake and Start calls need. The parts call each
// other through their `instance`. Nothing wakes until the whole tree exists.
//
// The scene expects the preference store to be open (engine::PlayerPrefs) and reads the
// saved progress from it when it wakes. Build it once into an empty world; destroying the
// world removes it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace GameScene {

// World position where the miner starts, on the base area in front of the start line.
inline constexpr float kMinerStartX = 0.0f;
inline constexpr float kMinerStartZ = -3.0f;

// Builds the scene; returns the miner's object.
engine::GameObject* Build(engine::World& world);

// The camera objects of the game manager, built by BuildCameras.
struct Cameras {
    engine::GameObject* main = nullptr;  // the engine camera the rig moves
    engine::GameObject* follow = nullptr;
    engine::GameObject* bone = nullptr;
    engine::GameObject* boneCase = nullptr;
    engine::GameObject* upgrade = nullptr;
    engine::GameObject* bridge = nullptr;
    engine::GameObject* ending = nullptr;
    engine::GameObject* firstUpgrade = nullptr;
    engine::GameObject* gem = nullptr;
};

// The engine camera and the virtual cameras, aimed at the places of the scenery. `miner` is
// what the follow and ending views follow; the fixed views look at the zones and displays
// given (any may be null: that view keeps a default pose).
struct CameraTargets {
    engine::Transform* miner = nullptr;
    engine::Transform* upgradeZone = nullptr;
    engine::Transform* gemDisplay = nullptr;
};
Cameras BuildCameras(engine::World& world, const CameraTargets& targets);

}  // namespace GameScene
