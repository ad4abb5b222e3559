// A font face read with FreeType, with a glyph atlas filled on demand: the first layout
// that needs a character rasterises it (at kRasterSize pixels) into `atlas()`, a white
// RGBA texture whose alpha is the glyph's coverage. Layout takes UTF-8 and gives quads in
// pixels at the asked line height. Characters the face lacks are counted as missing and
// drawn as the face's missing-glyph box.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct GlyphQuad {
    Vec2 min{0.0f}, max{0.0f};  // pixels, y up; the first line's top is at y = 0
    Vec2 uvMin{0.0f}, uvMax{0.0f};
    int line = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::vector<float> lineWidths;  // pixels, one per line
    Vec2 size{0.0f};                // widest line × (lines × line height)
    float lineHeight = 0.0f;
    int missing = 0;  // characters the face has no glyph for
};

class Font {
public:
    static constexpr int kRasterSize = 48;  // pixels per em of the atlas glyphs
    static constexpr int kMaxAtlasSize = 2048;

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The face of the game's texts, found once through Find (a font covering simplified
    // Chinese). Null, with one logged line, when none can be opened.
    static Font* Default();
    // The file and face index the platform picks for `pattern` (":lang=zh-cn"): fontconfig's
    // choice on the desktop, the font the page ships in the browser.
    static bool Find(const std::string& pattern, std::string& path, int& faceIndex);

    bool Open(const std::string& path, int faceIndex);
    bool isOpen() const { return face_ != nullptr; }
    const std::string& path() const { return path_; }
    bool HasGlyph(char32_t codepoint) const;

    // `lineHeight` in pixels; `wrapWidth` > 0 breaks lines longer than that (at the last
    // space of the line when there is one, else between characters).
    TextLayout Layout(std::string_view utf8, float lineHeight, float wrapWidth = 0.0f);
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }
    // Counts the times the atlas was started over (full): layouts made before then hold
    // coordinates of glyphs that are gone.
    int atlasResets() const { return atlasResets_; }

private:
    struct Glyph {
        Vec2 uvMin{0.0f}, uvMax{0.0f};
        Vec2 offset{0.0f};  // left and top bearing, raster pixels
        Vec2 size{0.0f};    // raster pixels
        float advance = 0.0f;
        bool missing = false;
    };
    const Glyph* GetGlyph(char32_t codepoint);
    bool Rasterise(char32_t codepoint, Glyph& glyph);
    void ResetAtlas(int size);

    struct Library;
    std::unique_ptr<Library> lib_;
    void* face_ = nullptr;  // FT_Face
    std::string path_;
    float rasterLineHeight_ = kRasterSize;
    float rasterAscender_ = kRasterSize;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::shared_ptr<Texture> atlas_;
    int atlasResets_ = 0;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    bool atlasReset_ = false;  // set when the atlas was rebuilt during a layout
    bool warnedFull_ = false;
};

}  // namespace engine
