/*
 * Moves a collider's body between registered and parked in Physics as its component switches on
 * and off.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

Collider::~Collider() {
    // Not parked here: the kept body would outlive its collider.
    if (physics_) physics_->Unregister(*this);
    if (parkedIn_) parkedIn_->DropParked(*this);
}

void Collider::Awake() {
    if (!enabled()) world().Get<Physics>().Prepare(*this);
}

void Collider::OnEnable() {
    world().Get<Physics>().Register(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this, true);
}

}  // namespace engine
