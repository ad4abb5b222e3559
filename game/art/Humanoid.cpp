#include "game/art/Humanoid.h"

#include "game/art/Rig.h"

namespace art {

namespace {

using engine::GameObject;
using engine::Transform;

std::shared_ptr<engine::Mesh> BoxPart(Vec3 size, Vec3 center, Vec4 color, float bevel) {
    MeshBuilder b;
    b.Color(color).BeveledBox(size, bevel, center);
    return b.Build("part");
}

std::shared_ptr<engine::Mesh> HeadMesh(const HumanoidLook& look) {
    const float s = look.headSize;
    MeshBuilder b;
    b.Color(look.skin).BeveledBox(Vec3(0.5f, 0.44f, 0.44f) * s, 0.08f * s, Vec3(0, 0.24f, 0) * s);
    // Hair: a cap over the back and top of the head.
    b.Color(look.hair).BeveledBox(Vec3(0.54f, 0.14f, 0.46f) * s, 0.05f * s,
                                  Vec3(0, 0.42f, -0.02f) * s);
    b.BeveledBox(Vec3(0.54f, 0.3f, 0.12f) * s, 0.04f * s, Vec3(0, 0.3f, -0.19f) * s);
    // Face on +z: eyes with a glint, cheeks, nose, smile.
    const float fz = 0.225f * s;
    for (float side : {-1.0f, 1.0f}) {
        b.Color(palette::Ink)
            .Box(Vec3(0.07f, 0.1f, 0.02f) * s, Vec3(side * 0.11f, 0.27f, fz / s) * s);
        b.Color(palette::White)
            .Box(Vec3(0.025f, 0.03f, 0.01f) * s,
                 Vec3(side * 0.11f + 0.015f, 0.30f, fz / s + 0.012f) * s);
        b.Color(palette::Cheek)
            .Box(Vec3(0.08f, 0.04f, 0.01f) * s, Vec3(side * 0.17f, 0.19f, fz / s) * s);
    }
    b.Color(look.skin * Vec4(0.92f, 0.85f, 0.8f, 1.0f))
        .Sphere(0.045f * s, 6, 3, Vec3(0, 0.21f, fz / s + 0.02f) * s);
    b.Color(palette::Ink).Box(Vec3(0.12f, 0.025f, 0.02f) * s, Vec3(0, 0.13f, fz / s) * s);
    if (look.beard) {
        b.Color(look.hair).BeveledBox(Vec3(0.4f, 0.14f, 0.1f) * s, 0.04f * s,
                                      Vec3(0, 0.07f, 0.2f) * s);
    }
    return b.Build("head");
}

GameObject* Bone(engine::World& w, Transform& parent, const char* name, Vec3 position) {
    return Node(w, &parent, name, position);
}

void Leg(engine::World& w, Transform& hips, const HumanoidLook& look, float side,
         const std::shared_ptr<engine::Material>& mat) {
    const std::string s = side < 0 ? "Left" : "Right";
    GameObject* upper =
        Bone(w, hips, (s + "UpperLeg").c_str(), Vec3(side * 0.12f * look.bodyWidth, -0.05f, 0));
    Show(upper, BoxPart(Vec3(0.17f, 0.24f, 0.19f), Vec3(0, -0.1f, 0), look.pants, 0.03f), mat);
    GameObject* lower = Bone(w, upper->transform(), (s + "LowerLeg").c_str(), Vec3(0, -0.22f, 0));
    Show(lower,
         BoxPart(Vec3(0.15f, 0.22f, 0.16f), Vec3(0, -0.1f, 0),
                 look.pants * 0.9f + Vec4(0, 0, 0, 0.1f), 0.03f),
         mat);
    GameObject* foot = Bone(w, lower->transform(), (s + "Foot").c_str(), Vec3(0, -0.2f, 0));
    GameObject* shoe = Node(w, &foot->transform(), s + "Shoe");
    Show(shoe, BoxPart(Vec3(0.18f, 0.11f, 0.28f), Vec3(0, -0.025f, 0.04f), look.shoes, 0.04f), mat);
}

void Arm(engine::World& w, Transform& upperChest, const HumanoidLook& look, float side,
         const std::shared_ptr<engine::Material>& mat) {
    const std::string s = side < 0 ? "Left" : "Right";
    GameObject* shoulder =
        Bone(w, upperChest, (s + "Shoulder").c_str(), Vec3(side * 0.27f * look.bodyWidth, 0.0f, 0));
    MeshBuilder pad;
    pad.Color(look.shirt).Sphere(0.095f, 8, 4);
    Show(shoulder, pad.Build("shoulder"), mat);
    GameObject* upper =
        Bone(w, shoulder->transform(), (s + "UpperArm").c_str(), Vec3(side * 0.02f, 0, 0));
    Show(upper, BoxPart(Vec3(0.13f, 0.22f, 0.13f), Vec3(0, -0.1f, 0), look.shirt, 0.03f), mat);
    GameObject* lower = Bone(w, upper->transform(), (s + "LowerArm").c_str(), Vec3(0, -0.2f, 0));
    Show(lower, BoxPart(Vec3(0.115f, 0.17f, 0.115f), Vec3(0, -0.08f, 0), look.skin, 0.03f), mat);
    GameObject* hand = Bone(w, lower->transform(), (s + "Hand").c_str(), Vec3(0, -0.18f, 0));
    MeshBuilder fist;
    fist.Color(look.gloves).BeveledBox(Vec3(0.13f, 0.13f, 0.13f), 0.04f);
    Show(hand, fist.Build("fist"), mat);
}

}  // namespace

GameObject* BuildHumanoid(engine::World& w, std::string name, const HumanoidLook& look,
                          Transform* parent) {
    auto mat = FlatMaterial(name + " body", palette::White);
    GameObject* root = Node(w, parent, std::move(name));
    Node(w, &root->transform(), "Model");

    GameObject* hips = Node(w, &root->transform(), "Hips", Vec3(0, rig::kHipHeight, 0));
    Show(hips,
         BoxPart(Vec3(0.42f * look.bodyWidth, 0.2f, 0.27f), Vec3(0, 0.02f, 0), look.pants, 0.05f),
         mat, true);
    Leg(w, hips->transform(), look, -1.0f, mat);
    Leg(w, hips->transform(), look, 1.0f, mat);

    GameObject* spine = Bone(w, hips->transform(), "Spine", Vec3(0, 0.15f, 0));
    GameObject* chest = Bone(w, spine->transform(), "Chest", Vec3(0, 0.07f, 0));
    {
        MeshBuilder b;
        b.Color(look.shirt)
            .BeveledBox(Vec3(0.46f * look.bodyWidth, 0.32f, 0.3f), 0.07f, Vec3(0, 0.08f, 0));
        b.Color(look.pants).Box(Vec3(0.47f * look.bodyWidth, 0.06f, 0.31f), Vec3(0, -0.05f, 0));
        b.Color(palette::Gold).Box(Vec3(0.08f, 0.07f, 0.02f), Vec3(0, -0.05f, 0.16f));
        Show(chest, b.Build("torso"), mat);
    }
    GameObject* upperChest = Bone(w, chest->transform(), "UpperChest", Vec3(0, 0.2f, 0));
    Arm(w, upperChest->transform(), look, -1.0f, mat);
    GameObject* neck = Bone(w, upperChest->transform(), "Neck", Vec3(0, 0.05f, 0));
    GameObject* head = Bone(w, neck->transform(), "Head", Vec3(0, 0.02f, 0));
    Show(head, HeadMesh(look), mat);
    Node(w, &head->transform(), "HatHolder", Vec3(0, 0.46f * look.headSize, 0));
    Arm(w, upperChest->transform(), look, 1.0f, mat);

    if (look.backpack) {
        // After the chest, so the rig's child order stays as the avatar reads it.
        GameObject* pack = Node(w, &spine->transform(), "Backpack", Vec3(0, 0.12f, -0.2f));
        MeshBuilder b;
        b.Color(palette::Wood).BeveledBox(Vec3(0.38f, 0.36f, 0.16f), 0.05f);
        b.Color(palette::DarkWood)
            .BeveledBox(Vec3(0.3f, 0.1f, 0.05f), 0.02f, Vec3(0, 0.02f, -0.09f));
        Show(pack, b.Build("backpack"), mat);
    }
    return root;
}

}  // namespace art
