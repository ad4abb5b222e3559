// The cameras of the game scene. The follow view looks down on the miner from behind, so
// that in portrait the miner stands in the lower middle of the screen with the veins ahead
// of it; every other view is switched on over it by the game manager.
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/VirtualCamera.h"
#include "game/scene/GameScene.h"

namespace GameScene {
namespace {

using engine::GameObject;
using engine::Vec3;
using engine::VirtualCamera;

constexpr int kFollowPriority = 10;
constexpr int kViewPriority = 20;

// A view: on while `active`, at `position` pitched down by `pitch` degrees, following
// `follow` (at `position` from it) when given.
GameObject* View(engine::World& world, const char* name, Vec3 position, float pitch, float fov,
                 engine::Transform* follow, bool active) {
    GameObject* go = world.CreateGameObject(name);
    go->transform().SetPosition(position);
    go->transform().SetRotation(engine::Euler(pitch, 0.0f, 0.0f));
    auto* cam = go->AddComponent<VirtualCamera>();
    cam->priority = active ? kFollowPriority : kViewPriority;
    cam->fieldOfView = fov;
    if (follow) {
        cam->followOffset = position;
        cam->SetFollow(follow);
    }
    go->SetActive(active);
    return go;
}

Vec3 Above(engine::Transform* t, Vec3 fallback) {
    return t ? t->position() : fallback;
}

}  // namespace

Cameras BuildCameras(engine::World& world, const CameraTargets& targets) {
    Cameras c;
    world.Get<engine::CameraRig>().defaultBlend = 0.8f;

    c.main = world.CreateGameObject("Main Camera");
    auto* camera = c.main->AddComponent<engine::Camera>();
    camera->fieldOfView = 55.0f;
    camera->backgroundColor = engine::Vec4(0.55f, 0.82f, 0.98f, 1.0f);
    camera->farClipPlane = 200.0f;

    // From the start line the whole first floor shows between the HUD and the banner,
    // with the miner standing just above the banner; a miner standing anywhere on the sell
    // zone or the upgrade pad still has the whole zone in view, clear of the banner and of
    // the corner video box.
    c.follow = View(world, "MainCam", Vec3(0.0f, 16.0f, -9.0f), 45.0f, 55.0f, targets.miner, true);
    // Close behind the miner, so that it stands above the upgrade panel.
    c.upgrade =
        View(world, "UpgradeCam", Vec3(0.0f, 7.5f, -7.0f), 55.0f, 50.0f, targets.miner, false);
    // Cut to, not blended: the clear walk starts as this view goes live and moves the miner
    // by tens of units within the first half second, so a blend from the old view's fixed
    // pose would leave the miner off-screen until it ended.
    c.ending =
        View(world, "EndingCam", Vec3(0.0f, 9.0f, -11.0f), 35.0f, 55.0f, targets.miner, false);
    c.ending->GetComponent<VirtualCamera>()->blendInTime = 0.0f;
    // Moved along z by the game manager to look at the end bridge as it slides in.
    c.bridge = View(world, "BridgeCam", Vec3(0.0f, 15.0f, 10.0f), 38.0f, 55.0f, nullptr, false);

    const Vec3 zone = Above(targets.upgradeZone, Vec3(-5.0f, 0.0f, -11.0f));
    c.firstUpgrade = View(world, "FirstUpgradeCam", zone + Vec3(0.0f, 8.0f, -6.5f), 50.0f, 50.0f,
                          nullptr, false);
    // The whole display from behind the base area, its nearest row above the banner, its
    // far rows under the stage panel and every place left of the corner video box and
    // clear of the HUD's side columns, at 9:16 and at 9:19.5.
    const Vec3 gems = Above(targets.gemDisplay, Vec3(11.2f, 0.0f, -5.25f));
    c.gem = View(world, "GemCam", gems + Vec3(0.4f, 15.9f, -15.9f), 45.0f, 55.0f, nullptr, false);

    // Targets set by the game manager while a bone is shown.
    // Near enough that the rising fossil shows its shape.
    c.bone = View(world, "BoneCam", Vec3(0.0f, 2.0f, -3.4f), 28.0f, 50.0f, nullptr, false);
    c.bone->GetComponent<VirtualCamera>()->followOffset = Vec3(0.0f, 2.0f, -3.4f);
    c.boneCase = View(world, "BoneCaseCam", Vec3(0.0f, 4.0f, -5.0f), 35.0f, 50.0f, nullptr, false);
    c.boneCase->GetComponent<VirtualCamera>()->followOffset = Vec3(0.0f, 4.0f, -5.0f);
    return c;
}

}  // namespace GameScene
