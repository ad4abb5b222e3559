// A workaround for graphics drivers that lose frames unless the command queue is flushed:
// on a GE8320 or GE8322 device it flushes at the end of every frame, for good; on any
// other device (and headless) it removes itself.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class Crash_Script : public engine::Component {
public:
    void Start() override;

    static bool NeedsFlush(const std::string& deviceName);

private:
    static engine::Routine CallGLFlushAtEndOfFrames(Crash_Script* self);
};
