/*
 * Draws small scenes on the GPU and compares single pixels, whole frames and the renderer's
 * counters with values worked out by hand or with a second frame drawn another way. The RenderTest
 * fixture gives each test a fresh World with an initialised Renderer. A test then adds a camera
 * and objects, calls Draw, and reads pixels with At, whose rows count from the bottom. The
 * counters are read after the Draw they belong to. Many tests edit a material, mesh or transform
 * between two Draws and expect the next frame to follow.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/render/CameraRig.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/VirtualCamera.h"
#include "support/DemoScene.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using namespace testing_render;
using testsupport::DemoScene;

namespace {
const Vec4 kBackground(0.2f, 0.3f, 0.4f, 1.0f);
const Vec4 kRed(1, 0, 0, 1), kBlue(0, 0, 1, 1), kGreen(0, 1, 0, 1);

// One red texel on the left and one blue on the right. Resize comes first because it gives rgba
// the 8 bytes that the copy fills, and smoothing is off so that samples are pure red or pure blue
// rather than a mix.
std::shared_ptr<Texture> RedBlueTexture() {
    auto t = std::make_shared<Texture>();
    t->Resize(2, 1);
    t->smooth = false;
    const std::uint8_t px[] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::copy(px, px + 8, t->rgba.begin());
    return t;
}
}  // namespace

TEST_F(RenderTest, MaterialColourTextureOffsetEmissionSwapAndBlendShowInThePixels) {
    AddCamera(*world, kBackground);
    // Seen from 5 units away the box reaches about 150 px from the centre, so (135, 240) is well
    // inside it while (2, 2) lies below it and shows the background.
    MeshRenderer* box = AddBox(*world, Vec3(4, 4, 0.2f), Vec3(0), kRed);
    const int cx = 135, cy = 240;
    EXPECT_TRUE(Near(Draw(*world).At(cx, cy), ToRgb(kRed))) << "unlit colour";
    EXPECT_TRUE(Near(Draw(*world).At(2, 2), ToRgb(kBackground))) << "camera background";

    Material& m = box->material();
    // The material's colour multiplies the texture, so the red has to go: it would turn the blue
    // half black.
    m.color = Vec4(1.0f);
    m.mainTexture = RedBlueTexture();
    // Sampled 30 px off the centre because the two halves of the texture meet there. Either colour
    // is accepted, as the test doesn't fix which way the face is mapped, just that the offset
    // swaps it.
    const Rgb left = Draw(*world).At(cx - 30, cy);
    m.SetTextureOffset("_MainTex", Vec2(0.5f, 0.0f));
    const Rgb shifted = Draw(*world).At(cx - 30, cy);
    EXPECT_TRUE(Near(left, ToRgb(kRed)) || Near(left, ToRgb(kBlue)));
    EXPECT_FALSE(Near(shifted, left, 40)) << "half a texture of offset swaps the halves";
    EXPECT_TRUE(Near(shifted, ToRgb(kRed)) || Near(shifted, ToRgb(kBlue)));

    auto glow = std::make_shared<Material>();
    glow->color = Vec4(0, 0, 0, 1);
    // This material isn't set to unlit, so the white here comes from emission added to a black
    // base, whatever the lighting does.
    glow->emissionColor = Vec4(1, 1, 1, 1);
    box->SetMaterial(glow);
    EXPECT_TRUE(Near(Draw(*world).At(cx, cy), Rgb{255, 255, 255})) << "emission on black";

    auto green = std::make_shared<Material>();
    green->color = kGreen;
    green->unlit = true;
    box->SetMaterial(green);
    EXPECT_TRUE(Near(Draw(*world).At(cx, cy), ToRgb(kGreen))) << "material swapped";

    // Editing the material after SetMaterial must reach the box, since it holds this same object.
    // At half alpha the result is 0.5 * (0, 1, 0) + 0.5 * (0.2, 0.3, 0.4) = (0.1, 0.65, 0.2).
    green->color = Vec4(0, 1, 0, 0.5f);
    green->transparent = true;
    const Rgb half = Draw(*world).At(cx, cy);
    EXPECT_TRUE(Near(half, ToRgb(Vec4(0.1f, 0.65f, 0.2f, 1)), 4)) << "half-blended over the sky";

    box->gameObject().SetActive(false);
    EXPECT_TRUE(Near(Draw(*world).At(cx, cy), ToRgb(kBackground))) << "inactive draws nothing";
    EXPECT_EQ(renderer().drawCalls(), 0);
}

// The renderer is made before the rig here, as a window's session makes it: the frame must
// still show where the rig put the camera in that same frame.
TEST_F(RenderTest, AFrameIsDrawnFromTheViewTheCameraRigGaveInThatFrame) {
    AddCamera(*world, kBackground);
    AddBox(*world, Vec3(1, 1, 0.2f), Vec3(0), kRed);
    GameObject* target = world->CreateGameObject("target");
    auto* view = world->CreateGameObject("view")->AddComponent<VirtualCamera>();
    view->followOffset = Vec3(0, 0, -5);
    view->SetFollow(&target->transform());
    // With no blend time the rig cuts straight to the view. Any easing would leave the camera
    // between positions when the frame is read.
    world->Get<CameraRig>().defaultBlend = 0.0f;
    const int cx = 135, cy = 240;
    EXPECT_TRUE(Near(Draw(*world).At(cx, cy), ToRgb(kRed))) << "first frame, box ahead";

    // Each position alternates between box in sight and box out of sight, so a camera one frame
    // behind gives the wrong colour at every step: red at x = 20, then background at x = 0.
    const float xs[] = {20.0f, 0.0f, -20.0f, 0.0f};
    for (float x : xs) {
        target->transform().SetPosition(Vec3(x, 0, 0));
        const Rgb centre = Draw(*world).At(cx, cy);
        EXPECT_TRUE(Near(centre, x == 0.0f ? ToRgb(kRed) : ToRgb(kBackground)))
            << "target moved to x = " << x << ", one frame later";
    }
}

TEST_F(RenderTest, VerticesOfAFixedColourKeepItUnderAnyTint) {
    AddCamera(*world, kBackground);
    MeshRenderer* box = AddBox(*world, Vec3(4, 4, 0.2f), Vec3(0), kRed);
    Mesh& mesh = *box->GetComponent<MeshFilter>()->sharedMesh;
    // Vertex colours multiply the material's colour: 0.5 grey times red gives (128, 0, 0). The
    // list needs one entry per position.
    mesh.colors.assign(mesh.positions.size(), Vec4(0.5f, 0.5f, 0.5f, 1.0f));
    // The vectors were edited in place, and Touch is what marks the mesh as changed so that its
    // GPU copy is renewed.
    mesh.Touch();
    EXPECT_TRUE(Near(Draw(*world).At(135, 240), Rgb{128, 0, 0})) << "tinted vertices";
    // A negative alpha: the vertex's own colour, opaque, whatever the material's colour.
    mesh.colors.assign(mesh.positions.size(), Vec4(0.0f, 0.0f, 1.0f, -1.0f));
    mesh.Touch();
    EXPECT_TRUE(Near(Draw(*world).At(135, 240), ToRgb(kBlue))) << "fixed vertices";
}

// Two renderers of one mesh and one texture that look at different parts of it and glow
// differently still go out in one call, each showing its own part.
TEST_F(RenderTest, TextureOffsetsAndEmissionRideWithEachInstanceOfOneCall) {
    AddCamera(*world, kBackground);
    auto mesh = Primitives::Box(Vec3(1.5f, 1.5f, 0.2f));
    const auto texture = RedBlueTexture();
    MeshRenderer* sides[2] = {};
    for (int i = 0; i < 2; ++i) {
        GameObject* go = world->CreateGameObject("half");
        go->transform().SetPosition(Vec3(i == 0 ? -1.0f : 1.0f, 0, 0));
        go->AddComponent<MeshFilter>(mesh);
        auto m = std::make_shared<Material>();
        m->unlit = true;
        m->mainTexture = texture;
        // Half the scale shows half the texture. Offset 0 covers u from 0 to 0.5, the red texel,
        // and offset 0.5 covers 0.5 to 1, the blue one.
        m->mainTextureScale = Vec2(0.5f, 1.0f);
        m->mainTextureOffset = Vec2(0.5f * static_cast<float>(i), 0.0f);
        sides[i] = go->AddComponent<MeshRenderer>(m);
    }
    // The boxes are 0.2 deep, so z = -0.1 is the face turned to the camera. The screen points are
    // in the pixel units that Frame::At takes.
    const Vec3 left = Camera::main()->WorldToScreenPoint(Vec3(-1, 0, -0.1f));
    const Vec3 right = Camera::main()->WorldToScreenPoint(Vec3(1, 0, -0.1f));
    auto at = [](const Frame& f, Vec3 p) {
        return f.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Frame f = Draw(*world);
    EXPECT_EQ(renderer().drawCalls(), 1);
    EXPECT_TRUE(Near(at(f, left), ToRgb(kRed))) << "the left half of the texture";
    EXPECT_TRUE(Near(at(f, right), ToRgb(kBlue))) << "the right half";

    // Both glow, in different colours: one call still (a glow and none are drawn apart).
    sides[1]->sharedMaterial->mainTextureOffset = Vec2(0.0f);
    // Both boxes now show the red half, so each sum is easy to tell: red plus blue is (255, 0,
    // 255) and red plus green is (255, 255, 0). Swapped emission between the instances would swap
    // these.
    sides[0]->sharedMaterial->emissionColor = Vec4(0, 0, 1, 1);
    sides[1]->sharedMaterial->emissionColor = Vec4(0, 1, 0, 1);
    const Frame g = Draw(*world);
    EXPECT_EQ(renderer().drawCalls(), 1);
    EXPECT_TRUE(Near(at(g, left), Rgb{255, 0, 255})) << "red with blue glow added";
    EXPECT_TRUE(Near(at(g, right), Rgb{255, 255, 0})) << "red with green glow added";
}

// What lies wholly outside the view is not drawn; what reaches into it is.
TEST_F(RenderTest, RenderersOutsideTheViewAreSkipped) {
    AddCamera(*world, kBackground);
    AddBox(*world, Vec3(1), Vec3(0, 0, -8), kRed);   // behind the camera
    AddBox(*world, Vec3(1), Vec3(40, 0, 0), kBlue);  // far to the right
    AddBox(*world, Vec3(1), Vec3(0, 0, 0), kGreen);  // in the middle
    Draw(*world);
    EXPECT_EQ(renderer().drawCalls(), 1);
    // The boxes at z = -8 and x = 40. Culled objects are counted per frame, which is why the
    // number is still 2 after the next Draw.
    EXPECT_EQ(renderer().stats().culled, 2);
    // A wide floor whose middle is far off to the side but whose edge reaches the view.
    AddBox(*world, Vec3(80, 0.2f, 1), Vec3(-41, -1, 0), kBlue);
    // The floor spans x from -81 to -1, and the view reaches past -1 on that side. A test of its
    // centre alone would drop it, so its extent has to count.
    Draw(*world);
    EXPECT_EQ(renderer().stats().culled, 2);
    EXPECT_EQ(renderer().stats().instances, 2);
}

TEST_F(RenderTest, LitFacesAreBrighterTowardTheLight) {
    AddCamera(*world, kBackground);
    // The direction is the way the light travels. The visible face has the normal (0, 0, -1), so
    // dot(n, -direction) is 1 here and -1 after the reversal, where the direct part is cut to 0
    // and ambient light remains.
    renderer().lighting.direction = Vec3(0, 0, 1);  // straight at the face the camera sees
    MeshRenderer* box = AddBox(*world, Vec3(2), Vec3(0), Vec4(0.5f, 0.5f, 0.5f, 1), false);
    const Rgb facing = Draw(*world).At(135, 240);
    renderer().lighting.direction = Vec3(0, 0, -1);
    const Rgb away = Draw(*world).At(135, 240);
    EXPECT_GT(facing.r, away.r + 40);
    EXPECT_GT(away.r, 60) << "ambient light still shows the far side";
    (void)box;
}

TEST_F(RenderTest, EachKindOfEmissionAddsItsOwnLight) {
    AddCamera(*world, kBackground);
    MeshRenderer* box = AddBox(*world, Vec3(4, 4, 0.2f), Vec3(0), Vec4(0.5f, 0.5f, 0.5f, 1));
    const auto redBlue = RedBlueTexture();
    auto green = std::make_shared<Texture>();
    green->Resize(1, 1);
    green->smooth = false;
    green->rgba = {0, 255, 0, 255};
    const int x = 135, y = 240;  // on the blue half of the main texture
    // The base is 0.5 times the blue texel, or 128 in blue. A constant 0.25 of green adds 64. The
    // main texture as its own map adds 0.25 of blue, so 0.75 * 255 = 191. Shifted by half, the map
    // reads the red texel instead and adds 64 to red while the base stays blue, which shows that
    // the two offsets are separate.
    struct Case {
        const char* what;
        std::shared_ptr<Texture> map;
        Vec2 mapOffset;
        Vec4 emission;
        Rgb expected;
    } cases[] = {
        {"no emission", nullptr, Vec2(0), Vec4(0), {0, 0, 128}},
        {"a constant", nullptr, Vec2(0), Vec4(0, 0.25f, 0, 1), {0, 64, 128}},
        {"the main texture", redBlue, Vec2(0), Vec4(0.25f, 0.25f, 0.25f, 1), {0, 0, 191}},
        {"the main texture, shifted",
         redBlue,
         Vec2(0.5f, 0),
         Vec4(0.25f, 0.25f, 0.25f, 1),
         {64, 0, 128}},
        {"a map of its own", green, Vec2(0), Vec4(0.5f, 0.5f, 0.5f, 1), {0, 128, 128}},
    };
    for (const Case& c : cases) {
        // The material is reused, so each case sets the map, offset and colour again, and nothing
        // carries over from the one before.
        Material& m = box->material();
        m.mainTexture = redBlue;
        m.emissionMap = c.map;
        m.emissionOffset = c.mapOffset;
        m.emissionColor = c.emission;
        EXPECT_TRUE(Near(Draw(*world).At(x, y), c.expected)) << c.what;
    }
}

// A mesh whose faces each show one texel reads its textures per vertex; it must look as it
// does when every pixel reads them: lit, with rim light, every kind of emission.
TEST_F(RenderTest, FacesOfOneTexelEachLookAsWhenEveryPixelReadsIt) {
    AddCamera(*world, kBackground);
    auto texture = std::make_shared<Texture>();
    texture->Resize(4, 1);
    texture->smooth = false;
    texture->rgba = {230, 40, 40, 255, 40, 200, 60, 255, 50, 60, 220, 255, 200, 200, 40, 255};
    auto glow = std::make_shared<Texture>();
    glow->Resize(4, 1);
    glow->smooth = false;
    glow->rgba = {0, 0, 0, 255, 255, 255, 255, 255, 0, 128, 255, 255, 255, 0, 0, 255};
    // The same box twice: each face on the centre of one texel, or spread across that texel
    // (so that the texel is read per pixel).
    auto facing = Primitives::Box(Vec3(2.0f)), spread = Primitives::Box(Vec3(2.0f));
    // A box has four vertices per face, so i / 4 is the face and its remainder by 4 picks the
    // texel. Vertex 5 is on face 1 with a jitter of -0.05: facing gets u = 1.5 / 4 = 0.375 and
    // spread gets 1.45 / 4 = 0.3625, both inside texel 1, which runs from 0.25 to 0.5.
    for (std::size_t i = 0; i < facing->positions.size(); ++i) {
        const float texel = static_cast<float>(i / 4 % 4);
        const float jitter = static_cast<float>(i % 4) * 0.1f - 0.15f;
        facing->uvs[i] = Vec2((texel + 0.5f) / 4.0f, 0.5f);
        spread->uvs[i] = Vec2((texel + 0.5f + jitter) / 4.0f, 0.5f + jitter);
    }
    GameObject* go = world->CreateGameObject("box");
    // Turned about three axes so that the visible faces slant to the view and differ in light and
    // rim.
    go->transform().SetEulerAngles(Vec3(30.0f, 40.0f, 10.0f));
    auto* filter = go->AddComponent<MeshFilter>(facing);
    auto* box = go->AddComponent<MeshRenderer>(std::make_shared<Material>());
    Material& m = box->material();
    m.mainTexture = texture;
    m.color = Vec4(0.9f, 0.8f, 1.0f, 1.0f);

    struct Case {
        const char* what;
        std::shared_ptr<Texture> map;
        Vec2 mapOffset;
        Vec4 emission;
    } cases[] = {
        {"no emission", nullptr, Vec2(0), Vec4(0)},
        {"a constant", nullptr, Vec2(0), Vec4(0.1f, 0.2f, 0.0f, 1)},
        {"the main texture", texture, Vec2(0), Vec4(0.3f, 0.3f, 0.3f, 1)},
        {"a map of its own, shifted", glow, Vec2(0.25f, 0), Vec4(0.4f, 0.4f, 0.4f, 1)},
    };
    for (const Case& c : cases) {
        m.emissionMap = c.map;
        m.emissionOffset = c.mapOffset;
        m.emissionColor = c.emission;
        filter->sharedMesh = facing;
        const Frame perFace = Draw(*world);
        filter->sharedMesh = spread;
        const Frame perPixel = Draw(*world);
        // Confirms that the two frames took different paths. If both meshes were classed alike,
        // the comparison would pass without testing anything.
        ASSERT_TRUE(renderer().cache().Get(facing)->uvPerFace);
        ASSERT_FALSE(renderer().cache().Get(spread)->uvPerFace);
        int worst = 0, lit = 0;
        for (std::size_t i = 0; i < perFace.rgba.size(); ++i) {
            worst = std::max(worst, std::abs(int{perFace.rgba[i]} - int{perPixel.rgba[i]}));
            // Compares each byte with the same channel of the first pixel, i % 4, which is
            // background in the corner. The count guards against two frames that agree because the
            // box is missing from both.
            lit += perFace.rgba[i] != perFace.rgba[i % 4];
        }
        EXPECT_LE(worst, 1) << c.what;
        EXPECT_GT(lit, 1000) << c.what << ": the box is in view";
    }
}

TEST_F(RenderTest, TheRimLightFollowsTheViewAngleAcrossALargeFace) {
    Camera* cam = AddCamera(*world, kBackground);
    const Vec4 grey(0.5f, 0.5f, 0.5f, 1);
    GameObject* floor = world->CreateGameObject("floor");
    floor->transform().SetPosition(Vec3(0, -1, 0));
    // One large plane, so the view angle changes a great deal between its corners. A rim worked
    // out at the corners and interpolated would miss the values expected below.
    floor->AddComponent<MeshFilter>(Primitives::Plane(Vec2(40, 40)));
    auto m = std::make_shared<Material>();
    m->color = grey;
    floor->AddComponent<MeshRenderer>(m);
    const Lighting& light = renderer().lighting;
    const Frame frame = Draw(*world);
    // Seen at a grazing angle the rim brightens the far floor much more than the near one.
    for (float z : {-2.0f, 1.0f, 6.0f, 15.0f}) {
        const Vec3 point(0.0f, -1.0f, z);
        const Vec3 n(0, 1, 0);
        // The expected colour is computed here on the CPU from the renderer's own lighting values.
        // At z = -2 facing is about 0.32 and the rim about 0.048, or 12 of 255. At z = 15 facing
        // is about 0.05 and the rim about 0.129, or 33. The rim is added after the tint and isn't
        // multiplied by the grey.
        const float facing = std::max(glm::dot(n, Normalized(Vec3(0, 0, -5) - point)), 0.0f);
        const float rim = std::pow(1.0f - facing, 3.0f) * 0.15f;
        const Vec3 lit = Vec3(grey) * (light.ambient * 1.1f +
                                       light.color * std::max(glm::dot(n, -light.direction), 0.0f));
        const Vec3 p = cam->WorldToScreenPoint(point);
        EXPECT_TRUE(Near(frame.At(static_cast<int>(p.x), static_cast<int>(p.y)),
                         ToRgb(Vec4(lit + rim, 1.0f))))
            << "z " << z;
    }
}

TEST_F(RenderTest, OutlinedRendererGetsARimOfItsOutlineColour) {
    AddCamera(*world, kBackground);
    MeshRenderer* box = AddBox(*world, Vec3(1), Vec3(0), kRed);
    box->outlined = true;
    box->outlineColor = Vec4(0, 0, 0, 1);
    // The width is one setting for the whole renderer, in world units, while the switch and the
    // colour belong to each MeshRenderer. At about 82 px per unit, 0.2 gives the 16 px below, and
    // the sampled pixel lies halfway into them.
    renderer().outlineWidth = 0.2f;
    // The box's top edge is ~41 px above the centre; the hull reaches ~16 px further.
    const int x = 135, y = 240 + 41 + 8;
    EXPECT_TRUE(Near(Draw(*world).At(x, y), Rgb{0, 0, 0}));
    EXPECT_TRUE(Near(Draw(*world).At(x, 240), ToRgb(kRed))) << "the hull stays behind the box";
    box->outlined = false;
    EXPECT_TRUE(Near(Draw(*world).At(x, y), ToRgb(kBackground)));
}

// Small meshes of one look (texture, lighting) but not one mesh are merged into one call,
// and their hulls into another; each must come out as it does when drawn on its own: placed,
// turned, scaled and mirrored, lit by its turned normals, tinted (a fixed colour kept), its
// texture placed, its hull in its outline colour.
TEST_F(RenderTest, SmallMeshesOfOneLookShareACallAndLookAsTheyDoAlone) {
    AddCamera(*world, kBackground);
    renderer().outlineWidth = 0.08f;
    renderer().lighting.direction = Normalized(Vec3(0.6f, -0.3f, 1.0f));
    const auto texture = RedBlueTexture();
    // The last one is turned inside a squashed parent, so its faces slant in its world matrix.
    struct Piece {
        Vec3 size, position, euler, scale, parentScale;
        Vec4 tint;
        Vec2 offset, textureScale;
        bool outlined, fixedCorners;
    };
    // The second piece has a negative x scale, which mirrors it and reverses the winding of its
    // triangles. Merging has to make up for that or its faces would be taken for back faces.
    const Piece pieces[] = {
        {Vec3(0.9f, 0.6f, 0.5f), Vec3(0, 1.7f, 0), Vec3(20, 35, 0), Vec3(1), Vec3(1),
         Vec4(1, 0.6f, 0.6f, 1), Vec2(0), Vec2(1), true, false},
        {Vec3(0.7f, 0.5f, 0.6f), Vec3(0.2f, 0, 0), Vec3(-25, 50, 10), Vec3(-1.3f, 1, 1), Vec3(1),
         Vec4(0.4f, 1, 0.5f, 1), Vec2(0.5f, 0), Vec2(0.5f, 1), true, true},
        {Vec3(0.8f, 0.5f, 0.4f), Vec3(-0.2f, -1.7f, 0), Vec3(10, -40, 30), Vec3(1),
         Vec3(1.8f, 0.6f, 1.0f), Vec4(0.7f, 0.7f, 1, 1), Vec2(0.25f, 0), Vec2(2, 1), false, false},
    };
    std::vector<GameObject*> objects;
    for (const Piece& p : pieces) {
        GameObject* holder = world->CreateGameObject("holder");
        // Scale sits on the holder and rotation on the child, so for the third piece the world
        // matrix shears. Its normals can't be had by applying the rotation alone.
        holder->transform().SetPosition(p.position);
        holder->transform().SetLocalScale(p.parentScale);
        GameObject* go = world->CreateGameObject("piece", &holder->transform());
        go->transform().SetLocalRotation(Euler(p.euler));
        go->transform().SetLocalScale(p.scale);
        auto mesh = Primitives::Box(p.size);
        if (p.fixedCorners) {
            mesh->colors.assign(mesh->positions.size(), Vec4(1));
            // Every second vertex gets a fixed yellow through its negative alpha and the others
            // stay white and take the tint, so both kinds occur within one merged mesh.
            for (std::size_t i = 0; i < mesh->colors.size(); i += 2)
                mesh->colors[i] = Vec4(1, 1, 0, -1);
        }
        go->AddComponent<MeshFilter>(mesh);
        auto m = std::make_shared<Material>();
        m->color = p.tint;
        m->mainTexture = texture;
        m->mainTextureOffset = p.offset;
        m->mainTextureScale = p.textureScale;
        auto* r = go->AddComponent<MeshRenderer>(m);
        r->outlined = p.outlined;
        // The first piece is above y = 0 and the second exactly on it, so their outlines differ in
        // red. Two hull colours must still fit in one call.
        r->outlineColor = Vec4(p.position.y > 0 ? 1.0f : 0.0f, 0.9f, 0.1f, 1);
        objects.push_back(go);
    }
    const Frame together = Draw(*world);
    EXPECT_EQ(renderer().drawCalls(), 2) << "one call for the pieces, one for their hulls";
    // Three pieces and two hulls, since the third piece has no outline.
    EXPECT_EQ(renderer().stats().instances, 5);

    std::vector<Frame> alone;
    for (GameObject* shown : objects) {
        // Leaves exactly one piece active per frame. With nothing to merge with, it gives the
        // reference for its part of the picture.
        for (GameObject* go : objects)
            go->SetActive(go == shown);
        alone.push_back(Draw(*world));
        EXPECT_EQ(renderer().drawCalls(), shown->GetComponent<MeshRenderer>()->outlined ? 2 : 1);
    }
    for (GameObject* go : objects)
        go->SetActive(false);
    // With nothing active this frame is pure background, and a pixel that differs from it in a
    // frame drawn alone belongs to that piece.
    const Frame empty = Draw(*world);
    int covered = 0, wrong = 0;
    for (int y = 0; y < together.height; ++y) {
        for (int x = 0; x < together.width; ++x) {
            const Rgb bg = empty.At(x, y);
            Rgb expected = bg;
            for (const Frame& f : alone) {
                // The pieces are spaced 1.7 units apart vertically, so a pixel's expected colour
                // comes from the piece that covers it. Tolerance 0 counts even the faintest change
                // as covered.
                if (!Near(f.At(x, y), bg, 0)) expected = f.At(x, y);
            }
            if (Near(expected, bg, 0)) continue;
            ++covered;
            wrong += !Near(together.At(x, y), expected, 2);
        }
    }
    EXPECT_GT(covered, 3 * 1500) << "the pieces fill much of the frame";
    // Allows one pixel in 500 to differ by more than 2 levels: with 5000 covered pixels, 10 may do
    // so.
    EXPECT_LE(wrong, covered / 500) << "pixels that differ from the pieces drawn alone";
}

TEST_F(RenderTest, BlobShadowDarkensTheGroundUnderAFlaggedRenderer) {
    Camera* cam = AddCamera(*world, kBackground);
    cam->transform().SetPosition(Vec3(0, 8, 0));
    // The view goes straight down, so the usual up vector (0, 1, 0) would be parallel to it and
    // define no rotation. +z serves as up instead.
    cam->transform().SetRotation(LookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1)));
    GameObject* floor = world->CreateGameObject("floor");
    floor->AddComponent<MeshFilter>(Primitives::Plane(Vec2(20, 20)));
    auto white = std::make_shared<Material>();
    white->unlit = true;
    floor->AddComponent<MeshRenderer>(white);
    // A thin wall standing on the floor: its shadow reaches past it along z.
    MeshRenderer* wall = AddBox(*world, Vec3(1.0f, 1.0f, 0.1f), Vec3(0, 0.5f, 0), kRed);
    wall->castsBlobShadow = true;

    // The wall is 0.1 deep and ends at z = 0.05, so this point is bare floor. The floor is unlit
    // white and reads 255 unless something darkens it, as the last check confirms with the flag
    // off.
    const Vec3 beside(0.0f, 0.0f, 0.3f);
    const Vec3 p = cam->WorldToScreenPoint(beside);
    const Rgb shaded = Draw(*world).At(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_LT(shaded.r, 225);
    EXPECT_EQ(renderer().stats().drawCalls, 2) << "floor and wall, one call for all shadows";
    wall->castsBlobShadow = false;
    EXPECT_TRUE(
        Near(Draw(*world).At(static_cast<int>(p.x), static_cast<int>(p.y)), Rgb{255, 255, 255}));
}

TEST_F(RenderTest, CanvasDrawsInListOrderOverTheScene) {
    AddCamera(*world, kBackground);
    AddBox(*world, Vec3(4, 4, 0.2f), Vec3(0), kGreen);
    // The quads overlap between x = 135 and 170. The sample at 150 falls in the overlap, and those
    // at 110 and 190 fall on red and blue alone.
    world->Get<RenderRegistry>().AddCanvasSource([](CanvasDrawList& c) {
        c.Add(CanvasQuad::Rect(Vec2(100, 200), Vec2(170, 280), kRed));
        c.Add(CanvasQuad::Rect(Vec2(135, 200), Vec2(200, 280), kBlue));
        CanvasText t;
        // Mixes Chinese characters with digits, so glyphs outside ASCII are drawn too.
        t.text = "等级 12";
        t.position = Vec2(135, 400);
        t.pixelSize = 40.0f;
        t.color = Vec4(1, 1, 1, 1);
        c.Add(t);
    });
    const Frame f = Draw(*world);
    EXPECT_TRUE(Near(f.At(110, 240), ToRgb(kRed)));
    EXPECT_TRUE(Near(f.At(150, 240), ToRgb(kBlue))) << "the later quad covers the earlier";
    EXPECT_TRUE(Near(f.At(190, 240), ToRgb(kBlue)));
    int white = 0;
    // The window surrounds the text's position at (135, 400). Behind it are the green box and the
    // bluish background, neither near white, so bright pixels here come from glyphs.
    for (int y = 380; y < 420; ++y) {
        for (int x = 60; x < 210; ++x) {
            const Rgb c = f.At(x, y);
            if (c.r > 230 && c.g > 230 && c.b > 230) ++white;
        }
    }
    EXPECT_GT(white, 80) << "the text's glyphs";
}

// A HUD of many small pictures, texts between them, goes out in one batch from one atlas,
// and every picture still shows its own pixels; a picture tiled past its edges keeps its
// own texture so that it still repeats.
TEST_F(RenderTest, CanvasPicturesAndTextsShareOneAtlasAndKeepTheirPixels) {
    AddCamera(*world, kBackground);
    const Vec4 colours[] = {kRed, kGreen, kBlue, Vec4(1, 1, 0, 1), Vec4(1, 0, 1, 1)};
    std::vector<std::shared_ptr<Texture>> pictures;
    for (const Vec4& c : colours) {
        auto t = std::make_shared<Texture>();
        t->Resize(16, 16);
        const Rgb rgb = ToRgb(c);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                std::uint8_t* p = t->Pixel(x, y);
                p[0] = static_cast<std::uint8_t>(rgb.r);
                p[1] = static_cast<std::uint8_t>(rgb.g);
                p[2] = static_cast<std::uint8_t>(rgb.b);
            }
        }
        pictures.push_back(t);
    }
    bool tiled = false;
    // Captured by reference, so setting tiled later changes what the same source adds in the next
    // frame without registering it again. The captured locals must stay alive for as long as
    // frames are drawn.
    world->Get<RenderRegistry>().AddCanvasSource([&](CanvasDrawList& c) {
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            // Picture i covers 40 px from 20 + 45 * i, so its middle is at 40 + 45 * i, which is
            // where the checks below sample it.
            const float x = 20.0f + 45.0f * static_cast<float>(i);
            c.Add(CanvasQuad::Rect(Vec2(x, 100), Vec2(x + 40, 140), Vec4(1), pictures[i]));
            c.Add(CanvasQuad::Rect(Vec2(x, 150), Vec2(x + 40, 160), Vec4(1, 1, 1, 1)));
            CanvasText t;
            t.text = std::to_string(i);
            t.position = Vec2(x + 20, 200);
            c.Add(t);
        }
        if (tiled) {
            auto smooth = RedBlueTexture();
            smooth->smooth = true;
            CanvasQuad q = CanvasQuad::Rect(Vec2(20, 300), Vec2(120, 340), Vec4(1), smooth);
            // u runs to 2, so the texture repeats once. Inside an atlas, coordinates past the edge
            // would reach neighbouring pictures instead of wrapping around.
            q.uvs = {Vec2(0, 0), Vec2(2, 0), Vec2(2, 1), Vec2(0, 1)};
            c.Add(q);
        }
    });
    // Two frames are stepped, and the call count read next is that of the second.
    const Frame f = Draw(*world, 2);
    EXPECT_EQ(renderer().drawCalls(), 1) << "five pictures, five white bars and five texts";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int x = 40 + 45 * static_cast<int>(i);
        EXPECT_TRUE(Near(f.At(x, 120), ToRgb(colours[i]))) << "picture " << i;
        EXPECT_TRUE(Near(f.At(x, 155), Rgb{255, 255, 255})) << "flat bar " << i;
    }

    tiled = true;
    const Frame g = Draw(*world);
    EXPECT_EQ(renderer().drawCalls(), 2) << "the tiled picture on its own";
    // Twice across: red, blue, red, blue in quarters.
    EXPECT_TRUE(Near(g.At(32, 320), ToRgb(kRed), 40));
    // The quad is 100 px wide from x = 20 and each texel takes 25 px, so the samples sit at the
    // middle of their quarters: 32, 57, 82 and 107. The wide tolerance leaves room for smooth
    // filtering between red and blue.
    EXPECT_TRUE(Near(g.At(57, 320), ToRgb(kBlue), 40));
    EXPECT_TRUE(Near(g.At(82, 320), ToRgb(kRed), 40));
    EXPECT_TRUE(Near(g.At(107, 320), ToRgb(kBlue), 40));
}

// A stage of 80 veins of 6 blocks, 200 loose ore pieces and 90 money bundles, each renderer
// with its own material copy (as game code tints them), stays well under 100 draw calls.
TEST_F(RenderTest, AFullStageIsDrawnInFewCalls) {
    Camera* cam = AddCamera(*world, kBackground);
    cam->transform().SetPosition(Vec3(0, 30, -25));
    cam->transform().SetRotation(LookRotation(Vec3(0, -30, 25)));
    auto block = Primitives::Box(Vec3(0.9f)), ore = Primitives::Box(Vec3(0.3f)),
         bundle = Primitives::Box(Vec3(0.5f, 0.2f, 0.3f));
    std::vector<std::shared_ptr<Material>> schemes;
    for (int i = 0; i < 5; ++i) {
        schemes.push_back(std::make_shared<Material>());
        schemes.back()->color = DemoScene::kBlockColors[static_cast<std::size_t>(i)];
    }
    int renderers = 0;
    auto add = [&](const std::shared_ptr<Mesh>& mesh, int scheme, Vec3 at) {
        GameObject* go = world->CreateGameObject("piece");
        go->transform().SetPosition(at);
        go->AddComponent<MeshFilter>(mesh);
        auto* r = go->AddComponent<MeshRenderer>(schemes[static_cast<std::size_t>(scheme)]);
        // material() gives the renderer its own copy, so the shared scheme keeps its colour and
        // the factors don't pile up. They run from 0.90 to 0.99 over ten renderers, which makes
        // neighbours differ in tint.
        r->material().color *= Vec4(0.9f + 0.01f * static_cast<float>(renderers % 10));
        ++renderers;
    };
    for (int v = 0; v < 80; ++v) {
        // Ten veins to a row, 2 units apart: vein 23 is in row 2 at x = -4 and z = 4.
        const int row = v / 10;
        for (int b = 0; b < 6; ++b)
            add(block, v % 5, Vec3((v % 10) * 2.0f - 10.0f, b * 0.9f, row * 2.0f));
    }
    for (int i = 0; i < 200; ++i) {
        const int row = i / 20;
        add(ore, i % 5, Vec3((i % 20) - 10.0f, 0.15f, -3.0f - row));
    }
    for (int i = 0; i < 90; ++i) {
        const int row = i / 15;
        add(bundle, 3, Vec3((i % 15) - 7.0f, 0.1f, 18.0f + row));
    }

    Draw(*world);
    RecordProperty("drawCalls", renderer().drawCalls());
    // 480 blocks, 200 ore pieces and 90 bundles make 770. Equality also shows that none was
    // culled, so the low call count isn't due to objects out of view.
    EXPECT_EQ(renderer().stats().instances, renderers);
    EXPECT_LT(renderer().drawCalls(), 100);
    EXPECT_LE(renderer().drawCalls(), 3) << "one call per mesh when materials differ in colour";
}

TEST_F(RenderTest, AnEditedMeshIsUploadedAgainAndTrianglesWithBadIndicesAreDropped) {
    AddCamera(*world, kBackground);
    MeshRenderer* box = AddBox(*world, Vec3(2, 2, 0.2f), Vec3(0), Vec4(1));
    auto& mesh = box->GetComponent<MeshFilter>()->sharedMesh;
    mesh->colors.assign(mesh->positions.size(), kRed);
    mesh->Touch();
    EXPECT_TRUE(Near(Draw(*world).At(135, 240), ToRgb(kRed)));
    const int uploads = renderer().cache().uploads();
    // Three more frames with no Touch in between must leave the upload count as it was.
    Draw(*world, 3);
    EXPECT_EQ(renderer().cache().uploads(), uploads) << "unchanged meshes stay on the GPU";

    mesh->colors.assign(mesh->positions.size(), kBlue);
    // The index is far beyond the box's vertices. Just this triangle may be dropped: the box
    // itself must still appear, now in blue.
    mesh->indices.insert(mesh->indices.end(), {0, 1, 100000});  // points past the vertices
    mesh->Touch();
    EXPECT_TRUE(Near(Draw(*world).At(135, 240), ToRgb(kBlue)));
    // Colours and indices both changed before the Draw, yet one upload covers them.
    EXPECT_EQ(renderer().cache().uploads(), uploads + 1);
}

// A corner listed once for every triangle that uses it runs the vertex shader once when the
// listings carry the same data; a corner that differs in any attribute keeps its own vertex.
TEST_F(RenderTest, CornersListedPerTriangleWithTheSameDataAreUploadedOnce) {
    AddCamera(*world, kBackground);
    MeshRenderer* box = AddBox(*world, Vec3(2, 2, 0.2f), Vec3(0), Vec4(1));
    // A reference to the filter's own pointer, so the assignment of listed further down swaps the
    // mesh that the renderer draws.
    auto& mesh = box->GetComponent<MeshFilter>()->sharedMesh;
    mesh->colors.assign(mesh->positions.size(), kRed);
    const GpuMesh* shared = renderer().cache().Get(mesh);
    ASSERT_NE(shared, nullptr);
    // The counts are copied out because the cache entry is looked up again for another mesh later
    // on.
    const GLsizei boxVertices = shared->vertexCount, boxIndices = shared->indexCount;
    const Frame before = Draw(*world);

    auto listed = std::make_shared<Mesh>();
    // Writes one full vertex per index and numbers them 0, 1, 2 and so on. A face of two triangles
    // has four corners but six listings, so two of them repeat and have to be merged again on
    // upload.
    for (std::uint32_t i : mesh->indices) {
        listed->positions.push_back(mesh->positions[i]);
        listed->normals.push_back(mesh->normals[i]);
        listed->uvs.push_back(mesh->uvs[i]);
        listed->colors.push_back(mesh->colors[i]);
        listed->indices.push_back(static_cast<std::uint32_t>(listed->indices.size()));
    }
    ASSERT_GT(listed->positions.size(), static_cast<std::size_t>(boxVertices));
    mesh = listed;
    const GpuMesh* gpu = renderer().cache().Get(mesh);
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(gpu->vertexCount, boxVertices);
    EXPECT_EQ(gpu->indexCount, boxIndices);
    const Frame after = Draw(*world);
    EXPECT_EQ(renderer().stats().vertices, boxVertices);
    // Compared byte for byte, with no tolerance: welding must not shift a single pixel.
    EXPECT_EQ(after.rgba, before.rgba) << "the welded mesh draws the same pixels";

    mesh->colors[0] = kBlue;  // the first listing of a corner the next triangles share
    mesh->Touch();
    // The recoloured listing can no longer merge with its twin in the next triangle. The twin
    // keeps the old vertex and the blue one needs its own, hence one more.
    EXPECT_EQ(renderer().cache().Get(mesh)->vertexCount, boxVertices + 1);
}
