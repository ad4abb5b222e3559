/*
 * Ties a component to one backend voice: Awake takes it, Play, Stop and Sync use it, and OnDestroy
 * gives it back. pushed_ remembers the parameters last sent, so the per-frame Sync calls the
 * backend only after a change. A null audio_ marks a source before Awake or after OnDestroy, which
 * reports nothing playing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// NaN would reach the device as is; treat it as the field's default.
float Clamped(float value, float lo, float hi, float fallback) {
    if (std::isnan(value)) return fallback;
    return std::clamp(value, lo, hi);
}
}  // namespace

void AudioSource::Awake() {
    audio_ = &world().Get<Audio>();
    voice_ = audio_->backend().CreateVoice();
    audio_->Register(this);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (!audio_) return;
    // Audio keeps raw pointers, so a source left registered would have Sync called on it after its
    // destruction.
    audio_->Unregister(this);
    audio_->backend().DestroyVoice(voice_);
    audio_ = nullptr;
    voice_ = -1;
}

VoiceParams AudioSource::Params() const {
    VoiceParams p;
    p.loop = loop;
    p.volume = Clamped(volume, 0.0f, 1.0f, 1.0f);
    p.pitch = Clamped(pitch, VoiceParams::kMinPitch, VoiceParams::kMaxPitch, 1.0f);
    return p;
}

void AudioSource::Play() {
    if (!audio_ || !isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject().name + "' can not play while disabled");
        return;
    }
    pushed_ = Params();
    audio_->backend().Play(voice_, clip, pushed_);
}

void AudioSource::Stop() {
    if (audio_) audio_->backend().Stop(voice_);
}

bool AudioSource::isPlaying() const {
    return audio_ && audio_->backend().IsPlaying(voice_);
}

float AudioSource::time() const {
    return audio_ ? audio_->backend().PlaybackPosition(voice_) : 0.0f;
}

void AudioSource::Sync() {
    const VoiceParams p = Params();
    // Compares clamped values: a volume raised from 1.5 to 2 is 1 both times, so nothing is sent.
    if (p == pushed_) return;
    pushed_ = p;
    audio_->backend().SetParams(voice_, p);
}

}  // namespace engine
