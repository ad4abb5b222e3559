// Runs every started routine of one world. Owned by the World.
#pragma once

#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class RoutineRunner {
public:
    RoutineRunner();
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Starts `routine` for `owner` and runs it up to its first suspension.
    RoutineHandle Start(const void* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const void* owner);
    // Number of routines still running for `owner` (nullptr: all).
    int Count(const void* owner = nullptr) const;

    // Frame steps, called by the world. `frame` is the frame number being run.
    void BeginFrame(long long frame, double gameTime, double realTime);
    void Step();
    void StepEndOfFrame();

    long long frame() const { return frame_; }
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }
    bool inEndOfFrame() const { return inEndOfFrame_; }
    // Called by WaitForEndOfFrame: some routine now waits for the end of a frame.
    void NoteEndOfFrameWait() { endOfFrameWaits_ = true; }

private:
    void Resume(RoutineState& s);
    void Finish(RoutineState& s);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> states_;
    long long frame_ = 0;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    bool inEndOfFrame_ = false;
    bool endOfFrameWaits_ = false;  // false: no routine waits for the end of a frame
    bool finishedWaiting_ = false;  // some finished routine is still listed
    int stepping_ = 0;
};

// The runner of the world whose frame is running (or the newest world).
RoutineRunner* CurrentRunner();
void SetCurrentRunner(RoutineRunner* runner);

}  // namespace engine
