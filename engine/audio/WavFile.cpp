#include "engine/audio/WavFile.h"

#include <cstdint>
#include <fstream>

namespace engine {
namespace {
// WAV fields are little-endian whatever the machine.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path, std::string* whyNot) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (whyNot) *whyNot = "can not open " + path + " for writing";
        return false;
    }
    const std::vector<std::int16_t> pcm = clip.ToPcm16();
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    const auto rate = static_cast<std::uint32_t>(clip.frequency());
    out.write("RIFF", 4);
    Put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);  // size of the format chunk
    Put(out, 1, 2);   // PCM
    Put(out, 1, 2);   // mono
    Put(out, rate, 4);
    Put(out, rate * 2, 4);  // bytes per second
    Put(out, 2, 2);         // bytes per frame
    Put(out, 16, 2);        // bits per sample
    out.write("data", 4);
    Put(out, dataBytes, 4);
    for (std::int16_t s : pcm)
        Put(out, static_cast<std::uint16_t>(s), 2);
    out.flush();
    if (!out) {
        if (whyNot) *whyNot = "could not write all of " + path;
        return false;
    }
    return true;
}

}  // namespace engine
