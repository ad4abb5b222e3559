/*
 * Picks by graphics device name, once at start, between an endless flushing coroutine and removing
 * the component.
 */
#include "game/services/Crash_Script.h"

#include "engine/core/World.h"
#include "engine/render/GraphicsDevice.h"

// A substring match, so a longer name such as "PowerVR Rogue GE8320" also counts.
bool Crash_Script::NeedsFlush(const std::string& deviceName) {
    return deviceName.find("GE8322") != std::string::npos ||
           deviceName.find("GE8320") != std::string::npos;
}

void Crash_Script::Start() {
    if (NeedsFlush(engine::GraphicsDeviceName(world()))) {
        StartCoroutine(CallGLFlushAtEndOfFrames(this));
    } else {
        engine::Destroy(this);
    }
}

engine::Routine Crash_Script::CallGLFlushAtEndOfFrames(Crash_Script* self) {
    for (;;) {
        // Waiting for the frame's end puts the flush after its rendering commands.
        co_await engine::WaitForEndOfFrame();
        engine::FlushGraphics(self->world());
    }
}
