// A guard for JSON read from outside the game (scripts, packaged files): a text whose
// arrays and objects nest deeper than a reader can take is refused before it is parsed,
// since walking, printing or freeing such a value recurses once per level.
#pragma once

#include <string_view>

namespace engine {

// More levels than any file of the game needs, and few enough for any stack.
inline constexpr int kMaxJsonNesting = 64;

// True when no array or object in `text` lies more than `maxDepth` levels deep (the
// outermost value is level 1). Brackets inside strings do not count. The text need not be
// valid JSON: this only counts, the parser judges the rest.
bool JsonNestingWithin(std::string_view text, int maxDepth = kMaxJsonNesting);

}  // namespace engine
