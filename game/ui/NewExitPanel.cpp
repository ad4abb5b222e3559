/*
 * Turns the back key into an exit confirmation: ShowPanel freezes game time and swaps the ads, and
 * HidePanel undoes both, so the two must stay mirror images.
 */
#include "game/ui/NewExitPanel.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/services/AD.h"
#include "game/services/ADName.h"
#include "game/services/Platform.h"
#include "game/ui/UIManager.h"

namespace New {

void ExitPanel::Start() {
    if (BtnExit) BtnExit->onClick.AddListener([] { Platform::ApplicationExit(); });
    if (BtnNo) {
        engine::Ref<ExitPanel> self(this);
        BtnNo->onClick.AddListener([self] {
            if (self) self->HidePanel();
        });
    }
}

void ExitPanel::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    // The platform's own dialog replaces the panel completely, so game time is not stopped here in
    // that case.
    if (Platform::IsSupportExit()) {
        Platform::OpenExitGame();
        return;
    }
    ShowPanel();
}

void ExitPanel::ShowPanel() {
    if (Panel) Panel->SetActive(true);
    engine::Time::timeScale = 0.0f;
    AD::CloseHutui();
    if (UIManager::instance) UIManager::instance->ShowCommonMsg();
    AD::OpenPlaque(ADName::exit_game);
}

void ExitPanel::HidePanel() {
    // Time scale is set to 1, not to the value it had before the panel opened.
    engine::Time::timeScale = 1.0f;
    if (Panel) Panel->SetActive(false);
    AD::CloseMSG();
    if (UIManager::instance) UIManager::instance->ShowADHT();
}

}  // namespace New
