// Saving as the game does: a few keys changed and saved at a time (gold every second, a
// stage's progress, the settings) into a store of the game's size, 2500 times, so the
// write-ahead log fills, is folded into the file and started over many times. The saves come
// in runs of 250, 2 ms apart, far more often than the game saves; after each run the saves
// pause for a moment, as the game's do between one event and the next, and the store starts
// its log over in that pause. Reports the longest and the 99th-percentile time the saving
// thread spends in Save().
//
// On a loaded machine the scheduler takes the thread away now and then for a few
// milliseconds, in the middle of whatever it runs; a save during which that happened (an
// involuntary context switch) is counted apart and left out of the figures. Waiting inside a
// save (a sync to the disk, a lock) is a voluntary switch and stays in them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <string>
#include <thread>

#include "BenchGame.h"
#include "engine/store/PlayerPrefs.h"

namespace {

// Far more often than the game saves (gold at most once a second, and at purchases,
// level-ups and stage ends), so that a run folds the log in a few times, with time between
// saves for the work done after one.
constexpr std::chrono::milliseconds kBetweenSaves{2};
// A run of saves, and the pause after it (the game's saves pause for far longer).
constexpr int kRun = 250;
constexpr std::chrono::milliseconds kPause{100};

long InvoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}

}  // namespace

static void BM_SaveStall(benchmark::State& state) {
    bench::BenchStore store;
    using engine::PlayerPrefs;
    for (int i = 0; i < 60; ++i)
        PlayerPrefs::SetString("Key" + std::to_string(i),
                               std::string(40, static_cast<char>('a' + i % 26)));
    PlayerPrefs::Save();
    bench::Samples saves;
    int n = 0, preempted = 0;
    for ([[maybe_unused]] auto _ : state) {
        PlayerPrefs::SetString("Gold", std::to_string(1000.0 + n));
        PlayerPrefs::SetInt("Key" + std::to_string(n % 60), n);
        if (n % 10 == 0)
            PlayerPrefs::SetString("MineActive", std::string(200, static_cast<char>('0' + n % 10)));
        ++n;
        const long switches = InvoluntarySwitches();
        const auto t0 = bench::Samples::Clock::now();
        PlayerPrefs::Save();
        const auto took = bench::Samples::Clock::now() - t0;
        if (InvoluntarySwitches() != switches) {
            ++preempted;
        } else {
            saves.Add(took);
        }
        state.PauseTiming();
        std::this_thread::sleep_for(n % kRun == 0 ? kPause : kBetweenSaves);
        state.ResumeTiming();
    }
    state.counters["save_max_ms"] = saves.Max();
    state.counters["save_p99_ms"] = saves.Percentile(0.99);
    state.counters["save_p50_ms"] = saves.Percentile(0.5);
    state.counters["preempted"] = preempted;
}
BENCHMARK(BM_SaveStall)->Unit(benchmark::kMicrosecond)->Iterations(2500);
