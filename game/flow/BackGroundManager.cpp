/*
 * Lays out the ground of the current stage from StageNum: floor size, textures and end bridge.
 * Start sizes the floor before it updates the nav mesh, then sets the water drifting.
 * LinkEndBridge slides the end bridge in; UnlinkEndBridge, called once the stage number has
 * advanced, lays the ground out for the new stage and shows the walk bridge, which MoveBridgeOff
 * hides again. The slide's tween is kept in a member so that it can be killed before the bridge is
 * placed anew.
 */
#include "game/flow/BackGroundManager.h"

#include <array>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CustomerManager.h"
#include "game/economy/DataManager.h"
#include "game/economy/Define.h"
#include "game/economy/SavedValue.h"
#include "game/flow/GameManager.h"
#include "game/player/MovingWalk.h"
#include "game/player/PlayerController.h"
#include "game/presentation/ParticleManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/services/CustomReviewManager.h"
#include "game/util/LocalNavMeshBuilder.h"
#include "game/util/Util.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

GameObject* ChildObject(engine::Transform& parent, int index) {
    engine::Transform* child = parent.GetChild(index);
    return child ? &child->gameObject() : nullptr;
}

// The renderer's own copy of its material, shared with whoever animates it.
std::shared_ptr<engine::Material> OwnMaterial(GameObject* object) {
    auto* renderer = object ? object->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) return nullptr;
    // Called for its effect alone: afterwards sharedMaterial is this renderer's own copy, so the
    // two water surfaces can drift in opposite directions.
    renderer->material();
    return renderer->sharedMaterial;
}

// A remainder in [0, n) also for a negative stage number read from the store.
int Wrap(int value, int n) {
    // C++ gives the remainder the sign of `value`: -1 % 5 is -1, which becomes 4 below. n must be
    // above 0.
    const int r = value % n;
    return r < 0 ? r + n : r;
}

int StageNum() {
    return DataManager::instance ? DataManager::instance->StageNum() : 0;
}

void UpdateNavMesh() {
    if (LocalNavMeshBuilder::instance) LocalNavMeshBuilder::instance->UpdateNavMesh(false);
}

void SetFloorTextures(const std::shared_ptr<engine::Material>& material,
                      const std::shared_ptr<engine::Texture>& texture) {
    if (!material) return;
    material->SetTexture("_MainTex", texture);
    material->SetTexture("_EmissionMap", texture);
}

void SetActive(const engine::Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

std::array<int, 2> FloorSize() {
    // Stages past the end of the table start over at its first row, so each stage number has a
    // size.
    const int row = Wrap(StageNum(), static_cast<int>(Define::StageFloorSizes.size()));
    return Define::StageFloorSizes[static_cast<std::size_t>(row)];
}

}  // namespace

void BackGroundManager::Awake() {
    instance = this;
    engine::Transform& t = transform();
    _mainFloor = ChildObject(t, 2);
    _endBridge = ChildObject(t, 3);
    _moveBridge = ChildObject(t, 4);
    _water1 = OwnMaterial(ChildObject(t, 6));
    _water2 = OwnMaterial(ChildObject(t, 7));
}

void BackGroundManager::OnDestroy() {
    // An object that has published itself in the meantime stays published.
    if (instance == this) instance = nullptr;
}

void BackGroundManager::Start() {
    SetFloorSize();
    SetFloorTexture(false);
    UpdateNavMesh();

    if (_water1) {
        // The start offset is one end of the swing and the tween's target the other, so the
        // texture moves from -0.2 to 0.2 in 8 seconds and back in 8 more. The second surface does
        // the same from the opposite end.
        _water1->SetTextureOffset("_MainTex", Vec2(-0.2f, -0.2f));
        engine::DoOffset(_water1, Vec2(0.2f, 0.2f), 8.0f)
            ->SetEase(engine::Ease::InOutSine)
            ->SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (_water2) {
        _water2->SetTextureOffset("_MainTex", Vec2(0.2f, 0.2f));
        engine::DoOffset(_water2, Vec2(-0.2f, -0.2f), 8.0f)
            ->SetEase(engine::Ease::InOutSine)
            ->SetLoops(-1, engine::LoopType::Yoyo);
    }

    // In stage 0 the set is left as the scene has it, until FirstManagerSetOpen.
    if (StageNum() > 0) ManagerSetOpen();
}

void BackGroundManager::SetFloorSize() {
    const auto [x, z] = FloorSize();
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    if (engine::Transform* floor = mainFloor()) {
        floor->SetLocalScale(Vec3(fx, 2.0f, fz));
        Vec3 p = floor->position();
        // The floor grows from its centre, so half its length puts the near edge at z 0. For a
        // length of 40 the centre is at 20, the far edge at 40, the end bridge at 56, and the
        // tiled texture repeats 10 times along z.
        p.z = fz / 2.0f;
        floor->SetPosition(p);
    }
    if (_mainFloorMat2) _mainFloorMat2->SetTextureScale("_MainTex", Vec2(fx, fz) * 0.25f);
    if (engine::Transform* bridge = endBridge()) {
        Vec3 p = bridge->position();
        p.z = fz + 16.0f;
        bridge->SetPosition(p);
    }
}

void BackGroundManager::SetFloorTexture(bool isClear) {
    ResourceManager* resources = ResourceManager::instance;
    if (!resources || resources->FloorTextures.empty()) return;
    const auto& textures = resources->FloorTextures;
    const int m = static_cast<int>(textures.size());
    const int i = Wrap(StageNum(), m);
    // With 5 textures in stage 4 the main floor shows texture 4 and the far end texture 0, or
    // texture 4 as well when isClear.
    const int e = isClear ? i : Wrap(StageNum() + 1, m);
    SetFloorTextures(_endFloorMat, textures[static_cast<std::size_t>(e)]);
    for (const auto* mat : {&_mainFloorMat1, &_mainFloorMat2, &_mainFloorMat1_1})
        SetFloorTextures(*mat, textures[static_cast<std::size_t>(i)]);
}

void BackGroundManager::ManagerSetOpen() {
    SetActive(_managerSet, true);
    SetActive(_revenueZone, true);
    if (CustomerManager::instance) CustomerManager::instance->StartCustomerCo();
}

void BackGroundManager::FirstManagerSetOpen() {
    GameObject* set = _managerSet.get();
    if (!set) {
        engine::Log::Error("BackGroundManager: no manager set to open");
        return;
    }
    if (GameManager::instance) GameManager::instance->OnMainCam(&set->transform());
    // Shrunk to nothing before it is switched on below, so that it does not flash up at full size
    // before the scale tween takes hold. OutBack swells it slightly past full size at the end.
    set->transform().SetLocalScale(Vec3(0.0f));
    engine::DoScale(set->transform(), Vec3(1.0f), 1.0f)->SetEase(engine::Ease::OutBack);
    if (ParticleManager::instance)
        ParticleManager::instance->SpawnMinePopEffect(set->transform().position());
    set->SetActive(true);
    SetActive(_revenueZone, true);
    StartCoroutine(ReviewRoutine());
}

// Shows the gem camera for a moment, ends the avatar's clear action and then asks for a review.
// OnOffGemCam is a toggle, so the two calls belong together: dropping one would leave the camera
// on.
engine::Routine BackGroundManager::ReviewRoutine() {
    co_await Util::WaitGet(0.8f);
    if (GameManager::instance) GameManager::instance->OnOffGemCam();
    co_await Util::WaitGet(1.5f);
    if (GameManager::instance) GameManager::instance->OnOffGemCam();
    if (PlayerController::instance) PlayerController::instance->EndClearAction();
    co_await Util::WaitGet(1.5f);
    if (SavedValue::Flag("IsReview") == 0) {
        if (CustomReviewManager::instance) CustomReviewManager::instance->StoreReview();
        // Set even when no review manager was there to ask, so the request is not repeated in
        // later sessions.
        engine::PlayerPrefs::SetInt("IsReview", 1);
    }
}

void BackGroundManager::LinkEndBridge() {
    engine::Transform* bridge = endBridge();
    if (!bridge) return;
    const float z = static_cast<float>(FloorSize()[1]);
    // Uses the length of the stage still being played, so this must run before the stage number
    // advances. For a length of 40 the camera goes to z 31 while the bridge slides from 56 to 54.
    if (GameManager::instance) GameManager::instance->OnOffBridgeCam(true, z - 9.0f);
    if (_linkTw) _linkTw->Kill();
    _linkTw =
        engine::DoMoveZ(*bridge, z + 14.0f, 2.0f)->SetEase(engine::Ease::InSine)->OnComplete([] {
            // The nav mesh is updated when the bridge has arrived, since during the slide it would
            // record a bridge out of place. The lambda captures nothing, so it does not depend on
            // this object still being alive.
            if (GameManager::instance) GameManager::instance->OnOffBridgeCam(false, 0.0f);
            UpdateNavMesh();
        });
}

void BackGroundManager::UnlinkEndBridge() {
    // A slide still under way would carry the bridge off the new stage's place.
    if (_linkTw) _linkTw->Kill();
    _linkTw.reset();
    if (MovingWalk::instance) MovingWalk::instance->ResetMovingWalk();
    SetActive(_moveBridge, true);
    // Also puts the end bridge back to floor length + 16, which undoes LinkEndBridge. The nav mesh
    // comes last because the steps above move or show ground.
    SetFloorSize();
    SetFloorTexture(true);
    UpdateNavMesh();
}

void BackGroundManager::MoveBridgeOff() {
    SetActive(_moveBridge, false);
    SetFloorTexture(false);
}

float BackGroundManager::GetClearMoveTargetPosZ() const {
    engine::Transform* floor = mainFloor();
    // Read from the floor as it was last sized, not from StageNum: GameManager::StageClear starts
    // the walk after the number has advanced, and until UnlinkEndBridge resizes the floor this
    // still gives the old stage's length. A length of 40 gives 39.5.
    return floor ? floor->localScale().z - 0.5f : -0.5f;
}
