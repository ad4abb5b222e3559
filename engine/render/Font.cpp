/*
 * Lays out UTF-8 text as textured quads. Layout decodes the text and asks GetGlyph for each
 * character; a miss goes to Rasterise, which copies the FreeType bitmap into the shared atlas at
 * one fixed raster size, and Layout scales the metrics to the asked line height. The pen fields
 * pack glyphs in rows. When a glyph does not fit, the atlas is cleared, doubled up to
 * kMaxAtlasSize and filled again, which drops the cached glyphs and makes the uvs of earlier
 * layouts stale. Layout gives no quads until Open has succeeded.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {
constexpr int kPadding = 2;  // empty pixels around each glyph, so mipmaps do not bleed
constexpr int kFirstAtlasSize = 1024;
}  // namespace

struct Font::Library {
    FT_Library ft = nullptr;
};

// Creates the atlas at once, so atlas() is non-null before Open. This already counts as a reset:
// atlasResets() reads 1 on a new font and 2 after its first successful Open.
Font::Font() : lib_(std::make_unique<Library>()) {
    ResetAtlas(kFirstAtlasSize);
}

Font::~Font() {
    // The face goes first: FT_Done_FreeType also destroys the faces of its library.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (lib_->ft) FT_Done_FreeType(lib_->ft);
}

Font* Font::Default() {
    // Runs once; a failure is kept as null too, so later calls neither search nor log again.
    static std::unique_ptr<Font> font = [] {
        std::string path;
        int index = 0;
        auto f = std::make_unique<Font>();
        if (!Find(":lang=zh-cn", path, index) || !f->Open(path, index)) {
            Log::Error("Font: no font for Chinese text found (install fonts-wqy-microhei)");
            return std::unique_ptr<Font>();
        }
        if (!f->HasGlyph(U'矿')) Log::Warning("Font: " + path + " has no Chinese glyphs");
        return f;
    }();
    return font.get();
}

// The new face is opened and sized before the old one is released, so a failed Open leaves the
// current face and atlas in use.
bool Font::Open(const std::string& path, int faceIndex) {
    if (!lib_->ft && FT_Init_FreeType(&lib_->ft) != 0) {
        lib_->ft = nullptr;
        Log::Error("Font: FreeType cannot start");
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(lib_->ft, path.c_str(), faceIndex, &face) != 0) {
        Log::Error("Font: cannot open " + path);
        return false;
    }
    if (FT_Set_Pixel_Sizes(face, 0, kRasterSize) != 0) {
        FT_Done_Face(face);
        Log::Error("Font: " + path + " has no scalable size");
        return false;
    }
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    face_ = face;
    path_ = path;
    // FreeType's size metrics count 1/64 pixel: a height of 3584 is 56 pixels.
    rasterLineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
    rasterAscender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    // Layout divides by this height, so it must stay positive.
    if (rasterLineHeight_ <= 0.0f) rasterLineHeight_ = kRasterSize;
    ResetAtlas(kFirstAtlasSize);
    return true;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return face_ && FT_Get_Char_Index(static_cast<FT_Face>(face_), codepoint) != 0;
}

void Font::ResetAtlas(int size) {
    glyphs_.clear();
    if (!atlas_) {
        atlas_ = std::make_shared<Texture>();
        atlas_->name = "GlyphAtlas";
        atlas_->repeat = false;
    }
    atlas_->Resize(size, size);
    // Alpha holds the coverage, so zero makes the padding and unused texels transparent.
    for (std::size_t i = 0; i < atlas_->rgba.size(); i += 4)
        atlas_->rgba[i + 3] = 0;
    penX_ = penY_ = rowHeight_ = 0;
    atlasReset_ = true;
    ++atlasResets_;
}

// Returns false only when the glyph does not fit the atlas. A failed load or a blank glyph returns
// true with size zero, so GetGlyph caches it and does not try again.
bool Font::Rasterise(char32_t codepoint, Glyph& glyph) {
    auto* face = static_cast<FT_Face>(face_);
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    glyph.missing = index == 0;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return true;  // drawn as nothing
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // Set before the blank-bitmap return, so that a space still moves the text on.
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w == 0 || h == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return true;

    const int size = atlas_->width;
    // Starts a new row when this one is full: at size 1024 with penX_ 1000, a glyph 30 wide needs
    // 1032. With rowHeight_ 40, penY_ then grows by 42.
    if (penX_ + w + kPadding > size) {
        penX_ = 0;
        penY_ += rowHeight_ + kPadding;
        rowHeight_ = 0;
    }
    if (penY_ + h + kPadding > size) return false;
    const int x0 = penX_ + kPadding, y0 = penY_ + kPadding;
    for (int r = 0; r < h; ++r) {
        // Bitmap rows run top down; the atlas, like every Texture, bottom up.
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
        // With y0 = 2 and h = 10, source row 0 lands on atlas row 11 and row 9 on row 2.
        const int y = y0 + h - 1 - r;
        for (int c = 0; c < w; ++c)
            atlas_->Pixel(x0 + c, y)[3] = src[c];
    }
    // GpuCache uploads the texture again when it sees a new version.
    ++atlas_->version;
    penX_ += w + kPadding;
    rowHeight_ = std::max(rowHeight_, h);
    const float s = static_cast<float>(size);
    glyph.uvMin = Vec2(static_cast<float>(x0) / s, static_cast<float>(y0) / s);
    glyph.uvMax = Vec2(static_cast<float>(x0 + w) / s, static_cast<float>(y0 + h) / s);
    glyph.offset =
        Vec2(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top));
    glyph.size = Vec2(static_cast<float>(w), static_cast<float>(h));
    return true;
}

// The pointer holds until the next ResetAtlas; adding glyphs does not move map entries. Null means
// the glyph did not fit even a freshly cleared atlas.
const Font::Glyph* Font::GetGlyph(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return &it->second;
    Glyph g;
    if (!Rasterise(codepoint, g)) {
        const int size = atlas_->width;
        if (size >= kMaxAtlasSize && !warnedFull_) {
            Log::Warning("Font: glyph atlas full, starting it over");
            warnedFull_ = true;
        }
        ResetAtlas(std::min(size * 2, kMaxAtlasSize));
        if (!Rasterise(codepoint, g)) return nullptr;
    }
    return &glyphs_.emplace(codepoint, g).first->second;
}

TextLayout Font::Layout(std::string_view utf8, float lineHeight, float wrapWidth) {
    TextLayout out;
    out.lineHeight = lineHeight;
    if (!face_ || lineHeight <= 0.0f) return out;
    const float scale = lineHeight / rasterLineHeight_;
    std::vector<char32_t> text = DecodeUtf8(utf8);
    for (char32_t& c : text) {
        if (c == U'\t') c = U' ';
    }
    std::erase(text, U'\r');

    // Glyphs first, so a rebuilt atlas cannot leave stale coordinates in this layout.
    for (int attempt = 0; attempt < 3; ++attempt) {
        atlasReset_ = false;
        for (char32_t c : text) {
            if (c != U'\n') GetGlyph(c);
        }
        if (!atlasReset_) break;
    }

    // Lines as ranges of `text`, broken at '\n' and at the wrap width.
    struct Line {
        std::size_t begin, end;
    };
    std::vector<Line> lines;
    std::size_t begin = 0, lastSpace = std::string::npos;
    float width = 0.0f;
    // Advances are in raster pixels, so the limit is converted once: at scale 0.5 a wrapWidth of
    // 200 becomes 400.
    const float wrap = wrapWidth > 0.0f ? wrapWidth / scale : 0.0f;
    // Goes one past the end to close the last line: empty text gives one empty line, "a\n" gives
    // two.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            lines.push_back({begin, i});
            begin = i + 1;
            width = 0.0f;
            lastSpace = std::string::npos;
            continue;
        }
        const Glyph* g = GetGlyph(text[i]);
        const float advance = g ? g->advance : 0.0f;
        // A space never starts a wrap but hangs past the edge, and i > begin keeps at least one
        // character on a line however narrow the limit.
        if (wrap > 0.0f && width + advance > wrap && i > begin && text[i] != U' ') {
            std::size_t cut = i;
            if (lastSpace != std::string::npos && lastSpace > begin) cut = lastSpace;
            lines.push_back({begin, cut});
            // For "ab cd" overflowing at 'd', the cut is the space at 2: the line is "ab", the
            // next begins at 'c', and its width is measured anew up to 'd'.
            begin = cut < i && text[cut] == U' ' ? cut + 1 : cut;
            width = 0.0f;
            for (std::size_t k = begin; k < i; ++k) {
                const Glyph* gk = GetGlyph(text[k]);
                width += gk ? gk->advance : 0.0f;
            }
            lastSpace = std::string::npos;
        }
        if (text[i] == U' ') lastSpace = i;
        width += advance;
    }

    // y points up and the first line's top is 0, so its baseline lies one ascender below.
    float y = -rasterAscender_;
    int lineIndex = 0;
    for (const Line& line : lines) {
        float x = 0.0f;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph* g = GetGlyph(text[i]);
            if (!g) continue;
            if (g->missing) ++out.missing;
            if (g->size.x > 0.0f) {
                GlyphQuad q;
                // offset.y is the bitmap's top above the baseline; taking off the height gives the
                // bottom edge.
                q.min = Vec2(x + g->offset.x, y + g->offset.y - g->size.y) * scale;
                q.max = q.min + g->size * scale;
                q.uvMin = g->uvMin;
                q.uvMax = g->uvMax;
                q.line = lineIndex;
                out.quads.push_back(q);
            }
            x += g->advance;
        }
        out.lineWidths.push_back(x * scale);
        out.size.x = std::max(out.size.x, x * scale);
        y -= rasterLineHeight_;
        ++lineIndex;
    }
    out.size.y = static_cast<float>(lines.size()) * lineHeight;
    return out;
}

}  // namespace engine
