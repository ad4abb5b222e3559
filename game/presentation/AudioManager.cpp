/*
 * Keeps each sound's source in a named member, reached by name in the play methods and by cue
 * number through a table of member pointers. Start fills the members through that table and then
 * asks for music. Play and stop calls skip a null member, so a missing source silences its own cue
 * and no other.
 */
#include "game/presentation/AudioManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

using engine::AudioSource;

// Entry i is the member that child i fills: child 0 gives _hitSound, child 12 BgMusic. Reordering
// the entries, the SoundCue values or the scene's children alone would swap sounds.
const std::array<AudioManager::Field, kSoundCueCount> AudioManager::kFieldOfChild = {
    &AudioManager::_hitSound,      &AudioManager::_footStepSound,
    &AudioManager::_getMoneySound, &AudioManager::_mineSound,
    &AudioManager::_upgradeSound,  &AudioManager::_spawnRVSound,
    &AudioManager::_skateSound,    &AudioManager::_getGemSound,
    &AudioManager::_getBoneSound,  &AudioManager::_boneCollectSound,
    &AudioManager::_tntSound,      &AudioManager::_pickaxeItemSound,
    &AudioManager::BgMusic,
};

void AudioManager::Awake() {
    instance = this;
}

void AudioManager::OnDestroy() {
    // If another instance has since taken the pointer in its Awake, it stays published.
    if (instance == this) instance = nullptr;
}

void AudioManager::Start() {
    // Binding must come first, since PlayMusic returns at once while BgMusic is null.
    BindSources();
    PlayMusic();
}

void AudioManager::BindSources() {
    for (int i = 0; i < kSoundCueCount; ++i) {
        // The count is tested first, so a manager with fewer than thirteen children gets null for
        // the rest.
        engine::Transform* child = i < transform().childCount() ? transform().GetChild(i) : nullptr;
        AudioSource* source = child ? child->gameObject().GetComponent<AudioSource>() : nullptr;
        if (!source) {
            engine::Log::Warning("AudioManager: child " + std::to_string(i) +
                                 " has no audio source; " +
                                 SoundCues::Name(static_cast<SoundCue>(i)) + " stays silent");
        }
        this->*kFieldOfChild[static_cast<std::size_t>(i)] = source;
    }
}

AudioSource* AudioManager::Source(SoundCue cue) const {
    const int i = static_cast<int>(cue);
    // A cast can yield a cue outside the table, which must not be used as an index.
    if (i < 0 || i >= kSoundCueCount) return nullptr;
    return this->*kFieldOfChild[static_cast<std::size_t>(i)];
}

void AudioManager::Restart(AudioSource* source) {
    if (!IsAudio || !source) return;
    source->Stop();
    source->Play();
}

void AudioManager::PlayHitSound() {
    // Restart doesn't fit here because the pitch has to be set between stopping and playing.
    if (!IsAudio || !_hitSound) return;
    _hitSound->Stop();
    _hitSound->pitch = kHitPitches[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(kHitPitches.size())))];
    _hitSound->Play();
}

void AudioManager::PlayFootStepSound() {
    if (!IsAudio || !_footStepSound) return;
    // Reached only with effects on and a footstep source bound; otherwise a running skate loop is
    // left alone.
    if (_skateSound && _skateSound->isPlaying()) _skateSound->Stop();
    _footStepSound->Play();
}

void AudioManager::StopFootStepSound() {
    if (_footStepSound) _footStepSound->Stop();
}

void AudioManager::PlayGetMoneySound() {
    if (!IsAudio || !_getMoneySound || _getMoneySound->isPlaying()) return;
    _getMoneySound->Play();
}

void AudioManager::PlayGetMineSound() {
    Restart(_mineSound);
}
void AudioManager::PlayUpgradeSound() {
    Restart(_upgradeSound);
}
void AudioManager::PlaySpawnRVSound() {
    Restart(_spawnRVSound);
}

void AudioManager::PlaySkateStepSound() {
    if (!IsAudio || !_skateSound) return;
    if (_footStepSound && _footStepSound->isPlaying()) _footStepSound->Stop();
    _skateSound->Play();
}

void AudioManager::StopSkateStepSound() {
    if (_skateSound) _skateSound->Stop();
}

void AudioManager::PlayGetGemSound() {
    Restart(_getGemSound);
}
void AudioManager::PlayGetBoneSound() {
    Restart(_getBoneSound);
}
void AudioManager::PlayBoneCollectSound() {
    Restart(_boneCollectSound);
}
void AudioManager::PlayTNTSound() {
    Restart(_tntSound);
}
void AudioManager::PlayGetPickaxeItemSound() {
    Restart(_pickaxeItemSound);
}

void AudioManager::PlayMusic() {
    if (!IsMusic || !BgMusic) return;
    BgMusic->Play();
}

void AudioManager::StopMusic() {
    if (BgMusic) BgMusic->Stop();
}
