/*
 * Registers a factory under each name for the foot glow, the three arrows and the particle
 * effects. Register builds the foot glow in its own lambda and passes the rest to two helpers,
 * which wrap an arrow kind or a set of look values in a factory. The factories capture by value,
 * so none refers to a local of Register after it returns. Particle effects come out switched off,
 * while the foot effect hides just its disc until it moves.
 */
#include "game/scene/GameTemplates.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"
#include "game/art/ArtKit.h"
#include "game/art/MeshBuilder.h"
#include "game/art/PropsArt.h"

namespace GameTemplates {
namespace {

using engine::GameObject;
using engine::ParticleKind;
using engine::Vec4;

// Register fills these fields by position, so their order is part of every entry: the money
// effect's 10, 0.6, 0.22, 1.5 and 0.6 are count, duration, size, speed and radius. Swapping two
// floats would still compile.
struct EffectLook {
    ParticleKind kind;
    Vec4 color;
    Vec4 endColor;
    int count;
    float duration;
    float size;
    float speed;
    float radius;
};

// Keeps the glow under the miner's feet hidden while the effect still lies where it was
// made, so that no lone disc shows at the world's centre before the miner first steps.
class GlowOnceMoved : public engine::Component {
public:
    void Awake() override {
        // The glow is whatever stands as child 0; with no child it stays null and LateUpdate does
        // nothing.
        _glow = transform().childCount() > 0 ? &transform().GetChild(0)->gameObject() : nullptr;
        _madeAt = transform().position();
        if (_glow) _glow->SetActive(false);
    }
    void LateUpdate() override {
        // The comparison is exact, so the smallest move shows the glow, and _shown latches it:
        // coming back to the starting point doesn't hide it again.
        if (_shown || !_glow || transform().position() == _madeAt) return;
        _shown = true;
        _glow->SetActive(true);
    }

private:
    GameObject* _glow = nullptr;
    engine::Vec3 _madeAt{0.0f};
    bool _shown = false;
};

void RegisterEffect(engine::World& world, const char* name, EffectLook look) {
    // The pointer `name` is copied, not its text, so the string must live as long as the template;
    // the constants passed in do.
    world.RegisterTemplate(name, [name, look](engine::World& w) {
        GameObject* go = w.CreateGameObject(name);
        go->SetActive(false);
        auto* fx = go->AddComponent<engine::ParticleEffect>();
        fx->kind = look.kind;
        fx->color = look.color;
        fx->endColor = look.endColor;
        fx->count = look.count;
        fx->duration = look.duration;
        fx->size = look.size;
        fx->speed = look.speed;
        fx->radius = look.radius;
        return go;
    });
}

void RegisterArrow(engine::World& world, const char* name, art::ArrowKind kind) {
    world.RegisterTemplate(name, [kind](engine::World& w) { return art::BuildArrow(w, kind); });
}

}  // namespace

void Register(engine::World& world) {
    world.RegisterTemplate(kFootEffect, [](engine::World& w) {
        GameObject* go = w.CreateGameObject(kFootEffect);
        art::MeshBuilder ring;
        ring.Cylinder(0.55f, 0.55f, 0.01f, 20);
        GameObject* disc = art::Node(w, &go->transform(), "Glow", art::Vec3(0.0f, 0.02f, 0.0f));
        art::Show(disc, ring.Build("foot glow"),
                  art::GlowMaterial("foot glow", Vec4(1.0f, 1.0f, 1.0f, 0.25f)));
        // Added once the disc is in place, since Awake looks it up as child 0.
        go->AddComponent<GlowOnceMoved>();
        return go;
    });

    RegisterArrow(world, kSellArrow, art::ArrowKind::Sell);
    RegisterArrow(world, kUpgradeArrow, art::ArrowKind::Upgrade);
    RegisterArrow(world, kGuideArrow, art::ArrowKind::Guide);

    // The sparkles end in this colour; the other effects give their own end colour, also with
    // alpha 0.
    const Vec4 clear(1.0f, 1.0f, 1.0f, 0.0f);
    RegisterEffect(world, kMinePopEffect,
                   {ParticleKind::Burst, art::palette::Stone, Vec4(0.6f, 0.55f, 0.5f, 0.0f), 12,
                    0.7f, 0.16f, 3.5f, 0.6f});
    RegisterEffect(
        world, kMoneyEffect,
        {ParticleKind::Sparkle, art::palette::Yellow, clear, 10, 0.6f, 0.22f, 1.5f, 0.6f});
    RegisterEffect(world, kUpgradeEffect,
                   {ParticleKind::Ring, art::palette::Sky, Vec4(0.5f, 0.9f, 1.0f, 0.0f), 28, 0.9f,
                    0.28f, 3.0f, 2.0f});
    RegisterEffect(
        world, kGemGetEffect,
        {ParticleKind::Sparkle, art::palette::Diamond, clear, 24, 1.2f, 0.35f, 2.0f, 1.2f});
    RegisterEffect(world, kTNTEffect,
                   {ParticleKind::Explosion, art::palette::Orange, Vec4(0.3f, 0.3f, 0.3f, 0.0f), 30,
                    1.0f, 0.6f, 5.0f, 2.5f});
    RegisterEffect(world, kBoneGetEffect,
                   {ParticleKind::Burst, art::palette::Bone, Vec4(0.9f, 0.85f, 0.7f, 0.0f), 16,
                    0.8f, 0.2f, 3.0f, 0.8f});
    RegisterEffect(world, kBoneCollectEffect,
                   {ParticleKind::Sparkle, art::palette::Gold, clear, 30, 1.2f, 0.35f, 2.0f, 1.6f});
}

}  // namespace GameTemplates
