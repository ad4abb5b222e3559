/*
 * Owns the SDL window and its GL context, and routes SDL events into platform state and on to
 * listeners. Open acquires video, window and context in that order, and Close gives back whichever
 * of them exist in reverse, so a failed Open uses Close to clean up. After that the program
 * repeats two steps: pump the events, then swap the buffers. Screen's size and dpi are shared
 * state, written here and read by other code.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/Haptics.h"

namespace engine {

Platform::~Platform() {
    Close();
}

bool Platform::Open(const PlatformOptions& options) {
    // An open platform stays as it is; the new options are not applied.
    if (isOpen()) return true;
    quit_ = false;
    minimized_ = false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("no video device (") + SDL_GetError() + ")";
        Log::Error("Platform: " + error_);
        return false;
    }
    // Set as soon as SDL's video is up, so that Close shuts it down again if a later step fails.
    videoInit_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;
    // SDL falls back to its offscreen driver when no display answers; a window nobody
    // can see is only wanted when it was asked for.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // Looks for "offscreen" anywhere in the variable, ignoring case, because SDL accepts a
    // comma-separated list of drivers there.
    if (offscreen_ && !(asked && SDL_strcasestr(asked, "offscreen"))) {
        error_ = "no display found";
        Log::Error("Platform: " + error_);
        Close();
        return false;
    }

    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        error_ = std::string("cannot open a window (") + SDL_GetError() + ")";
        Log::Error("Platform: " + error_);
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("cannot create an OpenGL ES 3 context (") + SDL_GetError() + ")";
        Log::Error("Platform: " + error_);
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
#ifdef __EMSCRIPTEN__
    // In a page the browser calls every frame at its display's rate; there is nothing to
    // pace (and sleeping would only block the page).
    vsync_ = true;
#else
    // Needs the current context made above. Reading the interval back catches a driver that
    // accepts the call but does not apply it.
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
#endif
    // The drawable can differ from the size asked for, so Screen is filled from the real window
    // before the first frame.
    RefreshDrawableSize();
    // Drops the message of an earlier Open that failed.
    error_.clear();
    return true;
}

// The pacer releases first, while the context still exists, and the context goes before its
// window. Each part is tested on its own, so this also works after a partial Open. Listeners stay
// registered and hear events again after the next Open.
void Platform::Close() {
    if (context_) {
        pacer_.Release();
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoInit_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoInit_ = false;
    }
}

void Platform::RefreshDrawableSize() {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Falls back to the window size when the drawable size is not known. If that is not positive
    // either, Screen keeps its old values, so nobody divides by a zero size set here.
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) {
        Screen::width = w;
        Screen::height = h;
    }
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // Screen::dpi changes only when SDL reports a positive value.
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
        Screen::dpi = dpi;
}

// quit_ stays set after the event that raised it, so each later call returns false too, until
// CancelQuit or a fresh Open clears it.
bool Platform::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
    return !quit_;
}

bool Platform::WaitEvents(int ms) {
    SDL_Event e;
    // A timeout leaves `e` unfilled, so it is handled only when an event arrived.
    if (SDL_WaitEventTimeout(&e, ms)) HandleEvent(e);
    return PumpEvents();
}

void Platform::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            minimized_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            minimized_ = false;
            break;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            Haptics::DevicesChanged();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // SDL can send both events for one resize; refreshing twice gives the same result.
                case SDL_WINDOWEVENT_RESIZED:
                    RefreshDrawableSize();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    // Listeners run after the switch, so on a resize they already see the new Screen size. They
    // get every event, also those handled above.
    for (const Listener& l : listeners_)
        l.fn(e);
}

void Platform::SwapBuffers() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    // Comes after the swap, so the pacer counts the frame just presented.
    if (context_) pacer_.FramePresented();
}

int Platform::AddEventListener(EventListener listener) {
    // Ids count up from 1 and are not reused, so a stale id cannot remove a newer listener.
    const int id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

// An unknown id removes nothing, and the remaining listeners keep their order.
void Platform::RemoveEventListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const Listener& l) { return l.id == id; }),
                     listeners_.end());
}

}  // namespace engine
