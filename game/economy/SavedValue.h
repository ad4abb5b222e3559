// Reading the stored progress back. Every value is checked against what the game itself
// can have written: a missing key reads as its default; a damaged one (a row of the wrong
// type, a text that is not a finite number or a list of integers, or a value outside the
// range the game produces) reads as its default too, with one error line naming the key,
// what it holds and why it was refused. Nothing is written back: the next save of that key
// replaces the damaged value.
//
// The checks of lists are pure functions of the parsed values, kept apart so that they can
// be tested (and fuzzed) without a store; the text parsing itself is PrefText's.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace SavedValue {

// An integer key in [lo, hi] (inclusive).
int Int(std::string_view key, int defaultValue, long long lo, long long hi);
// A 0/1 integer key (a switch or a once-only mark), 0 when missing.
int Flag(std::string_view key);
// A double stored as text, finite and in [lo, hi]; `defaultText` must be such a text.
double Number(std::string_view key, std::string_view defaultText, double lo, double hi);
// A comma-joined list of integers that satisfies `valid` (described by `rule` in the error
// line); `defaultText` must be such a list, or "" for an empty one.
std::vector<int> List(std::string_view key, std::string_view defaultText,
                      const std::function<bool(const std::vector<int>&)>& valid,
                      std::string_view rule);

// The error line for a damaged key; for readers with checks of their own.
void ReportDamaged(std::string_view key, std::string_view holds, std::string_view rule,
                   std::string_view defaultText);

// Owned-item flags: entries of 0 or 1, the first 1 (item 0 is owned from the start). The
// stored list decides how many items there are.
bool IsOwnedList(const std::vector<int>& flags);
// Bone progress: placed-flags (0 or 1) of the case being filled, then the case index in
// [0, lastCase]. The stored list decides how many bones a case has.
bool IsBoneData(const std::vector<int>& data, int lastCase);
// Mined veins of a stage: distinct indices in [0, veins).
bool IsMinedVeins(const std::vector<int>& indices, int veins);

}  // namespace SavedValue
