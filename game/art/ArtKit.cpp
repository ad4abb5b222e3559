/*
 * Builds the scene pieces the art builders share: Node makes a posed object, Show makes it visible
 * with a mesh and a material, and the material helpers extend FlatMaterial with a texture or glow
 * settings. SharedMesh keeps one mesh per key, while each call to a material helper makes a new
 * material.
 */
#include "game/art/ArtKit.h"

#include <charconv>
#include <unordered_map>

#include "engine/render/MeshFilter.h"

namespace art {

engine::GameObject* Node(engine::World& world, engine::Transform* parent, std::string name,
                         Vec3 position, Quat rotation, Vec3 scale) {
    engine::GameObject* go = world.CreateGameObject(std::move(name), parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalRotation(rotation);
    go->transform().SetLocalScale(scale);
    return go;
}

engine::MeshRenderer* Show(engine::GameObject* object, std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material, bool blobShadow) {
    object->AddComponent<engine::MeshFilter>(std::move(mesh));
    auto* r = object->AddComponent<engine::MeshRenderer>(std::move(material));
    r->castsBlobShadow = blobShadow;
    return r;
}

std::shared_ptr<engine::Mesh> SharedMesh(
    const std::string& key, const std::function<std::shared_ptr<engine::Mesh>()>& build) {
    static std::unordered_map<std::string, std::shared_ptr<engine::Mesh>> built;
    // The key alone identifies the mesh: once one is stored, a later `build` under the same key is
    // not called. The reference stays valid even if `build` adds other keys, since unordered_map
    // does not move its elements when it grows. A null result is not kept as final, so the next
    // call builds again.
    std::shared_ptr<engine::Mesh>& mesh = built[key];
    if (!mesh) mesh = build();
    return mesh;
}

std::shared_ptr<engine::Material> FlatMaterial(std::string name, Vec4 color) {
    auto m = std::make_shared<engine::Material>();
    m->name = std::move(name);
    m->color = color;
    return m;
}

std::shared_ptr<engine::Material> TexturedMaterial(std::string name,
                                                   std::shared_ptr<engine::Texture> texture,
                                                   Vec4 color) {
    auto m = FlatMaterial(std::move(name), color);
    m->mainTexture = std::move(texture);
    return m;
}

std::shared_ptr<engine::Material> GlowMaterial(std::string name, Vec4 color,
                                               std::shared_ptr<engine::Texture> texture) {
    auto m = FlatMaterial(std::move(name), color);
    // With no texture given this stays null, and the glow is colour only.
    m->mainTexture = std::move(texture);
    m->unlit = true;
    m->transparent = true;
    return m;
}

engine::Transform* ChildAtPath(engine::Transform& root, std::string_view path) {
    engine::Transform* t = &root;
    // Takes one index per turn: "1/20" goes to child 1 of the root, then to child 20 of that. An
    // empty path skips the loop and gives the root.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        int index = -1;
        const auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
        // The whole step must be a number, so "2a" fails although from_chars reads the 2, and so
        // does the empty step in "1//2".
        if (ec != std::errc() || end != step.data() + step.size()) return nullptr;
        t = t->GetChild(index);
        if (!t) return nullptr;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return t;
}

}  // namespace art
