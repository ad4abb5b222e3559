// A backend that makes no sound but keeps time: each playing voice advances through its
// clip by real seconds × pitch, ends when a non-looping clip has played out, and wraps
// when looping. Headless runs and machines without a sound device use it, so that game
// code sees the same is-playing state it would see with sound.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, const std::shared_ptr<const AudioClip>& clip,
              const VoiceParams& params) override;
    void Stop(int voice) override;
    void SetParams(int voice, const VoiceParams& params) override;
    bool IsPlaying(int voice) const override;
    float PlaybackPosition(int voice) const override;
    // Paused, the clock of every voice stands still.
    void Advance(float realSeconds) override;
    void SetPaused(bool paused) override { paused_ = paused; }

private:
    struct Voice {
        bool used = false;
        bool playing = false;
        double position = 0.0;  // seconds into the clip
        VoiceParams params;
        std::shared_ptr<const AudioClip> clip;
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;

    std::vector<Voice> voices_;
    bool paused_ = false;
};

}  // namespace engine
