// The characters of the game scene: the AI miner template (a buried figure with its agent
// and collider off, as the mine activation manager places it), the five customer figures
// and the customer manager that owns them. Registering again replaces the templates with
// the same.
#pragma once

#include "engine/core/World.h"

namespace CharacterTemplates {

inline constexpr const char* kAIPlayer = "AIPlayer";
inline constexpr int kCustomerLooks = 5;
// Template of customer figure `i` (0–4): "Customer0" … "Customer4".
const char* CustomerTemplate(int i);

void Register(engine::World& world);

// The customer manager at the scene root with its five figures as children 0–4, switched
// off until they spawn. Call inside the scene's build scope: the manager reads its
// children when it wakes.
engine::GameObject* BuildCustomerManager(engine::World& world);

}  // namespace CharacterTemplates
