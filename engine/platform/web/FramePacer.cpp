#include "engine/platform/FramePacer.h"

namespace engine {

// The page's frames are called back by the browser at the display's rate, and WebGL may
// not block on a fence: there is nothing to wait for here.
FramePacer::~FramePacer() = default;

void FramePacer::FramePresented() {}

void FramePacer::WaitOldest() {}

void FramePacer::Release() {
    Forget();
}

void FramePacer::Forget() {
    fences_.fill(nullptr);
    count_ = 0;
}

}  // namespace engine
