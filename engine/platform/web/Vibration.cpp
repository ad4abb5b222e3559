/*
 * Hands the duration to the browser's navigator.vibrate; a page without that function and a
 * refused request both give false.
 */
#include "engine/platform/Vibration.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, VibrateJs, (int ms), {
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return 0;
    return navigator.vibrate(ms) ? 1 : 0;
});
// clang-format on

}  // namespace

namespace engine {

bool Vibrate(int milliseconds) {
    return VibrateJs(milliseconds) != 0;
}

}  // namespace engine
