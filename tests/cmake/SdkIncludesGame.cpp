// Built only by the layering test, which expects it to fail: the publisher SDK sees the
// engine and nothing of the game that uses it.
#include "game/flow/GameManager.h"
#include "sdk/Sdk.h"
