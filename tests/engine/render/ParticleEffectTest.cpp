/*
 * Steps a World by fixed ticks and watches a ParticleEffect through its play state, its age, the
 * sprites it appends and its entry in RenderRegistry. Time is static and outlives each World, so
 * it is reset before a World is built.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderRegistry.h"

using namespace engine;

TEST(ParticleEffect, PlaysWhenActivatedEndsByItselfAndIsListedOnlyWhilePlaying) {
    const ParticleKind kinds[] = {ParticleKind::Burst, ParticleKind::Sparkle,
                                  ParticleKind::Explosion, ParticleKind::Ring};
    for (ParticleKind kind : kinds) {
        Time::Reset();
        World world;
        GameObject* go = world.CreateGameObject("fx");
        // Deactivated before the component is added, so that adding it can't start the effect and
        // the later SetActive(true) is the first activation.
        go->SetActive(false);
        auto* fx = go->AddComponent<ParticleEffect>();
        fx->kind = kind;
        fx->duration = 0.5f;
        RenderRegistry& registry = world.Get<RenderRegistry>();
        world.Step(Time::kFixedStep);
        EXPECT_TRUE(registry.effects().empty()) << "inactive effects are in no list";

        go->SetActive(true);
        EXPECT_TRUE(fx->isPlaying());
        ASSERT_EQ(registry.effects().size(), 1u);
        // Six steps must end inside the 0.5 s duration, and the 40 further ones below must pass
        // it. A change to kFixedStep or to the duration has to keep both true.
        for (int i = 0; i < 6; ++i)
            world.Step(Time::kFixedStep);
        std::vector<ParticleSprite> sprites;
        fx->AppendSprites(sprites);
        EXPECT_FALSE(sprites.empty()) << static_cast<int>(kind);

        for (int i = 0; i < 40; ++i)
            world.Step(Time::kFixedStep);
        EXPECT_FALSE(fx->isPlaying());
        EXPECT_TRUE(registry.effects().empty());
        // AppendSprites adds to the vector, so the earlier sprites must go before emptiness says
        // anything.
        sprites.clear();
        fx->AppendSprites(sprites);
        EXPECT_TRUE(sprites.empty());

        go->SetActive(false);
        go->SetActive(true);
        EXPECT_TRUE(fx->isPlaying()) << "each activation plays it again";
        EXPECT_EQ(fx->age(), 0.0f);
    }
}

TEST(ParticleEffect, SameSeedAndAgeGiveTheSameSpritesAndTimeScaleZeroFreezesThem) {
    Time::Reset();
    World world;
    auto make = [&](std::uint32_t seed) {
        auto* fx = world.CreateGameObject("fx")->AddComponent<ParticleEffect>();
        fx->seed = seed;
        return fx;
    };
    ParticleEffect* a = make(7);
    ParticleEffect* b = make(7);
    ParticleEffect* c = make(8);
    for (int i = 0; i < 10; ++i)
        world.Step(Time::kFixedStep);
    std::vector<ParticleSprite> sa, sb, sc;
    a->AppendSprites(sa);
    b->AppendSprites(sb);
    c->AppendSprites(sc);
    // Sizes are asserted first because the loop indexes both vectors by the length of one.
    // Positions are compared exactly, without tolerance, since equal seeds and ages must repeat
    // the same arithmetic.
    ASSERT_EQ(sa.size(), sb.size());
    for (std::size_t i = 0; i < sa.size(); ++i)
        EXPECT_EQ(sa[i].position, sb[i].position);
    EXPECT_NE(sa[0].position, sc[0].position);

    Time::timeScale = 0.0f;
    const float age = a->age();
    world.Step(Time::kFixedStep);
    EXPECT_EQ(a->age(), age);
    // The scale is static, so it is put back for whatever test runs next in this process.
    Time::timeScale = 1.0f;
}
