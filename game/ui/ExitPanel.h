// A plain exit confirmation for the scene to bind to its two buttons: SureClick quits the
// app, CancleClick hides the panel (this component's own object).
#pragma once

#include "engine/core/Component.h"

class ExitPanel : public engine::Component {
public:
    void SureClick();
    void CancleClick();
};
