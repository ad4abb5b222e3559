#include "game/scene/OreTemplates.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/WorldLabel.h"
#include "engine/ui/Text.h"
#include "game/art/ArtKit.h"
#include "game/art/OreArt.h"
#include "game/art/PropsArt.h"
#include "game/economy/Money.h"
#include "game/player/MinePiece.h"

namespace OreTemplates {

namespace {

const engine::Vec4 kMoneyTextColor = art::Rgb(255, 222, 60);
// A dark drop shadow keeps the gold amounts readable over sand and grass alike.
const engine::Vec4 kMoneyTextShadow = art::Rgb(70, 40, 10, 220);

// Shows the words and colour of the object's Text (which the money texts animate) in the
// world, after the frame's fades have run.
class WorldTextMirror : public engine::Component {
public:
    void Awake() override {
        _text = GetComponent<engine::Text>();
        _label = GetComponent<engine::WorldLabel>();
        LateUpdate();
    }
    void LateUpdate() override {
        if (!_text || !_label) return;
        _label->text = _text->text;
        _label->color = _text->color;
        _label->shadowColor.a = kMoneyTextShadow.a * _text->color.a;
    }

private:
    engine::Text* _text = nullptr;
    engine::WorldLabel* _label = nullptr;
};

const std::shared_ptr<engine::Mesh>& PieceMesh() {
    static const std::shared_ptr<engine::Mesh> mesh = art::OrePieceMesh();
    return mesh;
}

}  // namespace

void RegisterOreTemplates(engine::World& world) {
    world.RegisterTemplate(kMinePiece, [](engine::World& w) {
        engine::GameObject* go = art::Node(w, nullptr, kMinePiece);
        go->tag = MinePiece::kTag;
        // The piece's material is set from its level when it is thrown.
        art::Show(go, PieceMesh(), art::FlatMaterial("OrePieceUnset", art::OreColor(0, 0)), true);
        go->AddComponent<engine::SphereCollider>()->radius = kPieceRadius;
        go->AddComponent<MinePiece>();
        go->SetActive(false);
        return go;
    });
    world.RegisterTemplate(kMoney, [](engine::World& w) {
        engine::GameObject* go = art::BuildMoneyBundle(w);
        go->tag = Money::kTag;
        auto* col = go->AddComponent<engine::BoxCollider>();
        col->size = engine::Vec3(0.5f, 0.12f, 0.28f);
        col->center = engine::Vec3(0.0f, 0.06f, 0.0f);
        go->AddComponent<Money>();
        return go;
    });
    world.RegisterTemplate(kMoneyText, [](engine::World& w) {
        engine::GameObject* go = w.CreateGameObject(kMoneyText);
        auto* text = go->AddComponent<engine::Text>();
        text->color = kMoneyTextColor;
        text->alignment = engine::TextAnchor::MiddleCenter;
        auto* label = go->AddComponent<engine::WorldLabel>();
        label->fontSize = 0.75f;
        label->shadowColor = kMoneyTextShadow;
        go->AddComponent<WorldTextMirror>();
        return go;
    });
}

}  // namespace OreTemplates
