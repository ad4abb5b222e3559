#include "game/flow/MineActiveManager.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/collectibles/Bone.h"
#include "game/collectibles/EndingGem.h"
#include "game/economy/DataManager.h"
#include "game/economy/PrefText.h"
#include "game/economy/SavedValue.h"
#include "game/flow/GameManager.h"
#include "game/player/Mine.h"
#include "game/player/MineSet.h"
#include "game/presentation/ResourceManager.h"

using engine::PlayerPrefs;

namespace {

// The length of the saved list of mined veins when all `veins` are in it, written as it is
// saved.
std::size_t MinedTextRoom(int veins) {
    std::vector<int> all(static_cast<std::size_t>(std::max(veins, 0)));
    std::iota(all.begin(), all.end(), 0);
    return PrefText::Join(all).size();
}

}  // namespace

void MineActiveManager::Awake() {
    instance = this;
}

void MineActiveManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MineActiveManager::Start() {
    StartCoroutine(StageStart());
}

engine::Routine MineActiveManager::StageStart() {
    // Every vein and bone of the copy is created and initialised by then.
    co_await engine::NextFrame();

    DataManager* data = DataManager::instance;
    const int stageNum = data ? data->StageNum() : 0;
    const bool noBones = stageNum > kLastBoneStage;
    CountBones(noBones);

    const int n = transform().childCount() - _boneCount;
    _activeCount = n;
    _childMineCount = n;
    if (noBones) {
        for (int i = 0; i < n; ++i) {
            if (auto* set = Vein(i)->GetComponent<MineSet>()) set->IsBoneCover = false;
        }
    }
    if (GameManager::instance) GameManager::instance->TotalMineSetCount = n - 1;
    _started = true;

    RestoreMinedVeins();
    if (DataManager::instance) DataManager::instance->InitDatas();
    PlaceAI(stageNum);
}

void MineActiveManager::CountBones(bool destroyBones) {
    _boneCount = 0;
    engine::Transform& root = transform();
    for (int i = root.childCount() - 1; i > 0; --i) {
        engine::GameObject& child = root.GetChild(i)->gameObject();
        if (!child.GetComponent<Bone>()) break;
        _boneCount += 1;
        if (destroyBones) world().Destroy(&child);
    }
}

void MineActiveManager::RestoreMinedVeins() {
    // An index the layout does not have, or one twice, comes only from a damaged store (or
    // one written for other templates): then no vein is taken as mined.
    const int veins = _childMineCount;
    _minedVeins = SavedValue::List(
        kMineActiveKey, "",
        [veins](const std::vector<int>& mined) { return SavedValue::IsMinedVeins(mined, veins); },
        "distinct vein indices from 0 to " + std::to_string(veins - 1));
    // Every vein may be mined in the stage: the list and its text (here and in the store)
    // never grow past that.
    _minedVeins.reserve(static_cast<std::size_t>(std::max(veins, 0)));
    const std::size_t textRoom = MinedTextRoom(veins);
    _minedText.reserve(textRoom);
    PlayerPrefs::ReserveText(kMineActiveKey, textRoom);
    for (const int index : _minedVeins) {
        _activeCount -= 1;
        engine::GameObject* vein = Vein(index);
        vein->SetActive(false);
        // As when it was mined out: every block off, so that bones read it as uncovered.
        for (engine::Transform* block : vein->transform().children()) {
            if (block->gameObject().GetComponent<Mine>()) block->gameObject().SetActive(false);
        }
        if (GameManager::instance) GameManager::instance->ClearMineSet();
    }
}

void MineActiveManager::PlaceAI(int stageNum) {
    int low = 0;
    int high = std::min(_childMineCount, 20);
    if (stageNum == 0) {
        low = _activeCount < 6 ? 0 : 6;
        high = std::min(_childMineCount, 10);
    }
    InitAI(engine::Random::Range(low, high));
}

void MineActiveManager::InitAI(int aiNum) {
    ResourceManager* res = ResourceManager::instance;
    if (aiNum <= 0 || !res || res->AIPlayerPrefab.empty()) return;
    int eligible = 0;
    for (int i = 0; i < _childMineCount; ++i) {
        engine::Transform* top = TopBlock(i);
        if (!Vein(i)->activeSelf() || !top || top->childCount() > 0) continue;
        // The ending vein carries the ending gem and is never mined by an AI miner.
        if (const MineSet* set = Vein(i)->GetComponent<MineSet>(); set && set->IsEndingSet)
            continue;
        eligible += 1;
        if (eligible < aiNum) continue;
        engine::GameObject* ai = world().Instantiate(res->AIPlayerPrefab, top->position(),
                                                     engine::Euler(0.0f, 180.0f, 0.0f), top);
        if (ai) ai->transform().SetLocalPosition(engine::Vec3(0.0f, 0.4f, 0.0f));
        return;
    }
}

void MineActiveManager::SaveMineData(engine::GameObject& go) {
    for (int i = 0; i < _childMineCount; ++i) {
        if (Vein(i) != &go) continue;
        // Written from the list this stage holds, so a damaged stored list is not carried on.
        if (std::find(_minedVeins.begin(), _minedVeins.end(), i) == _minedVeins.end())
            _minedVeins.push_back(i);
        PrefText::JoinInto(_minedVeins, _minedText);
        PlayerPrefs::SetString(kMineActiveKey, _minedText);
        go.SetActive(false);
        break;
    }
    PlayerPrefs::Save();
}

void MineActiveManager::EndingMineSetMove() {
    if (_childMineCount <= 0) return;
    engine::Transform& ending = Vein(_childMineCount - 1)->transform();
    engine::DoMoveZ(ending, ending.position().z - kEndingSlide, kEndingSlideSeconds)
        ->SetEase(engine::Ease::InSine);
}

void MineActiveManager::SetEndingGem(EndingGem& gem) {
    engine::Transform* top = _childMineCount > 0 ? TopBlock(_childMineCount - 1) : nullptr;
    if (!top) return;
    engine::Transform& t = gem.transform();
    t.SetParent(top, false);
    t.SetLocalPosition(engine::Vec3(0.0f, 0.5f, 0.0f));
    t.SetLocalScale(engine::Vec3(1.0f));
    gem.gameObject().SetActive(true);
    gem.StartGemRotation();
}

engine::GameObject* MineActiveManager::Vein(int index) const {
    return &transform().GetChild(index)->gameObject();
}

engine::Transform* MineActiveManager::TopBlock(int index) const {
    engine::Transform& vein = Vein(index)->transform();
    return vein.childCount() > kTopBlock ? vein.GetChild(kTopBlock) : nullptr;
}
