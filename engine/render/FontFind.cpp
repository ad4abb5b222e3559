// The desktop's font lookup: fontconfig.
#include <fontconfig/fontconfig.h>

#include "engine/render/Font.h"

namespace engine {

// The outputs are written only on success. fontconfig returns the closest font it has, so a match
// need not cover the asked language; Font::Default tests a glyph for that reason.
bool Font::Find(const std::string& pattern, std::string& path, int& faceIndex) {
    if (!FcInit()) return false;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return false;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match) return false;
    FcChar8* file = nullptr;
    int index = 0;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (found) {
        // The string belongs to `match`, so it is copied before the pattern is destroyed.
        path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        faceIndex = index;
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace engine
