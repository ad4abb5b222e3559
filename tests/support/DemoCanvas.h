// The screen canvas of the render tests' demo scene, built from real widgets: a top bar
// with the title and a button near the bottom. The render tests photograph it; the input
// tests press its button.
#pragma once

#include "engine/core/World.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace testsupport {

struct DemoCanvas {
    static constexpr engine::Vec4 kBarColor{0.16f, 0.12f, 0.30f, 0.85f};
    static constexpr float kBarHeight = 0.08f;  // of the screen height, at the top
    static constexpr engine::Vec4 kTitleColor{1.0f, 0.9f, 0.35f, 1.0f};
    static constexpr const char* kTitle = "继续挖矿，早日致富！";
    static constexpr engine::Vec4 kButtonColor{1.0f, 0.58f, 0.16f, 1.0f};
    static constexpr const char* kButtonLabel = "升级人物";

    engine::Canvas* canvas = nullptr;
    engine::Image* bar = nullptr;
    engine::Text* title = nullptr;
    engine::Button* button = nullptr;
    engine::Text* buttonLabel = nullptr;

    static DemoCanvas Build(engine::World& world);
};

}  // namespace testsupport
