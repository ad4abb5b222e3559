// The device's haptic feedback, for game code: a light impact (one short, weak pulse, the
// feel of a tap) and a plain vibration of a given length. They play on the device the
// backend finds (a phone's vibrator, a gamepad's rumble) and do nothing where there is
// none, or without a backend at all (headless runs, tests). The backend is looked at on the
// first pulse and again after devices come or go or a pulse fails; one log line names the
// device that plays, or says there is none, at the first look and whenever that changes.
// Main thread only.
#pragma once

#include <memory>
#include <string>

namespace engine {

class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    // Looks for a device that can play and keeps it; its name, or "" for none.
    virtual std::string Open() = 0;
    // One pulse on the kept device: strength 0 to 1, length in milliseconds. False when it
    // could not play (the device is gone).
    virtual bool Rumble(float strength, int milliseconds) = 0;
};

class Haptics {
public:
    static constexpr float kLightImpactStrength = 0.3f;
    static constexpr int kLightImpactMilliseconds = 25;
    static constexpr float kVibrateStrength = 1.0f;

    static void LightImpact();
    static void Vibrate(int milliseconds);

    // The device layer; null: none. The next pulse looks for a device.
    static void SetBackend(std::unique_ptr<HapticBackend> backend);
    static bool hasBackend();
    // A device was plugged in or removed: the next pulse looks again.
    static void DevicesChanged();
    // The device that plays ("" none, or not looked for yet).
    static std::string device();

private:
    static void Play(float strength, int milliseconds);
};

}  // namespace engine
