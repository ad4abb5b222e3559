#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::FromPcm16(std::string name,
                                                      const std::vector<std::int16_t>& samples) {
    std::vector<float> floats(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        floats[i] = samples[i] / 32767.0f;
    return std::make_shared<const AudioClip>(std::move(name), std::move(floats));
}

std::vector<std::int16_t> AudioClip::ToPcm16() const {
    std::vector<std::int16_t> out(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        float s = samples_[i];
        if (!std::isfinite(s)) s = std::isinf(s) ? (s > 0 ? 1.0f : -1.0f) : 0.0f;
        s = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
        out[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return out;
}

}  // namespace engine
