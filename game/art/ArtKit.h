// Small helpers shared by the art builders: scene nodes, renderers, flat and textured
// materials, the bright palette of the game, and children found by index path.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/art/MeshBuilder.h"

namespace art {

// A child object named `name` under `parent` (root when null) at a local pose.
engine::GameObject* Node(engine::World& world, engine::Transform* parent, std::string name,
                         Vec3 position = Vec3(0.0f), Quat rotation = engine::Identity(),
                         Vec3 scale = Vec3(1.0f));
// Gives `object` a MeshFilter with `mesh` and a MeshRenderer with `material`.
engine::MeshRenderer* Show(engine::GameObject* object, std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material, bool blobShadow = false);

// A mesh that never changes, built by `build` the first time `key` is asked for and shared
// by every later caller in the process, so that all its renderers draw in one instanced
// call. Callers must not edit it. Main thread only.
std::shared_ptr<engine::Mesh> SharedMesh(
    const std::string& key, const std::function<std::shared_ptr<engine::Mesh>()>& build);

std::shared_ptr<engine::Material> FlatMaterial(std::string name, Vec4 color);
std::shared_ptr<engine::Material> TexturedMaterial(std::string name,
                                                   std::shared_ptr<engine::Texture> texture,
                                                   Vec4 color = Vec4(1.0f));
// Unlit and blended: glows, trails, auras, labels.
std::shared_ptr<engine::Material> GlowMaterial(std::string name, Vec4 color,
                                               std::shared_ptr<engine::Texture> texture = nullptr);

// The descendant reached by child indices separated by '/', e.g. "1/2/0"; "" is `root`.
// Null when an index is missing or out of range.
engine::Transform* ChildAtPath(engine::Transform& root, std::string_view indexPath);

// sRGB-ish colour from 0..255 bytes.
constexpr Vec4 Rgb(int r, int g, int b, int a = 255) {
    return Vec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

namespace palette {
constexpr Vec4 White = Rgb(255, 255, 255);
constexpr Vec4 Ink = Rgb(40, 36, 48);
constexpr Vec4 Skin = Rgb(255, 208, 170);
constexpr Vec4 Cheek = Rgb(255, 150, 150);
constexpr Vec4 Wood = Rgb(176, 112, 60);
constexpr Vec4 DarkWood = Rgb(120, 72, 40);
constexpr Vec4 Stone = Rgb(150, 150, 160);
constexpr Vec4 Iron = Rgb(200, 208, 220);
constexpr Vec4 Gold = Rgb(255, 206, 40);
constexpr Vec4 Diamond = Rgb(90, 230, 255);
constexpr Vec4 Ruby = Rgb(240, 50, 90);
constexpr Vec4 Emerald = Rgb(40, 210, 110);
constexpr Vec4 Magma = Rgb(255, 110, 20);
constexpr Vec4 Sky = Rgb(120, 200, 255);
constexpr Vec4 Grass = Rgb(120, 210, 90);
constexpr Vec4 Sand = Rgb(245, 215, 150);
constexpr Vec4 Red = Rgb(240, 70, 60);
constexpr Vec4 Orange = Rgb(255, 150, 40);
constexpr Vec4 Yellow = Rgb(255, 220, 50);
constexpr Vec4 Green = Rgb(80, 200, 90);
constexpr Vec4 Blue = Rgb(60, 130, 240);
constexpr Vec4 Purple = Rgb(160, 90, 230);
constexpr Vec4 Pink = Rgb(255, 130, 190);
constexpr Vec4 Money = Rgb(110, 210, 100);
constexpr Vec4 Bone = Rgb(250, 240, 215);
}  // namespace palette

}  // namespace art
