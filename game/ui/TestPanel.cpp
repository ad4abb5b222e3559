/*
 * Gives developers a video-skip switch and grants of gold and diamonds; a grant changes
 * DataManager, stores the new amount, then refreshes the HUD, in that order.
 */
#include "game/ui/TestPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/Amount.h"
#include "game/economy/DataManager.h"
#include "game/economy/PrefText.h"
#include "game/services/AD.h"
#include "game/ui/UIManager.h"

void TestPanel::Start() {
    engine::Ref<TestPanel> self(this);
    if (CloseBtn) {
        CloseBtn->onClick.AddListener([self] {
            if (self) self->gameObject().SetActive(false);
        });
    }
    if (skipVideo) {
        // A build that starts with videos skipped shows the switch on.
        skipVideo->SetIsOnWithoutNotify(AD::isSkipVideo);
        // The toggle's new value is not passed on; the log line reads the flag back after the
        // call, so it shows what is really in force.
        skipVideo->onValueChanged.AddListener([](bool) {
            AD::SetSkipVideo();
            engine::Log::Info(std::string("AD.isSkipVideo:") +
                              (AD::isSkipVideo ? "True" : "False"));
        });
    }
}

void TestPanel::addCoin() {
    DataManager* dm = DataManager::instance;
    if (!dm) return;
    // The sum goes through Amount::Held before it is stored, so the saved text and the HUD both
    // come from the same adjusted value.
    dm->Gold = Amount::Held(dm->Gold + kCoinGrant);
    engine::PlayerPrefs::SetString("Gold", PrefText::FromDouble(dm->Gold));
    if (UIManager::instance) UIManager::instance->RefreshMoney();
}

void TestPanel::addGem() {
    DataManager* dm = DataManager::instance;
    if (!dm) return;
    // Diamonds are a whole number and have their own store call, unlike gold, which is written
    // here as text.
    dm->Dia += kGemGrant;
    dm->StoreDia();
    if (UIManager::instance) UIManager::instance->RefreshDiaText();
}
