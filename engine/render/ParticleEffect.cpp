/*
 * Computes particle sprites directly from the effect's age, so no state is kept per particle.
 * Play() resets the age and lists the effect in the world's RenderRegistry, Update() advances the
 * age and stops at `duration`, and AppendSprites() turns the current age into sprites. `playing_`
 * and `registered_` are kept apart because Play() on an inactive object starts the effect without
 * listing it.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// A number in [0, 1) from the effect's seed, the particle and a channel.
float Hash01(std::uint32_t seed, int particle, int channel) {
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(particle) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(channel) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The top 24 bits divided by 2^24 fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

Vec4 Mix(Vec4 a, Vec4 b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void ParticleEffect::Register(bool on) {
    // The registry does not look for duplicates and its Remove() erases a single entry, so a
    // second Play() while listed must not add the effect again.
    if (on == registered_) return;
    if (on) {
        world().Get<RenderRegistry>().Add(this);
    } else if (auto* registry = world().Find<RenderRegistry>()) {
        registry->Remove(this);
    }
    registered_ = on;
}

void ParticleEffect::Play() {
    age_ = 0.0f;
    playing_ = true;
    if (isActiveAndEnabled()) Register(true);
}

void ParticleEffect::Stop() {
    playing_ = false;
    Register(false);
}

void ParticleEffect::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
    Stop();
}

void ParticleEffect::Update() {
    if (!playing_) return;
    age_ += Time::deltaTime;
    if (age_ >= duration) Stop();
}

void ParticleEffect::AppendSprites(std::vector<ParticleSprite>& out) const {
    // Also guards the divisions by `duration` and `count` below.
    if (!playing_ || duration <= 0.0f || count <= 0) return;
    const Vec3 origin = gameObject().transform().position();
    const float t = age_;
    for (int i = 0; i < count; ++i) {
        // The channel number picks an independent random value that stays the same from frame to
        // frame; renumbering the channels changes how the effect looks.
        const float r0 = Hash01(seed, i, 0), r1 = Hash01(seed, i, 1), r2 = Hash01(seed, i, 2);
        ParticleSprite s;
        switch (kind) {
            case ParticleKind::Burst: {
                // Lives last 70 to 100 % of `duration`, so the chunks vanish at different times
                // and all are gone by the end.
                const float life = duration * (0.7f + 0.3f * r2);
                const float u = t / life;
                // Inside the switch, `continue` moves on to the next particle, so a dead one skips
                // the push_back below.
                if (u >= 1.0f) continue;
                const float yaw = r0 * 2.0f * kPi;
                const float pitch = glm::radians(35.0f + 45.0f * r1);
                const Vec3 dir(std::cos(yaw) * std::cos(pitch), std::sin(pitch),
                               std::sin(yaw) * std::cos(pitch));
                const float v = speed * (0.6f + 0.6f * Hash01(seed, i, 3));
                // The position is a closed formula of the age, not a step from the last frame;
                // -4t² is a fall at 8 units per second squared.
                s.position = origin + dir * v * t + Vec3(0.0f, -4.0f * t * t, 0.0f);
                s.size = size * (1.0f - u * u);
                s.color = Mix(color, endColor, u * u);
                break;
            }
            case ParticleKind::Sparkle: {
                // Births fall in the first half of `duration` and a star lives for half of it, so
                // none is cut off. With 0.8 s and r2 = 0.5, a star is born at 0.2 s and gone at
                // 0.6 s.
                const float birth = duration * 0.5f * r2;
                const float u = (t - birth) / (duration * 0.5f);
                if (u < 0.0f || u >= 1.0f) continue;
                const float yaw = r0 * 2.0f * kPi;
                const float up = r1 * 2.0f - 1.0f;
                // A uniform `up` with this ring radius spreads the points evenly over a sphere.
                // The height is then remapped from -1..1 to 0..`radius`, which keeps the stars
                // from starting below the object.
                const float ring = std::sqrt(1.0f - up * up) * radius;
                const float reach = 0.4f + 0.6f * Hash01(seed, i, 3);
                s.position =
                    origin +
                    Vec3(std::cos(yaw) * ring, (up * 0.5f + 0.5f) * radius, std::sin(yaw) * ring) *
                        reach +
                    Vec3(0.0f, 0.3f * u, 0.0f);
                s.size = size * std::sin(kPi * u);
                s.color = Mix(color, endColor, u * 0.5f);
                s.shape = ParticleShape::Star;
                break;
            }
            case ParticleKind::Explosion: {
                const float u = t / duration;
                if (u >= 1.0f) continue;
                const float yaw = r0 * 2.0f * kPi;
                const float up = r1;  // the upper half: the ground stops the rest
                const float flat = std::sqrt(1.0f - up * up);
                const Vec3 dir(std::cos(yaw) * flat, up, std::sin(yaw) * flat);
                const float reach = radius * (0.5f + 0.5f * r2);
                // Cubic ease-out: at u = 0.5 a puff has already covered 0.875 of its reach.
                const float out = 1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u);
                s.position = origin + dir * reach * out + Vec3(0.0f, 0.6f * u, 0.0f);
                s.size = size * (1.0f + 1.5f * out) * (1.0f - u * u * u);
                const Vec4 hot(1.0f, 0.95f, 0.6f, 1.0f);
                // Both branches give `color` at u = 0.25, so the cooling has no visible jump.
                s.color = u < 0.25f ? Mix(hot, color, u * 4.0f)
                                    : Mix(color, endColor, (u - 0.25f) / 0.75f);
                break;
            }
            case ParticleKind::Ring: {
                const float u = t / duration;
                if (u >= 1.0f) continue;
                // Particles sit in equal slots with a jitter below 30 % of a slot, so neighbours
                // cannot swap places: with 16 of them a slot is 22.5 degrees and the jitter under
                // 6.75.
                const float angle =
                    2.0f * kPi * (static_cast<float>(i) + 0.3f * r0) / static_cast<float>(count);
                const float spread = radius * (1.0f - (1.0f - u) * (1.0f - u));
                s.position = origin + Vec3(std::cos(angle) * spread, 0.08f + 0.1f * r1 * u,
                                           std::sin(angle) * spread);
                s.size = size * (1.0f - 0.6f * u);
                s.color = Mix(color, endColor, u);
                break;
            }
        }
        if (s.size > 0.0f) out.push_back(s);
    }
    // One extra disc flashes during the first fifth of the effect, growing from 0.8 to 2.4 times
    // `radius` while its alpha falls from 1 to 0.
    if (kind == ParticleKind::Explosion && t < duration * 0.2f) {
        const float u = t / (duration * 0.2f);
        out.push_back({origin + Vec3(0.0f, radius * 0.3f, 0.0f), radius * 1.6f * (0.5f + u),
                       Vec4(1.0f, 0.98f, 0.8f, 1.0f - u), ParticleShape::Disc});
    }
}

}  // namespace engine
