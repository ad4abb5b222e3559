// The registry of templates and art that other parts instantiate or assign. Every field is
// filled in by the scene; templates are registered template names, sprites are textures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

class ResourceManager : public engine::Component {
public:
    using MaterialPtr = std::shared_ptr<engine::Material>;
    using Sprite = std::shared_ptr<engine::Texture>;

    static inline ResourceManager* instance = nullptr;

    // Five colour schemes of the ore blocks, seven materials each (index = block level).
    std::vector<MaterialPtr> MineMats1 = std::vector<MaterialPtr>(7);
    std::vector<MaterialPtr> MineMats2 = std::vector<MaterialPtr>(7);
    std::vector<MaterialPtr> MineMats3 = std::vector<MaterialPtr>(7);
    std::vector<MaterialPtr> MineMats4 = std::vector<MaterialPtr>(7);
    std::vector<MaterialPtr> MineMats5 = std::vector<MaterialPtr>(7);
    // Built when created from MineMats1 to MineMats5, in that order.
    std::vector<std::vector<MaterialPtr>> MineMatsList;

    std::string FootEffectPrefab;
    std::string ArrowPrefabs;
    std::string SellArrowPrefabs;
    std::string UpgradeArrowPrefabs;
    std::string AIPlayerPrefab;
    std::vector<std::string> RewardObjects = std::vector<std::string>(4);
    std::vector<Sprite> RVIcons = std::vector<Sprite>(3);
    std::vector<std::shared_ptr<engine::Texture>> FloorTextures =
        std::vector<std::shared_ptr<engine::Texture>>(4);
    std::string DiaImage;
    MaterialPtr GemMat;
    std::vector<std::shared_ptr<engine::Mesh>> GemMeshes =
        std::vector<std::shared_ptr<engine::Mesh>>(10);
    std::vector<Sprite> PickaxeActiveIcons = std::vector<Sprite>(6);
    std::vector<Sprite> PickaxeInactiveIcons = std::vector<Sprite>(6);
    std::vector<Sprite> HatActiveIcons = std::vector<Sprite>(6);
    std::vector<Sprite> HatInactiveIcons = std::vector<Sprite>(6);
    std::string HatIcon;
    std::string PickaxeIcon;
    std::vector<MaterialPtr> BoneMats = std::vector<MaterialPtr>(2);

    void Awake() override;
    void OnDestroy() override;
};
