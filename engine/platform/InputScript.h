// A JSON timeline of input for scripted runs:
//
//   {"events": [{"frame": 10, "pointer": "down", "x": 540, "y": 600},
//               {"frame": 11, "pointer": "move", "x": 540, "y": 900},
//               {"frame": 120, "pointer": "up"},
//               {"frame": 130, "key": "space"},
//               {"frame": 200, "tap": "Skill_Power"},
//               {"frame": 210, "hold": "w", "frames": 30}]}
//
// Coordinates are screen pixels, origin lower left. The pointer stays where it was last put,
// so "up" (and "move" or "down" without coordinates) use the last position. "key" presses a
// key for one frame; "hold" keeps it down for "frames" frames. "tap" presses at the centre of
// the on-screen widget of that object name and releases one frame later; a tap whose widget
// cannot be found fails the run (see failure()). Keys: space, escape, w, a, s, d, up, down,
// left, right.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class GameObject;
class World;

class InputScript : public InputSource {
public:
    // Where the widget of an object name is on screen; nullopt when there is none.
    using WidgetLocator = std::function<std::optional<Vec2>(const std::string& name)>;

    // The script of `json`, or null with one line in `error` saying what is wrong.
    static std::unique_ptr<InputScript> Parse(std::string_view json, std::string& error);

    void SetWidgetLocator(WidgetLocator locator) { locator_ = std::move(locator); }
    void Poll(long long frame, InputState& into) override;

    // Empty while the script runs as written; otherwise why it could not.
    const std::string& failure() const { return failure_; }
    // The last frame on which the script still does something.
    long long lastFrame() const;

private:
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Tap, TapUp };
    struct Step {
        long long frame;
        Kind kind;
        std::optional<Vec2> position;
        KeyCode key = KeyCode::Space;
        std::string widget;
    };
    void Insert(Step step);

    std::vector<Step> steps_;  // sorted by frame, stable
    std::size_t next_ = 0;
    Vec2 pointer_{0.0f};
    WidgetLocator locator_;
    std::string failure_;
};

// The centre of the active on-screen widget named `name` in `world` (the first one in
// hierarchy order whose centre lies inside the screen), or nullopt.
std::optional<Vec2> FindWidgetOnScreen(World& world, const std::string& name);
// The centre of `go`'s rect transform when it lies inside the screen, or nullopt (also without
// a rect transform). Whether `go` is active is not looked at.
std::optional<Vec2> WidgetCentreOnScreen(const GameObject& go);

}  // namespace engine
