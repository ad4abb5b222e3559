/*
 * Runs the avatar: walking, mining, the bag and what its trigger contacts set off. Awake finds the
 * rig's parts by child index and publishes the avatar's transform; Start then rebuilds damage and
 * bag size from the saved levels. Walking goes through StartMove, Move and StopMove, which
 * collects the veins in reach into _mineList; the PopMines animation event then hits each of them.
 * Ore contacts raise _bagCount by the places a piece takes and sales lower it, while MaxBag and
 * BagMaxCheck switch the full state _isMax, on which speed, markers and mining depend.
 */
#include "game/player/Player.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Haptics.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/economy/DataManager.h"
#include "game/economy/Define.h"
#include "game/economy/Money.h"
#include "game/economy/SavedValue.h"
#include "game/flow/GameManager.h"
#include "game/player/ItemController.h"
#include "game/player/MinePiece.h"
#include "game/player/MineSet.h"
#include "game/player/PlayerController.h"
#include "game/player/SellZone.h"
#include "game/player/UpgradeZone.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/rewards/RewardManager.h"
#include "game/rewards/RewardObject.h"
#include "game/ui/UIManager.h"

namespace {

UIManager* Hud() {
    return UIManager::instance;
}

// The descendant reached by child indices, or null (with a log line) if the rig lacks it.
engine::Transform* ChildAt(engine::Transform& root, std::initializer_list<int> path) {
    engine::Transform* t = &root;
    std::string where;
    for (int index : path) {
        where += (where.empty() ? "" : "/") + std::to_string(index);
        // The walk goes on past a missing part so that the log line names the whole path, such as
        // 1/2/0.
        t = t ? t->GetChild(index) : nullptr;
    }
    if (!t) engine::Log::Error("Player: the rig has no part at " + where);
    return t;
}

engine::GameObject* ObjectAt(engine::Transform& root, std::initializer_list<int> path) {
    engine::Transform* t = ChildAt(root, path);
    return t ? &t->gameObject() : nullptr;
}

bool HasTag(const engine::Collider& c, const char* tag) {
    return c.gameObject().tag == tag;
}

}  // namespace

engine::Transform* Player::TransformRef::get() const {
    engine::GameObject* go = go_.get();
    return go && !go->destroyed() ? &go->transform() : nullptr;
}

void Player::Awake() {
    _mineList.reserve(kReservedMineList);  // the veins in reach: more than ever stand there
    _myAgent = GetComponent<engine::NavMeshAgent>();
    _myAnim = GetComponent<engine::Animator>();
    FindRig();
    // Kept from the rig's starting pose; Move and MaxBag restore it so that the label does not
    // turn with the avatar.
    if (_maxText) _maxTextRot = _maxText->rotation();
    PlayerTransform = &transform();
}

// Parts are found by their position in the hierarchy, so reordering the rig's children changes
// which part is taken. A missing part is logged and leaves a null, which the SetActive helper
// accepts.
void Player::FindRig() {
    engine::Transform& root = transform();
    _model = ObjectAt(root, {0});
    BagTransform = ChildAt(root, {1, 2});
    _myHand = ChildAt(root, {1, 2, 0, 0, 2, 0, 0, 0});
    _maxText = ChildAt(root, {2});
    _pickaxeAuraEffects[0] = ObjectAt(root, {3});
    _pickaxeAuraEffects[1] = ObjectAt(root, {4});
    _skates[0] = ObjectAt(root, {1, 0, 0, 0, 1});
    _skates[1] = ObjectAt(root, {1, 1, 0, 0, 1});

    const ResourceManager* res = ResourceManager::instance;
    const int pickaxes =
        res ? static_cast<int>(res->PickaxeActiveIcons.size()) : kDefaultCatalogSize;
    const int hats = res ? static_cast<int>(res->HatActiveIcons.size()) : kDefaultCatalogSize;
    // Sized by the catalogue even when the hand or the hat holder is missing, so an index within
    // the catalogue stays in bounds and finds null.
    _myPickaxes.assign(static_cast<std::size_t>(pickaxes), nullptr);
    _myHats.assign(static_cast<std::size_t>(hats), nullptr);
    if (_myHand) {
        for (int i = 0; i < pickaxes; ++i) {
            _myPickaxes[static_cast<std::size_t>(i)] = ObjectAt(*_myHand, {i});
        }
        _pickaxeTrail = ObjectAt(*_myHand, {6});
        const int n = _myHand->childCount();
        if (n >= 2) {
            // The two effects are the last children of the hand, however many come before them:
            // with 10 children they are 8 and 9.
            _pickaxeEffects[0] = ObjectAt(*_myHand, {n - 2});
            _pickaxeEffects[1] = ObjectAt(*_myHand, {n - 1});
        }
    }
    if (engine::Transform* holder = ChildAt(root, {1, 2, 0, 0, 1, 0, 0})) {
        for (int i = 0; i < hats; ++i) {
            _myHats[static_cast<std::size_t>(i)] = ObjectAt(*holder, {i});
        }
    }
}

void Player::OnDestroy() {
    // Clears the shared pointers only while they are this avatar's own: another one whose Awake
    // ran since has already put its transform there.
    if (PlayerTransform == &transform()) {
        PlayerTransform = nullptr;
        BagTransform = nullptr;
    }
}

void Player::Start() {
    if (PlayerController::instance) PlayerController::instance->SetPlayer(this);

    const DataManager* dm = DataManager::instance;
    // Damage and bag start from the stage's place in a cycle of five: stage number 7 gives s = 2,
    // so damage 30 and 15 places.
    const int s = dm ? dm->StageNum() % 5 : 0;
    _damage = 10 * s + 10;
    _bagMaxCount = 3 * s + 9;
    if (dm) {
        // Replays the upgrades above the stage's base level: with base 3 and saved level 6, the
        // steps to 4, 5 and 6 add 10 + 10 + 20 damage.
        for (int level = dm->StageLevelDatas.Stage_PowerLevel; level < dm->PlayerDatas.PowerSkill;
             ++level) {
            PowerStep(level + 1);
        }
        for (int level = dm->StageLevelDatas.Stage_BagLevel; level < dm->PlayerDatas.BagSkill;
             ++level) {
            BagSizeUp();
        }
    }
    MakeBagRoom();

    const ResourceManager* res = ResourceManager::instance;
    if (res) {
        // The foot effect has no parent, so Move has to carry it along; the two arrows are
        // children and travel with the avatar.
        if (engine::GameObject* foot = MakeAtStart(res->FootEffectPrefab, nullptr)) {
            foot->transform().SetPosition(engine::Vec3(0.0f));
            _footEffectTr = TransformRef(foot);
        }
        _sellArrow = TransformRef(MakeAtStart(res->SellArrowPrefabs, &transform()));
        _upgradeArrow = TransformRef(MakeAtStart(res->UpgradeArrowPrefabs, &transform()));
    }

    ChangeHat(dm ? dm->PlayerDatas.CurrentHat : 0);
    ChangePickaxe(dm ? dm->PlayerDatas.CurrentPickaxe : 0);

    SkateOn();
    if (RewardManager::instance) RewardManager::instance->SetSkateOwned();

    if (SavedValue::Flag("Guide") == 0) {
        if (Hud()) Hud()->showGuide1();
        if (res) {
            if (engine::GameObject* arrow = MakeAtStart(res->ArrowPrefabs, &transform())) {
                _Arrow = TransformRef(arrow);
                arrow->SetActive(true);
                if (engine::Transform* target = EndingSet()) arrow->transform().LookAt(*target);
                arrow->transform().SetLocalScale(engine::Vec3(1.0f));
            }
        }
    }
}

engine::GameObject* Player::MakeAtStart(const std::string& prefab, engine::Transform* parent) {
    if (prefab.empty()) return nullptr;
    const engine::Vec3 at = parent ? transform().position() : engine::Vec3(0.0f);
    return world().Instantiate(prefab, at, engine::Identity(), parent);
}

void Player::Update() {
    if (_isMax) KeepMarkersOverStack();
    engine::Transform* arrow = _Arrow.get();
    if (!arrow) return;
    if (GuideIndex() == 1) {
        if (engine::Transform* target = EndingSet()) arrow->LookAt(*target);
    } else {
        arrow->gameObject().SetActive(false);
    }
}

engine::Transform* Player::EndingSet() const {
    engine::GameObject* go = world().Find("EndingSet");
    return go ? &go->transform() : nullptr;
}

int Player::GuideIndex() {
    return Hud() ? Hud()->guideIndex : 0;
}

engine::Transform* Player::SellZoneTransform() {
    return SellZone::instance ? &SellZone::instance->transform() : nullptr;
}

engine::Transform* Player::UpgradeZoneTransform() {
    return UpgradeZone::instance ? &UpgradeZone::instance->transform() : nullptr;
}

void Player::SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void Player::PlayStepSound(bool skate, bool on) {
    AudioManager* audio = AudioManager::instance;
    if (!audio) return;
    if (skate) {
        on ? audio->PlaySkateStepSound() : audio->StopSkateStepSound();
    } else {
        on ? audio->PlayFootStepSound() : audio->StopFootStepSound();
    }
}

// --- Moving and mining ---

void Player::StartMove() {
    // Undoes the attack speed of 1.6 that StopMove may have set, which would otherwise speed up
    // the walk as well.
    if (_myAnim) _myAnim->speed = 1.0f;
    _isMove = true;
    // With the list empty, a late PopMines event during the walk hits nothing.
    _mineList.clear();
    _isAttack = false;
    if (_myAnim) _myAnim->Play(_isSkate ? "Skate" : "Walk");
    PlayStepSound(_isSkate, true);
    SetActive(_pickaxeTrail, false);
}

void Player::Move(engine::Vec3 dir) {
    if (_myAgent) _myAgent->Move(dir * engine::Time::deltaTime * _speed);
    engine::Transform& t = transform();
    // A zero direction would make the avatar look at its own position, which gives no heading.
    if (dir != engine::Vec3(0.0f)) t.LookAt(t.position() + dir);
    if (engine::Transform* foot = _footEffectTr.get()) foot->SetPosition(t.position());
    // Comes after the turn above: the arrows and the label hang on the avatar and turn with it, so
    // they have to be set right again.
    if (_isMax) {
        LookAtZone(_sellArrow.get(), SellZoneTransform());
        if (_maxText) _maxText->SetRotation(_maxTextRot);
    }
    if (_isUpgradeValid) LookAtZone(_upgradeArrow.get(), UpgradeZoneTransform());
}

void Player::LookAtZone(engine::Transform* arrow, const engine::Transform* zone) {
    if (!arrow || !zone) return;
    // Level, at whatever height it floats: it points across the ground, never down at it.
    engine::Vec3 at = zone->position();
    at.y = arrow->position().y;
    arrow->LookAt(at);
}

void Player::StopMove() {
    if (_myAnim) _myAnim->speed = 1.0f;
    _isMove = false;
    PlayStepSound(_isSkate, false);

    _mineList.clear();
    engine::Physics::OverlapSphere(transform().position(), _radius, _overlaps);
    for (engine::Collider* c : _overlaps) {
        if (!HasTag(*c, "MineSet")) continue;
        engine::GameObject* set = &c->gameObject();
        // A vein found through several colliders must be listed once, or each swing would hit it
        // more than once.
        if (std::find(_mineList.begin(), _mineList.end(), set) != _mineList.end()) continue;
        _mineList.emplace_back(set);
        _isAttack = true;
    }

    if (!_myAnim) return;
    if (!_isAttack || _isMax) {
        _myAnim->CrossFade("Idle", 0.1f);
    } else {
        // Hits are driven by an animation event, so faster playback also means more hits per
        // second.
        if (_pickaxeEffects[1] && _pickaxeEffects[1]->activeSelf()) _myAnim->speed = 1.6f;
        _myAnim->CrossFade("Attack", 0.1f);
        SetActive(_pickaxeTrail, true);
    }
}

// The active state of the first pickaxe effect is itself the power flag: a base damage of 30
// becomes 300 while it is on.
int Player::SwingDamage() const {
    const bool power = _pickaxeEffects[0] && _pickaxeEffects[0]->activeSelf();
    return power ? _damage * 10 : _damage;
}

void Player::OnAnimationEvent(std::string_view name) {
    if (name == "PopMines") PopMines();
}

void Player::PopMines() {
    if (GameManager::instance && GameManager::instance->IsHaptic) engine::Haptics::LightImpact();
    if (AudioManager::instance) AudioManager::instance->PlayHitSound();

    // AttackMine can switch a vein off by mining it out, so each entry is checked again after the
    // hit. Erasing moves the next entry to index i, which is why i advances only past a vein that
    // remains.
    for (std::size_t i = 0; i < _mineList.size();) {
        engine::GameObject* set = _mineList[i].get();
        if (set && set->activeInHierarchy()) {
            if (auto* mineSet = set->GetComponent<MineSet>())
                mineSet->AttackMine(SwingDamage(), transform().position(), false);
        }
        if (!set || !set->activeInHierarchy()) {
            _mineList.erase(_mineList.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }

    if (_mineList.empty()) {
        _isAttack = false;
        SetActive(_pickaxeTrail, false);
        if (!_isMove && _myAgent && _myAgent->enabled() && _myAnim) {
            _myAnim->CrossFade("Idle", 0.3f);
        }
    }
}

// --- The bag ---

void Player::SellCount(int level) {
    if (AudioManager::instance) AudioManager::instance->PlayGetMineSound();
    // Gives back the same level + 1 places that EnterOre took, so the two must change together: a
    // level 2 piece frees 3.
    _bagCount -= level + 1;
    BagMaxCheck();
}

void Player::DropFlyingPiece(int level) {
    _bagCount -= level + 1;
    BagMaxCheck();
}

void Player::SetSpeedWalkOrBag() {
    if (_isMax) {
        _speed = _isSkate ? Define::SkateMaxSpeed : 4.0f;
    } else {
        _speed = _isSkate ? Define::SkateNormalSpeed : 3.0f;
    }
}

void Player::MaxBag() {
    if (_maxText) {
        _maxText->SetRotation(_maxTextRot);
        _maxText->SetLocalScale(engine::Vec3(0.0f));
        engine::DoScale(*_maxText, 1.0f, 0.5f)->SetEase(engine::Ease::OutBack);
        _maxText->gameObject().SetActive(true);
    }
    _isMax = true;
    // On the walkway its own speed stays in force; OnTriggerExit sets the full-bag speed on
    // leaving it.
    if (!_isOnMovingWalk) SetSpeedWalkOrBag();
    if (engine::Transform* arrow = _sellArrow.get()) {
        arrow->gameObject().SetActive(true);
        LookAtZone(arrow, SellZoneTransform());
        arrow->SetLocalScale(engine::Vec3(1.0f));
        // The pulse loops without end, so an earlier one is killed first; otherwise two tweens
        // would both write the scale.
        if (_arrowTw1) _arrowTw1->Kill();
        _arrowTw1 = engine::DoScale(*arrow, 1.1f, 0.3f)
                        ->SetEase(engine::Ease::OutSine)
                        ->SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (!_isMove && _myAnim) _myAnim->CrossFade("Idle", 0.1f);
    if (UIManager* hud = Hud(); hud && hud->guideIndex == 1) hud->showGuide2();
}

// Ends the full state without comparing the count with the limit. If the bag is still at or over
// the limit, EnterOre sets the state again at the next ore contact.
void Player::BagMaxCheck() {
    if (!_isMax) return;
    _isMax = false;
    SetSpeedWalkOrBag();
    if (_maxText) _maxText->gameObject().SetActive(false);
    if (engine::Transform* arrow = _sellArrow.get()) arrow->gameObject().SetActive(false);
    if (_arrowTw1) {
        _arrowTw1->Kill();
        _arrowTw1.reset();
    }
}

// Expects PowerSkill to hold the new level already, since PowerStep takes the level reached, not
// the one left behind.
void Player::PowerUp() {
    const DataManager* dm = DataManager::instance;
    PowerStep(dm ? dm->PlayerDatas.PowerSkill : 0);
}

void Player::PowerStep(int reached) {
    _damage += reached < 6 ? 10 : 20;
}

void Player::BagSizeUp() {
    const DataManager* dm = DataManager::instance;
    if (dm && dm->StageLevelDatas.Stage_BagLevel < 0) {
        _bagMaxCount += 3;
    } else {
        // The step grows with the bag and levels off at 9: a bag of 9 places goes to 12, then 18,
        // 27 and 36.
        _bagMaxCount += 3 * std::min(_bagMaxCount / 3, 5) - 6;
    }
    // Each piece takes at least one place: the stack never holds more pieces than that.
    MakeBagRoom();
    BagMaxCheck();
}

int Player::MostBagPieces() const {
    const DataManager* dm = DataManager::instance;
    // Widened to long long so that an extreme saved BagSkill cannot overflow the subtraction; the
    // clamp below then keeps the levels between 0 and 64.
    const long long left =
        dm ? static_cast<long long>(Define::BagMaxLevel) - dm->PlayerDatas.BagSkill : 0LL;
    // A stage rebased far below its top level gets its room in steps, not all at once.
    constexpr long long kMostLevels = 64;
    return static_cast<int>(_bagMaxCount +
                            kMostPlacesPerLevel * std::clamp(left, 0LL, kMostLevels));
}

void Player::MakeBagRoom() const {
    if (PlayerController::instance) PlayerController::instance->MakeBagRoom(MostBagPieces());
}

void Player::OnInfBagSize() {
    // EnterOre ignores the limit while the flag is set, so a full state left from before is ended
    // first.
    BagMaxCheck();
    _isInfBagSize = true;
}

void Player::OffInfBagSize() {
    _isInfBagSize = false;
    // The bag may have grown past its limit meanwhile: 20 places used of 12 makes it full at once.
    if (_bagCount >= _bagMaxCount) MaxBag();
}

// --- Trigger contacts ---

void Player::EnterOre(engine::GameObject& piece) {
    // The limit is tested before the piece is added, so the last one may overshoot it: with 8 of 9
    // places used, a level 5 piece brings the count to 14.
    if (_bagCount < _bagMaxCount || _isInfBagSize) {
        if (_isMove && AudioManager::instance) AudioManager::instance->PlayGetMineSound();
        MinePiece* ore = piece.GetComponent<MinePiece>();
        const int level = ore ? ore->Level() : 0;
        if (ore && ItemController::instance) ItemController::instance->TouchItem(ore);
        _bagCount += level + 1;
        if (_bagCount >= _bagMaxCount && !_isInfBagSize) MaxBag();
    } else if (!_isMax) {
        // Reached when BagMaxCheck ended the full state while the bag was still at or over its
        // limit; this piece is not taken.
        MaxBag();
    }
}

void Player::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (HasTag(other, "MinePiece")) {
        EnterOre(go);
    } else if (HasTag(other, "Money")) {
        if (AudioManager::instance) AudioManager::instance->PlayGetMoneySound();
        if (auto* money = go.GetComponent<Money>()) money->GetMoney();
    } else if (HasTag(other, "SellZone")) {
        if (PlayerController::instance) PlayerController::instance->StartSelling();
        UIManager* hud = Hud();
        // Step 1 counts as well, because the avatar may come to sell before a full bag has brought
        // up the second guide.
        if (hud && (hud->guideIndex == 1 || hud->guideIndex == 2)) hud->showGuide3();
    } else if (HasTag(other, "UpgradeZone")) {
        if (Hud()) Hud()->ShowUpgradeSet();
        if (GameManager::instance) GameManager::instance->OnOffUpgrdeCam(true);
    } else if (HasTag(other, "MovingWalk")) {
        _speed = _isSkate ? Define::SkateMovingWalkSpeed : 6.0f;
        _isOnMovingWalk = true;
    } else if (HasTag(other, "RewardObject")) {
        if (auto* pickup = go.GetComponent<RewardObject>()) pickup->TouchRVObject();
    } else if (HasTag(other, "PickaxeShop")) {
        if (Hud()) Hud()->ShowPickaxeShopPopup(false);
    } else if (HasTag(other, "HatShop")) {
        if (Hud()) Hud()->ShowHatShopPopup(false);
    }
}

void Player::OnTriggerExit(engine::Collider& other) {
    if (HasTag(other, "MineSet")) {
        auto it = std::find(_mineList.begin(), _mineList.end(), &other.gameObject());
        if (it != _mineList.end()) _mineList.erase(it);
        if (_mineList.empty()) _isAttack = false;
    } else if (HasTag(other, "SellZone")) {
        if (PlayerController::instance) PlayerController::instance->StopSelling();
    } else if (HasTag(other, "UpgradeZone")) {
        if (Hud()) Hud()->CloseUpgradeSet();
        if (GameManager::instance) GameManager::instance->OnOffUpgrdeCam(false);
    } else if (HasTag(other, "MovingWalk")) {
        // The speed is worked out anew from the bag, which may have filled up on the walkway
        // without changing it.
        SetSpeedWalkOrBag();
        _isOnMovingWalk = false;
    } else if (HasTag(other, "RewardObject")) {
        if (Hud()) Hud()->CloseRVPopup(false);
    } else if (HasTag(other, "PickaxeShop")) {
        if (Hud()) Hud()->ClosePickaxeShopPopup(false);
    } else if (HasTag(other, "HatShop")) {
        if (Hud()) Hud()->CloseHatShopPopup(false);
    }
}
