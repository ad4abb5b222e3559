// Scheduled work run by a component the caller names, so that it lives and dies with that
// component: the same delayed, repeating and conditional actions as CoroutinesMng, with
// the loop keys kept in one map for the whole run.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class CoroutinesOnComponent {
public:
    using dAction = std::function<void()>;

    // Key of each repeating action and the component that runs it. A key whose component
    // is gone stays until StopScheduleLoop removes it.
    static inline std::map<std::string, engine::Ref<engine::Component>> DicLoopKeys;

    // Runs `action` once after `delay` seconds as a routine of `behaviour`.
    static void StartSchedule(engine::Component* behaviour, float delay, dAction action,
                              bool IsUnscaleTime = false);
    // Runs `action` every `delay` seconds under `key`, on `behaviour`, until stopped; the
    // loop ends after the first action that finds its key removed.
    static void StartScheduleLoop(engine::Component* behaviour, std::string key, float delay,
                                  dAction action, bool IsUnscaleTime = false);
    static void StopScheduleLoop(const std::string& key);
    // Runs `action` once, on the first frame on which `waitUntil()` is true.
    static void Schedile_Untils(engine::Component* behaviour, std::function<bool()> waitUntil,
                                dAction action);

private:
    // Which start of a loop owns each key of DicLoopKeys, so that a loop stopped during its
    // wait ends even when the same key is started anew before that wait is over.
    static inline std::map<std::string, unsigned long> loopOwners_;
    static inline unsigned long loopsStarted_ = 0;

    static bool Holds(const std::string& key, unsigned long loop);
    static engine::Routine LoopPass(std::string key, unsigned long loop, float delay,
                                    dAction action, bool IsUnscaleTime);
};
