#include "game/services/NetTime.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/HttpDate.h"
#include "engine/net/WebRequest.h"

using engine::Log;
using Clock = std::chrono::system_clock;

namespace {

// The dates a server may tell: a clock before the game existed or far in the future is
// wrong, and past 2262 the clock's nanoseconds would overflow.
constexpr std::int64_t kEarliestServerDate = 1577836800;  // 2020-01-01 00:00:00 UTC
constexpr std::int64_t kLatestServerDate = 4102444800;    // 2100-01-01 00:00:00 UTC

}  // namespace

void NetTime::Awake() {
    if (!Instance) Instance = this;
    datetimeStart = deviceClock();
}

void NetTime::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void NetTime::Start() {
    GetDateTimeFromNet();
}

Clock::duration NetTime::SinceStartup() {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(engine::Time::realtimeSinceStartup));
}

void NetTime::GetDateTimeFromNet() {
    // A base that came from a server is kept: it is better than the device clock.
    if (!IsGetInitDateTime) datetimeStart = deviceClock() - SinceStartup();
    if (loop_) StopCoroutine(loop_);
    loop_ = StartCoroutine(FetchLoop(this));
}

// Owned by `self`, so the pointer is good while it runs.
engine::Routine NetTime::FetchLoop(NetTime* self) {
    while (!self->IsGetInitDateTime) {
        for (const std::string& url : dateUrls)
            self->Request(url);
        co_await engine::WaitForSecondsRealtime(static_cast<float>(self->ServeTimeOut + 1));
    }
}

void NetTime::Request(const std::string& url) {
    if (IsGetInitDateTime) return;
    Log::Info("getting datetime from url : " + url);
    engine::Ref<NetTime> self(this);
    // Only the Date header is read: the body is never stored and nothing is decompressed,
    // so no server can make the game hold more than the headers.
    engine::WebRequestOptions options;
    options.timeoutMs = static_cast<long>(std::clamp(ServeTimeOut, 1, 60)) * 1000L;
    options.keepBody = false;
    options.acceptCompression = false;
    world().Get<engine::WebRequests>().Get(url, options, [self, url](const engine::WebResponse& r) {
        if (!self) return;
        if (!r.ok() || r.status >= 400) {
            Log::Error("get datetime failed from url : " + url);
            Log::Error(r.ok() ? "HTTP status " + std::to_string(r.status) : r.errorText);
            return;
        }
        const std::string date = r.Header("Date");
        const auto seconds = engine::ParseHttpDate(date);
        if (!seconds) return;
        if (*seconds < kEarliestServerDate || *seconds >= kLatestServerDate) {
            Log::Error("get datetime failed from url : " + url);
            Log::Error("Date out of range: " + date.substr(0, 64));
            return;
        }
        if (self->IsGetInitDateTime) {
            Log::Info("get datetime but slow from url : " + url);
            return;
        }
        const Clock::time_point parsed = Clock::time_point(std::chrono::seconds(*seconds));
        self->datetimeStart = parsed - SinceStartup();
        self->IsGetInitDateTime = true;
        Log::Info("get datetime " + ToText(self->datetimeStart) + " from url : " + url);
    });
}

bool NetTime::TryGetTimeNow(DateTime& dt) const {
    if (!IsGetInitDateTime) {
        dt = datetimeStart;
        return false;
    }
    dt = datetimeStart + SinceStartup();
    return true;
}

NetTime::DateTime NetTime::GetTimeNow() const {
    DateTime dt;
    return TryGetTimeNow(dt) ? dt : deviceClock();
}

bool NetTime::TryGetTimeToday(DateTime& dt) const {
    const bool got = TryGetTimeNow(dt);
    dt = StartOfDay(dt);
    return got;
}

NetTime::DateTime NetTime::GetTimeToday() const {
    return StartOfDay(GetTimeNow());
}

NetTime::DateTime NetTime::StartOfDay(DateTime dt) {
    const std::time_t t = Clock::to_time_t(dt);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&local));
}

std::string NetTime::ToText(DateTime dt) {
    const std::time_t t = Clock::to_time_t(dt);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}
