/*
 * Flies pooled diamond icons from a screen point to the counter and credits a diamond as each one
 * arrives. SpawnDia and the burst both take an icon from GetDiaRect and hand it to Fly, whose
 * completion makes the credit and gives the icon back through ReturnDia. The creditedAhead flag
 * picks the credit: AddDia for a new diamond, LandDiaInFlight for one already stored. Start
 * positions depend on SetScreenScaleValue, which supplies the pixel-to-canvas factor and the
 * burst's centre.
 */
#include "game/collectibles/DiaManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/DataManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/ui/UIManager.h"
#include "game/util/Util.h"

void DiaManager::Awake() {
    instance = this;
}

void DiaManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DiaManager::Start() {
    StartCoroutine(StartRoutine());
}

engine::Routine DiaManager::StartRoutine() {
    for (int i = 0; i < kPoolSize; ++i) {
        // An icon that cannot be made only leaves the pool smaller; GetDiaRect tries again on
        // demand.
        if (engine::RectTransform* dia = MakeDia()) _diaQueue.emplace_back(dia);
    }
    co_await Util::WaitGet(1.0f);
}

engine::RectTransform* DiaManager::MakeDia() {
    const ResourceManager* res = ResourceManager::instance;
    if (!res || !world().HasTemplate(res->DiaImage)) {
        engine::Log::Error("DiaManager: no diamond icon template");
        return nullptr;
    }
    engine::GameObject* icon =
        world().Instantiate(res->DiaImage, engine::Vec3(0.0f), engine::Identity(), &transform());
    if (!icon) return nullptr;
    ++_createdCount;
    return icon->GetComponent<engine::RectTransform>();
}

engine::RectTransform* DiaManager::GetDiaRect() {
    // Entries whose icon has been destroyed are dropped along the way, and an empty queue leads to
    // a new icon rather than a wait.
    while (!_diaQueue.empty()) {
        engine::Ref<engine::RectTransform> dia = _diaQueue.front();
        _diaQueue.pop_front();
        if (dia) return dia.get();
    }
    return MakeDia();
}

// Return an icon once per flight: the queue does not look for duplicates, and one listed twice
// could be handed to two flights.
void DiaManager::ReturnDia(engine::RectTransform* dia) {
    if (!dia) return;
    dia->gameObject().SetActive(false);
    _diaQueue.emplace_back(dia);
}

void DiaManager::GetDia() {
    if (DataManager::instance) DataManager::instance->AddDia();
    if (UIManager::instance) UIManager::instance->RefreshDiaText();
}

void DiaManager::GetCreditedDia() {
    if (DataManager::instance) DataManager::instance->LandDiaInFlight();
    if (UIManager::instance) UIManager::instance->RefreshDiaText();
}

void DiaManager::SpawnDia(engine::Vec3 pos) {
    engine::RectTransform* dia = GetDiaRect();
    if (!dia) return;
    const engine::Camera* cam = engine::Camera::main(world());
    // Without a main camera the icon starts at the lower left corner and the diamond is still
    // credited on arrival.
    const engine::Vec3 screen = cam ? cam->WorldToScreenPoint(pos) : engine::Vec3(0.0f);
    Fly(dia, {screen.x, screen.y});
}

void DiaManager::GetBoneCollectDia() {
    StartCoroutine(BoneCollectDiaRoutine());
}

engine::Routine DiaManager::BoneCollectDiaRoutine() {
    co_await Util::WaitGet(kBurstDelay);
    // A flight lasts 1.2 s, about 72 frames at 60 per second, so all 40 icons are up before the
    // first lands. With ten idle in the pool, 30 more are made.
    for (int i = 0; i < kBoneCollectDia; ++i) {
        if (engine::RectTransform* dia = GetDiaRect()) {
            const float rx =
                static_cast<float>(engine::Random::Range(-kBurstScatter, kBurstScatter));
            const float ry =
                static_cast<float>(engine::Random::Range(-kBurstScatter, kBurstScatter));
            Fly(dia, _boneGetDiaDefaultPos + engine::Vec2(rx, ry), true);
        }
        co_await engine::NextFrame();
    }
}

void DiaManager::Fly(engine::RectTransform* dia, engine::Vec2 screen, bool creditedAhead) {
    dia->gameObject().SetActive(true);
    dia->SetAnchoredPosition(screen * _screenScaleValue);
    // Read once, so the flight does not follow a counter that moves. With no counter set the icon
    // stays at its start point, and the credit still comes after the flight time.
    const engine::Vec3 target =
        _targetDiaRect ? _targetDiaRect->transform().position() : dia->transform().position();
    engine::Ref<DiaManager> self(this);
    engine::Ref<engine::RectTransform> icon(dia);
    // InBack pulls the icon back a little before it speeds towards the counter.
    engine::DoMove(dia->transform(), target, kFlightSeconds)
        ->SetEase(engine::Ease::InBack)
        ->OnComplete([self, icon, creditedAhead] {
            if (!self) return;
            if (creditedAhead) {
                self->GetCreditedDia();
            } else {
                self->GetDia();
            }
            self->ReturnDia(icon.get());
        });
}

void DiaManager::SetScreenScaleValue(float value) {
    _screenScaleValue = value;
    // Kept in screen pixels, because Fly applies the scale; scaling here as well would count it
    // twice. The halves are whole numbers: a width of 1125 gives 562.
    const int halfWidth = engine::Screen::width / 2;
    const int halfHeight = engine::Screen::height / 2;
    _boneGetDiaDefaultPos = {static_cast<float>(halfWidth), static_cast<float>(halfHeight)};
}
