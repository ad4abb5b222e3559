/*
 * Compares Euler with a rotation composed from three axis rotations, over a grid of angles. The
 * comparison is on the bits of the four quaternion parts, so even a differing sign of zero fails.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/core/Math.h"

using namespace engine;

namespace {

// Comparing floats with == would let 0.0 pass for -0.0; their bit patterns differ.
std::array<std::uint32_t, 4> Bits(Quat q) {
    std::array<std::uint32_t, 4> bits{};
    const float parts[4] = {q.w, q.x, q.y, q.z};
    for (int i = 0; i < 4; ++i)
        std::memcpy(&bits[static_cast<std::size_t>(i)], &parts[i], sizeof(float));
    return bits;
}

// The rotation Euler stands for, built the plain way: z first, then x, then y.
Quat Composed(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
           glm::angleAxis(r.z, Vec3(0, 0, 1));
}

TEST(Euler, GivesTheComposedRotationBitForBitAlsoWithZeroAndNegativeZeroAngles) {
    // Both zeros and the tiny angles beside them are here to catch a shortcut for zero angles that
    // alters a sign or a last bit.
    const float angles[] = {0.0f,  -0.0f, 1e-30f,  -1e-30f, 0.7f,
                            -8.0f, 32.0f, -140.0f, 90.0f,   359.9f};
    for (float x : angles) {
        for (float y : angles) {
            for (float z : {0.0f, -0.0f, 10.0f, -35.0f}) {
                const Vec3 d(x, y, z);
                const Quat got = Euler(d);
                const Quat want = Composed(d);
                EXPECT_EQ(Bits(got), Bits(want)) << "at " << x << ", " << y << ", " << z;
            }
        }
    }
}

}  // namespace
