// Plays every sound of the game: twelve effect cues and the background music, one audio
// source each, taken at Start from the component's first thirteen children in the order of
// SoundCue. Two switches gate it: `IsAudio` for the effects and `IsMusic` for the music.
// A switch is read only when a cue starts: switching off stops nothing that already plays,
// and the stop operations work whatever the switches say.
//
// Every cue but the money chime and the two step loops restarts when played again, so a
// quick series of events restarts the cue instead of layering it; the money chime plays
// once however many bundles arrive while it sounds. Starting one step loop stops the other.
//
// One per scene, published in `instance` from Awake to OnDestroy. Main thread only.
#pragma once

#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/presentation/SoundCues.h"

class AudioManager : public engine::Component {
public:
    static inline AudioManager* instance = nullptr;

    // Pitches of the pickaxe blow, drawn with equal chance at every blow.
    static constexpr std::array<float, 3> kHitPitches = {0.9f, 1.0f, 1.1f};

    bool IsAudio = true;  // effects on; the settings popup mirrors it in "IsAudio" (1 = off)
    bool IsMusic = true;  // music on; mirrored in "IsMusic" (1 = off)
    // The music source; the music switch of the settings popup stops it directly.
    engine::AudioSource* BgMusic = nullptr;

    void Awake() override;
    // Binds the sources, then starts the music (if it is on).
    void Start() override;
    void OnDestroy() override;

    void PlayHitSound();
    void PlayFootStepSound();
    void StopFootStepSound();
    void PlayGetMoneySound();
    void PlayGetMineSound();
    void PlayUpgradeSound();
    void PlaySpawnRVSound();
    void PlaySkateStepSound();
    void StopSkateStepSound();
    void PlayGetGemSound();
    void PlayGetBoneSound();
    void PlayBoneCollectSound();
    void PlayTNTSound();
    void PlayGetPickaxeItemSound();
    void PlayMusic();
    void StopMusic();

    // The source bound for `cue`; null before Start or when that child has no source.
    engine::AudioSource* Source(SoundCue cue) const;

private:
    using Field = engine::AudioSource* AudioManager::*;
    // The field bound to each child, in child order (the order of SoundCue).
    static const std::array<Field, kSoundCueCount> kFieldOfChild;

    void BindSources();
    // Stops the effect `source` and plays it from its start, if effects are on.
    void Restart(engine::AudioSource* source);

    engine::AudioSource* _hitSound = nullptr;
    engine::AudioSource* _footStepSound = nullptr;
    engine::AudioSource* _getMoneySound = nullptr;
    engine::AudioSource* _mineSound = nullptr;
    engine::AudioSource* _upgradeSound = nullptr;
    engine::AudioSource* _spawnRVSound = nullptr;
    engine::AudioSource* _skateSound = nullptr;
    engine::AudioSource* _getGemSound = nullptr;
    engine::AudioSource* _getBoneSound = nullptr;
    engine::AudioSource* _boneCollectSound = nullptr;
    engine::AudioSource* _tntSound = nullptr;
    engine::AudioSource* _pickaxeItemSound = nullptr;
};
