// A mono sound: PCM samples at 44100 per second, kept as floats in [-1, 1]. Immutable once
// made, so one clip can be shared by any number of sources (hold it by shared_ptr).
//
// A clip may also be made from a recipe whose length is known up front: its samples are
// rendered the first time anything asks for them (a backend that plays sound out loud), so a
// run that only keeps time with its clips (the silent backend) never pays for making them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kFrequency = 44100;  // samples per second

    // Float samples, nominally in [-1, 1]; anything outside (or NaN) is tamed on output.
    AudioClip(std::string name, std::vector<float> samples);
    // A clip of `sampleCount` samples that `render` makes on first use, once, from any thread.
    // Should render return another count, the samples are cut or padded with silence to
    // `sampleCount` (and an error is logged), so the clip's length never changes.
    AudioClip(std::string name, int sampleCount, std::function<std::vector<float>()> render);
    // 16-bit signed samples, full scale ±32767.
    static std::shared_ptr<const AudioClip> FromPcm16(std::string name,
                                                      const std::vector<std::int16_t>& samples);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // The samples, rendered first if the clip was made from a recipe.
    const std::vector<float>& samples() const;
    int sampleCount() const { return sampleCount_; }
    int frequency() const { return kFrequency; }
    // Seconds of sound at pitch 1.
    float length() const { return static_cast<float>(sampleCount_) / kFrequency; }
    // Whether the samples exist yet (always, unless made from a recipe not yet asked for).
    bool rendered() const { return rendered_.load(std::memory_order_acquire); }

    // The samples as 16-bit PCM: clamped to full scale, NaN as silence.
    std::vector<std::int16_t> ToPcm16() const;

private:
    void Render() const;

    std::string name_;
    int sampleCount_ = 0;
    mutable std::function<std::vector<float>()> render_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> rendered_{false};
    mutable std::vector<float> samples_;
};

}  // namespace engine
