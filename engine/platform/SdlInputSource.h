// The window's input for the input service: listens to the platform's event pump and hands
// the events gathered since the last poll to the service once per frame.
//
// Positions become screen pixels of the drawable (Screen::width × Screen::height), origin
// lower left, y up: mouse coordinates are scaled from window coordinates (high-DPI), finger
// coordinates from SDL's normalised 0..1. The left mouse button is pointer −1; fingers get
// the smallest free id from 0 up while they touch. Mouse events SDL makes up from fingers
// and finger events it makes up from the mouse are dropped, so every press is seen once
// whatever SDL's touch/mouse hints say.
//
// Keys go by position on the keyboard (scancode), so WASD stays WASD on any layout: space,
// escape (the phone's back key too), the arrows and W, A, S, D. Auto-repeats are dropped.
// Focus lost, minimising, hiding or the app going to the background sends a cancel.
//
// Moves of one pointer that follow each other without anything in between are merged, so
// frames that do not poll (a minimised window) cannot pile up motion.
#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class Platform;

class SdlInputSource : public InputSource {
public:
    // Listens to `platform` until destroyed; the platform must outlive the source.
    explicit SdlInputSource(Platform& platform);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Every event gathered since the previous poll; the frame number does not matter, the
    // pump runs just before the frame that reads it.
    void Poll(long long frame, InputState& into) override;

    // Takes one SDL event (the platform's listener calls this).
    void HandleEvent(const SDL_Event& event);

    // Events waiting for the next poll.
    std::size_t pendingCount() const { return pending_.size(); }

private:
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int id;
    };

    void Push(const InputEvent& event);
    void Cancel();
    void OnMouseButton(const SDL_MouseButtonEvent& e, bool down);
    void OnMouseMotion(const SDL_MouseMotionEvent& e);
    void OnFinger(const SDL_TouchFingerEvent& e);
    void OnKey(const SDL_KeyboardEvent& e, bool down);
    Vec2 FromWindow(int x, int y) const;
    static Vec2 FromNormalized(float x, float y);
    // The id of a finger that touches, or −1; `assign` gives a new one to a new finger.
    int FingerId(SDL_TouchID touch, SDL_FingerID finger, bool assign);
    void ReleaseFinger(int id);

    Platform& platform_;
    int listener_ = 0;
    std::vector<InputEvent> pending_;
    std::vector<Finger> fingers_;
};

}  // namespace engine
