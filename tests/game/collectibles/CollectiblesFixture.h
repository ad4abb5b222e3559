// A small headless scene of the collectibles: the data manager (loading the store as it is
// when Build runs), the resources, the game manager with its bone and main cameras, a
// camera, a screen canvas with the diamond flyer and the counter, and the game's own trees
// of the gem display with the ending gem and of the twenty bone cases. The test adds bones
// with AddBone before it steps the first frame.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/GemArt.h"
#include "game/collectibles/Bone.h"
#include "game/collectibles/BoneCase.h"
#include "game/collectibles/BoneManager.h"
#include "game/collectibles/CollectiblesArt.h"
#include "game/collectibles/DiaManager.h"
#include "game/collectibles/EndingGem.h"
#include "game/collectibles/GemManager.h"
#include "game/economy/DataManager.h"
#include "game/flow/GameManager.h"
#include "game/presentation/ResourceManager.h"
#include "support/TempStore.h"

class CollectiblesTest : public testing::Test {
protected:
    static constexpr int kCases = 20;

    void SetUp() override {
        engine::Log::ClearLines();
        engine::Log::SetStderr(false);
        engine::Random::InitState(7);
        CollectiblesArt::RegisterDiaImageTemplate();
    }
    void TearDown() override {
        world_.reset();
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        engine::Log::SetStderr(true);
    }

    void Build() {
        world_.reset();
        world_ = std::make_unique<engine::World>();
        calls_.clear();
        engine::World& w = *world_;
        dm_ = w.CreateGameObject("DataManager")->AddComponent<DataManager>();

        res_ = w.CreateGameObject("ResourceManager")->AddComponent<ResourceManager>();
        res_->DiaImage = "DiaImage";
        res_->GemMat = Mat("gem lit");
        res_->BoneMats = {Mat("bone off"), Mat("bone lit")};
        res_->GemMeshes = art::GemMeshes();

        gm_ = w.CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm_->_mainCam = w.CreateGameObject("MainCam");
        gm_->_boneCam = Off("BoneCam");
        gm_->_boneCaseCam = Off("BoneCaseCam");
        gm_->_endingCam = Off("EndingCam");
        gm_->hooks.setFollowTarget = [this](engine::GameObject& cam, engine::Transform* t) {
            follow_[cam.name] = t;
        };
        gm_->hooks.setTouchStop = [this](bool on) { Record(on ? "touchStop" : "touchGo"); };

        engine::GameObject* cam = w.CreateGameObject("Camera");
        cam->AddComponent<engine::Camera>();
        cam->transform().SetPosition({0.0f, 10.0f, -10.0f});
        cam->transform().LookAt(engine::Vec3(0.0f));

        BuildCanvas();
        BuildGems();
        BuildCases();
    }

    // A bone of slot `index` at `pos`, covered by `covers`.
    Bone* AddBone(int index, engine::Vec3 pos, const std::vector<engine::GameObject*>& covers) {
        engine::GameObject* go =
            CollectiblesArt::BuildBone(*world_, nullptr, index, pos, Mat("fossil"));
        auto* bone = go->GetComponent<Bone>();
        for (auto* c : covers)
            bone->_coverMines.emplace_back(c);
        return bone;
    }
    engine::GameObject* Cover(const std::string& name) { return world_->CreateGameObject(name); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world_->Step(engine::Time::kFixedStep);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
    // Frames stepped until `done` holds (at most `limit`); -1 if it never does.
    template <class Pred>
    int FramesUntil(Pred done, int limit = 1200) {
        for (int i = 1; i <= limit; ++i) {
            world_->Step(engine::Time::kFixedStep);
            if (done()) return i;
        }
        return -1;
    }
    void Record(const std::string& call) { calls_.push_back(call); }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls_)
            n += c == call;
        return n;
    }

    engine::Transform* Place(int i) const { return gemSet_->transform().GetChild(i); }
    engine::Transform* PlaceModel(int i) const { return Place(i)->GetChild(0); }
    bool PlaceLit(int i) const {
        return PlaceModel(i)->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial ==
               res_->GemMat;
    }
    int LitPlaces() const {
        int n = 0;
        for (int i = 0; i < 20; ++i)
            n += PlaceLit(i);
        return n;
    }
    BoneCase* Case(int k) const { return bm_->GetCase(k); }
    int LitPieces(int k) const {
        int n = 0;
        for (int i = 0; i < 3; ++i)
            n += Case(k)->IsPieceLit(i);
        return n;
    }

    TempStore store_;
    std::unique_ptr<engine::World> world_;
    DataManager* dm_ = nullptr;
    ResourceManager* res_ = nullptr;
    GameManager* gm_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
    DiaManager* dia_ = nullptr;
    engine::RectTransform* counter_ = nullptr;
    GemManager* gems_ = nullptr;
    engine::GameObject* gemSet_ = nullptr;
    EndingGem* endingGem_ = nullptr;
    BoneManager* bm_ = nullptr;
    std::vector<std::string> calls_;
    std::map<std::string, engine::Transform*> follow_;

private:
    static std::shared_ptr<engine::Material> Mat(const std::string& name) {
        auto m = std::make_shared<engine::Material>();
        m->name = name;
        return m;
    }
    engine::GameObject* Off(const std::string& name) {
        engine::GameObject* go = world_->CreateGameObject(name);
        go->SetActive(false);
        return go;
    }
    void BuildCanvas() {
        engine::GameObject* root = world_->CreateGameObject("Canvas");
        root->AddComponent<engine::RectTransform>();
        canvas_ = root->AddComponent<engine::Canvas>();
        engine::GameObject* counter = world_->CreateGameObject("DiaIcon", &root->transform());
        counter_ = counter->AddComponent<engine::RectTransform>();
        counter_->SetAnchors(engine::Vec2(0.0f, 1.0f));
        counter_->SetAnchoredPosition({900.0f, -100.0f});
        engine::GameObject* flyer = world_->CreateGameObject("DiaManager", &root->transform());
        auto* rt = flyer->AddComponent<engine::RectTransform>();
        rt->SetAnchors(engine::Vec2(0.0f), engine::Vec2(1.0f));
        rt->SetSizeDelta(engine::Vec2(0.0f));
        dia_ = flyer->AddComponent<DiaManager>();
        dia_->_targetDiaRect = counter_;
        dia_->hooks.refreshDiaText = [this] { Record("refreshDiaText"); };
    }
    void BuildGems() {
        engine::GameObject* manager = world_->CreateGameObject("GemManager");
        manager->transform().SetPosition({-8.0f, 0.0f, -6.0f});
        endingGem_ =
            CollectiblesArt::BuildEndingGem(*world_, manager->transform(), Mat("ending gem"))
                ->GetComponent<EndingGem>();
        gemSet_ = CollectiblesArt::BuildGemDisplay(*world_, nullptr, Mat("gem dark"));
        gemSet_->transform().SetPosition({-10.0f, 0.0f, -5.0f});
        gems_ = manager->AddComponent<GemManager>();
        gems_->_gemSet = gemSet_;
        auto& h = gems_->hooks;
        h.endClearAction = [this] { Record("endClearAction"); };
        h.firstManagerSetOpen = [this] { Record("firstManagerSetOpen"); };
        h.startCustomerCo = [this] { Record("startCustomerCo"); };
        h.firstGemButtonOpen = [this] { Record("firstGemButtonOpen"); };
    }
    void BuildCases() {
        engine::GameObject* set =
            CollectiblesArt::BuildBoneCaseSet(*world_, nullptr, res_->BoneMats[0], kCases);
        set->transform().SetPosition({10.0f, 0.0f, -5.0f});
        engine::GameObject* stageRoot = world_->CreateGameObject("Collect");
        bm_ = world_->CreateGameObject("BoneManager", &stageRoot->transform())
                  ->AddComponent<BoneManager>();
        bm_->BoneCaseSet = set;
        bm_->hooks.setTouchStop = [this](bool on) { Record(on ? "touchStop" : "touchGo"); };
    }
};
