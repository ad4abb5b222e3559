/*
 * Finds one device that can rumble and plays rumbles on it through SDL. The constructor starts the
 * subsystems, Open searches those that started, and Rumble uses what Open kept. At most one of
 * haptic_ and pad_ is set.
 */
#include "engine/platform/SdlHaptics.h"

#include <cmath>

namespace engine {

SdlHaptics::SdlHaptics() {
    // Started one by one, so that if one fails the other can still be used; subsystems_ records
    // which to quit.
    for (Uint32 flag : {Uint32(SDL_INIT_HAPTIC), Uint32(SDL_INIT_GAMECONTROLLER)}) {
        if (SDL_InitSubSystem(flag) == 0) subsystems_ |= flag;
    }
}

SdlHaptics::~SdlHaptics() {
    // The device has to be closed while its subsystem still runs.
    CloseDevice();
    if (subsystems_ != 0) SDL_QuitSubSystem(subsystems_);
}

void SdlHaptics::CloseDevice() {
    if (haptic_) SDL_HapticClose(haptic_);
    if (pad_) SDL_GameControllerClose(pad_);
    haptic_ = nullptr;
    pad_ = nullptr;
}

// Drops the current device first, so it can be called again to search anew. Returns the device's
// name, or an empty string if none can rumble.
std::string SdlHaptics::Open() {
    CloseDevice();
    if (subsystems_ & SDL_INIT_HAPTIC) {
        for (int i = 0, n = SDL_NumHaptics(); i < n; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            if (!h) continue;
            if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
                haptic_ = h;
                const char* name = SDL_HapticName(i);
                return name && *name ? name : "haptic device " + std::to_string(i);
            }
            SDL_HapticClose(h);
        }
    }
    if (subsystems_ & SDL_INIT_GAMECONTROLLER) {
        for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* pad = SDL_GameControllerOpen(i);
            if (!pad) continue;
            if (SDL_GameControllerHasRumble(pad) == SDL_TRUE) {
                pad_ = pad;
                const char* name = SDL_GameControllerName(pad);
                return name && *name ? name : "game controller " + std::to_string(i);
            }
            SDL_GameControllerClose(pad);
        }
    }
    return "";
}

bool SdlHaptics::Rumble(float strength, int milliseconds) {
    const auto ms = static_cast<Uint32>(milliseconds);
    if (haptic_) return SDL_HapticRumblePlay(haptic_, strength, ms) == 0;
    if (pad_) {
        // Maps 0..1 to the full 16-bit range: 0.5 gives 32767.5, rounded to 32768. Both motors get
        // the same level.
        const auto level = static_cast<Uint16>(std::lround(strength * 65535.0f));
        return SDL_GameControllerRumble(pad_, level, level, ms) == 0;
    }
    return false;
}

}  // namespace engine
