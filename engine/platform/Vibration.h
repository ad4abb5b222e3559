// The device's vibration. The desktop has none; a page asks the browser, which some browsers
// (Safari, desktop ones) do not offer.
#pragma once

namespace engine {

// Vibrates for `milliseconds`; false where the device cannot.
bool Vibrate(int milliseconds);

}  // namespace engine
