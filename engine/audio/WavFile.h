// Writes a clip as a 16-bit mono PCM WAV file at the clip's frequency, so a person can
// listen to what the synthesiser made.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// Overwrites `path`. False, with the reason in `whyNot` if given, when it can not be written.
bool WriteWav(const AudioClip& clip, const std::string& path, std::string* whyNot = nullptr);

}  // namespace engine
