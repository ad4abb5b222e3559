// Haptic feedback through SDL: the first haptic device that can rumble (on a phone, its
// vibrator), else the first game controller with rumble. It starts SDL's haptic and game
// controller subsystems for as long as it lives; their device events reach Haptics through
// the platform's event pump.
#pragma once

#include <SDL2/SDL.h>

#include <string>

#include "engine/platform/Haptics.h"

namespace engine {

class SdlHaptics : public HapticBackend {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    std::string Open() override;
    bool Rumble(float strength, int milliseconds) override;

private:
    void CloseDevice();

    Uint32 subsystems_ = 0;
    SDL_Haptic* haptic_ = nullptr;
    SDL_GameController* pad_ = nullptr;
};

}  // namespace engine
