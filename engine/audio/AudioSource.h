// Plays one clip at a time on its object. Settings are plain fields, picked up by Play and,
// while playing, at the start of the next frame. Volume in [0, 1]; pitch is the playback
// rate (a clip of length L plays for L / pitch seconds), clamped to [0.01, 4]. Deactivating
// or destroying the object stops the sound.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class Audio;

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;

    // Starts the clip from its beginning, restarting it if it was playing. A source that is
    // not active and enabled does not play (and logs a warning).
    void Play();
    void Stop();
    // True from Play until Stop, or until a non-looping clip has played out.
    bool isPlaying() const;
    // Seconds into the clip (clip time); 0 when not playing.
    float time() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Audio;
    VoiceParams Params() const;
    void Sync();

    Audio* audio_ = nullptr;
    int voice_ = -1;
    VoiceParams pushed_;
};

}  // namespace engine
