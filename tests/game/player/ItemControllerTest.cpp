#include "game/player/ItemController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/player/MinePiece.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "tests/game/player/MiningFixture.h"

using engine::Vec3;
using mining::MiningTest;

namespace {

class ItemControllerTest : public MiningTest {
protected:
    void SetUp() override {
        MiningTest::SetUp();
        avatar = AddAvatar();
        Frames(1);
    }
    // The pieces the bag took, in the order they arrived.
    std::vector<MinePiece*> Bag() const {
        std::vector<MinePiece*> out;
        for (engine::GameObject* go : PlayerController::instance->mineStack())
            out.push_back(go->GetComponent<MinePiece>());
        return out;
    }
    bool Touchable(MinePiece* p) const {
        return p->GetComponent<engine::SphereCollider>()->enabled();
    }
    bool Queued(MinePiece* p) const {
        const auto& q = items->pieceQueue();
        return std::count(q.begin(), q.end(), p) == 1;
    }
    Player* avatar = nullptr;
};

TEST_F(ItemControllerTest, ThePoolHoldsTwentyNumberedIdlePieces) {
    EXPECT_EQ(ItemController::instance, items);
    ASSERT_EQ(items->pieceQueue().size(), 20u);
    for (int i = 0; i < 20; ++i) {
        MinePiece* p = items->pieceQueue()[static_cast<std::size_t>(i)];
        EXPECT_EQ(p->gameObject().name, "Piece" + std::to_string(i));
        EXPECT_EQ(p->transform().parent(), &items->transform());
        EXPECT_FALSE(p->gameObject().activeSelf());
    }
    EXPECT_FALSE(items->isSpinning());
}

TEST_F(ItemControllerTest, APieceCanOnlyBeTouchedOnceItHasLanded) {
    player->transform().SetPosition(Vec3(0, 0, 5));  // out of the way while it flies
    items->SpawnPiece(Vec3(0, 0, 0), Vec3(2, 0, 0), 3);
    MinePiece* p = LoosePieces().at(0);
    EXPECT_FALSE(Touchable(p));  // the template's collider was on
    EXPECT_TRUE(items->isSpinning());
    Frames(46);
    const Vec3 landing = p->transform().position();
    player->transform().SetPosition(Vec3(landing.x, 0, landing.z));
    Frames(1);  // still in the air, under the avatar: not picked up
    EXPECT_FALSE(Touchable(p));
    EXPECT_EQ(picker->load, 0);
    Frames(1);  // 0.8 s: landed, touched in the same frame's contact pass, and at the avatar
    EXPECT_EQ(picker->load, 4);
    EXPECT_FALSE(Touchable(p));
    EXPECT_EQ(Bag(), std::vector<MinePiece*>{p});
}

TEST_F(ItemControllerTest, TouchedPiecesFlyToTheAvatarAndGoIntoTheBag) {
    player->transform().SetPosition(Vec3(0, 0, 10));
    for (int i = 0; i < 3; ++i)
        items->SpawnPiece(Vec3(0, 0, 0), Vec3(0, 0, 0), i);
    Frames(48);
    const auto pieces = LoosePieces();
    for (MinePiece* p : pieces)
        items->TouchItem(p);  // in the same frame
    EXPECT_TRUE(items->isMoving());
    // Up to 0.71 units off the origin, 10 units from the avatar, at 0.1 a frame.
    Frames(91);
    EXPECT_TRUE(Bag().empty());
    Frames(17);
    const auto bag = Bag();
    ASSERT_EQ(bag.size(), 3u);
    for (MinePiece* p : pieces)
        EXPECT_NE(std::find(bag.begin(), bag.end(), p), bag.end());
    EXPECT_TRUE(items->moveList().empty());
    EXPECT_TRUE(items->rotList().empty());
    Frames(1);
    EXPECT_FALSE(items->isMoving());
    EXPECT_FALSE(items->isSpinning());
}

TEST_F(ItemControllerTest, PiecesArrivingInOneFrameGoIntoTheBagInTheOrderTheyWereTouched) {
    player->transform().SetPosition(Vec3(0, 0, 10));
    for (int i = 0; i < 6; ++i)
        items->SpawnPiece(Vec3(0, 0, 0), Vec3(0, 0, 0), i % 3);
    Frames(48);
    auto pieces = LoosePieces();
    ASSERT_EQ(pieces.size(), 6u);
    // Touched last to first, two of them still a few frames away.
    std::reverse(pieces.begin(), pieces.end());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const float away = (i == 1 || i == 4) ? 0.35f : 0.0f;
        pieces[i]->transform().SetPosition(Vec3(0, 0, 10 + away));
        items->TouchItem(pieces[i]);
    }
    Frames(1);
    const std::vector<MinePiece*> first = {pieces[0], pieces[2], pieces[3], pieces[5]};
    EXPECT_EQ(Bag(), first);
    EXPECT_EQ(items->moveList(), (std::vector<MinePiece*>{pieces[1], pieces[4]}));
    Frames(5);
    const std::vector<MinePiece*> all = {pieces[0], pieces[2], pieces[3],
                                         pieces[5], pieces[1], pieces[4]};
    EXPECT_EQ(Bag(), all);
    EXPECT_TRUE(items->moveList().empty());
    EXPECT_TRUE(items->rotList().empty());
}

TEST_F(ItemControllerTest, LoosePiecesSpinThreeDegreesAFrame) {
    items->SpawnPiece(Vec3(0, 0, 3), Vec3(0, 0, 3), 0);
    MinePiece* p = LoosePieces().at(0);
    Frames(1);
    const engine::Quat before = p->transform().localRotation();
    Frames(20);
    EXPECT_NEAR(engine::Angle(p->transform().localRotation(), before * engine::Euler(0, 60, 0)),
                0.0f, 0.05f);
}

TEST_F(ItemControllerTest, TheTwentyFirstPieceIsNewAndJoinsThePoolWhenReturned) {
    for (int i = 0; i < 21; ++i)
        items->SpawnPiece(Vec3(0, 0, 3), Vec3(0, 0, 3), 0);
    const auto pieces = LoosePieces();
    ASSERT_EQ(pieces.size(), 21u);
    EXPECT_TRUE(items->pieceQueue().empty());
    EXPECT_EQ(pieces.back()->gameObject().name, "Piece");
    for (MinePiece* p : pieces)
        items->ReturnPiece(p);
    items->ReturnPiece(pieces[4]);  // twice
    EXPECT_EQ(items->pieceQueue().size(), 21u);
    EXPECT_TRUE(Queued(pieces[4]));
    EXPECT_TRUE(Queued(pieces.back()));
    EXPECT_FALSE(pieces[4]->gameObject().activeSelf());
}

TEST_F(ItemControllerTest, AStageClearReturnsEveryPieceAndTheNextTouchFliesAgain) {
    player->transform().SetPosition(Vec3(0, 0, 6));
    items->SpawnPiece(Vec3(0, 0, 0), Vec3(0, 0, 0), 0);  // will be flying
    items->SpawnPiece(Vec3(0, 0, 0), Vec3(0, 0, 0), 0);  // will still be in the air
    Frames(48);
    MinePiece* flying = LoosePieces().at(0);
    items->TouchItem(flying);
    items->SpawnPiece(Vec3(0, 0, 0), Vec3(0, 0, 0), 1);
    MinePiece* thrown = LoosePieces().back();
    Frames(10);
    // The test touched the flying piece, so the avatar's load never counted it: the count
    // goes below what it was by that piece's load, and by nothing for the thrown one.
    const int load = avatar->bagCount();
    items->ResetMinePiece();
    EXPECT_EQ(avatar->bagCount(), load - (flying->Level() + 1));
    EXPECT_TRUE(LoosePieces().empty());
    EXPECT_TRUE(items->moveList().empty());
    EXPECT_FALSE(items->isMoving());
    EXPECT_EQ(items->pieceQueue().size(), 20u);
    Frames(60);  // the reset throw would have landed by now
    EXPECT_FALSE(Touchable(thrown));
    EXPECT_TRUE(Bag().empty());

    player->transform().SetPosition(Vec3(0, 0, 8));
    items->SpawnPiece(Vec3(0, 0, 5), Vec3(0, 0, 5), 0);
    Frames(48);
    items->TouchItem(LoosePieces().at(0));
    Frames(40);
    EXPECT_EQ(Bag().size(), 1u);
}

}  // namespace
