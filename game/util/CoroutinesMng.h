// The scene's runner of scheduled work: actions run once after a delay, repeatedly under a
// text key until stopped, or once a condition holds. All of it runs as routines of this
// component, on the main thread, and stops without running when the runner's object is
// deactivated or destroyed.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class CoroutinesMng : public engine::Component {
public:
    using dAction = std::function<void()>;

    // The first runner created; cleared when that one is destroyed.
    static inline CoroutinesMng* instance = nullptr;

    // Keys of the repeating actions that may continue.
    std::vector<std::string> LoopKeys;

    void Awake() override;
    void OnDestroy() override;

    // Runs `action` once after `delay` seconds (real time when IsUnscaleTime).
    void StartSchedule(float delay, dAction action, bool IsUnscaleTime = false);
    // The routine behind StartSchedule, for callers that start it themselves.
    static engine::Routine DoAction(float delay, dAction action, bool IsUnscaleTime = false);

    // Runs `action` every `delay` seconds under `key` until StopScheduleLoop(key). A stop
    // during a wait lets that wait's action run once more; a stopped loop never runs again,
    // even when the same key is started anew during that wait.
    void StartScheduleLoop(std::string key, float delay, dAction action,
                           bool IsUnscaleTime = false);
    void StopScheduleLoop(const std::string& key);

    // Runs `action` once, on the first frame on which `waitUntil()` is true.
    void Schedile_Untils(std::function<bool()> waitUntil, dAction action);

private:
    bool HasKey(const std::string& key) const;
    // The key is held by the loop started as `loop` (and not by a later one).
    bool Holds(const std::string& key, unsigned long loop) const;
    static engine::Routine LoopPass(CoroutinesMng* self, std::string key, unsigned long loop,
                                    float delay, dAction action, bool IsUnscaleTime);

    // Which start of a loop owns each key now, so that the passes of a stopped loop cannot
    // take over the key of a new one.
    std::map<std::string, unsigned long> _loopOwners;
    unsigned long _loopsStarted = 0;
};

// Log lines shared with CoroutinesOnComponent.
namespace schedule_lines {
std::string Duplicate(const std::string& key);
std::string Paused(const std::string& key);
std::string StopFailed(const std::string& key);
}  // namespace schedule_lines
