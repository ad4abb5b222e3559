// The layout of one stage template, read from assets/stages/stage_NN.json: the regular
// veins in child order, the ending vein beyond the end bridge, and the fossil bones with
// the veins that cover them. Positions are world positions of the stage copy at the
// origin; y is 0 for everything.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct VeinLayout {
    engine::Vec3 position;
    int tier = 0;
    bool isBoneCover = false;
    std::string item;  // "PowerPickaxe", "SpeedPickaxe", "TNT", or "" for none
};

struct BoneLayout {
    int index = 0;  // the bone's slot in its case
    engine::Vec3 position;
    std::vector<int> covers;  // child indices of the veins over the bone
};

struct StageLayout {
    int stage = 0;
    float floorX = 0, floorZ = 0;
    std::vector<VeinLayout> veins;  // regular veins; the ending vein comes after them
    VeinLayout ending;
    std::vector<BoneLayout> bones;
};

// The folder of the layout files, "stage_00.json" …; "" is the "stages" folder of the game's
// assets (engine::AssetsDirectory()). Tests point it elsewhere.
inline std::string stageLayoutDirectory;
// The file of template `stage` in that folder.
std::string StageLayoutPath(int stage);

// The layout of template `stage` (0–19); nullopt, with an error line, when the file is
// missing or malformed.
std::optional<StageLayout> LoadStageLayout(int stage);
// The same without the line: the reason, naming the file, is put in `error`.
// A file read again with the same text gives the layout parsed the first time.
std::optional<StageLayout> ReadStageLayoutFile(const std::string& path, std::string& error);
// How many times a layout file's text has been parsed in this process.
int StageLayoutParseCount();
std::optional<StageLayout> LoadStageLayoutFile(const std::string& path);
// The layout in a file's text; nullopt, with the reason in `error`, unless it is a stage a
// game can be played on: at least one vein, tiers 0–9, bone slots 0–2, every position and
// size a finite number.
std::optional<StageLayout> ParseStageLayout(const std::string& text, std::string& error);
// Side length of a vein's blocks and the clearance the layouts keep around them.
inline constexpr float kVeinFootprint = 0.9f;
