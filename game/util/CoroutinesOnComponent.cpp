/*
 * Starts delayed, repeating and conditional actions as routines of a component the caller passes
 * in. A repeating action is a chain of passes: each waits, runs the action, checks that its key
 * still belongs to its start number, and starts the next pass on the component stored for that
 * key. Stopping only removes the key from the two shared maps, so a pass already waiting finds out
 * after its action has run.
 */
#include "game/util/CoroutinesOnComponent.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/util/CoroutinesMng.h"

using namespace engine;

namespace {

Routine RunWhen(std::function<bool()> waitUntil, CoroutinesOnComponent::dAction action) {
    co_await WaitUntil(std::move(waitUntil));
    if (action) action();
}

}  // namespace

// True while the key is registered and owned by this very start. If a key is started as 1, stopped
// and started again as 2, the pass of 1 gets false and ends while 2 goes on.
bool CoroutinesOnComponent::Holds(const std::string& key, unsigned long loop) {
    auto owner = loopOwners_.find(key);
    return DicLoopKeys.count(key) && owner != loopOwners_.end() && owner->second == loop;
}

Routine CoroutinesOnComponent::LoopPass(std::string key, unsigned long loop, float delay,
                                        dAction action, bool IsUnscaleTime) {
    if (IsUnscaleTime)
        co_await WaitForSecondsRealtime(delay);
    else
        co_await WaitForSeconds(delay);
    if (action) action();
    // A key stopped during the wait, or stopped and started anew by then, is no longer
    // this loop's.
    if (!Holds(key, loop)) {
        Log::Error(schedule_lines::Paused(key));
        co_return;
    }
    // Holds has just found the key, so find cannot return end here.
    Component* next = DicLoopKeys.find(key)->second.get();
    // The action may have switched the running component off; its routines end with it.
    if (!next || !next->gameObject().activeInHierarchy()) co_return;
    next->StartCoroutine(LoopPass(std::move(key), loop, delay, std::move(action), IsUnscaleTime));
}

void CoroutinesOnComponent::StartSchedule(Component* behaviour, float delay, dAction action,
                                          bool IsUnscaleTime) {
    if (!behaviour) return;
    behaviour->StartCoroutine(CoroutinesMng::DoAction(delay, std::move(action), IsUnscaleTime));
}

void CoroutinesOnComponent::StartScheduleLoop(Component* behaviour, std::string key, float delay,
                                              dAction action, bool IsUnscaleTime) {
    if (!behaviour) return;
    if (DicLoopKeys.count(key)) {
        Log::Error(schedule_lines::Duplicate(key));
        return;
    }
    const unsigned long loop = ++loopsStarted_;
    // An inactive component cannot run it (the engine says why): register no key then.
    if (behaviour->StartCoroutine(LoopPass(key, loop, delay, std::move(action), IsUnscaleTime))) {
        loopOwners_[key] = loop;
        DicLoopKeys.emplace(std::move(key), Ref<Component>(behaviour));
    }
}

void CoroutinesOnComponent::StopScheduleLoop(const std::string& key) {
    // Both maps give up the key together, but only the one holding the components decides whether
    // the stop is reported as failed.
    loopOwners_.erase(key);
    if (DicLoopKeys.erase(key) == 0) Log::Error(schedule_lines::StopFailed(key));
}

void CoroutinesOnComponent::Schedile_Untils(Component* behaviour, std::function<bool()> waitUntil,
                                            dAction action) {
    if (!behaviour) return;
    behaviour->StartCoroutine(RunWhen(std::move(waitUntil), std::move(action)));
}
