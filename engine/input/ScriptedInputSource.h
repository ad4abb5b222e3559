// A timeline of pointer and key events by world frame, for tests and the headless driver.
// Frames are the world's frame numbers: the first World::Step is frame 1. Events of one
// frame come out in the order they were added; an event added for a frame that has already
// been polled comes out at the next poll, so nothing is lost.
//
//   auto script = std::make_shared<ScriptedInputSource>();
//   script->Tap(3, {540, 200});                  // down on frame 3, up on frame 4
//   script->HoldKey(10, KeyCode::W, 30);         // held on frames 10..39, up on 40
//   world.Get<InputService>().SetSource(script);
#pragma once

#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInputSource : public InputSource {
public:
    ScriptedInputSource& PointerDown(long long frame, Vec2 position, int pointerId = 0);
    ScriptedInputSource& PointerMove(long long frame, Vec2 position, int pointerId = 0);
    ScriptedInputSource& PointerUp(long long frame, Vec2 position, int pointerId = 0);
    // Down on `frame`, up at the same place on frame + holdFrames (0: both in one frame).
    ScriptedInputSource& Tap(long long frame, Vec2 position, int holdFrames = 1, int pointerId = 0);
    // Down at `from` on `frame`, one move per frame along the straight line, and up at `to`
    // on frame + frames (frames >= 1; smaller values act as 1).
    ScriptedInputSource& Drag(long long frame, Vec2 from, Vec2 to, int frames, int pointerId = 0);
    ScriptedInputSource& KeyDown(long long frame, KeyCode key);
    ScriptedInputSource& KeyUp(long long frame, KeyCode key);
    // Held on `frames` frames from `frame` on; up on frame + frames (0: down and up at once).
    ScriptedInputSource& HoldKey(long long frame, KeyCode key, int frames);
    ScriptedInputSource& Cancel(long long frame);

    void Poll(long long frame, InputState& into) override;

    // No event is left to play.
    bool finished() const { return pending_.empty(); }
    // The frame of the last event still to play (0 when finished).
    long long lastFrame() const;

private:
    struct Timed {
        long long frame;
        long long order;
        InputEvent event;
    };
    ScriptedInputSource& Add(long long frame, const InputEvent& event);

    std::vector<Timed> pending_;
    long long nextOrder_ = 0;
};

}  // namespace engine
