// The state of a running game as one JSON object, for the headless driver's --dump and for
// tests that compare whole runs. Members, in this order:
//   frame, time      world frames stepped and game time in seconds
//   prefs            every key of the preference store with its stored value (ints and
//                    floats as numbers, texts as texts; enciphered keys as stored)
//   events           every analytics event sent in this run: {"frame", "name"} plus "map"
//                    (an object, in the map's order) or "label", neither for a bare event
//   hud              every `Texts` member by name: {"text", "shown"}; null when the canvas
//                    has no such widget
//   player           position [x, y, z], _bagCount, _bagMaxCount, _isMax, _speed, _damage
//                    and stack (pieces on the back)
//   stage            StageNum, TotalMineSetCount, CurrentMineSetCount, progressFill (the HUD
//                    bar) and activeVeins (regular veins not yet mined)
//   gold, dia        the player's gold (a number) and diamonds (an integer)
//   log              every captured log line: {"level", "text"}
// A part whose component is absent from the world is null, so a dump of a partial world
// (or one taken after a failure) is still complete JSON.
//
// A sample is a smaller object for a series taken while the game runs (the driver's
// --sample), one line each: frame, time, stage; gold, earned and spent (this run's totals),
// cheapest (the lowest price of an upgrade not at its cap, null when all are), dia; the
// levels power, bag, moving (of the stage's cost table) and showPower, showBag (as shown);
// pickaxe, hat (worn); veins (mined in this stage), veinsTotal, aiMiners, customers (walking
// about); and, with a bot, its goal, upgradesTapped, boostsTaken, itemsBought and
// framesSinceVein. Reading the state changes nothing in the game. Non-finite numbers are
// written as texts, as in the dump.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class World;
}
namespace Nuvo {
class LocalSdk;
}
class AutoPlay;

namespace StateDump {

using Json = nlohmann::ordered_json;

// `sdk` gives the events; null: an empty list.
Json Build(engine::World& world, const Nuvo::LocalSdk* sdk);
// One sample of the running game; `bot` may be null.
Json Sample(engine::World& world, const AutoPlay* bot);
// Writes `dump` to `path` (replacing it) with a final newline; false with `error` in one
// line when the file cannot be written.
bool Write(const std::string& path, const Json& dump, std::string& error);

}  // namespace StateDump
