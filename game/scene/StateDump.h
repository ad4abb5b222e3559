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
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class World;
}
namespace Nuvo {
class LocalSdk;
}

namespace StateDump {

using Json = nlohmann::ordered_json;

// `sdk` gives the events; null: an empty list.
Json Build(engine::World& world, const Nuvo::LocalSdk* sdk);
// Writes `dump` to `path` (replacing it) with a final newline; false with `error` in one
// line when the file cannot be written.
bool Write(const std::string& path, const Json& dump, std::string& error);

}  // namespace StateDump
