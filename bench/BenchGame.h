// What a benchmark of the real game runs in: a store in a fresh temporary directory, the
// process state of a headless game (seeded random, sound off, a recording SDK, a 1080×1920
// screen) and figures of a series of timed frames.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/store/PlayerPrefs.h"
#include "support/HeadlessGame.h"
#include "support/TempDir.h"

namespace bench {

class BenchStore {
public:
    BenchStore() { engine::PlayerPrefs::Open(dir_.path().string()); }
    ~BenchStore() { engine::PlayerPrefs::Close(); }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

private:
    testsupport::TempDir dir_{"mine-bench"};
};

// Milliseconds of each of a series of samples; Percentile(0.5) is the median.
class Samples {
public:
    using Clock = std::chrono::steady_clock;
    void Add(Clock::duration d) {
        ms_.push_back(std::chrono::duration<double, std::milli>(d).count());
    }
    double Percentile(double p) {
        if (ms_.empty()) return 0.0;
        std::sort(ms_.begin(), ms_.end());
        const auto i =
            static_cast<std::size_t>(std::lround(p * static_cast<double>(ms_.size() - 1)));
        return ms_[std::min(i, ms_.size() - 1)];
    }
    double Max() { return Percentile(1.0); }

private:
    std::vector<double> ms_;
};

}  // namespace bench
