// The SDL2 window, its OpenGL ES 3 context and the event pump. One per program.
// Open() sets Screen::width/height to the drawable size (pixels, high-DPI aware) and
// keeps them current on resize. With SDL_VIDEODRIVER=offscreen the same calls give a GL
// context without any display (screenshots, render tests).
// Events go first to the platform itself (quit, window size, minimise) and then to every
// listener, in the order they were added; the input layer subscribes here.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/FramePacer.h"

namespace engine {

struct PlatformOptions {
    int width = 540;  // window size in screen coordinates (portrait by default)
    int height = 960;
    std::string title = "Mine";
    bool vsync = true;  // asked for; `vsync()` says whether the driver agreed
};

class Platform {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    Platform() = default;
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Opens the window and a GL ES 3 context and makes it current. On failure logs one
    // line, leaves nothing open and returns false; `error()` says why. When no display
    // answers, SDL would quietly fall back to its offscreen driver: that counts as a
    // failure unless SDL_VIDEODRIVER asked for offscreen.
    bool Open(const PlatformOptions& options = {});
    // Destroys context and window and shuts SDL's video down. Safe to call twice.
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Drains SDL's queue. Returns false once quit has been asked for.
    bool PumpEvents();
    // Blocks up to `ms` for one event (used while minimised), then drains the rest.
    bool WaitEvents(int ms);
    // Presents the frame, then waits until at most FramePacer::kMaxQueued earlier frames
    // are still being drawn, so that no mode (vsync or not, offscreen) queues without bound.
    void SwapBuffers();
    const FramePacer& pacer() const { return pacer_; }

    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    // Takes back a quit asked for (by the player closing the window, or RequestQuit).
    void CancelQuit() { quit_ = false; }
    // Minimised or sent to the background: the app loop stops time meanwhile.
    bool minimized() const { return minimized_; }
    bool vsync() const { return vsync_; }
    // True under SDL's offscreen driver (no display; presenting does nothing).
    bool offscreen() const { return offscreen_; }
    const std::string& error() const { return error_; }
    SDL_Window* window() const { return window_; }

    // Returns an id for RemoveEventListener. Listeners may not add or remove listeners
    // while being called.
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    // Feeds one event through the same path as the pump (tests, scripted runs).
    void HandleEvent(const SDL_Event& event);

private:
    void RefreshDrawableSize();

    struct Listener {
        int id;
        EventListener fn;
    };

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    FramePacer pacer_;
    std::vector<Listener> listeners_;
    std::string error_;
    int nextListenerId_ = 1;
    bool quit_ = false;
    bool minimized_ = false;
    bool vsync_ = false;
    bool offscreen_ = false;
    bool videoInit_ = false;
};

}  // namespace engine
