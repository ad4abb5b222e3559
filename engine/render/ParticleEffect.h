// A one-shot particle effect: it plays when its object becomes active (or when Play() is
// called) and ends by itself after `duration` seconds of game time. While its object is
// inactive, or once it has ended, it is in no list and costs nothing. The particles are a
// pure function of the effect's settings, seed and age, so every run draws the same frames.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ParticleKind {
    Burst,      // chunks thrown up and out, falling back under gravity
    Sparkle,    // twinkling stars scattered around the object
    Explosion,  // a fast hot ball of puffs that cools to smoke
    Ring,       // a flat ring that spreads along the ground
};

enum class ParticleShape { Disc, Star };

// One camera-facing sprite of a frame, in world space.
struct ParticleSprite {
    Vec3 position{0.0f};
    float size = 0.0f;  // world units, edge of the sprite
    Vec4 color{1.0f};
    ParticleShape shape = ParticleShape::Disc;
};

class ParticleEffect : public Component {
public:
    ParticleKind kind = ParticleKind::Burst;
    Vec4 color{1.0f, 0.85f, 0.2f, 1.0f};
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour at the end of each particle's life
    int count = 16;
    float duration = 0.8f;  // seconds of game time
    float size = 0.25f;     // sprite size at birth, world units
    float speed = 3.0f;     // units per second
    float radius = 1.0f;    // sparkle spread, ring's final radius
    std::uint32_t seed = 1;
    bool playOnEnable = true;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float age() const { return age_; }

    // The sprites of the current age, appended to `out`, positioned from the object's
    // world position.
    void AppendSprites(std::vector<ParticleSprite>& out) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Register(bool on);
    float age_ = 0.0f;
    bool playing_ = false;
    bool registered_ = false;
};

}  // namespace engine
