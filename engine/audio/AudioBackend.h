// What plays sound for one world: a set of voices, each playing one clip at a time.
// The Audio service owns the backend; AudioSources own one voice each.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

// How a voice plays. Volume in [0, 1]; pitch is the playback-rate factor in
// [kMinPitch, kMaxPitch] (a clip of length L plays for L / pitch seconds).
struct VoiceParams {
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 4.0f;

    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;

    bool operator==(const VoiceParams&) const = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A short name for logs ("silent", "OpenAL").
    virtual const char* name() const = 0;
    // A new stopped voice, or -1 when none can be made.
    virtual int CreateVoice() = 0;
    // Stops and frees the voice; its id may be handed out again.
    virtual void DestroyVoice(int voice) = 0;
    // Starts `clip` from its beginning, restarting the voice if it was playing. The backend
    // keeps the clip alive for as long as it may play it.
    virtual void Play(int voice, const std::shared_ptr<const AudioClip>& clip,
                      const VoiceParams& params) = 0;
    virtual void Stop(int voice) = 0;
    // Changes loop, volume and pitch of a voice, playing or not.
    virtual void SetParams(int voice, const VoiceParams& params) = 0;
    // True from Play until Stop, or until a non-looping clip has played out.
    virtual bool IsPlaying(int voice) const = 0;
    // Seconds into the clip (clip time, not scaled by pitch); 0 when stopped.
    virtual float PlaybackPosition(int voice) const = 0;
    // Real seconds have passed. Backends that play on their own clock ignore it.
    virtual void Advance(float /*realSeconds*/) {}
    // Holds every voice where it is (nothing is heard, playing voices stay playing and
    // keep their place) or lets them go on. Voices started while paused wait too.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
