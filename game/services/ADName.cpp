/*
 * Turns a placement value into its text through a table lookup.
 */
#include "game/services/ADName.h"

#include <array>
#include <string_view>

namespace {
// Entry i belongs to the enumerator with value i, so 4 gives "level_win"; changing one order
// without the other would request the wrong placement.
constexpr std::array<std::string_view, 15> kNames = {
    "None",       "load_msg",  "banner",       "mini_video",     "level_win",
    "level_fail", "exit_game", "game_win",     "active_plaqueA", "gift_mfzs",
    "box_mfzs",   "dj_mfzs",   "mission_mfzs", "skin_mfzs",      "upgrade_dj_mfzs"};
}  // namespace

std::string ToString(ADName name) {
    const int i = static_cast<int>(name);
    if (i < 0 || i >= static_cast<int>(kNames.size())) return std::to_string(i);
    return std::string(kNames[static_cast<std::size_t>(i)]);
}
