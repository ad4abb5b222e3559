// A small headless scene of the collectibles: the data manager (loading the store as it is
// when Build runs), the resources, the game manager with its bone and main views, the
// player controller (touch blocked or not), a camera, a screen canvas with the diamond flyer
// and the counter, the game's own trees of the gem display with the ending gem and of the
// twenty bone cases, and the game's HUD. The test adds bones with AddBone before it steps
// the first frame.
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
#include "engine/render/VirtualCamera.h"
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
#include "game/flow/MineActiveManager.h"
#include "game/player/PlayerController.h"
#include "game/presentation/ResourceManager.h"
#include "game/scene/SoundRig.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/UIManager.h"
#include "game/util/CoroutinesMng.h"
#include "support/HeadlessGame.h"
#include "support/TempStore.h"

class CollectiblesTest : public testing::Test {
protected:
    static constexpr int kCases = 20;

    void SetUp() override {
        engine::Log::ClearLines();
        engine::Log::SetStderr(false);
        engine::Random::InitState(7);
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
        CollectiblesArt::RegisterDiaImageTemplate(*world_);
        engine::World& w = *world_;
        dm_ = w.CreateGameObject("DataManager")->AddComponent<DataManager>();

        res_ = w.CreateGameObject("ResourceManager")->AddComponent<ResourceManager>();
        res_->DiaImage = "DiaImage";
        res_->GemMat = Mat("gem lit");
        res_->BoneMats = {Mat("bone off"), Mat("bone lit")};
        res_->GemMeshes = art::GemMeshes();

        gm_ = w.CreateGameObject("GameManager")->AddComponent<GameManager>();
        pc_ = w.CreateGameObject("PlayerController")->AddComponent<PlayerController>();
        gm_->_mainCam = w.CreateGameObject("MainCam");
        gm_->_boneCam = Off("BoneCam");
        gm_->_boneCaseCam = Off("BoneCaseCam");
        gm_->_endingCam = Off("EndingCam");
        for (engine::GameObject* view :
             {gm_->_mainCam.get(), gm_->_boneCam.get(), gm_->_boneCaseCam.get()})
            view->AddComponent<engine::VirtualCamera>();

        engine::GameObject* cam = w.CreateGameObject("Camera");
        cam->AddComponent<engine::Camera>();
        cam->transform().SetPosition({0.0f, 10.0f, -10.0f});
        cam->transform().LookAt(engine::Vec3(0.0f));

        BuildCanvas();
        BuildGems();
        BuildCases();
        // The game's HUD, whose diamond counter and gem button the collectibles change.
        SoundRig::Build(w);
        w.CreateGameObject("CoroutinesMng")->AddComponent<CoroutinesMng>();
        GameCanvas::Build(w);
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
    // The stage's mine layout with its ending vein only, the vein's top block at `top`: where
    // the ending gem goes when the way to the end opens. Started, with the stage's vein count
    // and prices put back.
    engine::Transform* AddEndingVein(engine::Vec3 top) {
        res_->AIPlayerPrefab.clear();
        const int veins = gm_->TotalMineSetCount;
        engine::GameObject* layout = world_->CreateGameObject("MineActiveManager");
        engine::GameObject* vein = world_->CreateGameObject("EndingSet", &layout->transform());
        engine::Transform* block = nullptr;
        for (int i = 0; i <= MineActiveManager::kTopBlock; ++i)
            block = &world_->CreateGameObject("Mine" + std::to_string(i), &vein->transform())
                         ->transform();
        block->SetPosition(top);
        layout->AddComponent<MineActiveManager>();
        Frames(2);
        gm_->TotalMineSetCount = veins;
        dm_->InitDatas();
        return block;
    }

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
    // The HUD's diamond counter, and whether its gem button shows.
    static const std::string& DiaText() { return UIManager::instance->text(Texts::DiaText)->text; }
    static bool GemButtonShown() {
        return UIManager::instance->button(Buttons::GemButton)->gameObject().activeSelf();
    }
    // What the virtual camera on a camera object of the game manager follows.
    static engine::Transform* Follow(const engine::Ref<engine::GameObject>& cam) {
        return cam->GetComponent<engine::VirtualCamera>()->follow();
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

    testsupport::HeadlessGame env_{7};
    TempStore store_;
    std::unique_ptr<engine::World> world_;
    DataManager* dm_ = nullptr;
    ResourceManager* res_ = nullptr;
    GameManager* gm_ = nullptr;
    PlayerController* pc_ = nullptr;  // holds whether touch is blocked
    engine::Canvas* canvas_ = nullptr;
    DiaManager* dia_ = nullptr;
    engine::RectTransform* counter_ = nullptr;
    GemManager* gems_ = nullptr;
    engine::GameObject* gemSet_ = nullptr;
    EndingGem* endingGem_ = nullptr;
    BoneManager* bm_ = nullptr;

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
    }
    void BuildCases() {
        engine::GameObject* set =
            CollectiblesArt::BuildBoneCaseSet(*world_, nullptr, res_->BoneMats[0], kCases);
        set->transform().SetPosition({10.0f, 0.0f, -5.0f});
        engine::GameObject* stageRoot = world_->CreateGameObject("Collect");
        bm_ = world_->CreateGameObject("BoneManager", &stageRoot->transform())
                  ->AddComponent<BoneManager>();
        bm_->BoneCaseSet = set;
    }
};
