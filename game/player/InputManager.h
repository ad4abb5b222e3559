// A scene component kept for the scene's layout; it has no behaviour and nothing reads it.
// Steering is PlayerController's.
#pragma once

#include "engine/core/Component.h"

class InputManager : public engine::Component {};
