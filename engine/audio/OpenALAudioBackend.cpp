/*
 * Turns voice numbers into OpenAL sources and clips into OpenAL buffers, and starts one on the
 * other. Play takes one of two paths: a clip that is short, rendered or already uploaded starts at
 * once through BufferFor and Start, while a long one is handed to a background job by MakingAside
 * and its voice is put in waiting_. Advance later uploads the finished samples and starts the
 * voices still waiting for them, so it has to be called regularly. The jobs only produce samples;
 * AL calls and changes to the maps stay with the calling thread. Methods that touch AL call
 * MakeCurrent first, because AL calls act on whichever context is current.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL (on WebAudio) has no extension header and no pause extension.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

namespace engine {
namespace {
// Clips longer than this are made beside the main thread when first played.
constexpr float kMadeAsideSeconds = 2.0f;

void ApplyParams(ALuint source, const VoiceParams& params) {
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, params.volume);
    alSourcef(source, AL_PITCH, params.pitch);
}
}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(std::string* whyNot) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (whyNot) *whyNot = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A context that was created but could not be made current still has to be destroyed, and
    // before its device is closed.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (whyNot) *whyNot = "the sound device gave no context";
        return nullptr;
    }
    // Cues are heard at full level wherever the listener is.
    alDistanceModel(AL_NONE);
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(device, context));
}

OpenALAudioBackend::OpenALAudioBackend(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {}

OpenALAudioBackend::~OpenALAudioBackend() {
    making_.clear();  // waits for what is being made
    MakeCurrent();
    // Sources first: a buffer still attached to a source cannot be deleted.
    for (ALuint s : sources_) {
        // A zero slot belongs to a voice already destroyed.
        if (!s) continue;
        alSourceStop(s);
        alDeleteSources(1, &s);
    }
    for (auto& [clip, buffer] : buffers_)
        alDeleteBuffers(1, &buffer.id);
    // A context must not be current when it is destroyed, but one that belongs to someone else is
    // left in place.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenALAudioBackend::MakeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

// Returns 0 both for a number out of range and for a destroyed voice, so callers need one test to
// ignore a bad voice.
unsigned OpenALAudioBackend::SourceOf(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(sources_.size())) return 0;
    return sources_[static_cast<std::size_t>(voice)];
}

int OpenALAudioBackend::CreateVoice() {
    MakeCurrent();
    // Clears any error left by an earlier call, so that the check below reports on alGenSources
    // alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) return -1;
    // Relative to the listener and at offset zero, the source stays at the listener wherever that
    // moves.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // Fills the first free slot before growing the vector. A voice is an index into sources_, so
    // slots are never removed: with voices 0, 1 and 2, destroying 1 leaves 2 valid and the next
    // voice created is 1 again.
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        if (sources_[i] == 0) {
            sources_[i] = source;
            return static_cast<int>(i);
        }
    }
    sources_.push_back(source);
    return static_cast<int>(sources_.size() - 1);
}

void OpenALAudioBackend::DestroyVoice(int voice) {
    ALuint source = SourceOf(voice);
    if (!source) return;
    MakeCurrent();
    // Without this, a later voice given the same number would start the old voice's clip once it
    // was made.
    waiting_.erase(voice);
    alSourceStop(source);
    alDeleteSources(1, &source);
    sources_[static_cast<std::size_t>(voice)] = 0;
}

// Converts and uploads on the calling thread the first time a clip is asked for; after that it is
// a map lookup. Returns 0 when the upload failed.
unsigned OpenALAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.id;
    return MakeBuffer(clip, clip->ToPcm16());
}

unsigned OpenALAudioBackend::MakeBuffer(const std::shared_ptr<const AudioClip>& clip,
                                        const std::vector<std::int16_t>& pcm) {
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    // The size is in bytes: 44100 samples are passed as 88200.
    alBufferData(id, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        // Nothing is stored on failure, so the name is given back here and a later request for the
        // clip tries again.
        alDeleteBuffers(1, &id);
        return 0;
    }
    // The entry shares ownership of the clip, which keeps its address from being reused by another
    // clip while it serves as the key.
    buffers_.emplace(clip.get(), Buffer{clip, id});
    return id;
}

void OpenALAudioBackend::Play(int voice, const std::shared_ptr<const AudioClip>& clip,
                              const VoiceParams& params) {
    ALuint source = SourceOf(voice);
    if (!source) return;
    MakeCurrent();
    // Stopping comes first because AL refuses to change the buffer of a playing source. It also
    // means that a null or empty clip silences the voice.
    alSourceStop(source);
    // The newest Play wins: a clip this voice was still waiting for must not start over it later.
    waiting_.erase(voice);
    if (!clip || clip->sampleCount() == 0) return;
    if (MakingAside(clip)) {
        waiting_[voice] = {clip, params};
        return;
    }
    Start(source, BufferFor(clip), params);
}

// A zero buffer, from a failed upload, leaves the voice silent. The source must already be
// stopped, which Play has seen to on both paths.
void OpenALAudioBackend::Start(unsigned source, unsigned buffer, const VoiceParams& params) {
    if (!buffer) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    ApplyParams(source, params);
    alSourcePlay(source);
}

bool OpenALAudioBackend::MakingAside(const std::shared_ptr<const AudioClip>& clip) {
    // Looked at first so that a second voice asking for the same clip joins the running job
    // instead of starting another.
    for (const Making& m : making_)
        if (m.clip == clip) return true;
    if (clip->rendered() || clip->length() <= kMadeAsideSeconds || buffers_.count(clip.get()) != 0)
        return false;
    Making m;
    m.clip = clip;
    m.result = std::make_shared<Making::Result>();
    // The job captures shared pointers of its own and nothing of the Making, which moves when
    // making_ grows or shrinks.
    m.job = BackgroundJob([clip, result = m.result] {
        result->pcm = clip->ToPcm16();
        // Stored last, with release order: whoever reads true with acquire order also sees the
        // complete pcm.
        result->done.store(true, std::memory_order_release);
    });
    making_.push_back(std::move(m));
    return true;
}

// Looks at the jobs without blocking on unfinished ones. The elapsed time is not needed, since the
// device keeps its own.
void OpenALAudioBackend::Advance(float /*realSeconds*/) {
    if (making_.empty()) return;
    MakeCurrent();
    for (std::size_t i = 0; i < making_.size();) {
        Making& m = making_[i];
        if (!m.result->done.load(std::memory_order_acquire)) {
            ++i;
            continue;
        }
        m.job.Wait();
        // Uploaded even if no voice waits any longer, so the next Play of the clip finds its
        // buffer.
        const ALuint buffer = MakeBuffer(m.clip, m.result->pcm);
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            if (it->second.clip != m.clip) {
                ++it;
                continue;
            }
            // Uses the params stored with the wait, which SetParams may have changed since Play.
            // If the upload failed, Start does nothing and the voice stops counting as playing
            // once its entry is erased.
            if (const ALuint source = SourceOf(it->first)) Start(source, buffer, it->second.params);
            it = waiting_.erase(it);
        }
        // The next job moves into index i, so i is not advanced; m is no longer valid after this.
        making_.erase(making_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void OpenALAudioBackend::Stop(int voice) {
    ALuint source = SourceOf(voice);
    if (!source) return;
    MakeCurrent();
    waiting_.erase(voice);
    alSourceStop(source);
}

void OpenALAudioBackend::SetParams(int voice, const VoiceParams& params) {
    ALuint source = SourceOf(voice);
    if (!source) return;
    // The stored copy must follow too, or Advance would start the clip with the params given to
    // Play.
    if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.params = params;
    MakeCurrent();
    ApplyParams(source, params);
}

bool OpenALAudioBackend::IsPlaying(int voice) const {
    ALuint source = SourceOf(voice);
    if (!source) return false;
    // The source itself is stopped while its clip is being made, so its AL state would give the
    // wrong answer.
    if (waiting_.count(voice) != 0) return true;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenALAudioBackend::PlaybackPosition(int voice) const {
    ALuint source = SourceOf(voice);
    if (!source || waiting_.count(voice) != 0 || !IsPlaying(voice)) return 0.0f;
    ALfloat seconds = 0.0f;
    // Counted in seconds of the clip, not of real time: at pitch 2, one second of playing moves it
    // by about two.
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALAudioBackend::SetPaused(bool paused) {
    // Repeated calls with the same value do nothing.
    if (paused == paused_) return;
    paused_ = paused;
    MakeCurrent();
#ifdef ALC_SOFT_pause_device
    if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
        // Extension functions are looked up at run time; if either is missing, control falls
        // through to muting the listener.
        auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
            alcGetProcAddress(device_, "alcDevicePauseSOFT"));
        auto resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(
            alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
        if (pause && resume) {
            (paused ? pause : resume)(device_);
            return;
        }
    }
#endif
    alListenerf(AL_GAIN, paused ? 0.0f : 1.0f);
}

}  // namespace engine
