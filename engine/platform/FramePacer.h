// Keeps the GPU's queue of frames bounded. A software rasteriser (and some drivers) accept
// frames far faster than they draw them and keep every queued frame's work in memory; a
// window without vsync, or one that is never shown (the offscreen driver), would queue
// without end. After each presented frame the pacer drops a fence and waits until at
// most `maxQueued` earlier frames are still unfinished, so the next frame starts with a
// bounded queue behind it.
//
// Needs the GL context current on the calling thread; Forget() when the context is gone.
// In a page the browser paces the frames itself and the pacer does nothing.
#pragma once

#include <array>

namespace engine {

class FramePacer {
public:
    // Frames allowed to stay queued when the next one starts (0 waits for each frame).
    static constexpr int kMaxQueued = 1;

    FramePacer() = default;
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Call after the frame's last command (after the swap).
    void FramePresented();
    // Deletes the fences (the context is still current).
    void Release();
    // Drops the fences without deleting them (their context is gone).
    void Forget();

    // Frames submitted whose completion has not been seen yet (at most kMaxQueued after
    // FramePresented returns).
    int queued() const { return count_; }
    // Frames whose wait gave up after the time-out (a stuck driver); they are not waited
    // for again.
    long long timeouts() const { return timeouts_; }

private:
    void WaitOldest();

    std::array<void*, kMaxQueued + 1> fences_{};  // oldest first
    int count_ = 0;
    long long timeouts_ = 0;
};

}  // namespace engine
