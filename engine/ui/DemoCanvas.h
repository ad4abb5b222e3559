// The screen canvas of the demo scene, built from real widgets: a top bar with the title
// and a button near the bottom. The app shows it over the demo scene until the game's own
// scenes exist; the render tests photograph it.
#pragma once

#include "engine/core/World.h"

namespace engine {

class Button;
class Canvas;
class Image;
class Text;

struct DemoCanvas {
    static constexpr Vec4 kBarColor{0.16f, 0.12f, 0.30f, 0.85f};
    static constexpr float kBarHeight = 0.08f;  // of the screen height, at the top
    static constexpr Vec4 kTitleColor{1.0f, 0.9f, 0.35f, 1.0f};
    static constexpr const char* kTitle = "继续挖矿，早日致富！";
    static constexpr Vec4 kButtonColor{1.0f, 0.58f, 0.16f, 1.0f};
    static constexpr const char* kButtonLabel = "升级人物";

    Canvas* canvas = nullptr;
    Image* bar = nullptr;
    Text* title = nullptr;
    Button* button = nullptr;
    Text* buttonLabel = nullptr;

    static DemoCanvas Build(World& world);
};

}  // namespace engine
