// The headless driver's input script (--script FILE), parsed and played to its end.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "FuzzSupport.h"
#include "engine/input/InputState.h"
#include "engine/platform/InputScript.h"

// Parses arbitrary bytes as a script, requires an error message when parsing fails, and polls a
// parsed script at frame 1, at its last frame and one past it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = engine::InputScript::Parse(text, error);
    FUZZ_CHECK(script || !error.empty());
    FUZZ_CHECK(error.find('\n') == std::string::npos);
    if (script) {
        script->SetWidgetLocator([](const std::string& name) -> std::optional<engine::Vec2> {
            // Gives both answers by name length: "play" is found at (4, 1), "abc" is not found.
            if (name.size() % 2) return std::nullopt;
            return engine::Vec2(float(name.size()), 1.0f);
        });
        engine::InputState state;
        script->Poll(1, state);
        script->Poll(script->lastFrame(), state);
        // At the largest long long, adding 1 would overflow, which is undefined for signed
        // numbers.
        if (script->lastFrame() < std::numeric_limits<long long>::max())
            script->Poll(script->lastFrame() + 1, state);
    }
    fuzz::EndInput();
    return 0;
}
