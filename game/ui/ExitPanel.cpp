/*
 * Passes a confirmed exit to Platform, or deactivates its own object.
 */
#include "game/ui/ExitPanel.h"

#include "engine/core/GameObject.h"
#include "game/services/Platform.h"

void ExitPanel::SureClick() {
    Platform::ApplicationExit();
}

void ExitPanel::CancleClick() {
    gameObject().SetActive(false);
}
