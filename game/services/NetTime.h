// The current date and time from web servers, independent of the device clock. When it
// starts it asks every address of `dateUrls` at once for its HTTP "Date" header, again
// every ServeTimeOut + 1 seconds of real time until one answer has been read; from then on
// the time is that server time plus the real time passed on the device since. Until then
// the device clock answers. Only the Date header of an answer is read (its body is never
// kept and nothing is decompressed), and only a date from 2020 to 2099 is believed.
//
// One per scene, published in `Instance` from Awake to OnDestroy. Main thread only: the
// requests finish on the frame loop.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class NetTime : public engine::Component {
public:
    using DateTime = std::chrono::system_clock::time_point;

    static inline NetTime* Instance = nullptr;
    // The addresses asked, all at once; a setting of the build (none: the device clock
    // answers for the whole run).
    static inline std::vector<std::string> dateUrls;
    // The device clock; replaceable so that tests can move it.
    static inline std::function<DateTime()> deviceClock = [] {
        return std::chrono::system_clock::now();
    };

    int ServeTimeOut = 5;  // seconds per request; a cycle lasts one second more
    // The date-time at which the engine's real-time counter was 0.
    DateTime datetimeStart{};
    bool IsGetInitDateTime = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    DateTime GetTimeNow() const;
    bool TryGetTimeNow(DateTime& dt) const;
    // Midnight (device time zone) of the date.
    DateTime GetTimeToday() const;
    bool TryGetTimeToday(DateTime& dt) const;
    // (Re)starts the fetching from the device clock.
    void GetDateTimeFromNet();

    // Midnight of `dt`'s date in the device's time zone.
    static DateTime StartOfDay(DateTime dt);
    // `dt` in the device's time zone, as "yyyy-MM-dd HH:mm:ss".
    static std::string ToText(DateTime dt);

private:
    static engine::Routine FetchLoop(NetTime* self);
    void Request(const std::string& url);
    // The engine's real time since start-up.
    static std::chrono::system_clock::duration SinceStartup();

    engine::RoutineHandle loop_;
};
