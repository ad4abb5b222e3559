/*
 * Paints the interface pictures in code, from signed distance functions, instead of loading image
 * files. Each public function gives Cached a key and a painter and gets a sprite back at once,
 * with its texture still unpainted. When the texture's paint hook runs, the painter fills a Raster
 * layer by layer, later layers over earlier ones, and ToSprite converts the result to bytes that
 * are moved into the cached texture. In all the pictures y grows upwards.
 */
#include "game/ui/HudArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace HudArt {
namespace {

// Many shapes below use literal coordinates made for 96 pixels, so changing this value alone would
// not rescale them.
constexpr int kIcon = 96;  // icon textures are kIcon × kIcon pixels

using Sdf = std::function<float(Vec2)>;  // signed distance in pixels, negative inside

float Circle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

// A rounded rectangle. `half` includes the corners, so r rounds inwards and should not exceed
// either half side. With half (32, 28) and r 12, a point 40 to the right of the centre has q =
// (20, -16) and gives 20 + 0 - 12 = 8, its distance from the side.
float Box(Vec2 p, Vec2 c, Vec2 half, float r) {
    const Vec2 q = glm::abs(p - c) - half + Vec2(r);
    // The first term measures points beyond a side or corner, the second those inside. At the
    // centre of the same box q is (-20, -16), giving 0 - 16 - 12 = -28, the distance to the nearer
    // side.
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A line of half width r with round ends. The two ends must differ, since the squared length is a
// divisor.
float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    // The position of the nearest point along the line, 0 at a and 1 at b. Clamping it makes
    // points past an end measure from that end, which rounds the caps.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// A convex polygon, either winding: the largest distance outside any edge's line (exact
// along edges, a little short near corners, which is all antialiasing needs).
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    // Twice the signed area. Its sign gives the winding, and `side` uses it to make the inside
    // negative for both directions.
    float area = 0.0f;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Vec2 a = v[i], b = v[(i + 1) % v.size()];
        area += a.x * b.y - b.x * a.y;
    }
    const float side = area >= 0.0f ? 1.0f : -1.0f;
    float d = -1e9f;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Vec2 a = v[i], b = v[(i + 1) % v.size()];
        const Vec2 e = glm::normalize(b - a);
        // The cross product is the distance to the left of the edge. For a counterclockwise shape
        // with an edge running right along y = 0, a point at y = 3 gives -3, inside. Neighbouring
        // corners must differ, or the edge has no direction.
        d = std::max(d, -side * (e.x * (p.y - a.y) - e.y * (p.x - a.x)));
    }
    return d;
}

// Positive angles turn counterclockwise, as y grows upwards.
Vec2 Rotate(Vec2 p, Vec2 c, float degrees) {
    const float a = glm::radians(degrees);
    const Vec2 d = p - c;
    return c + Vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

// A canvas of float colours that starts fully transparent. Colour is stored without being
// multiplied by alpha, which is why Fill divides by the combined alpha. Row 0 is the bottom of the
// picture.
class Raster {
public:
    Raster(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), Vec4(0.0f)) {}

    // Paints `color` (which may vary over the picture) where `sdf` is inside, antialiased.
    void Fill(const Sdf& sdf, const std::function<Vec4(Vec2)>& color) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Turns the distance at the pixel's centre into a share of coverage: -0.5 or less
                // gives 1, 0 gives 0.5, and 0.5 or more gives 0. The edge is thus one pixel wide,
                // which holds only if the sdf measures in pixels.
                const float cover = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                Vec4 src = color(p);
                src.a *= cover;
                Vec4& dst = px_[At(x, y)];
                // Lays the new colour over the old one. With both alphas at 0.5, a is 0.5 + 0.5 *
                // 0.5 = 0.75, and the new colour weighs 0.5 / 0.75, two thirds of the mix.
                const float a = src.a + dst.a * (1.0f - src.a);
                // A fully transparent colour on an empty pixel would otherwise divide by zero.
                if (a <= 0.0f) continue;
                const Vec3 rgb = (Vec3(src) * src.a + Vec3(dst) * dst.a * (1.0f - src.a)) / a;
                dst = Vec4(rgb, a);
            }
        }
    }
    void Fill(const Sdf& sdf, Vec4 color) {
        Fill(sdf, [color](Vec2) { return color; });
    }

    SpritePtr ToSprite(const std::string& name) const {
        auto tex = std::make_shared<engine::Texture>();
        tex->name = name;
        tex->repeat = false;
        tex->Resize(w_, h_);
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                // Clamping comes before the conversion so that no channel leaves the byte range;
                // rounding then takes 0.5 to 128.
                const Vec4 c = glm::clamp(px_[At(x, y)], 0.0f, 1.0f);
                std::uint8_t* out = tex->Pixel(x, y);
                for (int k = 0; k < 4; ++k)
                    out[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
            }
        }
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name;
        sprite->texture = std::move(tex);
        return sprite;
    }

private:
    std::size_t At(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
               static_cast<std::size_t>(x);
    }

    int w_, h_;
    std::vector<Vec4> px_;
};

// One sprite per key for the whole run, named by its key. Its texture is painted (by `make`)
// the first time it is drawn, so pictures that are never shown are never painted.
SpritePtr Cached(const std::string& key, const std::function<SpritePtr()>& make) {
    static std::map<std::string, SpritePtr> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto tex = std::make_shared<engine::Texture>();
    tex->name = key;
    tex->repeat = false;
    // The hook keeps its own copy of `make` and runs after the public function has returned, so
    // painters must capture arguments by value. Lambdas given to Fill may capture by reference,
    // since Fill uses them before it returns.
    tex->paint = [make](engine::Texture& t) {
        const SpritePtr made = make();
        // The sprite made here is temporary. Its pixels are moved into the texture that callers
        // already hold, so their sprites stay valid.
        engine::Texture& painted = *made->texture;
        t.width = painted.width;
        t.height = painted.height;
        t.rgba = std::move(painted.rgba);
        // Raised last, when size and pixels already agree.
        ++t.version;
    };
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = key;
    sprite->texture = std::move(tex);
    return cache.emplace(key, std::move(sprite)).first->second;
}

// Joins the kind and the values, as in "ring:1.000:1.000:1.000:1.000:0.200". The kind keeps
// different shapes with equal values apart. Values that agree to three decimals share a key and so
// a picture.
std::string Key(const char* kind, std::initializer_list<float> values) {
    std::string key = kind;
    char buf[32];
    for (float v : values) {
        std::snprintf(buf, sizeof buf, ":%.3f", v);
        key += buf;
    }
    return key;
}

constexpr Vec2 kC(kIcon * 0.5f, kIcon * 0.5f);
const Vec4 kWhite(1.0f);
const Vec4 kGold(1.0f, 0.80f, 0.16f, 1.0f);
const Vec4 kGoldDark(0.86f, 0.55f, 0.05f, 1.0f);
const Vec4 kBrown(0.55f, 0.33f, 0.16f, 1.0f);
const Vec4 kSteel(0.72f, 0.78f, 0.86f, 1.0f);

// All parts are shares of the radius, so a coin keeps its look at any size: with 44, the face has
// a radius of about 36 and the bar is about 37 high.
void DrawCoin(Raster& r, Vec2 c, float radius) {
    r.Fill([=](Vec2 p) { return Circle(p, c, radius); }, kGoldDark);
    r.Fill([=](Vec2 p) { return Circle(p, c, radius * 0.82f); }, kGold);
    r.Fill([=](Vec2 p) { return Box(p, c, Vec2(radius * 0.14f, radius * 0.42f), radius * 0.1f); },
           kGoldDark);
}

void DrawPickaxe(Raster& r, float scale) {
    const Vec2 c = kC;
    // Scales offsets around the icon's centre. It refers to c and scale in this function, which
    // works because the fills finish before the function returns.
    auto at = [&](float x, float y) { return c + Vec2(x, y) * scale; };
    r.Fill([=](Vec2 p) { return Segment(p, at(-26, -30), at(18, 22), 5.5f * scale); }, kBrown);
    r.Fill(
        [=](Vec2 p) {
            // Taking the smaller distance unites the two strokes into one bent head, and they meet
            // at the same point. The head is painted after the handle and so covers it where they
            // cross.
            return std::min(Segment(p, at(-18, 30), at(14, 26), 7.0f * scale),
                            Segment(p, at(14, 26), at(32, -4), 7.0f * scale));
        },
        kSteel);
}

void DrawBag(Raster& r, Vec4 body) {
    // The absolute value turns the circle into a ring 9 pixels wide. Painted first, it has its
    // lower part hidden by the body, and what remains visible is the handle.
    r.Fill([](Vec2 p) { return std::abs(Circle(p, kC + Vec2(0, 18), 16.0f)) - 4.5f; },
           body * Vec4(0.7f, 0.7f, 0.7f, 1.0f));
    r.Fill([](Vec2 p) { return Box(p, kC - Vec2(0, 8), Vec2(32, 28), 12.0f); }, body);
    r.Fill([](Vec2 p) { return Box(p, kC - Vec2(0, 2), Vec2(20, 5), 4.0f); }, Vec4(1, 1, 1, 0.55f));
}

}  // namespace

SpritePtr Panel(Vec2 size, float radius, Vec4 top, Vec4 bottom, float border, Vec4 borderColor) {
    const std::string key = Key(
        "panel", {size.x, size.y, radius, top.r, top.g, top.b, top.a, bottom.r, bottom.g, bottom.b,
                  bottom.a, border, borderColor.r, borderColor.g, borderColor.b, borderColor.a});
    return Cached(key, [=] {
        // Half resolution keeps the textures small; the renderer scales them smoothly.
        const int w = std::max(4, static_cast<int>(size.x * 0.5f));
        const int h = std::max(4, static_cast<int>(size.y * 0.5f));
        // Capped at half the shorter side, where the ends become half circles.
        const float rad = std::min(radius * 0.5f, std::min(w, h) * 0.5f);
        const float b = border * 0.5f;
        const Vec2 c(w * 0.5f, h * 0.5f);
        Raster r(w, h);
        // The border is the full shape, covered next by a face that is smaller by b on each side.
        // The face's radius shrinks by b too, say from 18 to 15, which keeps the border even
        // around the corners.
        if (b > 0.0f) r.Fill([=](Vec2 p) { return Box(p, c, c, rad); }, borderColor);
        r.Fill([=](Vec2 p) { return Box(p, c, c - Vec2(b), std::max(rad - b, 0.0f)); },
               [=](Vec2 p) { return glm::mix(bottom, top, p.y / static_cast<float>(h)); });
        // A soft highlight along the top edge.
        r.Fill(
            [=](Vec2 p) {
                // The band is centred at 0.8 of the height and reaches from 0.68 to 0.92 of it,
                // staying clear of the border at the sides.
                return Box(p, c + Vec2(0, h * 0.3f), Vec2(c.x - b - rad * 0.5f, h * 0.12f),
                           rad * 0.5f);
            },
            Vec4(1, 1, 1, 0.12f));
        return r.ToSprite(key);
    });
}

SpritePtr Disc(Vec4 color, Vec4 rim, float rimShare) {
    const std::string key =
        Key("disc", {color.r, color.g, color.b, color.a, rim.r, rim.g, rim.b, rim.a, rimShare});
    return Cached(key, [=] {
        Raster r(kIcon, kIcon);
        // One pixel less than half the icon, so the soft edge is not cut off by the texture's
        // border.
        const float R = kIcon * 0.5f - 1.0f;
        // A share of 0 skips the rim and the colour fills the whole disc; a share of 0.1 leaves
        // the inner disc a radius of 42.3.
        if (rimShare > 0.0f) r.Fill([=](Vec2 p) { return Circle(p, kC, R); }, rim);
        r.Fill([=](Vec2 p) { return Circle(p, kC, R * (1.0f - rimShare)); }, color);
        return r.ToSprite(key);
    });
}

SpritePtr Ring(Vec4 color, float thickness) {
    const std::string key = Key("ring", {color.r, color.g, color.b, color.a, thickness});
    return Cached(key, [=] {
        Raster r(kIcon * 2, kIcon * 2);
        const Vec2 c(kIcon, kIcon);
        const float R = kIcon - 2.0f;
        // Half the width of the band. With a thickness of 0.2, t is 9.4 and the band, centred on R
        // - t, runs from 75.2 to 94, so its outer edge stays at R for every thickness.
        const float t = R * thickness * 0.5f;
        r.Fill([=](Vec2 p) { return Circle(p, c, R); },
               Vec4(color.r, color.g, color.b, color.a * 0.35f));
        r.Fill([=](Vec2 p) { return std::abs(Circle(p, c, R - t)) - t; }, color);
        return r.ToSprite(key);
    });
}

SpritePtr SwitchTrack(bool on) {
    const char* key = on ? "switch_on" : "switch_off";
    // Capturing the bare pointer works because it points to a string literal, which lasts for the
    // whole run.
    return Cached(key, [on, key] {
        const int w = 95, h = 42;
        const Vec2 c(w * 0.5f, h * 0.5f);
        const Vec4 top = on ? Vec4(0.42f, 0.85f, 0.3f, 1.0f) : Vec4(0.75f, 0.75f, 0.78f, 1.0f);
        const Vec4 low = on ? Vec4(0.22f, 0.65f, 0.2f, 1.0f) : Vec4(0.55f, 0.55f, 0.6f, 1.0f);
        Raster r(w, h);
        r.Fill([=](Vec2 p) { return Box(p, c, c, h * 0.5f); },
               [=](Vec2 p) { return glm::mix(low, top, p.y / static_cast<float>(h)); });
        // The knob's centre lies half the height from one end, at x = 21 for off and 74 for on.
        // This matches the centres of the round ends, so a rim of 3 pixels shows around it.
        const Vec2 knob(on ? w - h * 0.5f : h * 0.5f, h * 0.5f);
        r.Fill([=](Vec2 p) { return Circle(p, knob, h * 0.5f - 3.0f); }, kWhite);
        return r.ToSprite(key);
    });
}

SpritePtr Spinner() {
    return Cached("spinner", [] {
        Raster r(kIcon, kIcon);
        r.Fill(
            [](Vec2 p) {
                const Vec2 d = p - kC;
                const float ring = std::abs(glm::length(d) - 36.0f) - 7.0f;
                // Within the upper right quarter, points closer than 7 pixels to either axis are
                // cut out. At d = (3, 36) the result is 4, outside; at (25, 25) the ring's own
                // distance wins and the point is painted. The two gaps make the turning visible.
                return d.x > 0.0f && d.y > 0.0f ? std::max(ring, 7.0f - std::min(d.x, d.y)) : ring;
            },
            kWhite);
        return r.ToSprite("spinner");
    });
}

SpritePtr CoinIcon() {
    return Cached("coin", [] {
        Raster r(kIcon, kIcon);
        DrawCoin(r, kC, 44.0f);
        return r.ToSprite("coin");
    });
}

SpritePtr DiamondIcon() {
    return Cached("diamond", [] {
        Raster r(kIcon, kIcon);
        const std::vector<Vec2> outline = {{48, 6}, {90, 58}, {74, 80}, {22, 80}, {6, 58}};
        r.Fill([&](Vec2 p) { return Polygon(p, outline); }, Vec4(0.2f, 0.7f, 1.0f, 1.0f));
        const std::vector<Vec2> facet = {{48, 14}, {70, 58}, {26, 58}};
        r.Fill([&](Vec2 p) { return Polygon(p, facet); }, Vec4(0.55f, 0.9f, 1.0f, 1.0f));
        // Painted last, and slightly transparent, so some of the darker outline colour shows
        // through. Its lower edge at y = 58 is where the facet ends.
        const std::vector<Vec2> top = {{6, 58}, {90, 58}, {74, 80}, {22, 80}};
        r.Fill([&](Vec2 p) { return Polygon(p, top); }, Vec4(0.75f, 0.95f, 1.0f, 0.8f));
        return r.ToSprite("diamond");
    });
}

SpritePtr GemIcon() {
    return Cached("gem", [] {
        Raster r(kIcon, kIcon);
        std::vector<Vec2> hex;
        for (int i = 0; i < 6; ++i) {
            // Starting at 90 degrees puts a corner straight up; the radius of 42 leaves 6 pixels
            // above it.
            const float a = glm::radians(90.0f + 60.0f * static_cast<float>(i));
            hex.push_back(kC + Vec2(std::cos(a), std::sin(a)) * 42.0f);
        }
        r.Fill([&](Vec2 p) { return Polygon(p, hex); }, Vec4(0.93f, 0.25f, 0.55f, 1.0f));
        std::vector<Vec2> inner;
        inner.reserve(hex.size());
        for (const Vec2& v : hex)
            inner.push_back(kC + (v - kC) * 0.55f);
        r.Fill([&](Vec2 p) { return Polygon(p, inner); }, Vec4(1.0f, 0.6f, 0.8f, 1.0f));
        return r.ToSprite("gem");
    });
}

SpritePtr SettingIcon() {
    return Cached("setting", [] {
        Raster r(kIcon, kIcon);
        r.Fill(
            [](Vec2 p) {
                float d = Circle(p, kC, 30.0f);
                for (int i = 0; i < 8; ++i) {
                    // The sample point is turned instead of the tooth, so one box serves for all
                    // eight. It spans 24 to 44 pixels from the centre and overlaps the disc of
                    // radius 30, leaving no seam.
                    const Vec2 q = Rotate(p, kC, 45.0f * static_cast<float>(i));
                    d = std::min(d, Box(q, kC + Vec2(0, 34), Vec2(8, 10), 3.0f));
                }
                // The larger of the shape and the negated circle cuts the hole out of the middle.
                return std::max(d, -Circle(p, kC, 13.0f));
            },
            kWhite);
        return r.ToSprite("setting");
    });
}

SpritePtr ShopIcon() {
    return Cached("shop", [] {
        Raster r(kIcon, kIcon);
        // The body painted next reaches up to y = 62, the ring's centre, so just the upper half
        // remains as a handle.
        r.Fill([](Vec2 p) { return std::abs(Circle(p, kC + Vec2(0, 14), 18.0f)) - 5.0f; }, kWhite);
        r.Fill([](Vec2 p) { return Box(p, kC - Vec2(0, 12), Vec2(34, 26), 8.0f); },
               Vec4(1.0f, 0.55f, 0.2f, 1.0f));
        r.Fill([](Vec2 p) { return Circle(p, kC - Vec2(0, 10), 9.0f); }, kWhite);
        return r.ToSprite("shop");
    });
}

SpritePtr VideoIcon() {
    return Cached("video", [] {
        Raster r(kIcon, kIcon);
        r.Fill([](Vec2 p) { return Box(p, kC, Vec2(42, 32), 12.0f); }, kWhite);
        // The corners average to x = 48, so the triangle looks centred although it spans 38 to 68.
        const std::vector<Vec2> play = {{38, 28}, {68, 48}, {38, 68}};
        r.Fill([&](Vec2 p) { return Polygon(p, play); }, Vec4(1.0f, 0.45f, 0.2f, 1.0f));
        return r.ToSprite("video");
    });
}

SpritePtr UpArrowIcon() {
    return Cached("uparrow", [] {
        Raster r(kIcon, kIcon);
        const Vec4 green(0.3f, 0.85f, 0.25f, 1.0f);
        const std::vector<Vec2> head = {{48, 92}, {10, 50}, {86, 50}};
        // Subtracting from the distance grows the shape and adding shrinks it, which leaves a
        // white rim about 5 pixels wide along the edges. Both white parts come before both green
        // ones, or the white shaft would cut into the green head.
        r.Fill([&](Vec2 p) { return Polygon(p, head) - 2.0f; }, Vec4(1, 1, 1, 1));
        r.Fill([](Vec2 p) { return Box(p, Vec2(48, 30), Vec2(18, 26), 3.0f); }, Vec4(1, 1, 1, 1));
        r.Fill([&](Vec2 p) { return Polygon(p, head) + 3.0f; }, green);
        r.Fill([](Vec2 p) { return Box(p, Vec2(48, 30), Vec2(14, 23), 2.0f); }, green);
        return r.ToSprite("uparrow");
    });
}

SpritePtr CloseIcon() {
    return Cached("close", [] {
        Raster r(kIcon, kIcon);
        r.Fill([](Vec2 p) { return Circle(p, kC, 46.0f); }, Vec4(0.7f, 0.15f, 0.15f, 1.0f));
        r.Fill([](Vec2 p) { return Circle(p, kC, 41.0f); }, Vec4(0.95f, 0.32f, 0.3f, 1.0f));
        r.Fill(
            [](Vec2 p) {
                return std::min(Segment(p, Vec2(30, 30), Vec2(66, 66), 7.0f),
                                Segment(p, Vec2(30, 66), Vec2(66, 30), 7.0f));
            },
            kWhite);
        return r.ToSprite("close");
    });
}

SpritePtr PickaxeIcon() {
    return Cached("pickaxe", [] {
        Raster r(kIcon, kIcon);
        DrawPickaxe(r, 1.2f);
        return r.ToSprite("pickaxe");
    });
}

SpritePtr BagIcon() {
    return Cached("bag", [] {
        Raster r(kIcon, kIcon);
        DrawBag(r, Vec4(0.85f, 0.55f, 0.25f, 1.0f));
        return r.ToSprite("bag");
    });
}

SpritePtr MovingIcon() {
    return Cached("moving", [] {
        Raster r(kIcon, kIcon);
        r.Fill([](Vec2 p) { return Box(p, kC, Vec2(44, 22), 10.0f); },
               Vec4(0.35f, 0.4f, 0.5f, 1.0f));
        for (int i = 0; i < 3; ++i) {
            // The chevrons stand at x = 26, 48 and 70, each with its tip 6 further right.
            const float x = 26.0f + 22.0f * static_cast<float>(i);
            r.Fill(
                [x](Vec2 p) {
                    return std::min(Segment(p, Vec2(x - 6, 62), Vec2(x + 6, 48), 4.0f),
                                    Segment(p, Vec2(x + 6, 48), Vec2(x - 6, 34), 4.0f));
                },
                Vec4(1.0f, 0.85f, 0.2f, 1.0f));
        }
        return r.ToSprite("moving");
    });
}

SpritePtr SkateIcon() {
    return Cached("skate", [] {
        Raster r(kIcon, kIcon);
        r.Fill([](Vec2 p) { return Segment(p, Vec2(14, 46), Vec2(82, 46), 9.0f); },
               Vec4(0.25f, 0.75f, 0.95f, 1.0f));
        r.Fill([](Vec2 p) { return Segment(p, Vec2(14, 50), Vec2(82, 50), 3.0f); },
               Vec4(1, 1, 1, 0.5f));
        // The wheels' tops at y = 37 just touch the underside of the board.
        for (float x : {28.0f, 68.0f})
            r.Fill([x](Vec2 p) { return Circle(p, Vec2(x, 28), 9.0f); },
                   Vec4(0.2f, 0.2f, 0.25f, 1.0f));
        return r.ToSprite("skate");
    });
}

// Each case needs its own key, even where it reuses a drawing helper, or it would get the plain
// icon's cached picture. Types without a case get the skate sprite, so the result is never null.
SpritePtr BoostIcon(RVType type) {
    switch (type) {
        case RVType::Sell:
            return Cached("boost_sell", [] {
                Raster r(kIcon, kIcon);
                DrawCoin(r, Vec2(36, 40), 28.0f);
                DrawCoin(r, Vec2(60, 56), 28.0f);
                return r.ToSprite("boost_sell");
            });
        case RVType::PickaxeSize:
            return Cached("boost_pickaxe", [] {
                Raster r(kIcon, kIcon);
                DrawPickaxe(r, 1.35f);
                return r.ToSprite("boost_pickaxe");
            });
        case RVType::BagSize:
            return Cached("boost_bag", [] {
                Raster r(kIcon, kIcon);
                DrawBag(r, Vec4(0.6f, 0.4f, 0.95f, 1.0f));
                return r.ToSprite("boost_bag");
            });
        default:
            return SkateIcon();
    }
}

}  // namespace HudArt
