/*
 * Picks the camera and gathers the canvas commands that a frame is drawn from, working only on the
 * registry's own lists.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/render/Camera.h"

namespace engine {

Camera* RenderRegistry::mainCamera() const {
    for (Camera* c : cameras_) {
        if (c->isMain) return c;
    }
    return cameras_.empty() ? nullptr : cameras_.front();
}

int RenderRegistry::AddCanvasSource(CanvasSource source) {
    // Ids count up and are not reused, so removing a stale id cannot hit a newer source.
    const int id = nextSourceId_++;
    sources_.push_back({id, std::move(source)});
    return id;
}

void RenderRegistry::RemoveCanvasSource(int id) {
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [id](const Source& s) { return s.id == id; }),
                   sources_.end());
}

void RenderRegistry::BuildCanvas(CanvasDrawList& out) const {
    out.Clear();
    // A source must not add or remove sources while it runs, as that would invalidate this loop.
    for (const Source& s : sources_)
        s.fn(out);
}

}  // namespace engine
