// Frame time, in the vocabulary the game uses. All values in seconds.
// The world's frame loop is the only writer; game code reads.
#pragma once

namespace engine {

struct Time {
    static inline float deltaTime = 0.0f;          // scaled by timeScale
    static inline float unscaledDeltaTime = 0.0f;  // real frame length
    static inline float time = 0.0f;               // game time since start (stops at scale 0)
    static inline float unscaledTime = 0.0f;       // real time since start, advanced per frame
    static inline float timeScale = 1.0f;          // 0 stops game time and all that runs on it
    static inline double realtimeSinceStartup = 0.0;
    static inline int frameCount = 0;
    static inline int targetFrameRate = 60;
    // A headless world steps this fixed real frame length instead of reading the clock.
    static constexpr float kFixedStep = 1.0f / 60.0f;

    static void Reset() {
        deltaTime = unscaledDeltaTime = time = unscaledTime = 0.0f;
        timeScale = 1.0f;
        realtimeSinceStartup = 0.0;
        frameCount = 0;
        targetFrameRate = 60;
    }
};

}  // namespace engine
