// What the renderer draws, kept per world and without any GL: the enabled cameras, mesh
// renderers, playing particle effects and world labels (they add and remove themselves as
// they are enabled and disabled, so inactive objects cost nothing), and the canvas
// sources that fill the screen canvas each frame. Lists keep the order things were enabled.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/CanvasDraw.h"

namespace engine {

class Camera;
class MeshRenderer;
class ParticleEffect;
class WorldLabel;

class RenderRegistry : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::RenderRegistry;

    using CanvasSource = std::function<void(CanvasDrawList&)>;

    explicit RenderRegistry(World& /*world*/) {}

    void Add(Camera* c) { cameras_.push_back(c); }
    void Remove(Camera* c) { Erase(cameras_, c); }
    void Add(MeshRenderer* r) { renderers_.push_back(r); }
    void Remove(MeshRenderer* r) { Erase(renderers_, r); }
    void Add(ParticleEffect* e) { effects_.push_back(e); }
    void Remove(ParticleEffect* e) { Erase(effects_, e); }
    void Add(WorldLabel* l) { labels_.push_back(l); }
    void Remove(WorldLabel* l) { Erase(labels_, l); }

    // The first enabled camera marked main, else the first enabled one; null when none.
    Camera* mainCamera() const;
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<ParticleEffect*>& effects() const { return effects_; }
    const std::vector<WorldLabel*>& labels() const { return labels_; }

    // Sources are called in the order they were added, each appending to one list.
    // Returns an id for RemoveCanvasSource.
    int AddCanvasSource(CanvasSource source);
    void RemoveCanvasSource(int id);
    // The canvas of this frame: clears `out` and lets every source fill it.
    void BuildCanvas(CanvasDrawList& out) const;

private:
    template <class T>
    static void Erase(std::vector<T*>& v, T* item) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i] == item) {
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    struct Source {
        int id;
        CanvasSource fn;
    };
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleEffect*> effects_;
    std::vector<WorldLabel*> labels_;
    std::vector<Source> sources_;
    int nextSourceId_ = 1;
};

}  // namespace engine
