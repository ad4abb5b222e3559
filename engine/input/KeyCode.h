// The keys the game reads. Escape is also the phone's back key.
#pragma once

namespace engine {

enum class KeyCode {
    Space,
    Escape,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    W,
    A,
    S,
    D,
    Count  // number of keys, not a key
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

}  // namespace engine
