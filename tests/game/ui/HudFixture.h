// A game scene of the parts the HUD talks to (sound, saved progress, game manager, scheduled
// actions, resources) and the game canvas, on a 1080×1920 screen, with a recording SDK, a
// temporary store and scripted input. Build() creates it; Start() runs its first frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/DataManager.h"
#include "game/flow/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/rewards/RewardManager.h"
#include "game/rewards/RewardObject.h"
#include "game/scene/SoundRig.h"
#include "game/services/AD.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/UIManager.h"
#include "game/util/CoroutinesMng.h"
#include "sdk/RecordingSdk.h"
#include "support/HeadlessGame.h"
#include "support/TempStore.h"

class HudTest : public testing::Test {
protected:
    void TearDown() override { world_.reset(); }

    UIManager& Build() {
        world_.reset();
        world_ = std::make_unique<engine::World>();
        script_ = std::make_shared<engine::ScriptedInputSource>();
        world_->Get<engine::InputService>().SetSource(script_);
        SoundRig::Build(*world_);
        world_->CreateGameObject("CoroutinesMng")->AddComponent<CoroutinesMng>();
        world_->CreateGameObject("ResourceManager")->AddComponent<ResourceManager>();
        dm_ = world_->CreateGameObject("DataManager")->AddComponent<DataManager>();
        gm_ = world_->CreateGameObject("GameManager")->AddComponent<GameManager>();
        upgradeCam_ = world_->CreateGameObject("UpgradeCam");
        upgradeCam_->SetActive(false);
        gm_->_upgradeCam = upgradeCam_;
        gemCam_ = world_->CreateGameObject("GemCam");
        gemCam_->SetActive(false);
        gm_->_gemCam = gemCam_;
        GameCanvas::Build(*world_);
        ui_ = UIManager::instance;
        return *ui_;
    }
    // The reward manager, which plays a boost's video and grants it, and a pick-up of `type`
    // it holds as the one that offered the boost popup.
    RewardManager& AddRewardManager() {
        return *world_->CreateGameObject("RewardManager")->AddComponent<RewardManager>();
    }
    RewardObject* OfferedPickup(RVType type) {
        auto* pickup = world_->CreateGameObject("RewardObject")->AddComponent<RewardObject>();
        pickup->_myType = type;
        pickup->TouchRVObject();
        return pickup;
    }
    // The buy button of a shop popup, which the shop hides whenever it is shown.
    engine::GameObject& ShopBuyButton(Images popup) const {
        return ui_->image(popup)->transform().GetChild(0)->GetChild(0)->GetChild(2)->gameObject();
    }
    // Builds, runs the first frame and prices a stage of 43 veins (level 0 costs 33).
    UIManager& Start() {
        Build();
        Step();
        gm_->TotalMineSetCount = 43;
        dm_->InitDatas();
        return *ui_;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world_->Step(engine::Time::kFixedStep);
    }
    void Seconds(float s) { Step(static_cast<int>(std::lround(s * 60.0f))); }
    long long Frame() const { return engine::Time::frameCount; }

    // The centre of a widget on the screen, in pixels.
    static engine::Vec2 ScreenCentre(const engine::Component& widget) {
        auto c = widget.GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    // Taps a widget on the next frame and runs two frames.
    void Tap(const engine::Component& widget) {
        script_->Tap(Frame() + 1, ScreenCentre(widget));
        Step(2);
    }

    bool Shown(Images i) const { return ui_->image(i)->gameObject().activeSelf(); }
    bool Shown(Buttons b) const { return ui_->button(b)->gameObject().activeSelf(); }
    bool Shown(Texts t) const { return ui_->text(t)->gameObject().activeSelf(); }
    const std::string& TextOf(Texts t) const { return ui_->text(t)->text; }
    // SDK calls of ads (open, close, native), in order, since the last ClearCalls().
    std::vector<std::string> AdCalls() const {
        std::vector<std::string> out;
        for (const auto& c : sdk_->calls) {
            if (c.rfind("OpenAd:", 0) == 0 || c.rfind("CloseAd:", 0) == 0 ||
                c.rfind("OpenYsAd:", 0) == 0)
                out.push_back(c.substr(0, c.find(':', c.find(':') + 1)));
        }
        return out;
    }
    int CountCall(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(sdk_->calls.begin(), sdk_->calls.end(),
                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    bool HasEvent(const std::string& id) const {
        return std::any_of(sdk_->events.begin(), sdk_->events.end(),
                           [&](const auto& e) { return e.id == id; });
    }

    testsupport::HeadlessGame env_{11};
    TempStore store_;
    Nuvo::RecordingSdk* sdk_ = &env_.sdk();
    std::unique_ptr<engine::World> world_;
    std::shared_ptr<engine::ScriptedInputSource> script_;
    DataManager* dm_ = nullptr;
    GameManager* gm_ = nullptr;
    UIManager* ui_ = nullptr;
    engine::GameObject* upgradeCam_ = nullptr;
    engine::GameObject* gemCam_ = nullptr;
};
