/*
 * Runs one visit as a small state machine over _moveCount, _isPay and _isMove. Move steps toward
 * the current waypoint and calls Stop near the gem; the look clip's event then calls Go, which
 * resumes the same leg. _isPay is set at the stop, not at the payment.
 */
#include "game/characters/Customer.h"

#include <cstddef>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/CustomerManager.h"
#include "game/collectibles/GemManager.h"
#include "game/economy/Define.h"
#include "game/economy/MoneyController.h"

using engine::Vec3;

namespace {

Vec3 Waypoint(int index) {
    return Define::CustomerMovePos[static_cast<std::size_t>(index)];
}

// Towards `target` by at most `maxStep`, landing on it rather than passing it.
Vec3 MoveTowards(Vec3 from, Vec3 target, float maxStep) {
    const Vec3 d = target - from;
    const float length = glm::length(d);
    // At 2 units per second a 0.02 s frame allows 0.04 units, so with 0.03 left the figure lands
    // on the target.
    if (length <= maxStep || length == 0.0f) return target;
    return from + d / length * maxStep;
}

void FaceAlong(engine::Transform& t, Vec3 direction) {
    t.LookAt(t.position() + direction);
}

}  // namespace

void Customer::ActiveCustomer() {
    if (!_myAnim) _myAnim = GetComponent<engine::Animator>();
    _moveCount = 0;
    _isPay = false;
    if (GemManager::instance) {
        _myGemPos = GemManager::instance->GetRandomGemPosition();
    } else {
        // No display to visit: the walk goes by without a stop.
        _isPay = true;
    }
    // The manager sets the spawn position before activating the visit, so the heading is taken
    // from there.
    FaceWaypoint();
    PlayWalkAnim();
    _isMove = true;
}

void Customer::Move() {
    engine::Transform& t = transform();
    const Vec3 target = Waypoint(_moveCount);
    t.SetPosition(MoveTowards(t.position(), target, _speed * engine::Time::deltaTime));

    if (!_isPay && glm::distance(t.position(), _myGemPos) < kLookDistance) {
        // Set before the look begins: after Go the customer is still within range and would
        // otherwise stop again on its next step.
        _isPay = true;
        Stop();
    }
    // False right after a stop at the gem, so the waypoint cannot advance until the customer walks
    // again.
    if (_isMove && glm::distance(t.position(), Waypoint(_moveCount)) < kArriveDistance) {
        if (_moveCount == kLastWaypoint) {
            // Stop takes the customer off the walking list; switching the object off alone would
            // leave the manager calling Move.
            Stop();
            gameObject().SetActive(false);
        } else {
            _moveCount += 1;
            FaceWaypoint();
        }
    }
}

void Customer::Stop() {
    if (CustomerManager::instance) CustomerManager::instance->RemoveList(this);
    // Each leg of the walk has the display on a known side.
    engine::Transform& t = transform();
    // _moveCount is the waypoint being walked to, so 1 means the leg from waypoint 0 to 1. On the
    // way to waypoint 0 the heading is kept.
    switch (_moveCount) {
        case 1:
            FaceAlong(t, Vec3(1.0f, 0.0f, 0.0f));
            break;
        case 2:
            FaceAlong(t, Vec3(0.0f, 0.0f, 1.0f));
            break;
        case 3:
        case 4:
            FaceAlong(t, Vec3(0.0f, 0.0f, -1.0f));
            break;
        default:
            break;
    }
    PlayLookAnim();
    _isMove = false;
}

void Customer::Go() {
    if (CustomerManager::instance) CustomerManager::instance->AddList(this);
    if (MoneyController::instance)
        MoneyController::instance->SpawnGemAreaMoney(engine::Random::Range(1, 3),
                                                     transform().position());
    // Stop turned the figure toward the display, so it must face its unchanged waypoint again.
    FaceWaypoint();
    PlayWalkAnim();
    _isMove = true;
}

void Customer::PlayWalkAnim() {
    if (_myAnim) _myAnim->Play("Walk");
}

void Customer::PlayLookAnim() {
    if (_myAnim) _myAnim->Play("Look");
}

void Customer::OnAnimationEvent(std::string_view name) {
    if (name == "Go") Go();
}

void Customer::FaceWaypoint() {
    engine::Transform& t = transform();
    Vec3 d = Waypoint(_moveCount) - t.position();
    // Dropping the height keeps the figure upright.
    d.y = 0.0f;
    if (glm::length(d) > 0.0f) FaceAlong(t, d);
}
