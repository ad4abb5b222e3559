/*
 * Turns HTTP date text into seconds since 1970 by trying three fixed layouts in turn, each with a
 * fresh Reader at the start of the text. The reads are chained with &&, so the first mismatch
 * abandons a layout, and a match must use up the whole text. Each layout ends in Combine, which
 * checks the ranges and does the day arithmetic. The weekday must be a known name but is not
 * compared with the date.
 */
#include "engine/net/HttpDateParser.h"

#include <array>
#include <ctime>

namespace engine {
namespace {

constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A cursor over the text; every read either consumes what it matched or fails.
struct Reader {
    std::string_view rest;

    bool Literal(std::string_view what) {
        // substr clamps to what is left, so a text shorter than `what` compares unequal and
        // nothing is consumed.
        if (rest.substr(0, what.size()) != what) return false;
        rest.remove_prefix(what.size());
        return true;
    }
    // Exactly `count` digits.
    bool Digits(int count, int& out) {
        if (rest.size() < static_cast<std::size_t>(count)) return false;
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const char c = rest[static_cast<std::size_t>(i)];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        // Reached only when all the digits were good: a failed read leaves both `rest` and `out`
        // as they were.
        rest.remove_prefix(static_cast<std::size_t>(count));
        out = value;
        return true;
    }
    template <std::size_t N>
    bool Name(const std::array<std::string_view, N>& names, int* index = nullptr) {
        for (std::size_t i = 0; i < N; ++i) {
            if (Literal(names[i])) {
                if (index) *index = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }
    // "HH:MM:SS"
    bool Time(int& h, int& m, int& s) {
        return Digits(2, h) && Literal(":") && Digits(2, m) && Literal(":") && Digits(2, s);
    }
};

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int month) {  // month 0..11
    static constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 1 && IsLeap(y) ? 29 : kDaysIn[month];
}

// Days from 1970-01-01 to y-m-d (proleptic Gregorian; month 1..12).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last. For 1970-01-01: y = 1969, era =
    // 4, yoe = 369, doy = 306, doe = 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    // Rounds down for negative years too: January of year 0 gives y = -1, so era = -1 and yoe =
    // 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::optional<std::int64_t> Combine(int year, int month, int day, int h, int m, int s) {
    // The month is checked first because DaysInMonth indexes its table with it.
    if (month < 0 || month > 11 || day < 1 || day > DaysInMonth(year, month)) return {};
    // No test for negatives: Digits accepts no sign.
    if (h > 23 || m > 59 || s > 60) return {};
    if (s == 60) s = 59;
    return DaysFromCivil(year, month + 1, day) * 86400 + std::int64_t{h} * 3600 +
           std::int64_t{m} * 60 + s;
}

}  // namespace

std::optional<std::int64_t> ParseRfc7231Date(std::string_view text, int currentYear) {
    int day = 0, month = 0, year = 0, h = 0, m = 0, s = 0;
    {  // IMF-fixdate
        Reader r{text};
        if (r.Name(kDays) && r.Literal(", ") && r.Digits(2, day) && r.Literal(" ") &&
            r.Name(kMonths, &month) && r.Literal(" ") && r.Digits(4, year) && r.Literal(" ") &&
            r.Time(h, m, s) && r.Literal(" GMT") && r.rest.empty()) {
            return Combine(year, month, day, h, m, s);
        }
    }
    {  // RFC 850
        // The failed attempt may have consumed text, "Sun" of "Sunday" for instance, so reading
        // starts over.
        Reader r{text};
        int yy = 0;
        if (r.Name(kLongDays) && r.Literal(", ") && r.Digits(2, day) && r.Literal("-") &&
            r.Name(kMonths, &month) && r.Literal("-") && r.Digits(2, yy) && r.Literal(" ") &&
            r.Time(h, m, s) && r.Literal(" GMT") && r.rest.empty()) {
            // With currentYear 2026, "76" gives 2076 and stays, while "77" gives 2077, past 2076,
            // and becomes 1977.
            year = currentYear - currentYear % 100 + yy;
            if (year > currentYear + 50) year -= 100;
            return Combine(year, month, day, h, m, s);
        }
    }
    {  // asctime: the day of the month is two characters, a blank then a digit below 10
        Reader r{text};
        if (r.Name(kDays) && r.Literal(" ") && r.Name(kMonths, &month) && r.Literal(" ")) {
            // The separating blank is already consumed; a second one is the padding of a one-digit
            // day.
            if (r.Literal(" ")) {
                if (!r.Digits(1, day)) return {};
            } else if (!r.Digits(2, day)) {
                return {};
            }
            if (r.Literal(" ") && r.Time(h, m, s) && r.Literal(" ") && r.Digits(4, year) &&
                r.rest.empty()) {
                return Combine(year, month, day, h, m, s);
            }
        }
    }
    return {};
}

int CurrentUtcYear() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return utc.tm_year + 1900;
}

}  // namespace engine
