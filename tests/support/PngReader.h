// Reads back the PNG files the engine writes (8-bit RGBA, no interlace, deflate "stored"
// blocks), checking signature, chunk CRCs and the Adler sum. Rows come out top down.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/PngWriter.h"

namespace testing_png {

// ReadFile loads a file's bytes and Decode turns them into an Image in three passes: the IDAT
// payloads are joined, their blocks are unpacked into filtered rows, and the rows are copied
// without their filter bytes. The first check that fails ends the decoding with its reason in
// `error`. The size may be set by then, so test that `error` is empty before reading pixels.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
    std::string error;
    // Pixel with y counted from the bottom, as the screen counts.
    const std::uint8_t* AtScreen(int x, int y) const {
        // In an image 480 high, y = 0 reads row 479, the last one stored.
        return &rgba[(static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) *
                     4];
    }
};

inline std::uint32_t U32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

inline Image Decode(const std::vector<std::uint8_t>& png) {
    Image img;
    const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(sig, sig + 8, png.begin()))
        return img.error = "signature", img;
    std::vector<std::uint8_t> z;
    // The 12 bytes around a chunk's data are its length, type and CRC, four each.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t len = U32(&png[at]);
        if (at + 12 + len > png.size()) return img.error = "chunk past end", img;
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::uint8_t* data = &png[at + 8];
        // The CRC covers the type and the data but not the length, hence len + 4 from the type on.
        if (engine::PngWriter::Crc32(&png[at + 4], len + 4) != U32(data + len))
            return img.error = "crc of " + type, img;
        if (type == "IHDR") {
            img.width = static_cast<int>(U32(data));
            img.height = static_cast<int>(U32(data + 4));
            if (data[8] != 8 || data[9] != 6) return img.error = "not rgba8", img;
        } else if (type == "IDAT") {
            // A deflate block may run across IDAT chunks, so they are joined before unpacking.
            z.insert(z.end(), data, data + len);
        }
        at += 12 + len;
    }
    std::vector<std::uint8_t> raw;
    // Skips the two-byte zlib header.
    std::size_t p = 2;
    for (bool last = false; !last;) {
        if (p + 5 > z.size()) return img.error = "deflate truncated", img;
        last = z[p] & 1;
        if ((z[p] >> 1) != 0) return img.error = "not a stored block", img;
        // Block lengths are little-endian, unlike the chunk fields: 0x34 0x12 gives 4660. The next
        // two bytes hold the complement, here 0xCB 0xED.
        const std::size_t n = z[p + 1] | (z[p + 2] << 8);
        if (static_cast<std::size_t>((z[p + 3] | (z[p + 4] << 8)) ^ 0xFFFF) != n)
            return img.error = "block length", img;
        p += 5;
        if (p + n > z.size()) return img.error = "block past end", img;
        raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(p),
                   z.begin() + static_cast<std::ptrdiff_t>(p + n));
        p += n;
    }
    if (p + 4 > z.size() || U32(&z[p]) != engine::PngWriter::Adler32(raw.data(), raw.size()))
        return img.error = "adler", img;
    const std::size_t stride = static_cast<std::size_t>(img.width) * 4;
    // Each row has a filter byte in front: 2 × 3 pixels make (8 + 1) * 3 = 27 bytes.
    if (raw.size() != (stride + 1) * static_cast<std::size_t>(img.height))
        return img.error = "size", img;
    for (int y = 0; y < img.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * (stride + 1);
        if (raw[row] != 0) return img.error = "filter", img;
        img.rgba.insert(img.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(row + 1),
                        raw.begin() + static_cast<std::ptrdiff_t>(row + 1 + stride));
    }
    return img;
}

inline Image ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // A file that can't be opened gives no bytes, which Decode reports as "signature".
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    return Decode(bytes);
}

}  // namespace testing_png
