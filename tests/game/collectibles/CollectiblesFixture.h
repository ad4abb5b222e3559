// A small headless scene of the collectibles: the data manager (loading the store as it is
// when Build runs), the resources, the game manager with its bone and main cameras, a
// camera, a screen canvas with the diamond flyer and the counter, the gem display of twenty
// places with the ending gem, and twenty bone cases of three pieces (and one trailing child
// that is no piece). The test adds bones with AddBone before it steps the first frame.
#pragma once

#include <gtest/gtest.h>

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
#include "game/collectibles/Bone.h"
#include "game/collectibles/BoneCase.h"
#include "game/collectibles/BoneManager.h"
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
        engine::RegisterTemplate("DiaImage", [](engine::World& w) {
            engine::GameObject* go = w.CreateGameObject("DiaImage");
            auto* rt = go->AddComponent<engine::RectTransform>();
            rt->SetAnchors(engine::Vec2(0.0f));
            rt->SetSizeDelta(engine::Vec2(60.0f));
            go->AddComponent<engine::Image>();
            go->SetActive(false);
            return go;
        });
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
        res_->GemMeshes.clear();
        for (int i = 0; i < 20; ++i) {
            auto mesh = std::make_shared<engine::Mesh>();
            mesh->name = "gem " + std::to_string(i);
            res_->GemMeshes.push_back(mesh);
        }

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

    // A bone of slot `index` at `pos`, under `covers` new cover objects (returned in
    // `coverOut`, all switched on).
    Bone* AddBone(int index, engine::Vec3 pos, std::vector<engine::GameObject*> covers) {
        engine::GameObject* go = world_->CreateGameObject("Bone" + std::to_string(index));
        go->transform().SetPosition(pos);
        go->transform().SetEulerAngles({0.0f, 40.0f, 10.0f});
        engine::GameObject* fossil = world_->CreateGameObject("Fossil", &go->transform());
        fossil->transform().SetLocalScale(engine::Vec3(0.5f));
        world_->CreateGameObject("Look", &fossil->transform());
        auto* bone = go->AddComponent<Bone>();
        bone->Index = index;
        for (auto* c : covers)
            bone->_coverMines.emplace_back(c);
        return bone;
    }
    engine::GameObject* Cover(const std::string& name) { return world_->CreateGameObject(name); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world_->Step(engine::Time::kFixedStep);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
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
        engine::GameObject* gem = world_->CreateGameObject("EndingGem", &manager->transform());
        gem->AddComponent<engine::MeshFilter>();
        gem->AddComponent<engine::MeshRenderer>(Mat("ending gem"));
        endingGem_ = gem->AddComponent<EndingGem>();
        gem->SetActive(false);
        gemSet_ = world_->CreateGameObject("GemSet");
        gemSet_->transform().SetPosition({-10.0f, 0.0f, -5.0f});
        for (int i = 0; i < 20; ++i) {
            engine::GameObject* place =
                world_->CreateGameObject("Place" + std::to_string(i), &gemSet_->transform());
            place->transform().SetLocalPosition(
                {static_cast<float>(i % 5) * 1.5f, 0.0f, static_cast<float>(i / 5) * 1.5f});
            engine::GameObject* model = world_->CreateGameObject("Gem", &place->transform());
            model->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
            model->AddComponent<engine::MeshFilter>();
            model->AddComponent<engine::MeshRenderer>(Mat("gem dark"));
        }
        gems_ = manager->AddComponent<GemManager>();
        gems_->_gemSet = gemSet_;
        auto& h = gems_->hooks;
        h.endClearAction = [this] { Record("endClearAction"); };
        h.firstManagerSetOpen = [this] { Record("firstManagerSetOpen"); };
        h.startCustomerCo = [this] { Record("startCustomerCo"); };
        h.firstGemButtonOpen = [this] { Record("firstGemButtonOpen"); };
    }
    void BuildCases() {
        engine::GameObject* set = world_->CreateGameObject("BoneCaseSet");
        set->transform().SetPosition({10.0f, 0.0f, -5.0f});
        for (int k = 0; k < kCases; ++k) {
            engine::GameObject* c =
                world_->CreateGameObject("Case" + std::to_string(k), &set->transform());
            c->transform().SetLocalPosition({0.0f, 0.0f, static_cast<float>(k) * 2.0f});
            for (int i = 0; i < 3; ++i) {
                engine::GameObject* piece = world_->CreateGameObject("Piece", &c->transform());
                piece->transform().SetLocalPosition({static_cast<float>(i) * 0.5f, 1.0f, 0.0f});
                piece->AddComponent<engine::MeshRenderer>(res_->BoneMats[0]);
            }
            world_->CreateGameObject("Frame", &c->transform());
            c->AddComponent<BoneCase>();
        }
        engine::GameObject* stageRoot = world_->CreateGameObject("Collect");
        bm_ = world_->CreateGameObject("BoneManager", &stageRoot->transform())
                  ->AddComponent<BoneManager>();
        bm_->BoneCaseSet = set;
        bm_->hooks.setTouchStop = [this](bool on) { Record(on ? "touchStop" : "touchGo"); };
    }
};
