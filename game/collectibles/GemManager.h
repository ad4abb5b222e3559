// The gem display: twenty places, one per stage, where stage i's gem lights up once the
// stage is cleared (StageNum > i), and the ending gem that flies there at the end of every
// clear walk. The very first gem of the game opens the manager set.
//
// One per scene, published in `instance` from Awake to OnDestroy. The display (`_gemSet`)
// is a scene setting: child i is the place of stage i's gem and each place's child 0 holds
// the gem's model (MeshFilter and MeshRenderer). The manager's own child 0 carries the
// EndingGem. When the gem has grown into its place, the camera goes back on the miner and touch
// is released (PlayerController::EndClearAction); after the very first gem the manager set
// opens instead (BackGroundManager), the customers start coming (CustomerManager) and the
// HUD shows its gem button. Those parts are reached through their `instance`; one that is
// absent is skipped. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class EndingGem;

class GemManager : public engine::Component {
public:
    static constexpr int kGemPlaces = 20;
    // Flight of the ending gem into its place, and the place's growth when it lights up.
    static constexpr float kFlightSeconds = 2.0f;
    static constexpr float kFlightHeight = 4.0f;
    static constexpr float kShrinkSeconds = 0.5f;
    static constexpr float kGrowSeconds = 0.5f;

    static inline GemManager* instance = nullptr;

    engine::Ref<engine::GameObject> _gemSet;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    EndingGem* endingGem() const { return _endingGem.get(); }

    // The way to the end is open: the ending gem takes this stage's shape (StageNum mod 20)
    // and goes onto the ending vein.
    void EndingGemSetting();
    // End of the clear walk (StageNum already advanced): the ending gem jumps from the
    // miner's back into the place of the stage just cleared, then that place lights up.
    void GemMove();
    // Lights the place of the stage just cleared and hands control back (or, for the first
    // gem of the game, opens the manager set).
    void CollectGem();
    // Lights the places of every cleared stage (all twenty from stage 20 on).
    void GemCollectCheck();
    // World position of a random place among stages 0 .. (StageNum mod 20) − 1; place 0
    // when that range is empty.
    engine::Vec3 GetRandomGemPosition() const;

private:
    engine::Transform* Place(int index) const;
    engine::Transform* PlaceModel(int index) const;
    int PlaceCount() const;
    // Place of the stage just cleared.
    int ClearedPlace() const;

    engine::Ref<EndingGem> _endingGem;
};
