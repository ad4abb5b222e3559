/*
 * Shows collected gold as rising labels from a fixed set made in Awake. SpawnText takes the next
 * label in turn, stops its old tweens, resets text, position and colour, then starts a fade and a
 * rise side by side. When more than 80 are asked for within a second, the oldest is cut short and
 * reused.
 */
#include "game/economy/MoneyTextManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/economy/Extensions.h"
#include "game/player/Player.h"

void MoneyTextManager::Awake() {
    instance = this;
    for (int i = 0; i < kTextCount; ++i) {
        engine::World::BuildScope scope(world());
        engine::GameObject* go = world().Instantiate(MoneyTextPrefab, engine::Vec3(0.0f),
                                                     MoneyTextRotation, &transform());
        if (!go) return;
        auto* label = go->GetComponent<engine::Text>();
        if (!label) {
            engine::Log::Error("MoneyTextManager: template \"" + MoneyTextPrefab +
                               "\" has no Text");
            world().Destroy(go);
            return;
        }
        go->SetActive(false);
        _texts.push_back(label);
    }
    // Kept because every fade ends at alpha 0; SpawnText needs the original colour to make a
    // reused label visible again.
    _defaultColor = _texts.front()->color;
}

void MoneyTextManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MoneyTextManager::SpawnText(double value, engine::Vec3 /*pos*/) {
    if (_texts.empty()) return;
    // Wraps before use, so between calls the counter may equal the number of labels.
    if (_textCount >= static_cast<int>(_texts.size())) _textCount = 0;
    engine::Text* label = _texts[static_cast<std::size_t>(_textCount)];
    engine::Transform& t = label->transform();
    // A label reused within its second would otherwise be switched off by its last rise.
    engine::KillTweensOf(label);
    engine::KillTweensOf(&t);

    label->text = Extensions::ToCurrencyString(value);
    const engine::Transform* player = Player::PlayerTransform;
    const engine::Vec3 base = player ? player->position() : engine::Vec3(0.0f);
    t.SetPosition(base + engine::Vec3(0.0f, 1.0f, 0.0f));
    label->gameObject().SetActive(true);
    label->color = _defaultColor;

    // InQuint starts slowly: halfway through, only 0.5^5, about 3%, of the fade is done, so the
    // amount stays readable for most of the rise.
    engine::DoFade(*label, 0.0f, 1.0f)->SetEase(engine::Ease::InQuint);
    engine::Ref<engine::GameObject> go(&label->gameObject());
    // The target height is absolute, so the label stays at the x and z where it started even if
    // the avatar walks on.
    engine::DoMoveY(t, 2.5f, 1.0f)->SetEase(engine::Ease::OutSine)->OnComplete([go] {
        if (go) go->SetActive(false);
    });
    _textCount += 1;
}
