// One rendered frame of a full stage (80 veins of 6 blocks, 200 ore pieces, 90 money
// bundles, a floor, a labelled zone and a playing particle burst) on the offscreen GL ES
// context, at the phone's default window size. glFinish() inside the timing, so the
// figure is the whole frame's cost on this machine's software rasteriser.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldLabel.h"

using namespace engine;

// The five ore colours of the stage's veins.
static constexpr Vec4 kOreColors[5] = {
    Vec4(0.96f, 0.30f, 0.28f, 1.0f), Vec4(1.00f, 0.62f, 0.16f, 1.0f),
    Vec4(1.00f, 0.86f, 0.22f, 1.0f), Vec4(0.36f, 0.80f, 0.36f, 1.0f),
    Vec4(0.30f, 0.58f, 0.98f, 1.0f)};

static void BM_RenderFullStageFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Platform platform;
    PlatformOptions options;
    options.vsync = false;
    if (!platform.Open(options)) {
        state.SkipWithError("no GL ES 3 context");
        return;
    }
    {
        World world;
        Renderer& renderer = world.Get<Renderer>();
        if (!renderer.Init()) {
            state.SkipWithError("renderer did not start");
            return;
        }
        GameObject* camera = world.CreateGameObject("cam");
        camera->AddComponent<Camera>();
        camera->transform().SetPosition(Vec3(0, 22, -16));
        camera->transform().SetRotation(LookRotation(Vec3(0, -22, 24)));
        auto block = Primitives::Box(Vec3(0.9f)), ore = Primitives::Box(Vec3(0.3f)),
             bundle = Primitives::Box(Vec3(0.5f, 0.2f, 0.3f));
        auto add = [&](const std::shared_ptr<Mesh>& mesh, int scheme, Vec3 at) {
            GameObject* go = world.CreateGameObject("piece");
            go->transform().SetPosition(at);
            go->AddComponent<MeshFilter>(mesh);
            auto* r = go->AddComponent<MeshRenderer>();
            r->material().color = kOreColors[scheme];
        };
        for (int v = 0; v < 80; ++v) {
            const int row = v / 10;
            for (int b = 0; b < 6; ++b)
                add(block, v % 5, Vec3((v % 10) * 2.0f - 10.0f, b * 0.9f, row * 2.0f));
        }
        for (int i = 0; i < 200; ++i) {
            const int row = i / 20;
            add(ore, i % 5, Vec3((i % 20) - 10.0f, 0.15f, -3.0f - row));
        }
        for (int i = 0; i < 90; ++i) {
            const int row = i / 15;
            add(bundle, 3, Vec3((i % 15) - 7.0f, 0.1f, 18.0f + row));
        }
        GameObject* zone = world.CreateGameObject("zone");
        zone->transform().SetPosition(Vec3(0, 2, -6));
        zone->AddComponent<WorldLabel>()->text = "背包已满，出售矿石";
        auto* fx = world.CreateGameObject("fx")->AddComponent<ParticleEffect>();
        fx->duration = 1e9f;
        fx->count = 40;

        for ([[maybe_unused]] auto _ : state) {
            world.Step(Time::kFixedStep);
            glFinish();
        }
        state.counters["draw_calls"] = renderer.drawCalls();
    }
    platform.Close();
}
BENCHMARK(BM_RenderFullStageFrame)->Unit(benchmark::kMillisecond);
