// The contact line of the settings panel: the current channel's "contact_us" text of the
// packaged channel configuration, empty while none is loaded.
#pragma once

#include "engine/core/Component.h"

class LXFS : public engine::Component {
public:
    void Start() override;
};
