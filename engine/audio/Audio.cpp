/*
 * Picks the backend once, at construction, then drives it: each Input phase first advances the
 * backend's clock, then lets the registered sources push changed settings.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Audio::Audio(World& /*world*/) {
    if (soundOff_) {
        Log::Info("Audio: sound is off; playing silently");
    } else {
        std::string whyNot;
        backend_ = OpenALAudioBackend::Open(&whyNot);
        if (!backend_) Log::Info("Audio: " + whyNot + "; playing silently");
    }
    // Has to be read before the fallback below, after which backend_ is set in either case.
    silent_ = !backend_;
    if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
}

Audio::~Audio() = default;

void Audio::OnPhase(Phase phase) {
    if (phase != Phase::Input) return;
    // This frame's real length is the time since the previous frame's sounds were started.
    backend_->Advance(Time::unscaledDeltaTime);
    for (AudioSource* s : sources_)
        s->Sync();
}

void Audio::Pause() {
    // Only the outermost Pause reaches the backend: after two Pauses the first Resume takes
    // pauses_ from 2 to 1 and the sound stays held.
    if (pauses_++ == 0) backend_->SetPaused(true);
}

void Audio::Resume() {
    if (pauses_ == 0) return;
    if (--pauses_ == 0) backend_->SetPaused(false);
}

void Audio::Register(AudioSource* source) {
    sources_.push_back(source);
}

void Audio::Unregister(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

}  // namespace engine
