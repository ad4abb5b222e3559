/*
 * Builds a small 3D scene that exercises many of the render features at once: a tiled floor, a
 * column of blocks, an outlined glowing gem, a figure made of boxes, a world label and a particle
 * effect. Build creates the objects through shared helpers and gathers the main ones in the
 * returned struct. A motion component on the camera then animates the figure, the gem and the
 * sparkle from the world's clock.
 */
#include "support/DemoScene.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Primitives.h"
#include "engine/render/WorldLabel.h"

namespace testsupport {

using namespace engine;

namespace {

std::shared_ptr<Texture> GrassTexture() {
    auto t = std::make_shared<Texture>();
    t->name = "Grass";
    t->Resize(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Four squares of 32 pixels: at (40, 10) the sum is 1 + 0, odd and dark; at (40, 40)
            // it is 1 + 1, even and light.
            const bool light = ((x / 32) + (y / 32)) % 2 == 0;
            std::uint8_t* p = t->Pixel(x, y);
            p[0] = light ? 132 : 112;
            p[1] = light ? 214 : 196;
            p[2] = light ? 96 : 82;
        }
    }
    return t;
}

// Makes a new material on each call, so the floor and the gem can change theirs without affecting
// other parts.
std::shared_ptr<Material> Flat(Vec4 color) {
    auto m = std::make_shared<Material>();
    m->color = color;
    return m;
}

// The position is relative to the parent, or to the world when the parent is null. The mesh may be
// shared between parts.
GameObject* Part(World& world, const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material, Vec3 position) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform().SetLocalPosition(position);
    go->AddComponent<MeshFilter>(std::move(mesh));
    go->AddComponent<MeshRenderer>(std::move(material));
    return go;
}

// Turns the figure to and fro, spins the gem and replays the sparkle now and then.
class DemoMotion : public Component {
public:
    // Plain pointers that Build fills in after adding the component; Update skips those that are
    // still null.
    GameObject* figure = nullptr;
    GameObject* gem = nullptr;
    ParticleEffect* sparkle = nullptr;
    // Angles come from the clock and not from adding up steps, so the same time gives the same
    // pose. The figure swings between 175 and 225 degrees, and the gem makes a full turn in 4 s.
    void Update() override {
        if (figure)
            figure->transform().SetLocalRotation(
                Euler(0.0f, 200.0f + 25.0f * std::sin(Time::time), 0.0f));
        if (gem) gem->transform().SetLocalRotation(Euler(0.0f, Time::time * 90.0f, 45.0f));
        if (sparkle && !sparkle->isPlaying()) sparkle->Play();
    }
};

}  // namespace

DemoScene DemoScene::Build(World& world) {
    World::BuildScope scope(world);
    DemoScene d;

    d.camera = world.CreateGameObject("Main Camera");
    auto* cam = d.camera->AddComponent<Camera>();
    cam->backgroundColor = kSkyColor;
    cam->fieldOfView = 50.0f;
    const Vec3 eye(0.0f, 10.5f, -10.5f), target(0.0f, 2.0f, 2.0f);
    d.camera->transform().SetPosition(eye);
    // The view direction is (0, -8.5, 12.5), so the camera looks down at about 34 degrees.
    d.camera->transform().SetRotation(LookRotation(target - eye));

    auto floorMat = Flat(Vec4(1.0f));
    floorMat->mainTexture = GrassTexture();
    // Without smoothing, the edges between the light and dark squares stay sharp.
    floorMat->mainTexture->smooth = false;
    floorMat->mainTextureScale = Vec2(8.0f);
    d.floor = Part(world, "Floor", nullptr, Primitives::Plane(Vec2(24.0f, 24.0f)), floorMat,
                   Vec3(0.0f, 0.0f, 4.0f));

    // One unit cube serves all the blocks; their colours come from separate materials.
    auto block = Primitives::Box(Vec3(1.0f));
    for (std::size_t i = 0; i < kBlockColors.size(); ++i) {
        // The first centre is at 0.5, so that block rests on the floor at height 0. A step of 1.02
        // leaves a gap of 0.02 between unit cubes: block 2 is centred at 2.54 and spans 2.04 to
        // 3.04.
        auto* b = Part(world, "Block", nullptr, block, Flat(kBlockColors[i]),
                       Vec3(1.6f, 0.5f + static_cast<float>(i) * 1.02f, 2.0f));
        d.blocks.push_back(b);
    }

    auto gemMat = Flat(Vec4(0.55f, 0.95f, 1.0f, 1.0f));
    gemMat->emissionColor = Vec4(0.25f, 0.35f, 0.4f, 0.0f);
    GameObject* gem =
        Part(world, "Gem", nullptr, Primitives::Box(Vec3(0.5f)), gemMat, Vec3(1.6f, 5.8f, 2.0f));
    gem->GetComponent<MeshRenderer>()->outlined = true;

    // The miner: boots, overalls, head, a yellow hard hat and a pickaxe.
    d.figure = world.CreateGameObject("Miner");
    d.figure->transform().SetPosition(Vec3(-1.1f, 0.0f, 1.0f));
    // The body is one mesh with a colour per box, drawn with a white material that leaves those
    // colours as they are. Heights stack from the ground: boots 0 to 0.3, overalls from 0.305,
    // head 1.09 to 1.67.
    auto body = std::make_shared<Mesh>();
    body->name = "MinerBody";
    Primitives::AppendBox(*body, {0.28f, 0.3f, 0.34f}, {-0.18f, 0.15f, 0.0f},
                          {0.35f, 0.22f, 0.14f, 1});
    Primitives::AppendBox(*body, {0.28f, 0.3f, 0.34f}, {0.18f, 0.15f, 0.0f},
                          {0.35f, 0.22f, 0.14f, 1});
    Primitives::AppendBox(*body, {0.8f, 0.75f, 0.5f}, {0.0f, 0.68f, 0.0f},
                          {0.22f, 0.45f, 0.85f, 1});
    Primitives::AppendBox(*body, {0.22f, 0.6f, 0.22f}, {-0.52f, 0.75f, 0.0f},
                          {1.0f, 0.78f, 0.6f, 1});
    Primitives::AppendBox(*body, {0.22f, 0.6f, 0.22f}, {0.52f, 0.75f, 0.0f},
                          {1.0f, 0.78f, 0.6f, 1});
    Primitives::AppendBox(*body, {0.62f, 0.58f, 0.58f}, {0.0f, 1.38f, 0.0f},
                          {1.0f, 0.82f, 0.66f, 1});
    // The front of the head is at z 0.29; the face boxes reach 0.32, so they stand out instead of
    // being hidden inside it. The figure's turn of about 200 degrees brings this side round to the
    // camera.
    Primitives::AppendBox(*body, {0.1f, 0.1f, 0.04f}, {-0.14f, 1.42f, 0.3f},
                          {0.1f, 0.1f, 0.12f, 1});
    Primitives::AppendBox(*body, {0.1f, 0.13f, 0.04f}, {0.14f, 1.32f, 0.3f},
                          {0.1f, 0.1f, 0.12f, 1});
    Primitives::AppendBox(*body, {0.2f, 0.05f, 0.04f}, {0.0f, 1.18f, 0.3f}, {0.8f, 0.3f, 0.3f, 1});
    auto* bodyGo = Part(world, "Body", &d.figure->transform(), body, Flat(Vec4(1.0f)), Vec3(0.0f));
    // Set on the body alone, so the hat and pickaxe add no blobs of their own.
    bodyGo->GetComponent<MeshRenderer>()->castsBlobShadow = true;

    auto hat = std::make_shared<Mesh>();
    Primitives::AppendBox(*hat, {0.7f, 0.22f, 0.7f}, {0.0f, 0.0f, 0.0f});
    Primitives::AppendBox(*hat, {0.78f, 0.06f, 0.74f}, {0.0f, -0.1f, 0.03f});
    Primitives::AppendBox(*hat, {0.16f, 0.14f, 0.06f}, {0.0f, 0.0f, 0.36f}, {1.0f, 1.0f, 0.85f, 1});
    // Placed at 1.74, the crown starts at 1.63 and overlaps the head by 0.04, which leaves no gap.
    auto* hatGo = Part(world, "Hat", &d.figure->transform(), hat,
                       Flat(Vec4(1.0f, 0.84f, 0.1f, 1.0f)), Vec3(0.0f, 1.74f, 0.0f));
    hatGo->GetComponent<MeshRenderer>()->outlined = true;

    auto pick = std::make_shared<Mesh>();
    Primitives::AppendBox(*pick, {0.08f, 0.9f, 0.08f}, {0.0f, 0.0f, 0.0f}, {0.6f, 0.4f, 0.2f, 1});
    // Centred at 0.45, the top end of a handle 0.9 long.
    Primitives::AppendBox(*pick, {0.7f, 0.1f, 0.12f}, {0.0f, 0.45f, 0.0f},
                          {0.75f, 0.78f, 0.85f, 1});
    Part(world, "Pickaxe", &d.figure->transform(), pick, Flat(Vec4(1.0f)), Vec3(0.62f, 0.9f, 0.15f))
        ->transform()
        .SetLocalRotation(Euler(30.0f, 0.0f, -20.0f));

    d.label = world.CreateGameObject("Label");
    // Shares the miner's x and z but is not its child, so the text stays above the hat without
    // turning with the figure.
    d.label->transform().SetPosition(Vec3(-1.1f, 2.9f, 1.0f));
    auto* label = d.label->AddComponent<WorldLabel>();
    label->text = kLabel;
    label->fontSize = 0.7f;
    label->color = Vec4(1.0f, 1.0f, 1.0f, 1.0f);

    d.sparkle = world.CreateGameObject("Sparkle");
    // Just below the gem at 5.8, which lies well within the effect's radius of 1.1.
    d.sparkle->transform().SetPosition(Vec3(1.6f, 5.4f, 2.0f));
    auto* fx = d.sparkle->AddComponent<ParticleEffect>();
    fx->kind = ParticleKind::Sparkle;
    fx->count = 14;
    fx->duration = 1.6f;
    fx->size = 0.45f;
    fx->radius = 1.1f;
    fx->color = Vec4(1.0f, 0.95f, 0.5f, 1.0f);

    // Lives on the camera object but moves others, so those objects must not be destroyed while it
    // still updates.
    auto* motion = d.camera->AddComponent<DemoMotion>();
    motion->figure = d.figure;
    motion->gem = gem;
    motion->sparkle = fx;

    return d;
}

}  // namespace testsupport
