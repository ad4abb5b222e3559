/*
 * Keeps the gem display in step with the stage number: at start it gives the places their meshes
 * and puts the collected material on those of cleared stages. At a stage's end, control runs
 * through a chain of tweens: GemMove flies the ending gem to its place and shrinks it, then
 * CollectGem grows the model there and hands over to the player or the first-gem opening. The
 * stage number must have advanced before GemMove, because the place is worked out from StageNum
 * minus one.
 */
#include "game/collectibles/GemManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CustomerManager.h"
#include "game/collectibles/EndingGem.h"
#include "game/economy/DataManager.h"
#include "game/flow/BackGroundManager.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/ui/UIManager.h"

namespace {

int StageNum() {
    return DataManager::instance ? DataManager::instance->StageNum() : 0;
}

void SetGemMat(engine::Transform* model) {
    if (!model || !ResourceManager::instance) return;
    if (auto* renderer = model->gameObject().GetComponent<engine::MeshRenderer>())
        renderer->SetMaterial(ResourceManager::instance->GemMat);
}

}  // namespace

void GemManager::Awake() {
    instance = this;
    if (engine::Transform* child = transform().GetChild(0))
        _endingGem = child->gameObject().GetComponent<EndingGem>();
}

void GemManager::OnDestroy() {
    // Clears the pointer only if it is still this object's, so another manager published since
    // stays reachable.
    if (instance == this) instance = nullptr;
}

void GemManager::Start() {
    const ResourceManager* res = ResourceManager::instance;
    for (int i = 0, n = PlaceCount(); res && i < n; ++i) {
        engine::Transform* model = PlaceModel(i);
        // A place without a model or a matching mesh is skipped and keeps what the scene gave it.
        if (!model || i >= static_cast<int>(res->GemMeshes.size())) continue;
        if (auto* filter = model->gameObject().GetComponent<engine::MeshFilter>())
            filter->sharedMesh = res->GemMeshes[static_cast<std::size_t>(i)];
    }
    GemCollectCheck();
}

void GemManager::GemCollectCheck() {
    // StageNum 7 lights places 0 to 6; the cap stops the loop at place 19 once more than twenty
    // stages are cleared.
    const int collected = std::min(StageNum(), kGemPlaces);
    for (int i = 0; i < collected; ++i)
        SetGemMat(PlaceModel(i));
}

void GemManager::EndingGemSetting() {
    // Shapes repeat after twenty stages: StageNum 23 gives shape 3.
    if (_endingGem) _endingGem->InitGemInfo(StageNum() % kGemPlaces);
}

void GemManager::GemMove() {
    EndingGem* gem = _endingGem.get();
    if (!gem) return;
    if (AudioManager::instance) AudioManager::instance->PlaySpawnRVSound();
    engine::Transform& t = gem->transform();
    if (GameManager::instance) GameManager::instance->OnMainCam(&t);
    t.SetParent(&transform());
    engine::Transform* model = PlaceModel(ClearedPlace());
    // With no model to aim at, the gem jumps on the spot and the chain of callbacks still runs.
    const engine::Vec3 target = model ? model->position() : t.position();
    // The callbacks fire seconds later, when either object may be gone, so each is held as a Ref
    // and tested before use.
    engine::Ref<EndingGem> gemRef(gem);
    engine::Ref<GemManager> self(this);
    engine::DoJump(t, target, kFlightHeight, 1, kFlightSeconds)
        ->SetEase(engine::Ease::InSine)
        ->OnComplete([gemRef, self] {
            if (!gemRef) return;
            engine::DoScale(gemRef->transform(), 0.0f, kShrinkSeconds)
                ->SetEase(engine::Ease::InSine)
                ->OnComplete([gemRef, self] {
                    if (!gemRef) return;
                    // The gem is put back to its unturned, inactive state before the place lights
                    // up.
                    gemRef->StopGemRotation();
                    gemRef->gameObject().SetActive(false);
                    if (self) self->CollectGem();
                });
        });
}

void GemManager::CollectGem() {
    if (AudioManager::instance) AudioManager::instance->PlayGetGemSound();
    const int p = ClearedPlace();
    engine::Transform* model = PlaceModel(p);
    if (!model) return;
    SetGemMat(model);
    // Starts from nothing, so the newly lit model is seen growing into its place.
    model->SetLocalScale(engine::Vec3(0.0f));
    engine::Ref<GemManager> self(this);
    engine::DoScale(*model, 1.0f, kGrowSeconds)->SetEase(engine::Ease::OutBack)->OnComplete([self] {
        if (!self) return;
        // StageNum already counts the stage just cleared, so 1 here means the first gem of the
        // game.
        if (StageNum() > 1) {
            if (PlayerController::instance) PlayerController::instance->EndClearAction();
            return;
        }
        // The manager set's opening hands the camera and touch back later.
        if (BackGroundManager::instance) BackGroundManager::instance->FirstManagerSetOpen();
        if (CustomerManager::instance) CustomerManager::instance->StartCustomerCo();
        if (UIManager::instance) UIManager::instance->FirstGemButtonOpen();
    });
    // Spawned as the growth begins, not when it ends; Place(p) needs no null test because the
    // model was found through it.
    if (ParticleManager::instance)
        ParticleManager::instance->SpawnGemGetEffect(Place(p)->position());
}

engine::Vec3 GemManager::GetRandomGemPosition() const {
    // At StageNum 23 the draw is among places 0 to 2, although all twenty are lit by then.
    const int i = engine::Random::Range(0, StageNum() % kGemPlaces);
    engine::Transform* place = Place(i);
    return place ? place->position() : transform().position();
}

engine::Transform* GemManager::Place(int index) const {
    return _gemSet ? _gemSet->transform().GetChild(index) : nullptr;
}

engine::Transform* GemManager::PlaceModel(int index) const {
    engine::Transform* place = Place(index);
    return place ? place->GetChild(0) : nullptr;
}

int GemManager::PlaceCount() const {
    return _gemSet ? _gemSet->transform().childCount() : 0;
}

int GemManager::ClearedPlace() const {
    const int n = PlaceCount();
    if (n <= 0) return 0;
    // Adding n before the second modulo keeps the index from going negative: with twenty places,
    // StageNum 21 gives 0 and StageNum 0 gives 19.
    return ((StageNum() - 1) % n + n) % n;
}
