// A bot that plays the game through the input layer only, the way a person with one thumb
// would: it reads what is on screen and in the world, and answers with pointer events.
//
// Each frame, in order of need: it closes a popup in its way (or, while the popup's close
// button is still hidden, waits without touching it); with the bag full (or the way to the
// end open) it walks to the sell zone and stands there until the stack is sold; it walks
// over the money by the sell zone, and over the customers' money in the gem area only when
// that lies within a few steps; it stays by a vein it is mining until the vein is mined out;
// with gold for an upgrade it walks into the upgrade zone and taps the affordable upgrade
// buttons by their widget names; while the bag has room it picks up the ore pieces on the
// ground; once the way to the end is open it mines the ending vein; otherwise it walks to
// the nearest active vein and stands next to it, and with nothing else left it fetches the
// gem-area money. Steering is a held drag from a fixed anchor, like a thumb on the floating
// joystick; letting go stops the miner. A target it cannot get closer to is skirted, and
// after a while given up for some seconds. A tap is made only where the widget meant is the
// top-most one under the thumb, so nothing drawn over it is ever tapped by mistake.
//
// Two habits of a typical player are switches, off by default so that runs stay comparable:
// `takeBoosts` watches the video a reward pick-up's popup offers when the miner runs into one,
// and `buyItems` buys the cheapest pickaxe or hat on sale for diamonds once it holds them,
// through the shop button, the carousel arrows and the buy button.
//
// It also checks the game's invariants every frame (gold and diamonds not negative nor NaN,
// bag loads not negative, a finite avatar position, a bounded number of objects, and a vein
// mined at least every two minutes of play). The first broken one stops the bot and is kept
// in failure(), with its frame.
//
// Install it as the InputService's source of its world; it reads that world's managers
// through their instances, and each part it does not find is simply not used.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputSource.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
class World;
}  // namespace engine

class MinePiece;
class MineSet;
class Player;

class AutoPlay : public engine::InputSource {
public:
    struct Options {
        // Where the thumb goes down (screen pixels, origin lower left) and how far it drags.
        engine::Vec2 anchor{540.0f, 480.0f};
        float dragLength = 150.0f;
        // Objects allowed: the count at the first frame × this factor + kObjectSlack.
        float objectGrowth = 3.0f;
        // Frames without getting closer before a detour, and detours before giving up.
        int stuckFrames = 45;
        int detourFrames = 30;
        int detoursBeforeGivingUp = 6;
        // Frames of walking toward one target without getting closer, added up over every
        // walk toward it, before giving it up.
        int targetFrames = 900;
        // Frames a given-up target is left alone.
        int giveUpFrames = 1200;
        // Customers' money on the gem side is walked to only from this close (world units);
        // farther, it waits until nothing else is left to do.
        float gemMoneyReach = 4.0f;
        // Frames of play (the clear walk not counted) without a vein mined that count as a
        // stall, a broken invariant; 0: not checked.
        int stallFrames = 7200;
        // Watch the video of a reward pick-up's popup instead of closing it.
        bool takeBoosts = false;
        // Buy a pickaxe or hat for diamonds when they pay for one.
        bool buyItems = false;
    };
    static constexpr int kObjectSlack = 500;
    static constexpr int kCloseRetryFrames = 120;
    // Slots of the sieve that passes over names no widget looked for has.
    static constexpr std::size_t kNameSieveSize = 1024;

    enum class Goal { Wait, Mine, Pick, Sell, Collect, Upgrade, Ending, Shop };

    explicit AutoPlay(engine::World& world) : AutoPlay(world, Options{}) {}
    AutoPlay(engine::World& world, Options options);

    void Poll(long long frame, engine::InputState& into) override;

    // Empty while every invariant holds; else "autoplay: frame F: <what broke>".
    const std::string& failure() const { return failure_; }
    // What the bot did on the last frame, for tests and the log.
    Goal goal() const { return goal_; }
    engine::GameObject* target() const { return target_.get(); }
    int upgradesTapped() const { return upgradesTapped_; }
    int boostsTaken() const { return boostsTaken_; }
    int itemsBought() const { return itemsBought_; }
    // Taps withheld because something else lay over the widget.
    int tapsWithheld() const { return tapsWithheld_; }
    // Frames of play since a vein was last mined (or the stage changed).
    int framesSinceVein() const { return framesSinceVein_; }

    // The first broken invariant of `world` now, or "" (exposed for tests).
    std::string CheckInvariants();

    static const char* GoalName(Goal goal);

private:
    struct Choice {
        Goal goal = Goal::Wait;
        engine::GameObject* target = nullptr;
        float reach = 0.5f;  // stop when this close (horizontal, to the target's box)
    };

    // What came of an attempt to tap a widget by its object name.
    enum class TapResult { Tapped, Releasing, Absent, Covered };

    // An object name the bot taps by: every object of that name, in hierarchy order, active
    // or not; where one of them last stood on screen, and on which frame; the frame of its
    // last tap as a popup's close button.
    struct Widget {
        std::vector<engine::GameObject*> named;
        long long seenFrame = -1;
        engine::Vec2 seenAt{0.0f};
        long long closeTapped = 0;
    };

    Player* FindPlayer() const;
    Choice Choose();
    void FindPieces();
    bool ClosePopup(engine::InputState& into);
    bool TapUpgrade(engine::InputState& into);
    bool Shop(engine::InputState& into);
    TapResult TapWidget(engine::InputState& into, std::string_view name);
    TapResult TapWidget(engine::InputState& into, Widget& widget, std::string_view name);
    // The entry of `name`, made (and the tree walked again) on its first use.
    Widget& WidgetNamed(std::string_view name);
    // The first of the widget's objects that is active with its centre on screen.
    static std::optional<engine::Vec2> OnScreen(const Widget& widget);
    // Walks the world's tree again when it changed since the last walk: the lists of objects
    // by tag and by widget name then hold what a walk of the tree this frame would find.
    void FindObjects();
    void Collect(engine::GameObject& go);
    // Where each list of a walk ended (see RootWalk).
    struct ListEnds {
        std::size_t mineSets = 0, moneyTagged = 0, piecesTagged = 0, sellZones = 0,
                    upgradeZones = 0, widgetHits = 0;
    };
    // What one root's subtree added to the lists at a walk, at its subtree version then.
    struct RootWalk {
        const engine::GameObject* root = nullptr;
        std::uint64_t version = 0;
        ListEnds from, to;
    };
    ListEnds Ends() const;
    // Adds again what the root of `walk` added at the last walk.
    void Repeat(const RootWalk& walk);
    bool Tap(engine::InputState& into, engine::Vec2 at);
    void CountStall();
    void Steer(engine::InputState& into, engine::Vec3 direction);
    void Release(engine::InputState& into);
    std::optional<engine::Vec2> FreeAnchor() const;
    std::optional<engine::Vec2> FreeAnchorOn(const engine::GraphicRaycaster& gr,
                                             engine::Vec2 screen) const;
    // FreeAnchor's last answer, good while the raycaster, its hits and the screen stay.
    mutable const engine::GraphicRaycaster* anchorRaycaster_ = nullptr;
    mutable std::uint64_t anchorHits_ = 0;
    mutable engine::Vec2 anchorScreen_{-1.0f};
    mutable std::optional<engine::Vec2> anchorFound_;
    void Approach(engine::InputState& into, const Choice& choice);
    void GiveUp(const engine::GameObject& go);
    bool GivenUp(const engine::GameObject* go) const;
    float DistanceTo(const engine::GameObject& go) const;
    // The same from the point `from` (the avatar's position).
    static float DistanceFrom(engine::Vec3 from, const engine::GameObject& go);

    engine::World& world_;
    Options options_;
    long long frame_ = 0;
    std::string failure_;
    int objectLimit_ = -1;

    Goal goal_ = Goal::Wait;
    engine::Ref<engine::GameObject> target_;
    bool held_ = false;
    engine::Vec2 pressAt_{0.0f};
    int pressIgnored_ = 0;
    std::optional<engine::Vec2> tapUp_;  // a tap to release on the next frame
    int cooldown_ = 0;                   // frames to wait after a tap
    int upgradesTapped_ = 0;
    int boostsTaken_ = 0;
    int itemsBought_ = 0;
    int tapsWithheld_ = 0;
    // Shopping: frames of this visit, and the frame before which no visit starts.
    int shopFrames_ = 0;
    long long shopAgainAt_ = 0;
    // Stall watch: the stage and mined-vein count last seen.
    int framesSinceVein_ = 0;
    int lastStage_ = -1;
    int lastMined_ = -1;
    // Gold at which the upgrade panel offered nothing to buy; upgrades wait for more.
    double upgradeRefusedAt_ = -1.0;

    // Getting closer to the target, or going round what is in the way.
    float bestDistance_ = 0.0f;
    float lastDistance_ = 0.0f;  // on the last frame walked toward the target
    int framesWithoutGain_ = 0;
    int detourLeft_ = 0;
    int detours_ = 0;
    float detourSide_ = 1.0f;
    // Flat lists, so that a new entry seldom allocates; entries whose frame has passed are
    // dropped when another is added.
    std::vector<std::pair<const engine::GameObject*, long long>> givenUp_;  // until frame
    // Frames walked toward each target not yet reached (cleared at each new stage).
    std::vector<std::pair<const engine::GameObject*, int>> walked_;
    // The widgets the bot has looked for, by object name.
    std::map<std::string, Widget, std::less<>> widgets_;
    // The entries of the popup buttons, each looked up at its first use: the boost video
    // button, then the close buttons.
    Widget* popupWidgets_[4] = {};
    // A bit for each of those names (see NameSieveSlot), to pass over other names fast.
    std::bitset<kNameSieveSize> widgetNameSieve_;

    // Objects by tag, in hierarchy order, active or not, as of tree version `treeVersion_`.
    std::uint64_t treeVersion_ = 0;
    bool treeWalked_ = false;
    std::vector<engine::GameObject*> roots_;
    std::vector<engine::GameObject*> mineSets_;
    std::vector<MineSet*> mineSetParts_;  // each one's MineSet, found at the walk
    std::vector<engine::GameObject*> moneyTagged_;
    std::vector<engine::GameObject*> piecesTagged_;
    std::vector<engine::Collider*> pieceColliders_;  // each one's collider, found at the walk
    std::vector<engine::GameObject*> sellZones_;
    std::vector<engine::GameObject*> upgradeZones_;
    // Each widget's objects found at the walk, in the order found, and each root's share.
    std::vector<std::pair<Widget*, engine::GameObject*>> widgetHits_;
    std::vector<RootWalk> rootWalks_;
    // The same lists of the walk before, read while the next walk is made.
    struct LastWalk {
        std::vector<engine::GameObject*> mineSets;
        std::vector<MineSet*> mineSetParts;
        std::vector<engine::GameObject*> moneyTagged;
        std::vector<engine::GameObject*> piecesTagged;
        std::vector<engine::Collider*> pieceColliders;
        std::vector<engine::GameObject*> sellZones;
        std::vector<engine::GameObject*> upgradeZones;
        std::vector<std::pair<Widget*, engine::GameObject*>> widgetHits;
        std::vector<RootWalk> rootWalks;
    } last_;
    // This frame's choices, kept between frames for their capacity.
    std::vector<engine::GameObject*> veins_;
    std::vector<engine::GameObject*> money_;
    std::vector<engine::GameObject*> pieces_;
    std::vector<engine::GameObject*> gemMoney_;
    mutable std::vector<engine::RaycastResult> hits_;
    // The MinePiece of each stack slot's object as last looked up, good while the tree
    // stays at version `stackPartsVersion_` and the component is not destroyed.
    const MinePiece* StackPart(std::size_t slot, const engine::GameObject* go);
    std::vector<std::pair<const engine::GameObject*, const MinePiece*>> stackParts_;
    std::uint64_t stackPartsVersion_ = 0;
    mutable Player* player_ = nullptr;
    mutable const engine::Transform* playerFrom_ = nullptr;
    mutable std::uint64_t playerVersion_ = 0;
};
