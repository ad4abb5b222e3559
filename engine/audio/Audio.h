// The world's sound service (World::Get<Audio>()): owns the backend and the list of live
// AudioSources. Created with the world's first AudioSource, it opens the default OpenAL
// device; when sound is switched off for the process (headless runs) or no device opens,
// it uses the silent backend instead and says so in exactly one info line.
// In the Input phase it advances the silent clock by the real frame time and passes source
// settings changed since the last frame to the backend.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

class Audio : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Audio;

    explicit Audio(World& world);
    ~Audio() override;

    // Process-wide, read when a world's Audio is created: the app sets it for --headless,
    // tests for a clock that follows the frames rather than the wall.
    static void SetSoundOff(bool off) { soundOff_ = off; }
    static bool soundOff() { return soundOff_; }

    AudioBackend& backend() { return *backend_; }
    // True when nothing is heard (the silent backend is in use).
    bool silent() const { return silent_; }

    // Holds all of the world's sound (an ad is playing over the game). Pauses nest: sound
    // goes on once every Pause has had its Resume; a Resume without a Pause is ignored.
    void Pause();
    void Resume();
    bool paused() const { return pauses_ > 0; }

    void OnPhase(Phase phase) override;

private:
    friend class AudioSource;
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

    static inline bool soundOff_ = false;

    std::unique_ptr<AudioBackend> backend_;
    bool silent_ = true;
    std::vector<AudioSource*> sources_;
    int pauses_ = 0;
};

}  // namespace engine
