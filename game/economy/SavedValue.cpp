/*
 * Reads values from the preference store and gives the caller's default for whatever cannot be
 * used. Int, Number and List ask HasKey first, so that a missing key gives its default without an
 * error line; then they probe the row's type, parse it and check the value. A text row of the
 * wrong type is logged by TextOf, while a text that fails later is logged by the reader itself.
 * The predicates at the end touch no store and judge lists that are already parsed.
 */
#include "game/economy/SavedValue.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/PrefText.h"

using engine::PlayerPrefs;

namespace SavedValue {

namespace {

// The store gives a key's default when it is read as another type than it holds: a row is
// of the asked type exactly when two different defaults give the same answer.
bool HoldsInt(std::string_view key) {
    // A row holding 7 answers 7 twice and passes; a text row answers 0 and then 1 and fails. A
    // missing key fails as well, which is why Int tests HasKey before calling this.
    return PlayerPrefs::GetInt(key, 0) == PlayerPrefs::GetInt(key, 1);
}
std::optional<std::string> HeldText(std::string_view key) {
    std::string text = PlayerPrefs::GetString(key, "a");
    if (text != PlayerPrefs::GetString(key, "b")) return std::nullopt;
    return text;
}

std::string Quoted(std::string_view text) {
    // Long or unprintable texts are cut and escaped so that the line stays one short line.
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        // Unsigned, because a negative char would pass the test against 0x20 and give a negative
        // index into hex. A newline, 0x0a, becomes \x0a: 10 >> 4 is 0 and 10 & 15 picks the letter
        // a.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > kShown) out += "...";
    return out + "\"";
}

// What a row of another type than expected holds, for the error line.
std::string Describe(std::string_view key) {
    if (HoldsInt(key)) return "the integer " + std::to_string(PlayerPrefs::GetInt(key));
    if (auto text = HeldText(key)) return "the text " + Quoted(*text);
    // Neither an integer nor a text, so a float is what remains; the callers have made sure that
    // the key exists.
    const float value = PlayerPrefs::GetFloat(key);
    return "the float " + PrefText::FromFloat(value);
}

// The stored text of a text key, or nothing (with the line) when the row is of another type.
std::optional<std::string> TextOf(std::string_view key, std::string_view rule,
                                  std::string_view defaultText) {
    if (auto text = HeldText(key)) return text;
    ReportDamaged(key, Describe(key), rule, defaultText);
    return std::nullopt;
}

}  // namespace

void ReportDamaged(std::string_view key, std::string_view holds, std::string_view rule,
                   std::string_view defaultText) {
    engine::Log::Error("Saved \"" + std::string(key) + "\" holds " + std::string(holds) + ", not " +
                       std::string(rule) + "; using " +
                       (defaultText.empty() ? std::string("\"\"") : std::string(defaultText)));
}

int Int(std::string_view key, int defaultValue, long long lo, long long hi) {
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    // Written only for a damaged value.
    auto rule = [lo, hi] {
        return "an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
    };
    if (!HoldsInt(key)) {
        ReportDamaged(key, Describe(key), rule(), std::to_string(defaultValue));
        return defaultValue;
    }
    const int value = PlayerPrefs::GetInt(key);
    // Compared as long long, so a caller may pass bounds beyond the range of int.
    if (value < lo || value > hi) {
        ReportDamaged(key, std::to_string(value), rule(), std::to_string(defaultValue));
        return defaultValue;
    }
    return value;
}

int Flag(std::string_view key) {
    return Int(key, 0, 0, 1);
}

double Number(std::string_view key, std::string_view defaultText, double lo, double hi) {
    // A default that does not parse counts as 0, and the default is not held against lo and hi.
    const double fallback = PrefText::ToDouble(defaultText).value_or(0.0);
    if (!PlayerPrefs::HasKey(key)) return fallback;
    const std::string rule =
        "a number from " + PrefText::FromDouble(lo) + " to " + PrefText::FromDouble(hi);
    const auto text = TextOf(key, rule, defaultText);
    if (!text) return fallback;
    const auto value = PrefText::ToDouble(*text);
    // A NaN would slip through both comparisons, so the range test relies on the parser to refuse
    // it.
    if (!value || *value < lo || *value > hi) {
        ReportDamaged(key, Quoted(*text), rule, defaultText);
        return fallback;
    }
    return *value;
}

std::vector<int> List(std::string_view key, std::string_view defaultText,
                      const std::function<bool(const std::vector<int>&)>& valid,
                      std::string_view rule) {
    std::vector<int> fallback = PrefText::ToIntList(defaultText).value_or(std::vector<int>{});
    if (!PlayerPrefs::HasKey(key)) return fallback;
    const auto text = TextOf(key, rule, defaultText);
    if (!text) return fallback;
    // With an empty default an empty text is a list of its own and returns before `valid` is
    // asked. With a default such as "1,0" it goes on to the parser like other texts.
    if (text->empty() && defaultText.empty()) return {};
    auto values = PrefText::ToIntList(*text);
    if (!values || !valid(*values)) {
        ReportDamaged(key, Quoted(*text), rule, defaultText);
        return fallback;
    }
    return *values;
}

bool IsOwnedList(const std::vector<int>& flags) {
    if (flags.empty() || flags.front() != 1) return false;
    return std::all_of(flags.begin(), flags.end(), [](int f) { return f == 0 || f == 1; });
}

bool IsBoneData(const std::vector<int>& data, int lastCase) {
    // The end() - 1 and back() below need an entry. With lastCase 3, {1, 0, 1, 2} passes as three
    // flags and case 2; a lone {2} passes too, with no flags.
    if (data.empty()) return false;
    const bool flags =
        std::all_of(data.begin(), data.end() - 1, [](int f) { return f == 0 || f == 1; });
    return flags && data.back() >= 0 && data.back() <= lastCase;
}

bool IsMinedVeins(const std::vector<int>& indices, int veins) {
    // Sorting a copy puts duplicates side by side and the extremes at the ends. {3, 0, 3} becomes
    // {0, 3, 3} and is refused, {0, 4} is refused for 4 veins, and an empty list passes.
    std::vector<int> sorted = indices;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    return sorted.empty() || (sorted.front() >= 0 && sorted.back() < veins);
}

}  // namespace SavedValue
