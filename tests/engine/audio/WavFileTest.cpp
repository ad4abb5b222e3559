/*
 * Writes short clips to disk with WriteWav and checks the result byte by byte. The success test
 * reads the whole file back and decodes the header fields with Le, then compares the samples with
 * what ToPcm16 gives for the same clip. The failure test looks at the returned flag and the error
 * text.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "support/TempDir.h"

namespace engine {
namespace {

// Goes from the last byte down, so the first byte ends up lowest: bytes 2C 01 give 0x01, then
// 0x012C, which is 300.
std::uint32_t Le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

TEST(WavFile, WritesA16BitMonoFileThatReadsBackAsTheClip) {
    const testsupport::TempDir dir("mine-wav");
    const std::string path = (dir / "clip.wav").string();
    const AudioClip clip("c", {0.0f, 1.0f, -1.0f, 0.5f, 2.0f});
    ASSERT_TRUE(WriteWav(clip, path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
    // Five samples of two bytes each follow a 44-byte header.
    ASSERT_EQ(b.size(), 44u + 10u);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    EXPECT_EQ(Le(b, 4, 4), 36u + 10u);
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Le(b, 20, 2), 1u);  // PCM
    EXPECT_EQ(Le(b, 22, 2), 1u);  // mono
    EXPECT_EQ(Le(b, 24, 4), 44100u);
    // Bytes per second: 44100 samples of two bytes.
    EXPECT_EQ(Le(b, 28, 4), 88200u);
    EXPECT_EQ(Le(b, 34, 2), 16u);
    EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
    EXPECT_EQ(Le(b, 40, 4), 10u);
    const std::vector<std::int16_t> pcm = clip.ToPcm16();
    for (std::size_t i = 0; i < pcm.size(); ++i)
        EXPECT_EQ(static_cast<std::int16_t>(Le(b, 44 + 2 * i, 2)), pcm[i]) << i;
}

TEST(WavFile, AnUnwritablePathFailsWithTheReason) {
    std::string whyNot;
    EXPECT_FALSE(WriteWav(AudioClip("c", {0.1f}), "/nonexistent-dir/x.wav", &whyNot));
    EXPECT_NE(whyNot.find("/nonexistent-dir/x.wav"), std::string::npos);
}

}  // namespace
}  // namespace engine
