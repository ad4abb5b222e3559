/*
 * Turns a stage's JSON text into a checked layout and remembers the result by file path. Loading
 * by stage number forms the path, reads the whole file, and parses it only when its text differs
 * from the remembered one. The readers share one error string: a fault leaves a message there,
 * reading carries on with fallback values, and the layout is handed out only if the string is
 * still empty at the end. The remembered layouts and the parse counter belong to the process, not
 * to a world.
 */
#include "game/scene/StageLayout.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/core/JsonNesting.h"
#include "engine/core/Log.h"
#include "engine/platform/Assets.h"

using engine::Log;
using engine::Vec3;
using nlohmann::json;

namespace {

constexpr int kTierCount = 10;
constexpr int kBoneSlots = 3;
constexpr double kFarthest = 1000.0;  // world units from the stage's origin

// Layouts parsed in this process, by file, with the text they were parsed from.
struct ParsedLayout {
    // The full text is the key to reuse: an edited file no longer matches it and is parsed again.
    std::string text;
    StageLayout layout;
};
using ParsedLayouts = std::unordered_map<std::string, ParsedLayout>;
constexpr std::size_t kParsedKept = 64;  // the game's 20 and a few folders of tests' own
int parseCount = 0;

// The table is created on the first call and lives until the process ends, so callers may hold the
// reference.
ParsedLayouts& Parsed() {
    static ParsedLayouts parsed;
    return parsed;
}

// Each reader leaves `error` empty when it read what it was asked for.
double Coordinate(const json& j, const char* key, std::string& error) {
    auto it = j.find(key);
    // The comparison is negated so that a NaN, which compares false with everything, is refused
    // like a value past the limit. Exactly 1000 and -1000 still pass.
    if (it == j.end() || !it->is_number() || !(std::fabs(it->get<double>()) <= kFarthest)) {
        if (error.empty()) error = std::string("\"") + key + "\" must be a number of world units";
        // This 0 never reaches a stage: the message just set makes the parse return nothing.
        return 0.0;
    }
    return it->get<double>();
}

// Accepts JSON integers only, so 2.0 is refused although it is whole. The type is tested before
// the value is taken, because taking it from a text would throw. An integer too large for long
// long turns negative in the conversion and fails the lower bound, which is 0 in every call here.
int Whole(const json& j, const char* key, int lo, int hi, std::string& error) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer() || it->get<long long>() < lo ||
        it->get<long long>() > hi) {
        if (error.empty())
            error = std::string("\"") + key + "\" must be a whole number from " +
                    std::to_string(lo) + " to " + std::to_string(hi);
        return lo;
    }
    return static_cast<int>(it->get<long long>());
}

// Used for regular veins and for the ending vein alike. Position and tier are required; a missing
// or null "boneCover" or "item" keeps its default.
VeinLayout ReadVein(const json& j, std::string& error) {
    VeinLayout v;
    if (!j.is_object()) {
        error = "a vein must be an object";
        return v;
    }
    v.position = Vec3(static_cast<float>(Coordinate(j, "x", error)), 0.0f,
                      static_cast<float>(Coordinate(j, "z", error)));
    v.tier = Whole(j, "tier", 0, kTierCount - 1, error);
    if (auto it = j.find("boneCover"); it != j.end() && !it->is_null()) {
        if (it->is_boolean())
            v.isBoneCover = it->get<bool>();
        else if (error.empty())
            error = "\"boneCover\" must be true or false";
    }
    if (auto it = j.find("item"); it != j.end() && !it->is_null()) {
        // Anything that is not a text becomes "?", which matches no item and so ends in the same
        // message as an unknown name. An empty text is accepted and means no item.
        const std::string item = it->is_string() ? it->get<std::string>() : "?";
        if (item == "PowerPickaxe" || item == "SpeedPickaxe" || item == "TNT" || item.empty())
            v.item = item;
        else if (error.empty())
            error = "\"item\" must be \"PowerPickaxe\", \"SpeedPickaxe\", \"TNT\" or null";
    }
    return v;
}

}  // namespace

std::optional<StageLayout> ParseStageLayout(const std::string& text, std::string& error) {
    error.clear();
    // The depth is measured on the raw text, before the parser builds anything from it.
    if (!engine::JsonNestingWithin(text)) {
        error = "nested deeper than " + std::to_string(engine::kMaxJsonNesting) + " levels";
        return std::nullopt;
    }
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // test must catch before any member is looked up.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = j.is_discarded() ? "not valid JSON" : "not a JSON object";
        return std::nullopt;
    }
    StageLayout s;
    s.stage = Whole(j, "stage", 0, 1 << 20, error);
    const auto floor = j.find("floor");
    if (floor == j.end() || !floor->is_object()) {
        if (error.empty()) error = "\"floor\" must be an object";
    } else {
        s.floorX = static_cast<float>(Coordinate(*floor, "x", error));
        s.floorZ = static_cast<float>(Coordinate(*floor, "z", error));
        // The size is judged only when everything so far was read: a missing "x" leaves floorX at
        // 0, and its own message says more than this one.
        if (error.empty() && !(s.floorX > 0.0f && s.floorZ > 0.0f))
            error = "the floor must have a size above 0";
    }
    const auto veins = j.find("veins");
    if (veins == j.end() || !veins->is_array() || veins->empty()) {
        if (error.empty()) error = "\"veins\" must list at least one vein";
    } else {
        for (const json& v : *veins)
            s.veins.push_back(ReadVein(v, error));
    }
    const auto ending = j.find("ending");
    if (ending == j.end()) {
        if (error.empty()) error = "\"ending\" must give the ending vein";
    } else {
        s.ending = ReadVein(*ending, error);
    }
    const auto bones = j.find("bones");
    if (bones == j.end() || !bones->is_array()) {
        if (error.empty()) error = "\"bones\" must be a list";
    } else {
        for (const json& b : *bones) {
            if (!b.is_object()) {
                if (error.empty()) error = "a bone must be an object";
                break;
            }
            BoneLayout bone;
            bone.index = Whole(b, "index", 0, kBoneSlots - 1, error);
            bone.position = Vec3(static_cast<float>(Coordinate(b, "x", error)), 0.0f,
                                 static_cast<float>(Coordinate(b, "z", error)));
            const auto covers = b.find("covers");
            if (covers == b.end() || !covers->is_array()) {
                if (error.empty()) error = "\"covers\" must list vein numbers";
            } else {
                // The veins must be read before this, as their count is the limit: with 12 veins,
                // 0 to 11 pass and 12 is refused, so a bone cannot name the ending vein. If the
                // veins failed to load, the count is 0, but their earlier message is kept.
                for (const json& c : *covers) {
                    if (!c.is_number_integer() || c.get<long long>() < 0 ||
                        c.get<long long>() >= static_cast<long long>(s.veins.size())) {
                        if (error.empty()) error = "\"covers\" must list vein numbers";
                        break;
                    }
                    bone.covers.push_back(static_cast<int>(c.get<long long>()));
                }
            }
            s.bones.push_back(std::move(bone));
        }
    }
    // All the fallback values above are discarded here.
    if (!error.empty()) return std::nullopt;
    return s;
}

std::optional<StageLayout> ReadStageLayoutFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // This catches a file that did not open. An empty file does open, and then fails in the parser
    // as invalid JSON, with its path in the message.
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    // The start checks every layout before the scene registers them: the second read of an
    // unchanged file takes the layout the first one parsed. Only readable layouts are kept.
    std::string content = std::move(text).str();
    ParsedLayouts& parsed = Parsed();
    if (auto it = parsed.find(path); it != parsed.end() && it->second.text == content)
        return it->second.layout;
    // Counted before parsing, so a malformed text counts too, while a reused layout or an unopened
    // file does not.
    ++parseCount;
    auto layout = ParseStageLayout(content, error);
    if (!layout) {
        // A file that has become malformed loses its remembered layout, so each later read parses
        // it and reports the reason again.
        parsed.erase(path);
        error = path + ": " + error;
        return layout;
    }
    // Once 64 layouts are held, the next one parsed empties the whole table and starts again with
    // itself. Callers hold copies, so their layouts are unaffected.
    if (parsed.size() >= kParsedKept) parsed.clear();
    parsed[path] = ParsedLayout{std::move(content), *layout};
    return layout;
}

int StageLayoutParseCount() {
    return parseCount;
}

std::optional<StageLayout> LoadStageLayoutFile(const std::string& path) {
    std::string error;
    auto layout = ReadStageLayoutFile(path, error);
    if (!layout) Log::Error("StageLayout: " + error);
    return layout;
}

std::string StageLayoutPath(int stage) {
    char name[32];
    // Stage 7 gives "/stage_07.json". The width is a minimum, so stage 100 gives
    // "/stage_100.json"; the buffer has room for any int.
    std::snprintf(name, sizeof name, "/stage_%02d.json", stage);
    return (stageLayoutDirectory.empty() ? engine::AssetPath("stages") : stageLayoutDirectory) +
           name;
}

std::optional<StageLayout> LoadStageLayout(int stage) {
    return LoadStageLayoutFile(StageLayoutPath(stage));
}
