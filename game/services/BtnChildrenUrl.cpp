#include "game/services/BtnChildrenUrl.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/services/NetServe.h"
#include "game/services/Platform.h"

namespace {
bool IsBlank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}
}  // namespace

void BtnChildrenUrl::Start() {
    if (IsBlank(NetServe::ChildrenUrl)) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    // The address is read when tapped, as it stands then; the opener refuses anything but
    // a web address.
    button->onClick.AddListener([] { Platform::OpenURL(NetServe::ChildrenUrl); });
}
