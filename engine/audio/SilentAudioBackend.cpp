/*
 * Simulates playback with nothing but a table of voices and a clock. Play, Stop and SetParams only
 * change a voice's record; time passes in Advance, which moves the playing voices on and ends or
 * wraps them. A voice is an index into voices_, and the methods taking one go through Find, so a
 * number that is out of range or destroyed is ignored, or reads as not playing at position 0.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

namespace engine {

int SilentAudioBackend::CreateVoice() {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].used) {
            // A destroyed voice's slot is reused, so the other voices keep their numbers.
            voices_[i] = Voice{};
            voices_[i].used = true;
            return static_cast<int>(i);
        }
    }
    // Growing the vector may move the voices, so a pointer from Find must not be kept across this
    // call.
    voices_.emplace_back();
    voices_.back().used = true;
    return static_cast<int>(voices_.size() - 1);
}

void SilentAudioBackend::DestroyVoice(int voice) {
    // Resetting the record marks the slot free and lets go of the clip.
    if (Voice* v = Find(voice)) *v = Voice{};
}

void SilentAudioBackend::Play(int voice, const std::shared_ptr<const AudioClip>& clip,
                              const VoiceParams& params) {
    Voice* v = Find(voice);
    if (!v) return;
    v->clip = clip;
    v->params = params;
    v->position = 0.0;
    // An empty clip plays out at once, as it would on a device.
    v->playing = clip && clip->sampleCount() > 0;
}

void SilentAudioBackend::Stop(int voice) {
    if (Voice* v = Find(voice)) {
        v->playing = false;
        v->position = 0.0;
    }
}

void SilentAudioBackend::SetParams(int voice, const VoiceParams& params) {
    if (Voice* v = Find(voice)) v->params = params;
}

bool SilentAudioBackend::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && v->playing;
}

float SilentAudioBackend::PlaybackPosition(int voice) const {
    const Voice* v = Find(voice);
    return v && v->playing ? static_cast<float>(v->position) : 0.0f;
}

void SilentAudioBackend::Advance(float realSeconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (paused_ || !(realSeconds > 0.0f)) return;
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        const double length = v.clip->length();
        v.position += static_cast<double>(realSeconds) * v.params.pitch;
        if (v.position < length) continue;
        if (v.params.loop) {
            // Keeps the overshoot so the loop stays in time: in a 2 s clip, a voice at 1.9 s moved
            // on by 0.5 s lands at 0.4 s. The remainder also covers a step longer than the whole
            // clip.
            v.position = std::fmod(v.position, length);
        } else {
            v.playing = false;
            v.position = 0.0;
        }
    }
}

// The one place where a voice number is checked; null means out of range or not in use.
SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return nullptr;
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    return v.used ? &v : nullptr;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice) const {
    // Casting const away is harmless here, as the other overload changes nothing.
    return const_cast<SilentAudioBackend*>(this)->Find(voice);
}

}  // namespace engine
