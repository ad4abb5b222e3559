// Shared by the fuzz targets: quiet logs, and a check that stops the run with a message.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "game/util/FDebug.h"

namespace fuzz {

// Once per process: nothing on stderr but the fuzzer's own report, and no debug log.
inline bool Quiet() {
    static const bool once = [] {
        engine::Log::SetStderr(false);
        FDebug::debug::enable = false;
        return true;
    }();
    return once;
}

// Clears the captured log lines so a long run does not fill the capture.
inline void EndInput() {
    engine::Log::ClearLines();
}

#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

}  // namespace fuzz
