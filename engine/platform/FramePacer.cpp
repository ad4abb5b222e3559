/*
 * Queues one GPU fence per presented frame and blocks on the oldest while more than kMaxQueued
 * remain. The first count_ entries of fences_ are live, and the rest are null.
 */
#include "engine/platform/FramePacer.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A frame takes milliseconds; a second means the driver is stuck, and the game goes on
// rather than hang.
constexpr GLuint64 kWaitNs = 1'000'000'000ull;

GLsync AsSync(void* fence) {
    return static_cast<GLsync>(fence);
}

}  // namespace

// Makes no GL call, so it can run after the context is gone; fences still held are deleted only by
// an earlier Release.
FramePacer::~FramePacer() {
    Forget();
}

void FramePacer::FramePresented() {
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!fence) return;
    if (count_ == static_cast<int>(fences_.size())) WaitOldest();
    // With kMaxQueued at 1 the array holds two: the second frame's fence goes in slot 1, count_
    // becomes 2, and the loop waits for slot 0.
    fences_[static_cast<std::size_t>(count_++)] = fence;
    while (count_ > kMaxQueued)
        WaitOldest();
}

void FramePacer::WaitOldest() {
    GLsync oldest = AsSync(fences_[0]);
    const GLenum r = glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNs);
    if (r == GL_TIMEOUT_EXPIRED || r == GL_WAIT_FAILED) {
        if (timeouts_++ == 0) Log::Error("FramePacer: the GPU did not finish a frame in 1 s");
    }
    glDeleteSync(oldest);
    std::rotate(fences_.begin(), fences_.begin() + 1, fences_.end());
    fences_[fences_.size() - 1] = nullptr;
    --count_;
}

void FramePacer::Release() {
    for (int i = 0; i < count_; ++i)
        glDeleteSync(AsSync(fences_[static_cast<std::size_t>(i)]));
    Forget();
}

void FramePacer::Forget() {
    fences_.fill(nullptr);
    count_ = 0;
}

}  // namespace engine
