// A bot that plays the game through the input layer only, the way a person with one thumb
// would: it reads what is on screen and in the world, and answers with pointer events.
//
// Each frame, in order of need: it closes a popup in its way; with the bag full (or the way
// to the end open) it walks to the sell zone and stands there until the stack is sold; it
// walks over the money lying about; it stays by a vein it is mining until the vein is mined
// out; with gold for an upgrade it walks into the upgrade zone and taps the affordable
// upgrade buttons by their widget names; while the bag has room it picks up the ore pieces
// on the ground; once the way to the end is open it mines the ending vein; otherwise it
// walks to the nearest active vein and stands next to it. Steering is a held drag from a
// fixed anchor, like a thumb on the floating
// joystick; letting go stops the miner. A target it cannot get closer to is skirted, and
// after a while given up for some seconds.
//
// It also checks the game's invariants every frame (gold and diamonds not negative nor NaN,
// bag loads not negative, a finite avatar position, a bounded number of objects). The first
// broken one stops the bot and is kept in failure(), with its frame.
//
// Install it as the InputService's source of its world; it reads that world's managers
// through their instances, and each part it does not find is simply not used.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputSource.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

class AutoPlay : public engine::InputSource {
public:
    struct Options {
        // Where the thumb goes down (screen pixels, origin lower left) and how far it drags.
        engine::Vec2 anchor{540.0f, 480.0f};
        float dragLength = 150.0f;
        // Objects allowed: the count at the first frame × this factor + kObjectSlack.
        float objectGrowth = 3.0f;
        // Frames without getting closer before a detour, and detours before giving up.
        int stuckFrames = 45;
        int detourFrames = 30;
        int detoursBeforeGivingUp = 6;
        // Frames of walking toward one target before giving it up.
        int targetFrames = 900;
        // Frames a given-up target is left alone.
        int giveUpFrames = 1200;
    };
    static constexpr int kObjectSlack = 500;
    static constexpr int kCloseRetryFrames = 120;

    enum class Goal { Wait, Mine, Pick, Sell, Collect, Upgrade, Ending };

    explicit AutoPlay(engine::World& world) : AutoPlay(world, Options{}) {}
    AutoPlay(engine::World& world, Options options);

    void Poll(long long frame, engine::InputState& into) override;

    // Empty while every invariant holds; else "autoplay: frame F: <what broke>".
    const std::string& failure() const { return failure_; }
    // What the bot did on the last frame, for tests and the log.
    Goal goal() const { return goal_; }
    engine::GameObject* target() const { return target_.get(); }
    int upgradesTapped() const { return upgradesTapped_; }

    // The first broken invariant of `world` now, or "" (exposed for tests).
    std::string CheckInvariants();

    static const char* GoalName(Goal goal);

private:
    struct Choice {
        Goal goal = Goal::Wait;
        engine::GameObject* target = nullptr;
        float reach = 0.5f;  // stop when this close (horizontal, to the target's box)
    };

    Choice Choose();
    bool ClosePopup(engine::InputState& into);
    bool TapUpgrade(engine::InputState& into);
    bool Tap(engine::InputState& into, engine::Vec2 at);
    void Steer(engine::InputState& into, engine::Vec3 direction);
    void Release(engine::InputState& into);
    engine::Vec2 FreeAnchor() const;
    void Approach(engine::InputState& into, const Choice& choice);
    bool GivenUp(const engine::GameObject* go) const;
    float DistanceTo(const engine::GameObject& go) const;

    engine::World& world_;
    Options options_;
    long long frame_ = 0;
    std::string failure_;
    int objectLimit_ = -1;

    Goal goal_ = Goal::Wait;
    engine::Ref<engine::GameObject> target_;
    bool held_ = false;
    engine::Vec2 pressAt_{0.0f};
    int pressIgnored_ = 0;
    std::optional<engine::Vec2> tapUp_;  // a tap to release on the next frame
    int cooldown_ = 0;                   // frames to wait after a tap
    int upgradesTapped_ = 0;
    // Gold at which the upgrade panel offered nothing to buy; upgrades wait for more.
    double upgradeRefusedAt_ = -1.0;

    // Getting closer to the target, or going round what is in the way.
    float bestDistance_ = 0.0f;
    int framesWithoutGain_ = 0;
    int framesOnTarget_ = 0;
    int detourLeft_ = 0;
    int detours_ = 0;
    float detourSide_ = 1.0f;
    std::unordered_map<const engine::GameObject*, long long> givenUp_;  // until frame
    std::unordered_map<std::string, long long> closeTapped_;            // frame of the last tap
};
