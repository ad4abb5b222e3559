// The twenty stage templates "Stage00" … "Stage19", built from the layouts under
// assets/stages. A stage's root carries the MineActiveManager; its children are the regular
// veins in layout order, then the ending vein "EndingSet", then the three fossil bones.
//
// A vein ("MineSet<i>", tag "MineSet", layer MineSet::kMineLayer) has one box collider
// around its column, a navigation obstacle that keeps the miners out while it stands, and
// six ore blocks "Mine0" (bottom) … "Mine5" (top, child 5); its free item, if any, stands on
// the top block. A bone's child 0 is the fossil model; its cover objects are the top blocks
// of the veins over it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/scene/StageLayout.h"

namespace StageTemplates {

inline constexpr int kStageCount = 20;
inline constexpr int kBlocksPerVein = 6;
// A vein's collider and obstacle: the footprint of its blocks, six blocks high.
inline constexpr float kVeinHeight = 2.4f;

// "Stage00" for stage 0.
std::string TemplateName(int stage);
// The names of the twenty templates in stage order (StageManager::_stages).
std::vector<std::string> TemplateNames();

// Registers every stage whose layout loads; false when one of them did not (the loader
// wrote its error line and that template is missing).
bool RegisterStageTemplates(engine::World& world);
// "" when every stage's layout loads; otherwise the first file that does not and why. A
// game must not start without all of them: a stage with no veins would be cleared at once.
std::string CheckLayouts();

// The object tree of one stage, as its template builds it, at the world origin.
engine::GameObject* BuildStage(engine::World& world, const StageLayout& layout,
                               const std::string& name);

}  // namespace StageTemplates
