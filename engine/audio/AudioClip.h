// A mono sound: PCM samples at 44100 per second, kept as floats in [-1, 1]. Immutable once
// made, so one clip can be shared by any number of sources (hold it by shared_ptr).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kFrequency = 44100;  // samples per second

    // Float samples, nominally in [-1, 1]; anything outside (or NaN) is tamed on output.
    AudioClip(std::string name, std::vector<float> samples);
    // 16-bit signed samples, full scale ±32767.
    static std::shared_ptr<const AudioClip> FromPcm16(std::string name,
                                                      const std::vector<std::int16_t>& samples);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleCount() const { return static_cast<int>(samples_.size()); }
    int frequency() const { return kFrequency; }
    // Seconds of sound at pitch 1.
    float length() const { return static_cast<float>(samples_.size()) / kFrequency; }

    // The samples as 16-bit PCM: clamped to full scale, NaN as silence.
    std::vector<std::int16_t> ToPcm16() const;

private:
    std::string name_;
    std::vector<float> samples_;
};

}  // namespace engine
