// Scheduled work run by a component the caller names, so that it lives and dies with that
// component: the same delayed, repeating and conditional actions as CoroutinesMng, with
// the loop keys kept in one map for the whole run.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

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
};
