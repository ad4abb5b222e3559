// Every ad placement of the game. A member's identifier, as text, is the placement name the
// publisher SDK knows it by ("level_win").
#pragma once

#include <string>

enum class ADName : int {
    None = 0,
    load_msg = 1,          // native message ad
    banner = 2,            // banner
    mini_video = 3,        // corner video ad
    level_win = 4,         // interstitial: a shop opens
    level_fail = 5,        // interstitial: the upgrade panel opens
    exit_game = 6,         // interstitial: the exit panel opens
    game_win = 7,          // interstitial: the boost popup opens
    active_plaqueA = 8,    // interstitial: the speed-up offer appears
    gift_mfzs = 9,         // rewarded video: the Sell boost
    box_mfzs = 10,         // rewarded video: the speed-up offer
    dj_mfzs = 11,          // rewarded video: the PickaxeSize boost
    mission_mfzs = 12,     // rewarded video: the BagSize boost
    skin_mfzs = 13,        // rewarded video: shop items
    upgrade_dj_mfzs = 14,  // rewarded video: free upgrades
};

// The placement name; a value outside the enumeration is written as its number.
std::string ToString(ADName name);
