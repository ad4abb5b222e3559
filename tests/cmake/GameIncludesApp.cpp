// Built only by the layering test, which expects it to fail: the game sees the layers below
// it and nothing of the program that runs it.
#include "app/Session.h"
#include "game/flow/GameManager.h"
