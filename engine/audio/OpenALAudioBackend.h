// Plays voices through OpenAL Soft: one AL source per voice, one AL buffer per clip (16-bit
// mono, uploaded on the first Play of that clip and kept, with the clip, until the backend
// closes). Sounds are not placed in space: every voice plays at the listener.
//
// A long clip not made yet (the music) is made and converted beside the main thread, so
// that starting it does not hold up a frame: its voice counts as playing from Play on and
// is heard once the samples are there (Advance looks each frame). Short cues are made at
// once, as their first Play asks.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/platform/BackgroundJob.h"

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace engine {

class OpenALAudioBackend : public AudioBackend {
public:
    // Opens the default device with a context of its own; null when that fails, with the
    // reason in `whyNot` if given.
    static std::unique_ptr<OpenALAudioBackend> Open(std::string* whyNot = nullptr);
    ~OpenALAudioBackend() override;
    OpenALAudioBackend(const OpenALAudioBackend&) = delete;
    OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

    const char* name() const override { return "OpenAL"; }
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, const std::shared_ptr<const AudioClip>& clip,
              const VoiceParams& params) override;
    void Stop(int voice) override;
    void SetParams(int voice, const VoiceParams& params) override;
    // From AL_SOURCE_STATE.
    bool IsPlaying(int voice) const override;
    float PlaybackPosition(int voice) const override;
    // Starts the voices whose clips have been made meanwhile.
    void Advance(float realSeconds) override;
    // Pauses the whole device (ALC_SOFT_pause_device); without that extension the listener
    // is muted instead, and voices play on unheard.
    void SetPaused(bool paused) override;

private:
    OpenALAudioBackend(ALCdevice* device, ALCcontext* context);
    // OpenAL has one current context per process; another world may have taken it.
    void MakeCurrent() const;
    unsigned SourceOf(int voice) const;
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    unsigned MakeBuffer(const std::shared_ptr<const AudioClip>& clip,
                        const std::vector<std::int16_t>& pcm);
    void Start(unsigned source, unsigned buffer, const VoiceParams& params);
    // Whether the clip is being made beside the main thread (and now starts being made if
    // it is long and not made yet).
    bool MakingAside(const std::shared_ptr<const AudioClip>& clip);

    struct Buffer {
        std::shared_ptr<const AudioClip> clip;
        unsigned id = 0;
    };

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<unsigned> sources_;  // by voice id; 0 = free slot
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    // A clip being made beside the main thread, and the voices waiting for it.
    struct Making {
        struct Result {
            std::atomic<bool> done{false};
            std::vector<std::int16_t> pcm;
        };
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<Result> result;
        BackgroundJob job;
    };
    struct Waiting {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
    };
    std::vector<Making> making_;
    std::unordered_map<int, Waiting> waiting_;  // by voice
    bool paused_ = false;
};

}  // namespace engine
