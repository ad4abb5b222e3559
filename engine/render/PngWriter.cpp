/*
 * Builds a whole PNG in memory and then writes it to disk in one go. Encode() turns the pixels
 * into filtered scanlines, wraps those in a zlib stream of stored blocks, and wraps that in PNG
 * chunks; Write() adds the file handling. An empty vector from Encode() is the failure signal that
 * Write() tests. The two checksums serve different layers: Adler-32 closes the zlib stream, CRC-32
 * closes a chunk.
 */
#include "engine/render/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine {
namespace {

const std::array<std::uint32_t, 256>& CrcTable() {
    // Built on first use and shared afterwards; an entry is the CRC of one byte value, worked out
    // bit by bit from the lowest bit.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Most significant byte first, the order that both PNG fields and the zlib checksum use.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4],
              const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, while the CRC below covers the four type bytes as well.
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // An index, not a pointer, since the inserts may move the buffer.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, PngWriter::Crc32(out.data() + typeAt, data.size() + 4));
}

}  // namespace

std::uint32_t PngWriter::Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    const auto& t = CrcTable();
    // Undoing the final inversion lets a caller pass an earlier result as `crc` and continue over
    // the next piece of data.
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = t[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t PngWriter::Adler32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Reducing at each byte keeps both sums below 65521, so neither can overflow and `b` fits
        // the upper 16 bits.
        a = (a + data[i]) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> PngWriter::Encode(int width, int height, const std::uint8_t* rgba,
                                            std::size_t size, bool bottomUp) {
    if (width <= 0 || height <= 0 || !rgba) return {};
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    if (size < stride * static_cast<std::size_t>(height)) return {};

    // Scanlines with filter byte 0 (none), in PNG's top-down order.
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // With a height of 3 and `bottomUp`, rows are read in the order 2, 1, 0.
        const int src = bottomUp ? height - 1 - y : y;
        const std::uint8_t* row = rgba + stride * static_cast<std::size_t>(src);
        raw.push_back(0);
        raw.insert(raw.end(), row, row + stride);
    }

    std::vector<std::uint8_t> z;
    // A stored block costs 5 header bytes; the 16 covers the last block, the 2-byte stream header
    // and the 4-byte checksum.
    z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    z.push_back(0x78);  // deflate, 32K window
    z.push_back(0x01);  // fastest; header check bits make 0x7801 a multiple of 31
    std::size_t at = 0;
    do {
        // A stored block's length field has 16 bits, hence the limit. A 200 × 100 image has 801 ×
        // 100 = 80100 raw bytes and becomes blocks of 65535 and 14565.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        // The lowest bit marks the final block, and the zero type bits above it mean stored.
        z.push_back(last ? 1 : 0);
        // The length goes low byte first, unlike the PNG fields, followed by its complement, which
        // decoders check.
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Taken over the raw scanlines, not over the block headers.
    PutU32(z, Adler32(raw.data(), raw.size()));

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    PutU32(ihdr, static_cast<std::uint32_t>(width));
    PutU32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, no interlace
    PutChunk(png, "IHDR", ihdr);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    return png;
}

bool PngWriter::Write(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba, bool bottomUp) {
    const std::vector<std::uint8_t> png = Encode(width, height, rgba.data(), rgba.size(), bottomUp);
    if (png.empty()) {
        Log::Error("PNG: nothing to write to " + path);
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("PNG: cannot open " + path + " for writing");
        return false;
    }
    const bool wrote = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fwrite may only have filled a buffer, so a full disk can first show up when fclose flushes
    // it.
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed) {
        Log::Error("PNG: writing " + path + " failed");
        // Leaves no truncated image behind.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
