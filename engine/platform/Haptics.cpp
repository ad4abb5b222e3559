/*
 * Plays pulses through one shared backend and searches for a device only when a pulse needs one.
 * LightImpact and Vibrate both go through Play; device changes and failed pulses just clear
 * looked, which leaves the search to the next pulse.
 */
#include "engine/platform/Haptics.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct State {
    std::unique_ptr<HapticBackend> backend;
    bool looked = false;  // the backend was asked for a device since the last change
    bool told = false;    // a line about the device has been written
    std::string device;
};

State& S() {
    static State state;
    return state;
}

void Look(State& s) {
    std::string found = s.backend->Open();
    s.looked = true;
    // Finding the same device again writes no second line. told lets the first look report even
    // when nothing is found, since device starts out empty too.
    if (s.told && found == s.device) return;
    s.device = std::move(found);
    s.told = true;
    Log::Info(s.device.empty() ? "Haptics: no vibration or rumble device; no haptic feedback"
                               : "Haptics: feedback plays on " + s.device);
}

}  // namespace

void Haptics::LightImpact() {
    Play(kLightImpactStrength, kLightImpactMilliseconds);
}

void Haptics::Vibrate(int milliseconds) {
    Play(kVibrateStrength, milliseconds);
}

void Haptics::Play(float strength, int milliseconds) {
    State& s = S();
    if (!s.backend || milliseconds <= 0) return;
    if (!s.looked) Look(s);
    if (s.device.empty()) return;
    // The failed pulse is lost rather than retried; the next one searches again first.
    if (!s.backend->Rumble(std::clamp(strength, 0.0f, 1.0f), milliseconds)) s.looked = false;
}

void Haptics::SetBackend(std::unique_ptr<HapticBackend> backend) {
    State& s = S();
    s.backend = std::move(backend);
    s.looked = false;
    s.told = false;
    s.device.clear();
}

bool Haptics::hasBackend() {
    return S().backend != nullptr;
}

void Haptics::DevicesChanged() {
    S().looked = false;
}

std::string Haptics::device() {
    return S().device;
}

}  // namespace engine
