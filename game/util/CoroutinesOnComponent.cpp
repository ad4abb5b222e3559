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

Routine LoopPass(std::string key, float delay, CoroutinesOnComponent::dAction action,
                 bool IsUnscaleTime) {
    if (IsUnscaleTime)
        co_await WaitForSecondsRealtime(delay);
    else
        co_await WaitForSeconds(delay);
    if (action) action();
    auto& keys = CoroutinesOnComponent::DicLoopKeys;
    auto it = keys.find(key);
    if (it == keys.end()) {
        Log::Error(schedule_lines::Paused(key));
        co_return;
    }
    Component* next = it->second.get();
    // The action may have switched the running component off; its routines end with it.
    if (!next || !next->gameObject().activeInHierarchy()) co_return;
    next->StartCoroutine(LoopPass(std::move(key), delay, std::move(action), IsUnscaleTime));
}

}  // namespace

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
    // An inactive component cannot run it (the engine says why): register no key then.
    if (behaviour->StartCoroutine(LoopPass(key, delay, std::move(action), IsUnscaleTime)))
        DicLoopKeys.emplace(std::move(key), Ref<Component>(behaviour));
}

void CoroutinesOnComponent::StopScheduleLoop(const std::string& key) {
    if (DicLoopKeys.erase(key) == 0) Log::Error(schedule_lines::StopFailed(key));
}

void CoroutinesOnComponent::Schedile_Untils(Component* behaviour, std::function<bool()> waitUntil,
                                            dAction action) {
    if (!behaviour) return;
    behaviour->StartCoroutine(RunWhen(std::move(waitUntil), std::move(action)));
}
