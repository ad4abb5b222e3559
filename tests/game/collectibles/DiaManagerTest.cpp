#include "game/collectibles/DiaManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CollectiblesFixture.h"
#include "engine/store/PlayerPrefs.h"

namespace {

class DiaManagerTest : public CollectiblesTest {
protected:
    int ActiveIcons() const {
        int n = 0;
        for (auto* c : dia_->transform().children())
            n += c->gameObject().activeSelf();
        return n;
    }
};

TEST_F(DiaManagerTest, StartFillsAPoolOfTenIdleIcons) {
    Build();
    Frames(1);
    EXPECT_EQ(DiaManager::instance, dia_);
    EXPECT_EQ(dia_->pooledCount(), 10u);
    EXPECT_EQ(dia_->transform().childCount(), 10);
    EXPECT_EQ(ActiveIcons(), 0);
    world_.reset();
    EXPECT_EQ(DiaManager::instance, nullptr);
}

TEST_F(DiaManagerTest, ASoldDiamondStartsAtItsScreenPointAndIsCreditedOnArrival) {
    // A screen twice the reference size: two pixels per canvas unit.
    engine::Screen::width = 2160;
    engine::Screen::height = 3840;
    Build();
    Frames(1);
    dia_->SetScreenScaleValue(1.0f / canvas_->scaleFactor());
    ASSERT_FLOAT_EQ(dia_->screenScaleValue(), 0.5f);

    const engine::Vec3 pos{1.0f, 0.0f, 2.0f};
    const engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(pos);
    dia_->SpawnDia(pos);
    ASSERT_EQ(ActiveIcons(), 1);
    engine::Transform* icon = nullptr;
    for (auto* c : dia_->transform().children())
        if (c->gameObject().activeSelf()) icon = c;
    ASSERT_NE(icon, nullptr);
    EXPECT_NEAR(icon->position().x, screen.x, 0.01f);
    EXPECT_NEAR(icon->position().y, screen.y, 0.01f);
    EXPECT_EQ(dia_->pooledCount(), 9u);

    // Credited 1.2 s (72 frames) later, exactly once, with the counter redrawn.
    EXPECT_EQ(DiaText(), "0");
    const int frames = FramesUntil([&] { return dm_->Dia == 1; });
    EXPECT_EQ(frames, 72);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Dia", 0), 1);
    EXPECT_EQ(DiaText(), "1");
    EXPECT_EQ(ActiveIcons(), 0);
    EXPECT_EQ(dia_->pooledCount(), 10u);
    Seconds(1.0f);
    EXPECT_EQ(dm_->Dia, 1);
}

TEST_F(DiaManagerTest, TheFlightDrawsBackBeforeItShootsToTheCounter) {
    Build();
    Frames(1);
    const engine::Vec3 start{300.0f, 300.0f, 0.0f};
    const engine::Vec3 target = counter_->transform().position();
    dia_->SpawnDia(engine::Camera::main()->ScreenToWorldPoint({start.x, start.y, 10.0f}));
    engine::Transform* icon = nullptr;
    for (auto* c : dia_->transform().children())
        if (c->gameObject().activeSelf()) icon = c;
    ASSERT_NE(icon, nullptr);
    Seconds(0.5f);
    // In-back: moving away from the counter at first.
    EXPECT_GT(glm::distance(icon->position(), target), glm::distance(start, target));
    Seconds(0.7f);
    EXPECT_NEAR(glm::distance(icon->position(), target), 0.0f, 0.01f);
}

TEST_F(DiaManagerTest, ACompletedCaseBurstsFortyDiamondsOneFrameApart) {
    engine::Screen::width = 1080;
    engine::Screen::height = 2400;
    Build();
    EXPECT_EQ(dia_->boneGetDiaDefaultPos(), engine::Vec2(621.0f, 1344.0f));
    Frames(1);  // the HUD sets the canvas scale at its start
    EXPECT_EQ(dia_->boneGetDiaDefaultPos(), engine::Vec2(540.0f, 1200.0f));
    dia_->SetScreenScaleValue(1.0f);
    EXPECT_EQ(dia_->boneGetDiaDefaultPos(), engine::Vec2(540.0f, 1200.0f));

    dia_->GetBoneCollectDia();
    std::vector<int> appeared, credited;  // frame of each new icon, of each new diamond
    int shown = 0;
    int stale = 0;  // frames whose counter did not show the diamonds credited
    for (int frame = 1; frame <= 150; ++frame) {
        const int before = dm_->Dia;
        Frames(1);
        stale += DiaText() != std::to_string(dm_->Dia);
        for (int n = ActiveIcons() + dm_->Dia; shown < n; ++shown)
            appeared.push_back(frame);
        for (int d = before; d < dm_->Dia; ++d)
            credited.push_back(frame);
    }
    ASSERT_EQ(appeared.size(), 40u);
    ASSERT_EQ(credited.size(), 40u);
    EXPECT_EQ(appeared[0], 12);  // after 0.2 s
    for (std::size_t i = 0; i < 40; ++i) {
        EXPECT_EQ(appeared[i], appeared[0] + static_cast<int>(i)) << i;
        // 1.2 s of flight each; it starts in the frame the icon appears.
        EXPECT_EQ(credited[i], appeared[i] + 71) << i;
    }
    EXPECT_EQ(dm_->Dia, 40);
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(DiaText(), "40");
    EXPECT_EQ(ActiveIcons(), 0);
    // Ten made at start, thirty more while the burst was in the air; the pool keeps them.
    EXPECT_EQ(dia_->createdCount(), 40);
    EXPECT_EQ(dia_->pooledCount(), 40u);
}

TEST_F(DiaManagerTest, ABurstCreditedAheadOnlyMovesTheCounterAndOtherDiamondsKeepItStored) {
    Build();
    Frames(1);
    dm_->CreditDiaInFlight(DiaManager::kBoneCollectDia);
    EXPECT_EQ(dm_->Dia, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Dia"), 40);
    dia_->GetBoneCollectDia();
    // A sold piece's diamond lands while the burst is in the air: stored on top.
    dia_->SpawnDia(engine::Vec3(0.0f));
    Seconds(0.6f);
    EXPECT_EQ(dm_->Dia, 0);
    EXPECT_EQ(DiaText(), "0");
    Seconds(2.0f);
    EXPECT_EQ(dm_->Dia, 41);
    EXPECT_EQ(dm_->diaInFlight(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Dia"), 41);
    EXPECT_EQ(DiaText(), "41");
}

TEST_F(DiaManagerTest, TheBurstIsScatteredAroundTheScreenCentre) {
    engine::Screen::width = 1080;
    engine::Screen::height = 2400;
    Build();
    Frames(1);
    dia_->SetScreenScaleValue(0.5f);
    dia_->GetBoneCollectDia();
    Frames(11);
    engine::Vec2 lo(1e9f), hi(-1e9f);
    std::set<engine::Transform*> flying;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        for (auto* c : dia_->transform().children()) {
            if (!c->gameObject().activeSelf() || !flying.insert(c).second) continue;
            const engine::Vec2 p =
                c->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition();
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    EXPECT_EQ(flying.size(), 40u);
    // Canvas units: (540 ± 200, 1200 ± 200) pixels times 0.5, give or take a frame of flight.
    EXPECT_GE(lo.x, (540.0f - 200.0f) * 0.5f - 1.0f);
    EXPECT_LE(hi.x, (540.0f + 199.0f) * 0.5f + 1.0f);
    EXPECT_GE(lo.y, (1200.0f - 200.0f) * 0.5f - 1.0f);
    EXPECT_LE(hi.y, (1200.0f + 199.0f) * 0.5f + 1.0f);
    EXPECT_GT(hi.x - lo.x, 100.0f);
    EXPECT_GT(hi.y - lo.y, 100.0f);
}

}  // namespace
