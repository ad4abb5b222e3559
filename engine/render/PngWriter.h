// Writes 8-bit RGBA images as PNG files. The image data is stored uncompressed (deflate
// "stored" blocks), which every PNG reader accepts and needs no compression library:
// about width × height × 4 bytes on disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
public:
    // `rgba` holds width × height × 4 bytes. Rows run from the bottom up when `bottomUp`
    // (OpenGL read-back and Texture order), else from the top down (PNG order).
    // Returns an empty vector when the size is not positive or the data is too short.
    static std::vector<std::uint8_t> Encode(int width, int height, const std::uint8_t* rgba,
                                            std::size_t size, bool bottomUp);
    // Encodes and writes `path`; logs and returns false on any failure.
    static bool Write(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba, bool bottomUp);

    static std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
    static std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);
};

}  // namespace engine
