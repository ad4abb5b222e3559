// Loading a long input script written back to front (every event earlier than the one
// before it): the load must stay n log n however the events are ordered.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/InputScript.h"

namespace {

std::string BackToFront(int events) {
    std::string text = "{\"events\": [";
    for (int i = events; i >= 1; --i) {
        text += "{\"frame\": " + std::to_string(i) + ", \"key\": \"space\"}";
        if (i > 1) text += ",";
    }
    return text + "]}";
}

void BM_LoadScriptBackToFront(benchmark::State& state) {
    const std::string text = BackToFront(static_cast<int>(state.range(0)));
    for ([[maybe_unused]] auto _ : state) {
        std::string error;
        auto script = engine::InputScript::Parse(text, error);
        benchmark::DoNotOptimize(script);
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_LoadScriptBackToFront)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
