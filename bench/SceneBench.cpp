// The real game scene of stage 19 under a heavy load (200 loose ore pieces, 90 money
// bundles, 3 AI miners; tests/support/HeavyScene.h), stepped headless (logic time per frame,
// heap allocations per frame, while warming and after a minute) with no input and with the
// autoplay bot playing, and rendered offscreen at 540×960 (draw calls, the vertices and
// triangles of the mesh pass, the time of a frame with its drawing finished, and the time
// from frame to frame in the game's own loop).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>

#include "BenchGame.h"
#include "alloc/AllocationCounter.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "game/scene/AutoPlay.h"
#include "support/HeavyScene.h"

namespace {

constexpr int kWarmFrames = 120;
// After the timed frames: a minute more, then the frames whose allocations are the steady
// figure (pools, kept lists and the bot's look-ups at their size by then).
constexpr int kSteadyWarmFrames = 3600;
constexpr int kSteadyFrames = 600;
// Frames of the offscreen run stepped as the game's loop steps them.
constexpr int kLoopFrames = 60;

// Steps `world` once per iteration; reports logic ms per frame (p50, p99) and heap
// allocations per frame, of those frames (warming) and at steady state.
void StepAndMeasure(benchmark::State& state, engine::World& world) {
    for (int i = 0; i < kWarmFrames; ++i)
        world.Step(engine::Time::kFixedStep);
    bench::Samples frames;
    long long allocations = 0;
    // Only the step is counted: the samples' own list and the counters the benchmark
    // library keeps are not the game's.
    for ([[maybe_unused]] auto _ : state) {
        const auto t0 = bench::Samples::Clock::now();
        {
            const testsupport::CountAllocations counting;
            world.Step(engine::Time::kFixedStep);
            allocations += counting.count();
        }
        frames.Add(bench::Samples::Clock::now() - t0);
    }
    state.counters["logic_p50_ms"] = frames.Percentile(0.5);
    state.counters["logic_p99_ms"] = frames.Percentile(0.99);
    state.counters["allocs_per_frame_warming"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    for (int i = 0; i < kSteadyWarmFrames; ++i)
        world.Step(engine::Time::kFixedStep);
    long long steady = 0;
    {
        const testsupport::CountAllocations counting;
        for (int i = 0; i < kSteadyFrames; ++i)
            world.Step(engine::Time::kFixedStep);
        steady = counting.count();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(steady) / static_cast<double>(kSteadyFrames);
}

}  // namespace

static void BM_HeavySceneHeadless(benchmark::State& state) {
    bench::BenchStore store;
    testsupport::HeadlessGame env(7);
    auto world = std::make_unique<engine::World>();
    const testsupport::HeavyScene scene = testsupport::BuildHeavyScene(*world);
    state.counters["ai_miners"] = scene.aiMiners;
    StepAndMeasure(state, *world);
    world.reset();
}
BENCHMARK(BM_HeavySceneHeadless)->Unit(benchmark::kMillisecond)->Iterations(600);

static void BM_HeavySceneAutoplay(benchmark::State& state) {
    bench::BenchStore store;
    testsupport::HeadlessGame env(7);
    auto world = std::make_unique<engine::World>();
    world->Get<engine::InputService>().SetSource(std::make_shared<AutoPlay>(*world));
    testsupport::BuildHeavyScene(*world);
    StepAndMeasure(state, *world);
    world.reset();
}
BENCHMARK(BM_HeavySceneAutoplay)->Unit(benchmark::kMillisecond)->Iterations(600);

// Needs a display or SDL_VIDEODRIVER=offscreen; skipped when no GL ES 3 context opens.
static void BM_HeavySceneOffscreen(benchmark::State& state) {
    bench::BenchStore store;
    testsupport::HeadlessGame env(7);
    engine::Platform platform;
    engine::PlatformOptions options;
    options.vsync = false;
    if (!platform.Open(options)) {
        state.SkipWithError("no GL ES 3 context (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    engine::Screen::width = options.width;
    engine::Screen::height = options.height;
    {
        auto world = std::make_unique<engine::World>();
        engine::Renderer& renderer = world->Get<engine::Renderer>();
        if (!renderer.Init()) {
            state.SkipWithError("the renderer cannot start");
            return;
        }
        testsupport::BuildHeavyScene(*world);
        for (int i = 0; i < 30; ++i) {
            world->Step(engine::Time::kFixedStep);
            platform.SwapBuffers();
        }
        bench::Samples frames;
        for ([[maybe_unused]] auto _ : state) {
            const auto t0 = bench::Samples::Clock::now();
            world->Step(engine::Time::kFixedStep);
            glFinish();
            frames.Add(bench::Samples::Clock::now() - t0);
            platform.SwapBuffers();
        }
        // The same frames as the game's own loop runs them: no wait for the drawing, the
        // swap's pacing keeps one frame queued, so a frame's drawing overlaps the next
        // frame's logic. Frame to frame.
        bench::Samples loop;
        auto last = bench::Samples::Clock::now();
        for (int i = 0; i < kLoopFrames; ++i) {
            world->Step(engine::Time::kFixedStep);
            platform.SwapBuffers();
            const auto now = bench::Samples::Clock::now();
            loop.Add(now - last);
            last = now;
        }
        state.counters["loop_p50_ms"] = loop.Percentile(0.5);
        state.counters["draw_calls"] = renderer.drawCalls();
        state.counters["vertices"] = static_cast<double>(renderer.stats().vertices);
        state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
        state.counters["frame_p50_ms"] = frames.Percentile(0.5);
        state.counters["frame_p99_ms"] = frames.Percentile(0.99);
        world.reset();
    }
    platform.Close();
}
BENCHMARK(BM_HeavySceneOffscreen)->Unit(benchmark::kMillisecond)->Iterations(60);
