// The start-up component. It lives in the first scene for the whole run. When created it
// prepares the run: a launch before the tutorial has ever been finished ("Guide" is 0)
// starts from an empty preference store; it starts the publisher services (NetServe), keeps
// the preference cipher on, sets the debug log's switch, notes a tall screen and, in the
// evaluation and footage builds, grants gold and diamonds and skips the videos. When it
// starts it sends "app_loading_show" and loads the game scene.
//
// NetServe runs its timed routines on it. One per run, published in `Instance` from Awake
// to OnDestroy.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {
class Transform;
}

class GameController : public engine::Component {
public:
    static inline GameController* Instance = nullptr;

    static inline float SCREEN_GRAPHIC_WIDTH = 1080.0f;
    static inline float SCREEN_GRAPHIC_HEIGHT = 1920.0f;

    // The screen is at least twice as tall as wide.
    bool isFitScreen = false;
    bool Enable_Encryption = true;
    // Scene settings: the evaluation build, the footage build, the debug log.
    bool isPingCePackage = false;
    bool isSuCaiPackage = false;
    bool isShowDebug = false;

    // Builds the game scene into this world (the scene of build index 1); unset: none.
    std::function<void(engine::World&)> loadGameScene;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Screen width / height above 0.57.
    static bool WidePhone();
    // The canvas size that keeps the reference aspect for the screen.
    static engine::Vec2 TrulySizeScreen();
    // On a tall screen, moves `transform` 80 units down.
    static void FitScreen(engine::Transform* transform);

private:
    void GrantTestBuild();
    bool started_ = false;
};
