// The small "placed/total" count of the current stage's fossil bones beside the stage
// progress bar, so that a bone flying to its case has a word on the HUD. It reads the bone
// progress every frame and hides itself (its children) from the stage number 20 on, where
// stages have no bones.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class BoneCountLabel : public engine::Component {
public:
    engine::Ref<engine::Text> text;  // set by the canvas builder

    void LateUpdate() override;

    // "1/3" for one placed bone of a case of three; empty when there is nothing to count.
    static std::string CountText();
};
