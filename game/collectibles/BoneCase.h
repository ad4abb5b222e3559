// A display case of one stage's fossil bones. Its children are the pieces, child i being
// the piece of slot i, followed by one last child that is not a piece. A lit piece shows
// ResourceManager::BoneMats[1]; an unlit one keeps its scene material.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BoneCase : public engine::Component {
public:
    // The case pulses after a bone lands: 0.5 s delay, then to 1.1 and back in 2 × 0.15 s.
    static constexpr float kPulseDelay = 0.5f;
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.15f;

    // Lights piece `index`, turns the case camera onto it and pulses the case; when the pulse
    // ends the game manager ends the case view (longer when the case is complete).
    void ChangePieceMat(int index, bool isCollect = false);
    // Where an arriving bone lands: the world position of child 0.
    engine::Vec3 GetMovePos() const;
    // Lights every piece (children 0 to childCount − 2).
    void OpenAllPiece();
    void OpenPiece(int index);

    // Whether piece `index` shows the lit material.
    bool IsPieceLit(int index) const;
};
