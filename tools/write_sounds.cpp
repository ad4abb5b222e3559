// Writes every sound cue and the music as WAV files, to listen to them:
//   write_sounds [DIR]     (DIR defaults to build/sounds)
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/audio/WavFile.h"
#include "game/presentation/SoundCues.h"

// Goes through the cues in number order, fetching each clip and saving it under its cue's name;
// the first failure ends the run with exit code 1, and files written before it stay.
int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "build/sounds";
    std::error_code error;
    // Makes missing parents too, and a directory that already exists is no error, so repeated runs
    // work.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "write_sounds: can not make %s: %s\n", dir.c_str(),
                     error.message().c_str());
        return 1;
    }
    for (int i = 0; i < kSoundCueCount; ++i) {
        // Relies on the cues being numbered from 0 to kSoundCueCount - 1 without gaps.
        const auto cue = static_cast<SoundCue>(i);
        const auto clip = SoundCues::Get(cue);
        // Names must be unique, or two cues would share one path.
        const std::string path = (dir / (std::string(SoundCues::Name(cue)) + ".wav")).string();
        std::string whyNot;
        if (!engine::WriteWav(*clip, path, &whyNot)) {
            std::fprintf(stderr, "write_sounds: %s\n", whyNot.c_str());
            return 1;
        }
        std::printf("%s  %.2f s%s\n", path.c_str(), clip->length(),
                    SoundCues::IsLoop(cue) ? "  (loop)" : "");
    }
    return 0;
}
