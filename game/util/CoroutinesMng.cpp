#include "game/util/CoroutinesMng.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace schedule_lines {
std::string Duplicate(const std::string& key) {
    return "已经包含该" + key + "的循环协成,请检查代码是否有误";
}
std::string Paused(const std::string& key) {
    return "暂停该" + key + "协成";
}
std::string StopFailed(const std::string& key) {
    return "暂停该" + key + "协成失败,不存在此协成或此协成已经暂停";
}
}  // namespace schedule_lines

namespace {
Routine RunWhen(std::function<bool()> waitUntil, CoroutinesMng::dAction action) {
    co_await WaitUntil(std::move(waitUntil));
    if (action) action();
}
}  // namespace

void CoroutinesMng::Awake() {
    if (!instance) instance = this;
}

void CoroutinesMng::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Routine CoroutinesMng::DoAction(float delay, dAction action, bool IsUnscaleTime) {
    // A fresh wait each time: these are not the shared waits of Util.
    if (IsUnscaleTime)
        co_await WaitForSecondsRealtime(delay);
    else
        co_await WaitForSeconds(delay);
    if (action) action();
}

void CoroutinesMng::StartSchedule(float delay, dAction action, bool IsUnscaleTime) {
    StartCoroutine(DoAction(delay, std::move(action), IsUnscaleTime));
}

bool CoroutinesMng::HasKey(const std::string& key) const {
    return std::find(LoopKeys.begin(), LoopKeys.end(), key) != LoopKeys.end();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): `key` may be one of LoopKeys
void CoroutinesMng::StartScheduleLoop(std::string key, float delay, dAction action,
                                      bool IsUnscaleTime) {
    if (HasKey(key)) {
        Log::Error(schedule_lines::Duplicate(key));
        return;
    }
    LoopKeys.push_back(key);
    const unsigned long loop = ++_loopsStarted;
    _loopOwners[key] = loop;
    // An inactive runner cannot start the loop (the engine says why); keep no key for a
    // loop that does not run, or the next start of it would be refused as a duplicate.
    if (!StartCoroutine(LoopPass(this, key, loop, delay, std::move(action), IsUnscaleTime))) {
        LoopKeys.erase(std::find(LoopKeys.begin(), LoopKeys.end(), key));
        _loopOwners.erase(key);
    }
}

bool CoroutinesMng::Holds(const std::string& key, unsigned long loop) const {
    if (!HasKey(key)) return false;
    auto it = _loopOwners.find(key);
    return it != _loopOwners.end() && it->second == loop;
}

Routine CoroutinesMng::LoopPass(CoroutinesMng* self, std::string key, unsigned long loop,
                                float delay, dAction action, bool IsUnscaleTime) {
    if (!self->Holds(key, loop)) {
        Log::Error(schedule_lines::Paused(key));
        co_return;
    }
    if (IsUnscaleTime)
        co_await WaitForSecondsRealtime(delay);
    else
        co_await WaitForSeconds(delay);
    if (action) action();
    // The action may have switched the runner off; its routines end with it.
    if (!self->gameObject().activeInHierarchy()) co_return;
    self->StartCoroutine(
        LoopPass(self, std::move(key), loop, delay, std::move(action), IsUnscaleTime));
}

void CoroutinesMng::StopScheduleLoop(const std::string& key) {
    auto it = std::find(LoopKeys.begin(), LoopKeys.end(), key);
    if (it == LoopKeys.end()) {
        Log::Error(schedule_lines::StopFailed(key));
        return;
    }
    LoopKeys.erase(it);
    _loopOwners.erase(key);
}

void CoroutinesMng::Schedile_Untils(std::function<bool()> waitUntil, dAction action) {
    StartCoroutine(RunWhen(std::move(waitUntil), std::move(action)));
}
