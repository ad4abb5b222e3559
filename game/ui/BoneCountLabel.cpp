/*
 * Rebuilds the count each frame from the two managers; an empty string stands for nothing to count
 * and hides the children.
 */
#include "game/ui/BoneCountLabel.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/collectibles/BoneManager.h"
#include "game/economy/DataManager.h"
#include "game/economy/Define.h"

std::string BoneCountLabel::CountText() {
    if (!BoneManager::instance || !DataManager::instance) return {};
    if (DataManager::instance->StageNum() >= Define::TotalStageNum) return {};
    const std::vector<int>& data = BoneManager::instance->currentBoneData();
    if (data.size() < 2) return {};
    int placed = 0;
    // The last entry is no bone and is left out: {1, 0, 0, 0} gives "1/3".
    for (std::size_t i = 0; i + 1 < data.size(); ++i)
        placed += data[i] > 0 ? 1 : 0;
    return std::to_string(placed) + "/" + std::to_string(data.size() - 1);
}

void BoneCountLabel::LateUpdate() {
    const std::string shown = CountText();
    // The children are switched, not this object, so LateUpdate keeps running and can show them
    // again.
    for (engine::Transform* child : transform().children())
        child->gameObject().SetActive(!shown.empty());
    if (engine::Text* t = text.get(); t && !shown.empty()) t->text = shown;
}
