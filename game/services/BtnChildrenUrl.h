// The children's privacy page button: hidden while NetServe has no address for the page,
// otherwise a tap opens it (web addresses only).
#pragma once

#include "engine/core/Component.h"

class BtnChildrenUrl : public engine::Component {
public:
    void Start() override;
};
