/*
 * Cuts an image's rectangle down to its filled share and gives each piece its texture coordinates.
 * Empty rectangles and fills are dropped first and full ones become one quad, so the partial fills
 * work with a share strictly between 0 and 1. A radial fill gets its centre, start and sweep from
 * its method and origin, then is split at the rectangle's corners into triangles whose outer
 * points lie on the edge.
 */
#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// Maps points of the rectangle linearly to the sprite's part of the texture. The rectangle must
// not be empty, as its size is divided by. With x 10, width 200 and a uv range from 0.5 of width
// 0.25, the point x = 110 lies halfway and gets 0.625.
struct Mapper {
    Rect rect;
    Rect uv;
    Vec2 Uv(Vec2 p) const {
        const Vec2 t = (p - rect.min()) / rect.size();
        return uv.min() + t * uv.size();
    }
    ImagePiece Quad(Vec2 min, Vec2 max) const {
        ImagePiece q;
        q.corners = {min, Vec2(max.x, min.y), max, Vec2(min.x, max.y)};
        for (std::size_t i = 0; i < 4; ++i)
            q.uvs[i] = Uv(q.corners[i]);
        return q;
    }
    ImagePiece Triangle(Vec2 a, Vec2 b, Vec2 c) const {
        ImagePiece q;
        q.corners = {a, b, c, c};
        for (std::size_t i = 0; i < 4; ++i)
            q.uvs[i] = Uv(q.corners[i]);
        return q;
    }
};

// Where the ray from `c` (inside the rectangle or on its edge) at `angle` leaves it.
Vec2 Exit(const Rect& r, Vec2 c, float angle) {
    const Vec2 d(std::cos(angle), std::sin(angle));
    constexpr float kEps = 1e-6f;
    // The nearest edge ahead wins. A direction almost parallel to an axis skips that axis's edges,
    // which avoids dividing by nearly zero. In a 4 by 2 rectangle, a ray at 45 degrees from the
    // centre meets the right edge after 2.83 and the top after 1.41, so it leaves through the top.
    float t = std::numeric_limits<float>::max();
    if (d.x > kEps) t = std::min(t, (r.max().x - c.x) / d.x);
    if (d.x < -kEps) t = std::min(t, (r.min().x - c.x) / d.x);
    if (d.y > kEps) t = std::min(t, (r.max().y - c.y) / d.y);
    if (d.y < -kEps) t = std::min(t, (r.min().y - c.y) / d.y);
    const Vec2 p = c + d * std::max(t, 0.0f);
    return {std::clamp(p.x, r.min().x, r.max().x), std::clamp(p.y, r.min().y, r.max().y)};
}

// Centre, start angle (radians, 0 along +x, counter-clockwise) and full sweep of a radial
// fill. Origins: edges bottom, right, top, left; corners lower-left, upper-left,
// upper-right, lower-right.
void RadialFrame(const Image& image, const Rect& r, Vec2& centre, float& start, float& full) {
    // Wraps any origin into 0..3, negative ones too: -1 becomes 3.
    const int origin = ((image.fillOrigin % 4) + 4) % 4;
    const float turn = image.fillClockwise ? -1.0f : 1.0f;
    switch (image.fillMethod) {
        case Image::FillMethod::Radial90: {
            const std::array<Vec2, 4> corners = {r.min(), Vec2(r.x, r.max().y), r.max(),
                                                 Vec2(r.max().x, r.y)};
            const std::array<float, 4> inward = {0.25f * kPi, -0.25f * kPi, -0.75f * kPi,
                                                 0.75f * kPi};
            centre = corners[static_cast<std::size_t>(origin)];
            // Steps back half the sweep from the diagonal, against the turn. Lower-left and
            // clockwise: 45 + 45 = 90 degrees, up the left edge, and the turn ends along the
            // bottom.
            start = inward[static_cast<std::size_t>(origin)] - turn * 0.25f * kPi;
            full = 0.5f * kPi;
            break;
        }
        case Image::FillMethod::Radial180: {
            const Vec2 c = r.center();
            const std::array<Vec2, 4> edges = {Vec2(c.x, r.y), Vec2(r.max().x, c.y),
                                               Vec2(c.x, r.max().y), Vec2(r.x, c.y)};
            const std::array<float, 4> inward = {0.5f * kPi, kPi, -0.5f * kPi, 0.0f};
            centre = edges[static_cast<std::size_t>(origin)];
            // Bottom and clockwise: 90 + 90 = 180 degrees, so the fill starts to the left and
            // passes over the top to the right.
            start = inward[static_cast<std::size_t>(origin)] - turn * 0.5f * kPi;
            full = kPi;
            break;
        }
        default: {
            const std::array<float, 4> outward = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
            centre = r.center();
            start = outward[static_cast<std::size_t>(origin)];
            full = kTwoPi;
            break;
        }
    }
}

void Radial(const Image& image, const Mapper& m, std::vector<ImagePiece>& out) {
    const Rect& r = m.rect;
    Vec2 c;
    float start = 0.0f, full = 0.0f;
    RadialFrame(image, r, c, start, full);
    const float turn = image.fillClockwise ? -1.0f : 1.0f;
    const float sweep = full * image.fillAmount();
    // Angles (from the start, along the turn) where the fan must bend: the corners.
    std::vector<float> bends = {0.0f};
    for (Vec2 corner : {r.min(), Vec2(r.max().x, r.y), r.max(), Vec2(r.x, r.max().y)}) {
        const Vec2 d = corner - c;
        // The origin corner of a Radial90 fill is the centre itself and has no direction.
        if (glm::length(d) < 1e-5f) continue;
        float along = turn * (std::atan2(d.y, d.x) - start);
        // Brings the angle into one positive turn. On a square filled clockwise from the bottom,
        // the lower-left corner comes at 45 degrees and the lower-right at 315; at half fill the
        // bends are 0, 45, 135 and 180, which makes three triangles.
        along = std::fmod(std::fmod(along, kTwoPi) + kTwoPi, kTwoPi);
        // Corners at the very start or end are left out, as they would only add slivers without
        // area.
        if (along > 1e-5f && along < sweep - 1e-5f) bends.push_back(along);
    }
    std::sort(bends.begin(), bends.end());
    // Every bend kept is smaller than the sweep, so adding it last keeps the order.
    bends.push_back(sweep);
    for (std::size_t i = 0; i + 1 < bends.size(); ++i) {
        const Vec2 a = Exit(r, c, start + turn * bends[i]);
        const Vec2 b = Exit(r, c, start + turn * bends[i + 1]);
        out.push_back(m.Triangle(c, a, b));
    }
}

}  // namespace

void BuildImagePieces(const Image& image, Rect rect, std::vector<ImagePiece>& out) {
    // Written as negated comparisons so that a size that is not a number is refused too.
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (image.sprite) uv = image.sprite->uv;
    const Mapper m{rect, uv};
    const float amount = image.fillAmount();
    if (image.type != Image::Type::Filled || amount >= 1.0f) {
        out.push_back(m.Quad(rect.min(), rect.max()));
        return;
    }
    if (amount <= 0.0f) return;
    Vec2 lo = rect.min(), hi = rect.max();
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            // Any origin other than 1 fills from the left. At width 200 and share 0.25, origin 1
            // keeps the right 50 units; the texture is cropped with them, not squeezed.
            if (image.fillOrigin == 1)
                lo.x = hi.x - rect.width * amount;
            else
                hi.x = lo.x + rect.width * amount;
            out.push_back(m.Quad(lo, hi));
            return;
        case Image::FillMethod::Vertical:
            if (image.fillOrigin == 1)
                lo.y = hi.y - rect.height * amount;
            else
                hi.y = lo.y + rect.height * amount;
            out.push_back(m.Quad(lo, hi));
            return;
        default:
            Radial(image, m, out);
            return;
    }
}

}  // namespace engine
