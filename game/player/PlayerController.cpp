/*
 * Turns the pointer or the keys into a ground direction every frame and owns the stack of ore
 * carried in the bag. A piece enters through SetMineInBag, which puts it in the next slot, and
 * leaves through PopPiece, which selling and clearing share so that the stack, its count and the
 * avatar's load shrink together. Selling is a coroutine that launches one flight per piece, and
 * the money appears when the flight lands. A drag takes precedence over the keys through _isMove,
 * and IsTouchStop halts both. Start fills the slot table that SetMineInBag reads, so no piece may
 * be stored before it.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game/collectibles/DiaManager.h"
#include "game/economy/DataManager.h"
#include "game/economy/MoneyController.h"
#include "game/flow/GameManager.h"
#include "game/player/ItemController.h"
#include "game/player/MinePiece.h"
#include "game/player/Player.h"
#include "game/ui/UIManager.h"
#include "game/util/Util.h"

namespace {

// An object without a MinePiece counts as level 0, the smallest load.
int PieceLevel(engine::GameObject& piece) {
    const MinePiece* p = piece.GetComponent<MinePiece>();
    return p ? p->Level() : 0;
}

}  // namespace

void PlayerController::Awake() {
    instance = this;
    _mineStack.reserve(kBagSlots);  // a full bag of the laid-out slots grows no list
}

void PlayerController::OnDestroy() {
    // Only the published controller clears the pointer, so destroying another one leaves the
    // current instance reachable.
    if (instance == this) instance = nullptr;
}

// Three pieces make a layer 0.4 high, two at the sides and one further back in the middle, and the
// first layer lies at y -0.4. Slot 0 is (-0.25, -0.4, -0.4), slot 1 (0.25, -0.4, -0.4) and slot 2
// (0, -0.4, -0.6). The side follows the parity of k + 1, so the order of the two sides flips from
// layer to layer: slot 3 is on the right, slot 4 on the left.
engine::Vec3 PlayerController::BagSlot(int k) {
    if (k < kBagSlots) {
        const int i = k + 1;
        const float x = i % 3 == 0 ? 0.0f : (i % 2 == 1 ? -0.25f : 0.25f);
        const int layer = k / 3;
        const float y = static_cast<float>(layer - 1) * 0.4f;
        const float z = i % 3 == 0 ? -0.6f : -0.4f;
        return {x, y, z};
    }
    const int layer = (k % kBagSlots) / 3 + 10 * (k / kBagSlots);
    const float y = static_cast<float>(layer) * 0.4f;
    const int col = k % 3;
    const float x = col == 0 ? 0.0f : (col == 1 ? -0.25f : 0.25f);
    const float z = col == 0 ? -0.6f : -0.4f;
    return {x, y, z};
}

// Grows by 6 for each level between the stage's power level and the player's, in either direction:
// stage 5 against skill 3 gives 2 * 6 + 6 = 18, equal levels give 6. The result is cached in
// _aiDamage, so a change of either level shows only after a recomputation.
int PlayerController::ComputeAIDamage() {
    const DataManager* dm = DataManager::instance;
    if (!dm) return 6;
    return std::abs(dm->StageLevelDatas.Stage_PowerLevel - dm->PlayerDatas.PowerSkill) * 6 + 6;
}

void PlayerController::Start() {
    for (int k = 0; k < kBagSlots; ++k)
        _bagPos[static_cast<std::size_t>(k)] = BagSlot(k);
    _aiDamage = ComputeAIDamage();
}

void PlayerController::SetPlayer(Player* player) {
    _player = player;
}

// Asking for 70 pieces while the bag has 12 children, 10 of them on the stack, leaves 2 others and
// reserves 72 places. The difference is held at zero or more because the stack can still list a
// piece that is no longer a child of the bag.
void PlayerController::MakeBagRoom(int pieces) {
    const int room = std::max(pieces, kBagSlots);
    _mineStack.reserve(static_cast<std::size_t>(room));
    if (engine::Transform* bag = Player::BagTransform) {
        // Every piece of the stack is a child of the bag; it may have others.
        const int others = bag->childCount() - static_cast<int>(_mineStack.size());
        bag->ReserveChildren(std::max(others, 0) + room);
    }
}

// A piece destroyed while on the stack appears as a null entry, so positions still match the
// slots; callers must check each pointer.
std::vector<engine::GameObject*> PlayerController::mineStack() const {
    std::vector<engine::GameObject*> out;
    for (const auto& p : _mineStack)
        out.push_back(p.piece.get());
    return out;
}

// --- Steering ---

void PlayerController::Update() {
    // Touch goes first: a press that starts a drag in this frame sets _isMove, and KeySteer then
    // stays out of the way.
    TouchSteer();
    KeySteer();
}

void PlayerController::TouchSteer() {
    if (IsTouchStop) {
        if (_isMove) EndDrag();
        return;
    }
    if (engine::Input::GetMouseButtonDown(0)) {
        UIManager* ui = UIManager::instance;
        // A press for which IsUITouch() returns false starts no drag, and holding it steers
        // nothing because _isMove stays false.
        if (ui && !ui->IsUITouch()) return;
        _firstPos = engine::Input::mousePosition();
        if (ui) ui->ShowJoystick();
        _isMove = true;
    }
    if (_isMove && engine::Input::GetMouseButton(0) && _player) {
        const engine::Vec3 pointer = engine::Input::mousePosition();
        const engine::Vec3 d = pointer - _firstPos;
        // The avatar starts walking only once the pointer has left the press point. The limit is
        // on the squared length, so 1e-10 here matches the 1e-5 below, which keeps a zero drag
        // from being divided by its length. A drag of (30, 40) gives the direction (0.6, 0, 0.8).
        if (!_player->IsMove() && glm::dot(d, d) >= 1e-10f) _player->StartMove();
        const float length = glm::length(d);
        const engine::Vec3 n = length > 1e-5f ? d / length : engine::Vec3(0.0f);
        Steer(engine::Vec3(n.x, 0.0f, n.y));
    }
    if (engine::Input::GetMouseButtonUp(0)) EndDrag();
}

// The keys steer only while no press is in progress; releasing them all stops the avatar.
void PlayerController::KeySteer() {
    if (_isMove || !_player) return;
    if (IsTouchStop) {
        if (_isKeyMove) {
            _isKeyMove = false;
            _player->StopMove();
        }
        return;
    }
    using engine::Input;
    using engine::KeyCode;
    auto held = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); };
    // Opposite keys cancel out, so each axis is exactly -1, 0 or 1 and the comparison with zero
    // below is exact.
    const float x = (held(KeyCode::RightArrow, KeyCode::D) ? 1.0f : 0.0f) -
                    (held(KeyCode::LeftArrow, KeyCode::A) ? 1.0f : 0.0f);
    const float z = (held(KeyCode::UpArrow, KeyCode::W) ? 1.0f : 0.0f) -
                    (held(KeyCode::DownArrow, KeyCode::S) ? 1.0f : 0.0f);
    const engine::Vec3 v(x, 0.0f, z);
    if (v == engine::Vec3(0.0f)) {
        if (_isKeyMove) {
            _isKeyMove = false;
            _player->StopMove();
        }
        return;
    }
    _isKeyMove = true;
    if (!_player->IsMove()) _player->StartMove();
    // Keeps a diagonal no faster than a straight line: (1, 0, 1) becomes about (0.71, 0, 0.71).
    // The zero vector has already returned above, as it cannot be normalized.
    Steer(glm::normalize(v));
}

// Callers must have checked _player. On the walkway, the scroll direction is sent only when the
// sign of z turns against _isMovingUp; a purely sideways direction leaves it as it is.
void PlayerController::Steer(engine::Vec3 dir) {
    _dir = dir;
    _player->Move(_dir);
    if (!_player->IsOnMovingWalk()) return;
    if (_isMovingUp && _dir.z < 0.0f) {
        _isMovingUp = false;
        if (GameManager::instance) GameManager::instance->SetMovingWalkDir(false);
    } else if (!_isMovingUp && _dir.z > 0.0f) {
        _isMovingUp = true;
        if (GameManager::instance) GameManager::instance->SetMovingWalkDir(true);
    }
}

void PlayerController::EndDrag() {
    if (UIManager::instance) UIManager::instance->CloseJoystick();
    if (_player) _player->StopMove();
    _isMove = false;
}

// --- The bag ---

void PlayerController::SetMineInBag(engine::GameObject& piece) {
    const int level = PieceLevel(piece);
    // The level is stored beside the weak reference, so the avatar's load can still be reduced by
    // the right amount if the piece is destroyed while in the bag.
    _mineStack.push_back({engine::Ref<engine::GameObject>(&piece), level});
    engine::Transform& t = piece.transform();
    t.SetParent(Player::BagTransform);
    t.SetLocalPosition(_bagCount < kBagSlots ? _bagPos[static_cast<std::size_t>(_bagCount)]
                                             : BagSlot(_bagCount));
    t.SetLocalRotation(engine::Identity());
    _bagCount += 1;
    t.SetLocalScale(engine::Vec3(0.0f));
    engine::DoScale(t, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
}

// The counts are corrected before the object is looked at, so a destroyed piece still leaves the
// bag properly. True therefore means that an entry was popped, not that its piece is alive;
// callers check that themselves.
bool PlayerController::PopPiece(BagPiece* out) {
    if (_mineStack.empty()) return false;
    *out = _mineStack.back();
    _mineStack.pop_back();
    _bagCount -= 1;
    if (_player) _player->SellCount(out->level);
    if (engine::GameObject* piece = out->piece.get()) {
        ItemController* items = ItemController::instance;
        engine::Transform* container = items ? &items->transform() : nullptr;
        piece->transform().SetParent(container);
    }
    return true;
}

void PlayerController::StartSelling() {
    if (_sellingCo.IsRunning()) StopCoroutine(_sellingCo);
    _sellingCo = StartCoroutine(Selling());
}

void PlayerController::StopSelling() {
    if (_sellingCo.IsRunning()) StopCoroutine(_sellingCo);
    _sellingCo = engine::RoutineHandle();
}

engine::Routine PlayerController::Selling() {
    while (!_mineStack.empty()) {
        // The wait comes before each sale, so stepping in and out within 0.05 s sells nothing, and
        // 20 pieces take about a second. The stack may be emptied during the wait; PopPiece then
        // returns false and the loop ends.
        co_await Util::WaitGet(kSellInterval);
        SellingMinePiece();
    }
}

void PlayerController::SellingMinePiece() {
    BagPiece sold;
    if (!PopPiece(&sold)) return;
    engine::GameObject* piece = sold.piece.get();
    if (!piece) return;
    engine::Transform& t = piece->transform();
    engine::DoScale(t, 0.0f, 1.0f)->SetEase(engine::Ease::InQuint);
    engine::Ref<PlayerController> self(this);
    engine::Ref<engine::GameObject> ref(piece);
    const int level = sold.level;
    // Runs when the piece lands a second later, hence the weak references. The diamond is spawned
    // before the piece goes back to the ore flow, while its position is still the landing point,
    // and the money uses the captured level rather than the returned piece.
    engine::DoJump(t, _sellPos, 2.0f, 1, 1.0f)->OnComplete([self, ref, level] {
        PlayerController* me = self.get();
        engine::GameObject* go = ref.get();
        if (!me || !go) return;
        auto* piece = go->GetComponent<MinePiece>();
        if (piece && piece->IsDiaPiece && DiaManager::instance) {
            DiaManager::instance->SpawnDia(go->transform().position());
        }
        if (piece && ItemController::instance) ItemController::instance->ReturnPiece(piece);
        if (MoneyController::instance) MoneyController::instance->SpawnMoney(level);
    });
}

// Pieces go straight back to the ore flow without a flight or money. The touch block set here
// outlasts this call, until EndClearAction lifts it.
void PlayerController::PlayerBagClear() {
    IsTouchStop = true;
    BagPiece cleared;
    while (PopPiece(&cleared)) {
        engine::GameObject* piece = cleared.piece.get();
        auto* p = piece ? piece->GetComponent<MinePiece>() : nullptr;
        if (p && ItemController::instance) ItemController::instance->ReturnPiece(p);
    }
}

// --- Forwarded commands ---

void PlayerController::PowerLevelUp() {
    if (_player) _player->PowerUp();
    // The saved power skill is one of the two inputs of this damage, so it is worked out again
    // after a purchase.
    _aiDamage = ComputeAIDamage();
}

void PlayerController::BagLevelUp() {
    if (_player) _player->BagSizeUp();
}

void PlayerController::ResetAIDamage() {
    _aiDamage = ComputeAIDamage();
}

void PlayerController::OnUpgradeArrow() {
    if (_player) _player->ShowUpgradeArrow();
}

void PlayerController::OffUpgradeArrow() {
    if (_player) _player->CloseUpgradeArrow();
}

void PlayerController::OnOffPickaxeSizeUP(bool isOn) {
    if (!_player) return;
    isOn ? _player->OnPickaxeSizeUP() : _player->OffPickaxeSizeUP();
}

void PlayerController::OnOffInfBagSize(bool isOn) {
    if (!_player) return;
    isOn ? _player->OnInfBagSize() : _player->OffInfBagSize();
}

void PlayerController::SkateOnOff(bool isUse) {
    if (!_player) return;
    isUse ? _player->SkateOn() : _player->SkateOff();
}

void PlayerController::ChangePlayerHat(int index) {
    if (_player) _player->ChangeHat(index);
}

void PlayerController::ChangePlayerPickaxe(int index) {
    if (_player) _player->ChangePickaxe(index);
}

void PlayerController::OnPickaxeItemEffect(FreeItemType type) {
    if (_player) _player->OnPickaxeEffect(type);
}
