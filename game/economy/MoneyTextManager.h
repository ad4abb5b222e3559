// The floating amounts over the avatar: 80 world-space labels used round-robin. Each shows
// the gold of one collected bundle, starts one unit above the avatar, rises to y = 2.5 and
// fades out over 1 s, then switches off.
//
// One per scene, published in `instance` from Awake to OnDestroy. Without an avatar
// (Player::PlayerTransform) texts rise from the world origin. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

class MoneyTextManager : public engine::Component {
public:
    static constexpr int kTextCount = 80;

    static inline MoneyTextManager* instance = nullptr;

    std::string MoneyTextPrefab = "MoneyText";  // registered template, a Text at its root
    // The labels' world rotation (facing the camera), the one the label template is made for.
    engine::Quat MoneyTextRotation = engine::Identity();

    void Awake() override;
    void OnDestroy() override;

    // Shows `value` in the currency format over the avatar; `pos` is not used.
    void SpawnText(double value, engine::Vec3 pos);

    // For tests and the state dump.
    engine::Text* text(int i) const { return _texts[static_cast<std::size_t>(i)]; }
    int textCount() const { return _textCount; }

private:
    std::vector<engine::Text*> _texts;
    int _textCount = 0;
    engine::Vec4 _defaultColor{1.0f};
};
