// Built only by the layering test, which expects it to fail: the engine sees the engine and
// nothing of the game above it.
#include "engine/core/World.h"
#include "game/flow/GameManager.h"
