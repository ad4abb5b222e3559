/*
 * Hands out icon textures that are painted in code on demand. IconTexture clamps the index, looks
 * in a static cache and, on a miss, stores a texture that carries a callback; PaintIcon runs from
 * that callback and picks the painter for the kind. The painters draw in pixels of the 128 square
 * with y growing upward, and a later shape covers an earlier one, so the order of the draw calls
 * matters. The list functions go through IconTexture too and share its cache.
 */
#include "game/art/Icons.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "game/art/ArtKit.h"
#include "game/art/TexturePainter.h"

namespace art {

namespace {

// Head and handle colours are read with the same index, so entry i of both tables describes one
// pickaxe. Six entries match the clamp to 0..5 in IconTexture; a seventh pickaxe needs both
// tables, that clamp and the loop in PickaxeIcons changed together.
constexpr Vec4 kPickHead[6] = {Rgb(120, 120, 128), palette::Stone,   palette::Iron,
                               palette::Gold,      palette::Diamond, palette::Magma};
constexpr Vec4 kPickHandle[6] = {palette::Wood, palette::Wood,   palette::DarkWood,
                                 palette::Red,  palette::Purple, palette::Ink};

// The darker disc is drawn first and 4 pixels lower, so that only a crescent of it shows below the
// gold one and gives the coin an edge. The other parts scale with r, while this offset stays at 4
// pixels.
void Coin(TexturePainter& p, Vec2 c, float r) {
    p.Circle(c + Vec2(0, -4), r, Rgb(220, 150, 20))
        .Circle(c, r, palette::Gold)
        .Ring(c, r * 0.72f, r * 0.1f, Rgb(255, 240, 150))
        .RoundedRect(c - Vec2(r * 0.12f, r * 0.45f), c + Vec2(r * 0.12f, r * 0.45f), r * 0.1f,
                     Rgb(230, 160, 20));
}

// The outline reaches from 0.8 r above c down to a point r below it, so c is not its vertical
// middle. With c.y = 60 and r = 54 it spans y = 6 to 103.2.
void Diamond(TexturePainter& p, Vec2 c, float r, Vec4 color) {
    p.Polygon({c + Vec2(-r, r * 0.3f), c + Vec2(-r * 0.5f, r * 0.8f), c + Vec2(r * 0.5f, r * 0.8f),
               c + Vec2(r, r * 0.3f), c + Vec2(0, -r)},
              color);
    p.Polygon({c + Vec2(-r * 0.5f, r * 0.8f), c + Vec2(0, r * 0.3f), c + Vec2(r * 0.5f, r * 0.8f)},
              Vec4(1, 1, 1, 0.5f));
    p.Line(c + Vec2(-r, r * 0.3f), c + Vec2(r, r * 0.3f), 2, Vec4(1, 1, 1, 0.6f));
}

// Index must be 0..5, since it reads the colour tables unchecked; IconTexture clamps it before it
// gets here. Offsets are from the icon's centre and are multiplied by scale, line widths included.
void Pickaxe(TexturePainter& p, int index, float scale = 1.0f) {
    const Vec2 c(64);
    const float s = scale;
    // The same line twice, 12 wide in ink and then 8 wide in colour, leaves a 2 pixel border on
    // each side.
    p.Line(c + Vec2(-36, -36) * s, c + Vec2(26, 26) * s, 12 * s, palette::Ink)
        .Line(c + Vec2(-36, -36) * s, c + Vec2(26, 26) * s, 8 * s, kPickHandle[index]);
    const Vec4 head = kPickHead[index];
    // A curved double spike across the top of the handle.
    std::vector<Vec2> blade = {{-40, 28}, {-8, 46}, {30, 40}, {46, 8},
                               {40, -30}, {26, 8},  {8, 28},  {-30, 38}};
    for (Vec2& v : blade)
        v = c + v * s;
    std::vector<Vec2> outline = blade;
    // The outline grows from the icon's centre and not from the blade's own middle, so the border
    // gets thicker with distance: the tip at (46, 8) moves out to about (51.5, 9), nearly 6
    // pixels.
    for (Vec2& v : outline)
        v = c + (v - c) * 1.12f;
    p.Polygon(outline, palette::Ink).Polygon(blade, head);
    p.Line(c + Vec2(-24, 36) * s, c + Vec2(6, 40) * s, 3 * s, Vec4(1, 1, 1, 0.6f));
    // The last two heads get an extra white spot.
    if (index >= 4) p.Circle(c + Vec2(20, 24) * s, 6 * s, palette::White);
}

// All hats stand on a base line near c, at y = 50, and rise from there; the tallest point is the
// peak of case 2 at y = 118. Index 5 is drawn by the default branch.
void Hat(TexturePainter& p, int index) {
    const Vec2 c(64, 50);
    switch (index) {
        case 0:
            // The brim goes first here, so the crown covers its middle.
            p.RoundedRect(c + Vec2(-50, -8), c + Vec2(50, 4), 6, palette::Orange);
            p.Polygon({c + Vec2(-40, 0), c + Vec2(-30, 34), c + Vec2(0, 46), c + Vec2(30, 34),
                       c + Vec2(40, 0)},
                      palette::Yellow);
            p.Circle(c + Vec2(0, 20), 9, palette::White);
            break;
        case 1:
            p.RoundedRect(c + Vec2(-56, -6), c + Vec2(56, 6), 6, palette::Wood);
            p.RoundedRect(c + Vec2(-30, 0), c + Vec2(30, 44), 10, palette::Wood);
            p.Line(c + Vec2(-30, 10), c + Vec2(30, 10), 8, palette::Red);
            break;
        case 2:
            p.RoundedRect(c + Vec2(-52, -8), c + Vec2(52, 4), 6, palette::Purple);
            p.Polygon({c + Vec2(-34, 0), c + Vec2(10, 68), c + Vec2(34, 0)}, palette::Purple);
            p.Circle(c + Vec2(2, 24), 7, palette::Yellow);
            break;
        case 3:
            p.Polygon({c + Vec2(-44, -6), c + Vec2(-44, 40), c + Vec2(-22, 18), c + Vec2(0, 46),
                       c + Vec2(22, 18), c + Vec2(44, 40), c + Vec2(44, -6)},
                      palette::Gold);
            p.Circle(c + Vec2(0, 10), 7, palette::Ruby)
                .Circle(c + Vec2(-26, 8), 5, palette::Diamond)
                .Circle(c + Vec2(26, 8), 5, palette::Diamond);
            break;
        case 4:
            p.Polygon({c + Vec2(-38, 0), c + Vec2(-30, 30), c + Vec2(0, 40), c + Vec2(30, 30),
                       c + Vec2(38, 0)},
                      palette::Red);
            // The brim is drawn after the crown and runs from -10 to 56, so it lies over the cap
            // and sticks out on the right only.
            p.RoundedRect(c + Vec2(-10, -8), c + Vec2(56, 4), 6, palette::White);
            break;
        default:
            p.Polygon({c + Vec2(-36, 0), c + Vec2(-28, 30), c + Vec2(0, 40), c + Vec2(28, 30),
                       c + Vec2(36, 0)},
                      palette::Iron);
            p.Line(c + Vec2(-34, 2), c + Vec2(34, 2), 8, palette::Gold);
            p.Polygon({c + Vec2(-34, 20), c + Vec2(-58, 56), c + Vec2(-30, 34)}, palette::Bone);
            p.Polygon({c + Vec2(34, 20), c + Vec2(58, 56), c + Vec2(30, 34)}, palette::Bone);
            break;
    }
}

void Padlock(TexturePainter& p) {
    // The ring is centred just above the body's top edge at y = 34, and the body drawn over it
    // hides the lower part, which leaves a shackle.
    p.Ring(Vec2(100, 36), 10, 5, palette::Ink)
        .RoundedRect(Vec2(84, 8), Vec2(116, 34), 5, palette::Ink)
        .RoundedRect(Vec2(87, 11), Vec2(113, 31), 4, Rgb(250, 200, 60))
        .Circle(Vec2(100, 22), 3.5f, palette::Ink);
}

// Runs late, from the callback stored by IconTexture, and draws on a fully transparent canvas. The
// names set here must match those of IconName, with " locked" added for an item not owned, so that
// the texture has one name before and after painting.
std::shared_ptr<engine::Texture> PaintIcon(IconKind kind, int index, bool owned) {
    TexturePainter p(kIconSize, kIconSize, Vec4(0));
    std::string name;
    switch (kind) {
        case IconKind::Coin:
            Coin(p, Vec2(64), 52);
            name = "Coin";
            break;
        case IconKind::Diamond:
            Diamond(p, Vec2(64, 60), 54, palette::Diamond);
            name = "Diamond";
            break;
        case IconKind::BoostSell:
            // Smaller than the plain coin and moved to the upper left, which leaves the lower
            // right to the text.
            Coin(p, Vec2(50, 56), 38);
            p.Text("x2", Vec2(70, 10), 6, palette::Red);
            name = "BoostSell";
            break;
        case IconKind::BoostPickaxe:
            // Uses pickaxe 3 whatever index was asked for.
            Pickaxe(p, 3);
            p.Text("x2", Vec2(70, 6), 6, palette::Red);
            name = "BoostPickaxe";
            break;
        case IconKind::BoostBag:
            p.RoundedRect(Vec2(24, 14), Vec2(104, 100), 20, palette::Purple)
                .RoundedRect(Vec2(40, 96), Vec2(88, 116), 8, palette::DarkWood)
                .RoundedRect(Vec2(36, 30), Vec2(92, 62), 10, palette::Yellow)
                .Ring(Vec2(54, 46), 8, 4, palette::Red)
                .Ring(Vec2(74, 46), 8, 4, palette::Red);
            name = "BoostBag";
            break;
        case IconKind::Skate:
            p.RoundedRect(Vec2(12, 46), Vec2(116, 62), 8, palette::Pink)
                .Circle(Vec2(34, 36), 11, palette::Yellow)
                .Circle(Vec2(94, 36), 11, palette::Yellow)
                .Circle(Vec2(34, 36), 4, palette::Ink)
                .Circle(Vec2(94, 36), 4, palette::Ink);
            // The speed lines get shorter upward: they end at x = 56, 46 and 36.
            for (int k = 0; k < 3; ++k)
                p.Line(Vec2(20, 76.0f + 12 * k), Vec2(56 - 10 * k, 76.0f + 12 * k), 5,
                       palette::Sky);
            name = "Skate";
            break;
        case IconKind::Pickaxe:
            Pickaxe(p, index);
            name = "Pickaxe" + std::to_string(index);
            break;
        case IconKind::Hat:
            Hat(p, index);
            name = "Hat" + std::to_string(index);
            break;
        case IconKind::Upgrade:
            // The white arrow is the larger one and must come first; the green one on top leaves
            // it as a rim, 6 pixels wide along the stem.
            p.Polygon({{64, 120}, {16, 64}, {44, 64}, {44, 10}, {84, 10}, {84, 64}, {112, 64}},
                      palette::White);
            p.Polygon({{64, 110}, {26, 70}, {50, 70}, {50, 16}, {78, 16}, {78, 70}, {102, 70}},
                      palette::Green);
            name = "Upgrade";
            break;
    }
    if (!owned) {
        // Grey out before the padlock is drawn, or the lock would lose its yellow too.
        p.Desaturate();
        Padlock(p);
        name += " locked";
    }
    return p.Build(name, false);
}

std::string IconName(IconKind kind, int index) {
    switch (kind) {
        case IconKind::Coin:
            return "Coin";
        case IconKind::Diamond:
            return "Diamond";
        case IconKind::BoostSell:
            return "BoostSell";
        case IconKind::BoostPickaxe:
            return "BoostPickaxe";
        case IconKind::BoostBag:
            return "BoostBag";
        case IconKind::Skate:
            return "Skate";
        case IconKind::Pickaxe:
            return "Pickaxe" + std::to_string(index);
        case IconKind::Hat:
            return "Hat" + std::to_string(index);
        case IconKind::Upgrade:
            return "Upgrade";
    }
    // Reached only by a value outside the enum.
    return "Icon";
}

}  // namespace

std::shared_ptr<engine::Texture> IconTexture(IconKind kind, int index, bool owned) {
    // Clamped before it becomes part of the key, so index 9 and index 5 share one texture, and the
    // painters get an index that fits their tables.
    index = std::clamp(index, 0, 5);
    // One texture per icon for the whole run, painted when it is first drawn or read.
    static std::map<std::tuple<IconKind, int, bool>, std::shared_ptr<engine::Texture>> cache;
    // Makes an empty slot when the key is new. References into a std::map stay valid as it grows.
    auto& slot = cache[{kind, index, owned}];
    if (!slot) {
        // The callback captures by value because it runs after this call has returned.
        slot =
            TexturePainter::Later(IconName(kind, index) + (owned ? "" : " locked"), false,
                                  [kind, index, owned] { return PaintIcon(kind, index, owned); });
    }
    return slot;
}

// Asking for the list paints nothing by itself; each entry is the cached texture, so repeated
// calls return the same objects.
std::vector<std::shared_ptr<engine::Texture>> PickaxeIcons(bool owned) {
    std::vector<std::shared_ptr<engine::Texture>> out;
    out.reserve(6);
    for (int i = 0; i < 6; ++i)
        out.push_back(IconTexture(IconKind::Pickaxe, i, owned));
    return out;
}

std::vector<std::shared_ptr<engine::Texture>> HatIcons(bool owned) {
    std::vector<std::shared_ptr<engine::Texture>> out;
    out.reserve(6);
    for (int i = 0; i < 6; ++i)
        out.push_back(IconTexture(IconKind::Hat, i, owned));
    return out;
}

std::vector<std::shared_ptr<engine::Texture>> BoostIcons() {
    return {IconTexture(IconKind::BoostSell), IconTexture(IconKind::BoostPickaxe),
            IconTexture(IconKind::BoostBag)};
}

}  // namespace art
