#include "engine/platform/Vibration.h"

namespace engine {

bool Vibrate(int /*milliseconds*/) {
    return false;
}

}  // namespace engine
