#include "game/art/Humanoid.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/art/Rig.h"

namespace art {

namespace {

using engine::GameObject;
using engine::Transform;

// Part meshes are white (or carry only the colours every figure shares) and shared by every
// figure of the same build; a figure's own colours ride on its part materials, so the parts
// of all figures on screen are drawn together, one instanced call per part kind.

std::string Size(float v) {
    return std::to_string(std::lround(v * 1000.0f));
}

std::shared_ptr<engine::Mesh> BoxPart(const char* kind, Vec3 size, Vec3 center, float bevel) {
    return SharedMesh(std::string("humanoid ") + kind, [&] {
        MeshBuilder b;
        b.BeveledBox(size, bevel, center);
        return b.Build("part");
    });
}

// A colour of its own on a part, kept whatever the part's tint.
Vec4 Fixed(Vec4 color) {
    return Vec4(Vec3(color), -color.a);
}

// The skin of the head with its nose, tinted by the skin colour, and the face on +z in
// colours of its own, the same on every figure: eyes with a glint, cheeks, smile.
std::shared_ptr<engine::Mesh> HeadMesh(float s) {
    return SharedMesh("humanoid head " + Size(s), [s] {
        const float fz = 0.225f * s;
        MeshBuilder b;
        b.BeveledBox(Vec3(0.5f, 0.44f, 0.44f) * s, 0.08f * s, Vec3(0, 0.24f, 0) * s);
        b.Color(Vec4(0.92f, 0.85f, 0.8f, 1.0f))
            .Sphere(0.045f * s, 6, 3, Vec3(0, 0.21f, fz / s + 0.02f) * s);
        for (float side : {-1.0f, 1.0f}) {
            b.Color(Fixed(palette::Ink))
                .Box(Vec3(0.07f, 0.1f, 0.02f) * s, Vec3(side * 0.11f, 0.27f, fz / s) * s);
            b.Color(Fixed(palette::White))
                .Box(Vec3(0.025f, 0.03f, 0.01f) * s,
                     Vec3(side * 0.11f + 0.015f, 0.30f, fz / s + 0.012f) * s);
            b.Color(Fixed(palette::Cheek))
                .Box(Vec3(0.08f, 0.04f, 0.01f) * s, Vec3(side * 0.17f, 0.19f, fz / s) * s);
        }
        b.Color(Fixed(palette::Ink))
            .Box(Vec3(0.12f, 0.025f, 0.02f) * s, Vec3(0, 0.13f, fz / s) * s);
        return b.Build("head");
    });
}

// A cap over the back and top of the head, and the beard; tinted by the hair colour.
std::shared_ptr<engine::Mesh> HairMesh(float s, bool beard) {
    return SharedMesh("humanoid hair " + Size(s) + (beard ? " beard" : ""), [s, beard] {
        MeshBuilder b;
        b.BeveledBox(Vec3(0.54f, 0.14f, 0.46f) * s, 0.05f * s, Vec3(0, 0.42f, -0.02f) * s);
        b.BeveledBox(Vec3(0.54f, 0.3f, 0.12f) * s, 0.04f * s, Vec3(0, 0.3f, -0.19f) * s);
        if (beard) b.BeveledBox(Vec3(0.4f, 0.14f, 0.1f) * s, 0.04f * s, Vec3(0, 0.07f, 0.2f) * s);
        return b.Build("hair");
    });
}

// One flat material per colour of the figure.
class Paints {
public:
    explicit Paints(std::string name) : name_(std::move(name)) {}
    std::shared_ptr<engine::Material> operator()(Vec4 color) {
        for (const auto& m : made_) {
            if (m->color == color) return m;
        }
        made_.push_back(FlatMaterial(name_, color));
        return made_.back();
    }

private:
    std::string name_;
    std::vector<std::shared_ptr<engine::Material>> made_;
};

GameObject* Bone(engine::World& w, Transform& parent, const char* name, Vec3 position) {
    return Node(w, &parent, name, position);
}

void Leg(engine::World& w, Transform& hips, const HumanoidLook& look, float side, Paints& paint) {
    const std::string s = side < 0 ? "Left" : "Right";
    GameObject* upper =
        Bone(w, hips, (s + "UpperLeg").c_str(), Vec3(side * 0.12f * look.bodyWidth, -0.05f, 0));
    Show(upper, BoxPart("upper leg", Vec3(0.17f, 0.24f, 0.19f), Vec3(0, -0.1f, 0), 0.03f),
         paint(look.pants));
    GameObject* lower = Bone(w, upper->transform(), (s + "LowerLeg").c_str(), Vec3(0, -0.22f, 0));
    Show(lower, BoxPart("lower leg", Vec3(0.15f, 0.22f, 0.16f), Vec3(0, -0.1f, 0), 0.03f),
         paint(look.pants * 0.9f + Vec4(0, 0, 0, 0.1f)));
    GameObject* foot = Bone(w, lower->transform(), (s + "Foot").c_str(), Vec3(0, -0.2f, 0));
    GameObject* shoe = Node(w, &foot->transform(), s + "Shoe");
    Show(shoe, BoxPart("shoe", Vec3(0.18f, 0.11f, 0.28f), Vec3(0, -0.025f, 0.04f), 0.04f),
         paint(look.shoes));
}

void Arm(engine::World& w, Transform& upperChest, const HumanoidLook& look, float side,
         Paints& paint) {
    const std::string s = side < 0 ? "Left" : "Right";
    GameObject* shoulder =
        Bone(w, upperChest, (s + "Shoulder").c_str(), Vec3(side * 0.27f * look.bodyWidth, 0.0f, 0));
    Show(shoulder,
         SharedMesh("humanoid shoulder",
                    [] {
                        MeshBuilder pad;
                        pad.Sphere(0.095f, 8, 4);
                        return pad.Build("shoulder");
                    }),
         paint(look.shirt));
    GameObject* upper =
        Bone(w, shoulder->transform(), (s + "UpperArm").c_str(), Vec3(side * 0.02f, 0, 0));
    Show(upper, BoxPart("upper arm", Vec3(0.13f, 0.22f, 0.13f), Vec3(0, -0.1f, 0), 0.03f),
         paint(look.shirt));
    GameObject* lower = Bone(w, upper->transform(), (s + "LowerArm").c_str(), Vec3(0, -0.2f, 0));
    Show(lower, BoxPart("lower arm", Vec3(0.115f, 0.17f, 0.115f), Vec3(0, -0.08f, 0), 0.03f),
         paint(look.skin));
    GameObject* hand = Bone(w, lower->transform(), (s + "Hand").c_str(), Vec3(0, -0.18f, 0));
    Show(hand, BoxPart("fist", Vec3(0.13f, 0.13f, 0.13f), Vec3(0.0f), 0.04f), paint(look.gloves));
}

}  // namespace

GameObject* BuildHumanoid(engine::World& w, std::string name, const HumanoidLook& look,
                          Transform* parent) {
    Paints paint(name + " body");
    GameObject* root = Node(w, parent, std::move(name));
    Node(w, &root->transform(), "Model");

    const float bw = look.bodyWidth;
    GameObject* hips = Node(w, &root->transform(), "Hips", Vec3(0, rig::kHipHeight, 0));
    Show(hips,
         SharedMesh("humanoid hips " + Size(bw),
                    [bw] {
                        MeshBuilder b;
                        b.BeveledBox(Vec3(0.42f * bw, 0.2f, 0.27f), 0.05f, Vec3(0, 0.02f, 0));
                        return b.Build("part");
                    }),
         paint(look.pants), true);
    Leg(w, hips->transform(), look, -1.0f, paint);
    Leg(w, hips->transform(), look, 1.0f, paint);

    GameObject* spine = Bone(w, hips->transform(), "Spine", Vec3(0, 0.15f, 0));
    GameObject* chest = Bone(w, spine->transform(), "Chest", Vec3(0, 0.07f, 0));
    Show(chest,
         SharedMesh("humanoid torso " + Size(bw),
                    [bw] {
                        MeshBuilder b;
                        b.BeveledBox(Vec3(0.46f * bw, 0.32f, 0.3f), 0.07f, Vec3(0, 0.08f, 0));
                        // The belt's buckle, gold on every figure.
                        b.Color(Fixed(palette::Gold))
                            .Box(Vec3(0.08f, 0.07f, 0.02f), Vec3(0, -0.05f, 0.16f));
                        return b.Build("torso");
                    }),
         paint(look.shirt));
    GameObject* upperChest = Bone(w, chest->transform(), "UpperChest", Vec3(0, 0.2f, 0));
    Arm(w, upperChest->transform(), look, -1.0f, paint);
    GameObject* neck = Bone(w, upperChest->transform(), "Neck", Vec3(0, 0.05f, 0));
    GameObject* head = Bone(w, neck->transform(), "Head", Vec3(0, 0.02f, 0));
    Show(head, HeadMesh(look.headSize), paint(look.skin));
    Node(w, &head->transform(), "HatHolder", Vec3(0, 0.46f * look.headSize, 0));
    Arm(w, upperChest->transform(), look, 1.0f, paint);

    // The parts in a colour of their own come after the bones the rig reads by index.
    Show(Node(w, &head->transform(), "Hair"), HairMesh(look.headSize, look.beard),
         paint(look.hair));
    Show(Node(w, &chest->transform(), "Belt"),
         SharedMesh("humanoid belt " + Size(bw),
                    [bw] {
                        MeshBuilder b;
                        b.Box(Vec3(0.47f * bw, 0.06f, 0.31f), Vec3(0, -0.05f, 0));
                        return b.Build("belt");
                    }),
         paint(look.pants));
    if (look.backpack) {
        // After the chest, so the rig's child order stays as the avatar reads it.
        GameObject* pack = Node(w, &spine->transform(), "Backpack", Vec3(0, 0.12f, -0.2f));
        Show(pack,
             SharedMesh("humanoid backpack",
                        [] {
                            MeshBuilder b;
                            b.Color(palette::Wood).BeveledBox(Vec3(0.38f, 0.36f, 0.16f), 0.05f);
                            b.Color(palette::DarkWood)
                                .BeveledBox(Vec3(0.3f, 0.1f, 0.05f), 0.02f, Vec3(0, 0.02f, -0.09f));
                            return b.Build("backpack");
                        }),
             paint(palette::White));
    }
    return root;
}

}  // namespace art
