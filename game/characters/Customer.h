// One visitor of the gem display. Spawned by CustomerManager at the start of the walk, it
// walks Define::CustomerMovePos (five waypoints, in order) at `_speed` units per second,
// stops once per visit when it passes within 1.6 units of the gem it came for, looks at it
// ("Look"), pays one gem-area money bundle of level 1 or 2 when the look is over (the clip's
// "Go" event) and walks on; at the last waypoint it stops and switches its object off.
//
// The figure carries an Animator with the states "Walk" and "Look" on the same object. The
// manager moves it (Move, once per frame) while it is on the manager's walking list; Stop
// takes it off the list and Go puts it back. Main thread only.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
}

class Customer : public engine::Component {
public:
    // How near the gem a customer stops to look, and how near a waypoint counts as reached.
    static constexpr float kLookDistance = 1.6f;
    static constexpr float kArriveDistance = 0.1f;
    static constexpr int kLastWaypoint = 4;

    float _speed = 2.0f;  // units per second

    // A fresh visit: back to waypoint 0, a new gem to look at, walking.
    void ActiveCustomer();
    // One frame of walking; may stop at the gem or leave at the end of the walk.
    void Move();
    // Off the walking list, turned toward the display, looking.
    void Stop();
    // The look is over: back on the walking list after paying.
    void Go();
    void PlayWalkAnim();
    void PlayLookAnim();

    void OnAnimationEvent(std::string_view name) override;

    // For tests and the state dump.
    bool isMove() const { return _isMove; }
    bool isPay() const { return _isPay; }
    int moveCount() const { return _moveCount; }
    engine::Vec3 myGemPos() const { return _myGemPos; }
    // Sends this visit to the gem at `at` instead of the one drawn at activation.
    void SetMyGemPos(engine::Vec3 at) { _myGemPos = at; }

private:
    void FaceWaypoint();

    engine::Animator* _myAnim = nullptr;
    bool _isMove = true;
    bool _isPay = false;
    int _moveCount = 0;
    engine::Vec3 _myGemPos{0.0f};
};
