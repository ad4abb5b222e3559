#include "game/scene/AutoPlay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/platform/InputScript.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Selectable.h"
#include "game/economy/DataManager.h"
#include "game/flow/GameManager.h"
#include "game/player/ItemController.h"
#include "game/player/MinePiece.h"
#include "game/player/MineSet.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

float Flat(Vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

bool InBag(const GameObject& go) {
    for (const engine::Transform* t = go.transform().parent(); t; t = t->parent())
        if (t == Player::BagTransform) return true;
    return false;
}

// Buttons that close a popup standing in the way, by object name: the boost offer, the
// settings and the speed-up offer. Each is tapped only while it is on screen.
constexpr const char* kCloseButtons[] = {"ExitBtn", "SettingExitBtn", "CloseBtn"};
// The boost offer's video button.
constexpr const char* kBoostVideoButton = "RVFreeBtn";
// Pixels a widget may shift between two frames and still count as standing still.
constexpr float kWidgetStill = 0.5f;
// World units a frame must bring the miner closer to its target to count as getting there
// (the slowest miner covers several times that in a frame).
constexpr float kNearing = 0.01f;

// Room for the entries a stage usually makes, so that adding one seldom allocates.
constexpr std::size_t kListRoom = 256;

// A name's place in the sieve of widget names: from its length and its first and last
// characters, which tell most object names from the few widget names at once.
std::size_t NameSieveSlot(std::string_view name) {
    if (name.empty()) return 0;
    const auto first = static_cast<unsigned char>(name.front());
    const auto last = static_cast<unsigned char>(name.back());
    return (name.size() * 131u + std::size_t{first} * 31u + last) % AutoPlay::kNameSieveSize;
}

template <class List>
auto FindEntry(List& list, const GameObject* go) {
    return std::find_if(list.begin(), list.end(), [go](const auto& e) { return e.first == go; });
}

}  // namespace

AutoPlay::AutoPlay(engine::World& world, Options options) : world_(world), options_(options) {
    givenUp_.reserve(kListRoom);
    walked_.reserve(kListRoom);
    stackParts_.reserve(kListRoom);
}

// The avatar's component is looked up again only when the avatar or the tree changed.
Player* AutoPlay::FindPlayer() const {
    engine::Transform* t = Player::PlayerTransform;
    if (!t) return nullptr;
    if (t != playerFrom_ || playerVersion_ != world_.treeVersion() ||
        (player_ && player_->destroyed())) {
        player_ = t->gameObject().GetComponent<Player>();
        playerFrom_ = t;
        playerVersion_ = world_.treeVersion();
    }
    return player_;
}

AutoPlay::Widget& AutoPlay::WidgetNamed(std::string_view name) {
    auto it = widgets_.find(name);
    if (it == widgets_.end()) {
        it = widgets_.emplace(std::string(name), Widget{}).first;
        treeWalked_ = false;  // the new name's objects are not listed yet
    }
    return it->second;
}

std::optional<Vec2> AutoPlay::OnScreen(const Widget& widget) {
    for (const GameObject* go : widget.named) {
        if (!go->activeInHierarchy()) continue;
        if (auto at = engine::WidgetCentreOnScreen(*go)) return at;
    }
    return std::nullopt;
}

void AutoPlay::FindObjects() {
    if (treeWalked_ && treeVersion_ == world_.treeVersion()) return;
    // A root whose subtree did not change since the last walk holds what it held then; a
    // new widget name has every root walked again.
    const bool reuse = treeWalked_;
    treeWalked_ = true;
    treeVersion_ = world_.treeVersion();
    mineSets_.swap(last_.mineSets);
    mineSetParts_.swap(last_.mineSetParts);
    moneyTagged_.swap(last_.moneyTagged);
    piecesTagged_.swap(last_.piecesTagged);
    pieceColliders_.swap(last_.pieceColliders);
    sellZones_.swap(last_.sellZones);
    upgradeZones_.swap(last_.upgradeZones);
    widgetHits_.swap(last_.widgetHits);
    rootWalks_.swap(last_.rootWalks);
    for (auto* list : {&mineSets_, &moneyTagged_, &piecesTagged_, &sellZones_, &upgradeZones_})
        list->clear();
    mineSetParts_.clear();
    pieceColliders_.clear();
    widgetHits_.clear();
    rootWalks_.clear();
    for (auto& [name, widget] : widgets_)
        widget.named.clear();
    // No list can hold more than every object: room for twice as many as there are now, so
    // that a growing scene seldom makes the lists grow.
    const auto objects = static_cast<std::size_t>(world_.objectCount());
    for (auto* list : {&roots_, &mineSets_, &moneyTagged_, &piecesTagged_, &sellZones_,
                       &upgradeZones_, &veins_, &money_, &pieces_, &gemMoney_}) {
        if (list->capacity() < objects) list->reserve(2 * objects);
    }
    if (mineSetParts_.capacity() < objects) mineSetParts_.reserve(2 * objects);
    if (pieceColliders_.capacity() < objects) pieceColliders_.reserve(2 * objects);
    if (widgetHits_.capacity() < objects) widgetHits_.reserve(2 * objects);
    widgetNameSieve_.reset();
    for (auto& [name, widget] : widgets_) {
        if (widget.named.capacity() < 4) widget.named.reserve(4);
        widgetNameSieve_.set(NameSieveSlot(name));
    }
    world_.Roots(roots_);
    if (rootWalks_.capacity() < roots_.size()) rootWalks_.reserve(2 * roots_.size());
    std::size_t shift = 0;  // where the last root found stood in the last walk, less r
    for (std::size_t r = 0; r < roots_.size(); ++r) {
        GameObject* root = roots_[r];
        RootWalk walk;
        walk.root = root;
        walk.version = root->transform().subtreeVersion();
        walk.from = Ends();
        const RootWalk* last = nullptr;
        if (reuse) {
            // Roots mostly keep their places in the world's list, or all move by the same
            // few places once one before them comes or goes.
            const auto& walks = last_.rootWalks;
            const std::size_t guess = r + shift;
            if (guess < walks.size() && walks[guess].root == root) {
                last = &walks[guess];
            } else {
                for (std::size_t w = 0; w < walks.size(); ++w) {
                    if (walks[w].root != root) continue;
                    last = &walks[w];
                    shift = w - r;
                }
            }
        }
        if (last && last->version == walk.version)
            Repeat(*last);
        else
            Collect(*root);
        walk.to = Ends();
        rootWalks_.push_back(walk);
    }
}

AutoPlay::ListEnds AutoPlay::Ends() const {
    return {mineSets_.size(),  moneyTagged_.size(),  piecesTagged_.size(),
            sellZones_.size(), upgradeZones_.size(), widgetHits_.size()};
}

void AutoPlay::Repeat(const RootWalk& walk) {
    auto copy = [](const auto& from, auto& to, std::size_t begin, std::size_t end) {
        to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(begin),
                  from.begin() + static_cast<std::ptrdiff_t>(end));
    };
    copy(last_.mineSets, mineSets_, walk.from.mineSets, walk.to.mineSets);
    copy(last_.mineSetParts, mineSetParts_, walk.from.mineSets, walk.to.mineSets);
    copy(last_.moneyTagged, moneyTagged_, walk.from.moneyTagged, walk.to.moneyTagged);
    copy(last_.piecesTagged, piecesTagged_, walk.from.piecesTagged, walk.to.piecesTagged);
    copy(last_.pieceColliders, pieceColliders_, walk.from.piecesTagged, walk.to.piecesTagged);
    copy(last_.sellZones, sellZones_, walk.from.sellZones, walk.to.sellZones);
    copy(last_.upgradeZones, upgradeZones_, walk.from.upgradeZones, walk.to.upgradeZones);
    for (std::size_t i = walk.from.widgetHits; i < walk.to.widgetHits; ++i) {
        const auto& [widget, go] = last_.widgetHits[i];
        widget->named.push_back(go);
        widgetHits_.push_back({widget, go});
    }
}

void AutoPlay::Collect(GameObject& go) {
    // Compared as views, so that most tags are told apart by their length alone.
    const std::string_view tag = go.tag;
    if (tag == "MineSet") {
        mineSets_.push_back(&go);
        mineSetParts_.push_back(go.GetComponent<MineSet>());
    } else if (tag == "Money") {
        moneyTagged_.push_back(&go);
    } else if (tag == "MinePiece") {
        piecesTagged_.push_back(&go);
        pieceColliders_.push_back(go.GetComponent<engine::Collider>());
    } else if (tag == "SellZone") {
        sellZones_.push_back(&go);
    } else if (tag == "UpgradeZone") {
        upgradeZones_.push_back(&go);
    }
    if (widgetNameSieve_[NameSieveSlot(go.name)]) {
        if (const auto it = widgets_.find(go.name); it != widgets_.end()) {
            it->second.named.push_back(&go);
            widgetHits_.push_back({&it->second, &go});
        }
    }
    for (engine::Transform* child : go.transform().children())
        Collect(child->gameObject());
}

const char* AutoPlay::GoalName(Goal goal) {
    switch (goal) {
        case Goal::Wait:
            return "wait";
        case Goal::Mine:
            return "mine";
        case Goal::Sell:
            return "sell";
        case Goal::Collect:
            return "collect";
        case Goal::Pick:
            return "pick";
        case Goal::Upgrade:
            return "upgrade";
        case Goal::Ending:
            return "ending";
        case Goal::Shop:
            return "shop";
    }
    return "?";
}

std::string AutoPlay::CheckInvariants() {
    auto number = [](double v) { return std::to_string(v); };
    if (const DataManager* dm = DataManager::instance) {
        if (std::isnan(dm->Gold)) return "gold is NaN";
        if (std::isinf(dm->Gold)) return "gold is infinite";
        if (dm->Gold < 0.0) return "gold is negative (" + number(dm->Gold) + ")";
        if (dm->Dia < 0) return "diamonds are negative (" + std::to_string(dm->Dia) + ")";
        for (int type = 0; type < 3; ++type) {
            if (!std::isfinite(dm->GetSkillCost(type)))
                return "upgrade " + std::to_string(type) + " has no finite price";
        }
        for (double price : dm->MinePrices) {
            if (!std::isfinite(price)) return "an ore price is not finite";
        }
    }
    if (const Player* player = FindPlayer()) {
        const Vec3 p = player->transform().position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return "the avatar's position is not finite";
        if (player->bagCount() < 0)
            return "the avatar's bag load is negative (" + std::to_string(player->bagCount()) + ")";
    }
    if (const PlayerController* pc = PlayerController::instance) {
        if (pc->bagCount() < 0)
            return "the controller's bag load is negative (" + std::to_string(pc->bagCount()) + ")";
        // The avatar counts slots for the pieces in the stack and those flying to it.
        const Player* player = FindPlayer();
        if (player && ItemController::instance) {
            int slots = 0;
            if (stackPartsVersion_ != world_.treeVersion()) {
                stackParts_.clear();
                stackPartsVersion_ = world_.treeVersion();
            }
            const auto& stack = pc->bagPieces();
            for (std::size_t i = 0; i < stack.size(); ++i) {
                if (const MinePiece* piece = StackPart(i, stack[i].piece.get()))
                    slots += piece->Level() + 1;
            }
            for (const MinePiece* piece : ItemController::instance->moveList())
                slots += piece->Level() + 1;
            if (slots != player->bagCount()) {
                return "the avatar's bag load (" + std::to_string(player->bagCount()) +
                       ") is not what the stack and the flying pieces hold (" +
                       std::to_string(slots) + ")";
            }
        }
    }
    const int objects = world_.objectCount();
    // The bound is taken once the game scene is there (the first scene only loads it).
    if (objectLimit_ < 0 && !GameManager::instance) return "";
    if (objectLimit_ < 0)
        objectLimit_ = static_cast<int>(float(objects) * options_.objectGrowth) + kObjectSlack;
    if (objects > objectLimit_)
        return "the world holds " + std::to_string(objects) + " objects, above the bound of " +
               std::to_string(objectLimit_);
    if (options_.stallFrames > 0 && framesSinceVein_ >= options_.stallFrames)
        return "no vein mined for " + std::to_string(framesSinceVein_ / 60) + " s of play";
    return "";
}

const MinePiece* AutoPlay::StackPart(std::size_t slot, const GameObject* go) {
    if (slot < stackParts_.size()) {
        const auto& [seen, part] = stackParts_[slot];
        if (seen == go && (!part || !part->destroyed())) return part;
    } else {
        stackParts_.resize(slot + 1);
    }
    const MinePiece* part = go ? go->GetComponent<MinePiece>() : nullptr;
    stackParts_[slot] = {go, part};
    return part;
}

// Any change of the stage or of its count of mined veins (the avatar's, an AI miner's or a
// restored one) is progress; frames in which the game holds the touch (the clear walk) are
// not play.
void AutoPlay::CountStall() {
    const GameManager* gm = GameManager::instance;
    const DataManager* dm = DataManager::instance;
    if (!gm || !dm) {
        framesSinceVein_ = 0;
        return;
    }
    const int stage = dm->StageNum();
    const int mined = gm->CurrentMineSetCount;
    if (stage != lastStage_ || mined != lastMined_) {
        if (stage != lastStage_) walked_.clear();
        lastStage_ = stage;
        lastMined_ = mined;
        framesSinceVein_ = 0;
        return;
    }
    const PlayerController* pc = PlayerController::instance;
    if (pc && pc->IsTouchStop) return;
    ++framesSinceVein_;
}

void AutoPlay::Poll(long long frame, engine::InputState& into) {
    frame_ = frame;
    if (!failure_.empty()) return;
    CountStall();
    if (std::string broken = CheckInvariants(); !broken.empty()) {
        failure_ = "autoplay: frame " + std::to_string(frame) + ": " + broken;
        Release(into);
        return;
    }
    if (tapUp_) {
        into.PointerUp(0, *tapUp_);
        tapUp_.reset();
        return;
    }
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    const Player* player = FindPlayer();
    const PlayerController* pc = PlayerController::instance;
    if (!player || (pc && pc->IsTouchStop)) {
        goal_ = Goal::Wait;
        Release(into);
        return;
    }
    if (ClosePopup(into)) return;
    if (Shop(into)) return;

    const Choice choice = Choose();
    if (choice.target != target_.get() || choice.goal != goal_) {
        bestDistance_ = lastDistance_ = std::numeric_limits<float>::max();
        framesWithoutGain_ = detourLeft_ = detours_ = 0;
    }
    goal_ = choice.goal;
    target_ = choice.target;
    if (!choice.target) {
        Release(into);
        return;
    }
    if (goal_ == Goal::Upgrade && DistanceTo(*choice.target) <= choice.reach && !held_ &&
        TapUpgrade(into))
        return;
    Approach(into, choice);
}

// The ore pieces lying free (not in the bag, still to be picked up), in hierarchy order.
void AutoPlay::FindPieces() {
    pieces_.clear();
    for (std::size_t i = 0; i < piecesTagged_.size(); ++i) {
        GameObject* go = piecesTagged_[i];
        if (!go->activeInHierarchy()) continue;
        engine::Collider*& c = pieceColliders_[i];
        if (c && c->destroyed()) c = go->GetComponent<engine::Collider>();
        if (c && c->enabled() && !InBag(*go)) pieces_.push_back(go);
    }
}

AutoPlay::Choice AutoPlay::Choose() {
    // What a walk over the active objects would find, in hierarchy order.
    FindObjects();
    veins_.clear();
    money_.clear();
    GameObject* ending = nullptr;
    GameObject* sellZone = nullptr;
    GameObject* upgradeZone = nullptr;
    // A component found at the walk is good until it is destroyed (a new one, or its freeing,
    // changes the tree).
    for (std::size_t i = 0; i < mineSets_.size(); ++i) {
        GameObject* go = mineSets_[i];
        if (!go->activeInHierarchy()) continue;
        MineSet*& set = mineSetParts_[i];
        if (set && set->destroyed()) set = go->GetComponent<MineSet>();
        if (set && set->IsEndingSet)
            ending = go;
        else
            veins_.push_back(go);
    }
    for (GameObject* go : moneyTagged_) {
        if (go->activeInHierarchy()) money_.push_back(go);
    }
    for (GameObject* go : sellZones_) {
        if (go->activeInHierarchy()) {
            sellZone = go;
            break;
        }
    }
    for (GameObject* go : upgradeZones_) {
        if (go->activeInHierarchy()) {
            upgradeZone = go;
            break;
        }
    }
    const Player* player = FindPlayer();
    const PlayerController* pc = PlayerController::instance;
    const DataManager* dm = DataManager::instance;
    const int stack = pc ? static_cast<int>(pc->bagPieces().size()) : player->bagCount();

    const Vec3 from = player->transform().position();
    auto nearest = [&](const std::vector<GameObject*>& list) -> GameObject* {
        GameObject* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (GameObject* go : list) {
            if (GivenUp(go)) continue;
            const float d = DistanceFrom(from, *go);
            if (d < bestDistance) {
                bestDistance = d;
                best = go;
            }
        }
        return best;
    };

    // Selling goes on until the stack is empty, whatever else appears meanwhile. The ending
    // vein empties the bag without pay, so the bag is sold before the way to it is taken;
    // the few pieces the miner's reach takes up on its way there do not turn it back.
    const GameManager* gm = GameManager::instance;
    const bool wayOpen = ending && (!gm || gm->isClear());
    const bool selling = goal_ == Goal::Sell && stack > 0;
    const bool sellFirst = wayOpen && goal_ != Goal::Ending;
    if (sellZone && stack > 0 && (player->isMax() || selling || sellFirst))
        return {Goal::Sell, sellZone, 0.3f};
    // Customers keep paying onto the gem-side pile (x > 0) every few seconds: walking there
    // from a vein each time one pays would swing the miner between the two without mining
    // either. That money is taken from a few steps off, or when nothing else is left to do;
    // once the way to the end is open it waits.
    gemMoney_.clear();
    std::erase_if(money_, [&](GameObject* m) {
        if (m->transform().position().x <= 0.0f) return false;
        if (!wayOpen && DistanceFrom(from, *m) <= options_.gemMoneyReach) return false;
        gemMoney_.push_back(m);
        return true;
    });
    if (GameObject* money = nearest(money_)) return {Goal::Collect, money, 0.2f};
    // A vein being mined is not left for anything below.
    const GameObject* mining = target_.get();
    const float reach = std::max(0.05f, player->radius() - 0.25f);
    const bool keepMining = goal_ == Goal::Ending || (goal_ == Goal::Mine && !wayOpen);
    if (keepMining && mining && mining->activeInHierarchy() && player->isAttack())
        return {goal_, target_.get(), reach};
    if (upgradeZone && dm && dm->UpgradeValidCheck() && dm->Gold > upgradeRefusedAt_ &&
        !GivenUp(upgradeZone))
        return {Goal::Upgrade, upgradeZone, 0.3f};
    if (!wayOpen && (!player->isMax() || player->isInfBagSize())) {
        FindPieces();
        if (GameObject* piece = nearest(pieces_)) return {Goal::Pick, piece, 0.2f};
    }
    if (wayOpen && !GivenUp(ending)) return {Goal::Ending, ending, reach};
    if (GameObject* vein = nearest(veins_)) return {Goal::Mine, vein, reach};
    if (!wayOpen) {
        if (GameObject* money = nearest(gemMoney_)) return {Goal::Collect, money, 0.2f};
    }
    if (sellZone && stack > 0) return {Goal::Sell, sellZone, 0.3f};
    return {};
}

bool AutoPlay::ClosePopup(engine::InputState& into) {
    // A button that stays on screen after its tap is not tapped again at once, so one that
    // does nothing cannot keep the bot from playing.
    auto tapOnce = [&](std::size_t slot, const char* name, int* counter) {
        Widget*& widget = popupWidgets_[slot];
        if (!widget) widget = &WidgetNamed(name);
        long long& last = widget->closeTapped;
        if (last > 0 && frame_ - last < kCloseRetryFrames) return TapResult::Absent;
        const TapResult r = TapWidget(into, *widget, name);
        if (r == TapResult::Tapped) {
            last = frame_;
            if (counter) ++*counter;
        }
        return r;
    };
    // A pick-up in the way offers its boost: watched when the bot takes boosts.
    if (options_.takeBoosts) {
        const TapResult r = tapOnce(0, kBoostVideoButton, &boostsTaken_);
        if (r == TapResult::Tapped || r == TapResult::Releasing) return true;
    }
    for (std::size_t i = 0; i < std::size(kCloseButtons); ++i) {
        const TapResult r = tapOnce(i + 1, kCloseButtons[i], nullptr);
        if (r == TapResult::Tapped || r == TapResult::Releasing) return true;
    }
    // A popup over the whole screen whose close button is not up yet: nothing is touched
    // until it can be closed (a press anywhere on it could land on its other buttons).
    if (!FreeAnchor()) {
        goal_ = Goal::Wait;
        Release(into);
        return true;
    }
    return false;
}

// The widget named is tapped at its centre only when it stands still on screen and is the
// one that would take the tap there; anything drawn over it withholds the tap.
AutoPlay::TapResult AutoPlay::TapWidget(engine::InputState& into, std::string_view name) {
    return TapWidget(into, WidgetNamed(name), name);
}

AutoPlay::TapResult AutoPlay::TapWidget(engine::InputState& into, Widget& widget,
                                        std::string_view name) {
    FindObjects();
    const auto at = OnScreen(widget);
    if (!at) {
        widget.seenFrame = -1;
        return TapResult::Absent;
    }
    const bool still = widget.seenFrame >= 0 && widget.seenFrame == frame_ - 1 &&
                       glm::distance(widget.seenAt, *at) <= kWidgetStill;
    widget.seenFrame = frame_;
    widget.seenAt = *at;
    if (!still) return TapResult::Covered;
    std::vector<engine::RaycastResult>& hits = hits_;
    hits.clear();
    world_.Get<engine::EventSystem>().RaycastAll(*at, hits);
    const engine::Selectable* takes =
        hits.empty() ? nullptr : engine::EventSystem::TapTargetOf(hits.front().gameObject);
    if (!takes || takes->gameObject().name != name) {
        ++tapsWithheld_;
        return TapResult::Covered;
    }
    return Tap(into, *at) ? TapResult::Tapped : TapResult::Releasing;
}

// In the zone: tap the first upgrade the panel offers and the gold pays for.
bool AutoPlay::TapUpgrade(engine::InputState& into) {
    const DataManager* dm = DataManager::instance;
    const UIManager* ui = UIManager::instance;
    if (!dm || !ui) return false;
    bool waiting = false;
    for (int type = 0; type < 3; ++type) {
        const Buttons member = static_cast<Buttons>(type);
        const engine::Button* button = ui->button(member);
        if (!dm->IsEnoughGold(type) || !button || !button->interactable()) continue;
        switch (TapWidget(into, ButtonsNames[type])) {
            case TapResult::Tapped:
                ++upgradesTapped_;
                return true;
            case TapResult::Releasing:
                return true;
            case TapResult::Covered:
                waiting = true;
                break;
            case TapResult::Absent:
                break;
        }
    }
    // Standing in the zone with nothing to buy (the panel is not up yet or still moving, it
    // is covered, or the levels are at their caps): wait a moment, then leave the upgrades
    // for more gold.
    if (++framesWithoutGain_ > options_.stuckFrames) upgradeRefusedAt_ = dm->Gold;
    if (waiting) Release(into);
    return waiting;
}

// A running drag is let go first, on a frame of its own: a press that lands on a widget is
// not a drag, so the controller would not see the drag end in the same frame.
bool AutoPlay::Tap(engine::InputState& into, Vec2 at) {
    if (held_) {
        Release(into);
        return false;
    }
    into.PointerDown(0, at);
    tapUp_ = at;
    cooldown_ = 3;
    return true;
}

// The thumb goes down where no widget would take the press (an open panel covers part of
// the screen): the anchor if it is free, else the first free place of a few others.
std::optional<Vec2> AutoPlay::FreeAnchor() const {
    const UIManager* ui = UIManager::instance;
    const engine::GraphicRaycaster* gr = ui ? ui->_gr.get() : nullptr;
    if (!gr) return options_.anchor;
    const Vec2 w(static_cast<float>(engine::Screen::width),
                 static_cast<float>(engine::Screen::height));
    const std::uint64_t hits = gr->hitVersion();
    if (gr == anchorRaycaster_ && hits == anchorHits_ && w == anchorScreen_) return anchorFound_;
    anchorRaycaster_ = gr;
    anchorHits_ = hits;
    anchorScreen_ = w;
    anchorFound_ = FreeAnchorOn(*gr, w);
    return anchorFound_;
}

std::optional<Vec2> AutoPlay::FreeAnchorOn(const engine::GraphicRaycaster& gr, Vec2 w) const {
    const Vec2 candidates[] = {options_.anchor,       w * Vec2(0.5f, 0.5f),  w * Vec2(0.5f, 0.7f),
                               w * Vec2(0.25f, 0.4f), w * Vec2(0.75f, 0.4f), w * Vec2(0.5f, 0.15f)};
    for (const Vec2 at : candidates) {
        hits_.clear();
        gr.Raycast(at, hits_);
        if (hits_.empty()) return at;
    }
    return std::nullopt;
}

void AutoPlay::Steer(engine::InputState& into, Vec3 direction) {
    if (!held_) {
        // The drag begins where the thumb lands; the way is set from the next frame on. With
        // no free place the thumb stays off the screen.
        const auto at = FreeAnchor();
        if (!at) return;
        pressAt_ = *at;
        into.PointerDown(0, pressAt_);
        held_ = true;
        return;
    }
    const Vec2 d = Vec2(direction.x, direction.z) * options_.dragLength;
    into.PointerMove(0, pressAt_ + d);
}

void AutoPlay::Release(engine::InputState& into) {
    if (!held_) return;
    into.PointerUp(0, pressAt_);
    held_ = false;
}

void AutoPlay::Approach(engine::InputState& into, const Choice& choice) {
    const Player* player = FindPlayer();
    GameObject& target = *choice.target;
    const float distance = DistanceTo(target);
    const bool isVein = choice.goal == Goal::Mine || choice.goal == Goal::Ending;
    if (distance <= choice.reach) {
        if (const auto it = FindEntry(walked_, &target); it != walked_.end()) {
            *it = walked_.back();
            walked_.pop_back();
        }
        Release(into);
        // Standing by a vein that the miner does not swing at, or on a piece or bundle that
        // is not taken (a zone is stood in on purpose): give it up after a moment.
        const bool idle = isVein ? !player->isAttack() && !player->isMax()
                                 : choice.goal == Goal::Pick || choice.goal == Goal::Collect;
        if (idle && ++framesWithoutGain_ > options_.stuckFrames) GiveUp(target);
        return;
    }
    // However the detours go, a target still not reached after a long while is left alone.
    // The frames add up over every walk toward it, so that two targets out of reach that
    // are nearest by turns are both given up. A frame that brings the miner closer does not
    // count: a far target walked to in several goes (the ending vein beyond the bridge,
    // between trips to the counter) is not given up on the way.
    auto walked = FindEntry(walked_, &target);
    if (walked == walked_.end()) {
        walked_.emplace_back(&target, 0);
        walked = walked_.end() - 1;
    }
    const bool nearing = distance < lastDistance_ - kNearing;
    lastDistance_ = distance;
    if (!nearing && ++walked->second > options_.targetFrames) {
        GiveUp(target);
        Release(into);
        return;
    }
    if (distance < bestDistance_ - 0.05f) {
        bestDistance_ = distance;
        framesWithoutGain_ = 0;
    } else if (detourLeft_ == 0 && ++framesWithoutGain_ > options_.stuckFrames) {
        framesWithoutGain_ = 0;
        bestDistance_ = distance;
        if (++detours_ > options_.detoursBeforeGivingUp) {
            GiveUp(target);
            Release(into);
            return;
        }
        // Sideways, each time the other way and farther: the search finds the nearer end
        // of what is in the way.
        detourLeft_ = options_.detourFrames * detours_;
        detourSide_ = -detourSide_;
    }
    // A press the game did not take as a drag (it landed on a widget): lift and try again.
    if (held_ && !player->IsMove()) {
        if (++pressIgnored_ > 10) {
            pressIgnored_ = 0;
            Release(into);
            return;
        }
    } else {
        pressIgnored_ = 0;
    }
    Vec3 to = target.transform().position() - player->transform().position();
    to.y = 0.0f;
    const float length = Flat(to);
    Vec3 direction = length > 1e-5f ? to / length : Vec3(0.0f, 0.0f, 1.0f);
    if (detourLeft_ > 0) {
        --detourLeft_;
        // Sideways and a little back: round the corner of what blocks the way.
        direction = Vec3(-direction.z, 0.0f, direction.x) * detourSide_ - direction * 0.3f;
        direction /= Flat(direction);
    }
    Steer(into, direction);
}

void AutoPlay::GiveUp(const GameObject& go) {
    const long long until = frame_ + options_.giveUpFrames;
    if (const auto it = FindEntry(givenUp_, &go); it != givenUp_.end()) {
        it->second = until;
    } else {
        // An entry whose frame has passed reads as not given up, now and later.
        std::erase_if(givenUp_, [this](const auto& e) { return e.second <= frame_; });
        givenUp_.emplace_back(&go, until);
    }
    if (const auto it = FindEntry(walked_, &go); it != walked_.end()) {
        *it = walked_.back();
        walked_.pop_back();
    }
}

bool AutoPlay::GivenUp(const GameObject* go) const {
    const auto it = FindEntry(givenUp_, go);
    return it != givenUp_.end() && it->second > frame_;
}

// Horizontal distance from the avatar to a vein's box collider (0 inside it), or to the
// position of anything else: money and ore pieces are walked over, zones walked into.
float AutoPlay::DistanceTo(const GameObject& go) const {
    const Player* player = FindPlayer();
    return player ? DistanceFrom(player->transform().position(), go) : 0.0f;
}

float AutoPlay::DistanceFrom(Vec3 p, const GameObject& go) {
    const engine::Transform& t = go.transform();
    const engine::BoxCollider* box = std::string_view(go.tag) == std::string_view("MineSet")
                                         ? go.GetComponent<engine::BoxCollider>()
                                         : nullptr;
    if (!box) return Flat(t.position() - p);
    const engine::ScaledShape shape = box->Scaled(t.lossyScale());
    const Vec3 c = t.TransformPoint(box->center);
    const float dx = std::max(0.0f, std::abs(p.x - c.x) - shape.halfExtents.x);
    const float dz = std::max(0.0f, std::abs(p.z - c.z) - shape.halfExtents.z);
    return std::sqrt(dx * dx + dz * dz);
}
