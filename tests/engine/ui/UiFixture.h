// A screen canvas with a raycaster on a 540×960 screen (half the reference size) and helpers
// to put widgets on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::width = 540;
        Screen::height = 960;
        GameObject* go = world.CreateGameObject("Canvas");
        go->AddComponent<RectTransform>();
        canvas = go->AddComponent<Canvas>();
        go->AddComponent<GraphicRaycaster>();
        world.Get<InputService>().SetSource(script);
    }
    void TearDown() override {
        Screen::width = 1080;
        Screen::height = 1920;
    }

    GameObject& root() { return canvas->gameObject(); }

    // An element with a centred pivot at `position` (canvas units, from the lower-left
    // corner of its parent) and `size`.
    template <class W = Image>
    W* Add(const std::string& name, Vec2 position, Vec2 size, GameObject* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, &(parent ? parent : &root())->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(Vec2(0.0f));
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return go->AddComponent<W>();
    }

    void StepTo(long long frame) {
        while (Time::frameCount < frame)
            world.Step(Time::kFixedStep);
    }

    World world;
    Canvas* canvas = nullptr;
    std::shared_ptr<ScriptedInputSource> script = std::make_shared<ScriptedInputSource>();
};

}  // namespace engine::testing
