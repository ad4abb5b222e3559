/*
 * Wires the tap and decides once, on creation, whether the button stays.
 */
#include "game/services/BtnMoreGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/services/NetServe.h"
#include "game/services/Platform.h"
#include "sdk/Sdk.h"

void BtnMoreGame::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener([] { Platform::OpenMoreGame(); });
    // NetServe::isOppoChanel is read only here, so it must be set before this component awakes.
    const bool offered = isEditor || Nuvo::Sdk::Get().IsMoreGameBtn();
    if (!(offered && NetServe::isOppoChanel)) engine::Destroy(&gameObject());
}
