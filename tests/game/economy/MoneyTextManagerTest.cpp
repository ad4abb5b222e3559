/*
 * Checks the amounts that float up when money is picked up: eighty labels take turns, each rising
 * from the avatar and fading for one second before it is switched off. Sixty frames make a second,
 * so tests count frames to look just before and just after a label's end.
 */
#include "game/economy/MoneyTextManager.h"

#include <gtest/gtest.h>

#include "tests/game/player/MiningFixture.h"

using engine::Vec3;
using mining::MiningTest;

namespace {

class MoneyTextManagerTest : public MiningTest {
protected:
    void SetUp() override {
        MiningTest::SetUp();
        Frames(1);
        player->transform().SetPosition(Vec3(2, 0, 3));
    }
};

TEST_F(MoneyTextManagerTest, EightyIdleLabelsWaitUnderTheManager) {
    EXPECT_EQ(MoneyTextManager::instance, texts);
    ASSERT_EQ(texts->transform().childCount(), 80);
    for (int i = 0; i < 80; ++i) {
        engine::Text* label = texts->text(i);
        EXPECT_FALSE(label->gameObject().activeSelf());
        EXPECT_EQ(label->transform().parent(), &texts->transform());
        // Measures the angle between the two rotations, because a quaternion and its negative turn
        // an object the same way.
        EXPECT_NEAR(engine::Angle(label->transform().rotation(), engine::Euler(30, 0, 0)), 0,
                    1e-3f);
    }
}

TEST_F(MoneyTextManagerTest, TheAmountRisesOverTheAvatarAndFadesOut) {
    texts->SpawnText(1500.0, Vec3(-2, 0, -5));  // wherever the bundle lay
    engine::Text* label = texts->text(0);
    EXPECT_EQ(label->text, "1.50A");
    EXPECT_TRUE(label->gameObject().activeSelf());
    EXPECT_EQ(label->transform().position(), Vec3(2, 1, 3));
    EXPECT_EQ(label->color, mining::kTextColor);
    // Half of the second: out-sine has covered sin(45°), about 0.71, of the 1.5 unit rise, so y is
    // near 2.06, and in-quint has taken 0.5 to the fifth, about 0.03, off the alpha.
    Frames(30);
    EXPECT_GT(label->transform().position().y, 2.0f);  // out-sine: most of the rise early
    EXPECT_GT(label->color.a, 0.9f);                   // in-quint: most of the fade late
    Frames(29);
    EXPECT_TRUE(label->gameObject().activeSelf());
    Frames(1);
    EXPECT_FALSE(label->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(label->transform().position().y, 2.5f);
    EXPECT_FLOAT_EQ(label->color.a, 0.0f);
    texts->SpawnText(7.0, Vec3(0.0f));
    EXPECT_EQ(texts->text(1)->color, mining::kTextColor);  // opaque again when reused
}

TEST_F(MoneyTextManagerTest, TheEightyFirstTextReusesLabelZeroForItsFullSecond) {
    // Eighty calls bring the turn back to label 0, which is still halfway through its first rise
    // when it is taken again.
    for (int i = 0; i < 80; ++i)
        texts->SpawnText(i, Vec3(0.0f));
    Frames(30);
    texts->SpawnText(80.0, Vec3(0.0f));
    engine::Text* label = texts->text(0);
    EXPECT_EQ(label->text, "80");
    EXPECT_EQ(texts->textCount(), 1);
    EXPECT_EQ(label->color.a, 1.0f);
    EXPECT_EQ(label->transform().position().y, 1.0f);
    // Frame 75 since label 0 first started. Its first animation would have ended at frame 60, and
    // if that were still running it would switch the label off too early.
    Frames(45);  // past the end of its first rise
    EXPECT_TRUE(label->gameObject().activeSelf());
    EXPECT_FALSE(texts->text(1)->gameObject().activeSelf());
    Frames(15);
    EXPECT_FALSE(label->gameObject().activeSelf());
}

}  // namespace
