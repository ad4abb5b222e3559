/*
 * Turns a JSON list of input events into steps sorted by frame and replays them into an InputState
 * as frames go by. Parse checks the events, splits "key" and "hold" into a down and an up step,
 * and sorts once. Poll then walks the steps with a cursor that only moves forward; a tap is
 * resolved there, through the locator, and adds its own release as a new step. The locator must
 * therefore be set before the first tap is polled. The search functions at the end find a widget's
 * centre by walking a world's hierarchy.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonNesting.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

using nlohmann::json;

// Matches the whole name, case included: "space" is found, "Space" gives nullopt, which Parse
// reports as an unknown key.
std::optional<KeyCode> KeyNamed(const std::string& name) {
    static const std::pair<const char*, KeyCode> kKeys[] = {
        {"space", KeyCode::Space},
        {"escape", KeyCode::Escape},
        {"w", KeyCode::W},
        {"a", KeyCode::A},
        {"s", KeyCode::S},
        {"d", KeyCode::D},
        {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow},
        {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},
    };
    for (const auto& [n, k] : kKeys) {
        if (name == n) return k;
    }
    return std::nullopt;
}

// Reads an optional (x, y); both or neither must be given.
bool ReadPosition(const json& e, std::optional<Vec2>& out, std::string& error) {
    const bool hasX = e.contains("x"), hasY = e.contains("y");
    // An event with only "x": 540 is refused here rather than paired with an old y.
    if (hasX != hasY) {
        error = "needs both \"x\" and \"y\"";
        return false;
    }
    // Leaves `out` empty, which Poll takes to mean the last pointer position.
    if (!hasX) return true;
    // Beyond the float range a pixel would not even be a number.
    const auto pixel = [](const json& v) {
        return v.is_number() && std::fabs(v.get<double>()) <= 1e9;
    };
    if (!pixel(e["x"]) || !pixel(e["y"])) {
        error = "\"x\" and \"y\" must be numbers";
        return false;
    }
    out = Vec2(e["x"].get<float>(), e["y"].get<float>());
    return true;
}

}  // namespace

// Stops at the first bad event, so a script is returned whole or not at all. Events may be written
// in any frame order, and those of one frame keep their order in the text because the final sort
// is stable.
std::unique_ptr<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    // Runs on the raw text, so a document nested too deeply is refused before it is built.
    if (!JsonNestingWithin(text)) {
        error = "script: nested deeper than " + std::to_string(kMaxJsonNesting) + " levels";
        return nullptr;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check catches.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "script: not valid JSON";
        return nullptr;
    }
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        error = "script: expected an object with an \"events\" array";
        return nullptr;
    }
    auto script = std::unique_ptr<InputScript>(new InputScript());
    std::size_t index = 0;
    for (const json& e : doc["events"]) {
        const std::string where = "script: event " + std::to_string(index++) + ": ";
        if (!e.is_object()) {
            error = where + "not an object";
            return nullptr;
        }
        // `e` is const, and operator[] on a const object requires the key to exist, so each lookup
        // comes after a contains check.
        if (!e.contains("frame") || !e["frame"].is_number_integer() ||
            e["frame"].get<long long>() < 1) {
            error = where + "needs a \"frame\" of 1 or more";
            return nullptr;
        }
        const long long frame = e["frame"].get<long long>();
        // Counts the kinds present: an event with both "tap" and "hold" gives 2 and one with none
        // gives 0, and both are refused. The branches below can then test one kind at a time.
        const int kinds = int(e.contains("pointer")) + int(e.contains("key")) +
                          int(e.contains("tap")) + int(e.contains("hold"));
        if (kinds != 1) {
            error = where + "needs exactly one of \"pointer\", \"key\", \"tap\" and \"hold\"";
            return nullptr;
        }
        // The kind set here is only a starting value; the pointer and tap branches overwrite it,
        // and the key branch builds its own steps.
        Step step{frame, Kind::PointerMove, std::nullopt, KeyCode::Space, {}};
        std::string why;
        if (e.contains("pointer")) {
            const std::string action =
                e["pointer"].is_string() ? e["pointer"].get<std::string>() : "";
            if (action == "down")
                step.kind = Kind::PointerDown;
            else if (action == "move")
                step.kind = Kind::PointerMove;
            else if (action == "up")
                step.kind = Kind::PointerUp;
            else {
                error = where + "\"pointer\" must be \"down\", \"move\" or \"up\"";
                return nullptr;
            }
            if (!ReadPosition(e, step.position, why)) {
                error = where + why;
                return nullptr;
            }
            script->steps_.push_back(std::move(step));
        } else if (e.contains("tap")) {
            if (!e["tap"].is_string() || e["tap"].get<std::string>().empty()) {
                error = where + "\"tap\" must name a widget";
                return nullptr;
            }
            step.kind = Kind::Tap;
            step.widget = e["tap"].get<std::string>();
            script->steps_.push_back(std::move(step));
        } else {
            const bool hold = e.contains("hold");
            const json& name = hold ? e["hold"] : e["key"];
            const auto key = name.is_string() ? KeyNamed(name.get<std::string>()) : std::nullopt;
            if (!key) {
                // Dumped as JSON because the value may not be a string: a number shows as 5, a
                // string with its quotes. The replace handler keeps dump from throwing on bad
                // UTF-8.
                std::string shown = name.dump(-1, ' ', false, json::error_handler_t::replace);
                if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
                // NOLINTNEXTLINE(performance-inefficient-string-concatenation): once, on error
                error = where + "unknown key " + shown;
                return nullptr;
            }
            // A plain "key" is a hold of one frame, so both share the code below.
            long long frames = 1;
            if (hold) {
                if (!e.contains("frames") || !e["frames"].is_number_integer() ||
                    e["frames"].get<long long>() < 1) {
                    error = where + "\"hold\" needs \"frames\" of 1 or more";
                    return nullptr;
                }
                frames = e["frames"].get<long long>();
            }
            // Tests that frame + frames fits in a long long without computing the sum, which could
            // overflow. As frame is at least 1, the subtraction cannot.
            if (frames > std::numeric_limits<long long>::max() - frame) {
                error = where + "ends after the last frame a run can have";
                return nullptr;
            }
            // The key is down for exactly `frames` frames: a hold at 210 for 30 goes down at 210
            // and up at 240, so 239 is the last frame it is held.
            script->steps_.push_back({frame, Kind::KeyDown, std::nullopt, *key, {}});
            script->steps_.push_back({frame + frames, Kind::KeyUp, std::nullopt, *key, {}});
        }
    }
    // Once, not per event: a script written out of order loads in n log n.
    std::stable_sort(script->steps_.begin(), script->steps_.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return script;
}

// Keeps the unplayed part sorted. The search starts at next_, so a step never lands among those
// already played, where Poll would miss it, and upper_bound puts it after the steps of the same
// frame.
void InputScript::Insert(Step step) {
    auto at = std::upper_bound(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end(),
                               step.frame, [](long long f, const Step& s) { return f < s.frame; });
    steps_.insert(at, std::move(step));
}

// Played steps stay in the vector, so the value does not shrink during a run. It can grow, as Poll
// adds the release of a tap. An empty script gives 0, below the first valid frame.
long long InputScript::lastFrame() const {
    return steps_.empty() ? 0 : steps_.back().frame;
}

// Plays every step due up to `frame`, so steps of frames that were not polled are caught up in
// order, not lost.
void InputScript::Poll(long long frame, InputState& into) {
    while (next_ < steps_.size() && steps_[next_].frame <= frame) {
        // A copy, since Insert below may move the vector's elements. The cursor advances first, so
        // Insert sees this step as played.
        const Step step = steps_[next_++];
        if (step.position) pointer_ = *step.position;
        switch (step.kind) {
            case Kind::PointerDown:
                into.PointerDown(0, pointer_);
                break;
            case Kind::PointerMove:
                into.PointerMove(0, pointer_);
                break;
            case Kind::PointerUp:
            case Kind::TapUp:
                into.PointerUp(0, pointer_);
                break;
            case Kind::KeyDown:
                into.KeyDown(step.key);
                break;
            case Kind::KeyUp:
                into.KeyUp(step.key);
                break;
            case Kind::Tap: {
                // Looked up when the tap is due, not at parse time, so the widget only has to be
                // on screen by then. Without a locator it counts as not found.
                const auto at = locator_ ? locator_(step.widget) : std::nullopt;
                if (!at) {
                    // Keeps the first failure only. The tap then sends neither press nor release,
                    // and the later steps still play.
                    if (failure_.empty())
                        failure_ = "script: frame " + std::to_string(step.frame) +
                                   ": no widget named \"" + step.widget + "\" on screen";
                    break;
                }
                pointer_ = *at;
                into.PointerDown(0, pointer_);
                // On the last frame a run can have there is no later one: it lifts at once.
                const long long release =
                    frame < std::numeric_limits<long long>::max() ? frame + 1 : frame;
                // Counted from the polled frame, not the scripted one: a tap of frame 200 first
                // polled at 205 lifts at 206. The release carries the tapped position, so it lifts
                // there even if a move came in between.
                Insert({release, Kind::TapUp, pointer_, KeyCode::Space, {}});
                break;
            }
        }
    }
}

std::optional<Vec2> WidgetCentreOnScreen(const GameObject& go) {
    const auto* rect = go.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are taken as opposite ones, so their mean is the centre: (100, 200) and
    // (300, 260) give (200, 230).
    const Vec3 c = (corners[0] + corners[2]) * 0.5f;
    // World coordinates are compared directly with the screen size in pixels; a centre exactly on
    // an edge still counts as inside.
    if (c.x >= 0 && c.y >= 0 && c.x <= float(Screen::width) && c.y <= float(Screen::height))
        return Vec2(c.x, c.y);
    return std::nullopt;
}

namespace {

// Depth first, a parent before its children. An inactive object ends the search of its whole
// subtree.
std::optional<Vec2> SearchWidget(const GameObject& go, const std::string& name) {
    if (!go.activeInHierarchy()) return std::nullopt;
    if (go.name == name) {
        // A match whose centre is off screen does not end the search; its children and later
        // objects of the same name still get their turn.
        if (auto at = WidgetCentreOnScreen(go)) return at;
    }
    const Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        if (auto found = SearchWidget(t.GetChild(i)->gameObject(), name)) return found;
    }
    return std::nullopt;
}

}  // namespace

// Tries the roots in the order the world lists them and stops at the first hit.
std::optional<Vec2> FindWidgetOnScreen(World& world, const std::string& name) {
    for (GameObject* root : world.Roots()) {
        if (auto found = SearchWidget(*root, name)) return found;
    }
    return std::nullopt;
}

}  // namespace engine
