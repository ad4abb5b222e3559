/*
 * Holds a clip's samples, given up front or rendered on first request, and converts them to and
 * from 16-bit PCM. The recipe runs through once_, so threads that ask at the same time wait for
 * one render, and rendered_ lets later calls skip that step.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)),
      sampleCount_(static_cast<int>(samples.size())),
      rendered_(true),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleCount, std::function<std::vector<float>()> render)
    : name_(std::move(name)), sampleCount_(std::max(0, sampleCount)), render_(std::move(render)) {
    if (!render_) rendered_.store(true, std::memory_order_release);
}

const std::vector<float>& AudioClip::samples() const {
    if (!rendered()) std::call_once(once_, [this] { Render(); });
    return samples_;
}

void AudioClip::Render() const {
    std::vector<float> made = render_();
    render_ = nullptr;
    if (made.size() != static_cast<std::size_t>(sampleCount_)) {
        Log::Error("AudioClip '" + name_ + "': rendered " + std::to_string(made.size()) +
                   " samples for a clip of " + std::to_string(sampleCount_));
        made.resize(static_cast<std::size_t>(sampleCount_), 0.0f);
    }
    samples_ = std::move(made);
    // Stored last: the release pairs with the acquire in rendered(), so a thread that sees true
    // also sees the finished samples_.
    rendered_.store(true, std::memory_order_release);
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm16(std::string name,
                                                      const std::vector<std::int16_t>& samples) {
    // The input -32768 becomes about -1.00003, which ToPcm16 clamps, so it comes back as -32767.
    std::vector<float> floats(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        floats[i] = samples[i] / 32767.0f;
    return std::make_shared<const AudioClip>(std::move(name), std::move(floats));
}

std::vector<std::int16_t> AudioClip::ToPcm16() const {
    const std::vector<float>& samples = this->samples();
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float s = samples[i];
        // NaN fails both comparisons of the clamp below and would reach lround, which has no
        // specified result for it.
        if (!std::isfinite(s)) s = std::isinf(s) ? (s > 0 ? 1.0f : -1.0f) : 0.0f;
        s = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
        out[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return out;
}

}  // namespace engine
