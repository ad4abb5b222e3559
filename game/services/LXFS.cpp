/*
 * Fills the label beside it once, when the component starts; a configuration that loads later does
 * not change the text.
 */
#include "game/services/LXFS.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/services/GameConfigs.h"
#include "game/services/NetServe.h"

void LXFS::Start() {
    auto* label = GetComponent<engine::Text>();
    if (!label) return;
    if (!NetServe::gameConfig) {
        label->text = "";
        return;
    }
    const ChannelConfig config = GameConfigs::channelConfig();
    // Text made only of blanks counts as no contact line.
    const bool blank = config.contact_us.find_first_not_of(" \t\r\n") == std::string::npos;
    label->text = blank ? std::string() : config.contact_us;
}
