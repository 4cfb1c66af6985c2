// The special tiles on the level screen, played by taps on small fixture boards: what each
// set-up shows (tags, opacities, markers, labels), what keeps a tile from a tap, and how each
// reacts to placements, in the cases that tell the rules apart.
#include "engine/core/Label.h"
#include "engine/core/ParticleSystem.h"
#include "game/levels/LevelData.h"
#include "game/outcome/Level_Failed.h"
#include "tests/game/board/board_test_support.h"

using board_test::BoardTest;

namespace {

class SpecialsTest : public BoardTest {
  protected:
    // A plain board of free tiles of the given kinds (level 3 has no specials of its own).
    std::vector<int> Board(const std::vector<int>& kinds, int level = 3) {
        board_test::MarkAidsShown();
        EXPECT_TRUE(OpenSettled(level));
        return LayOut(kinds);
    }
    void Tap(int k) {
        WaitForInput();
        TapTile(k);
    }
    // Taps tile k and lets the move end (its flight, the close-up and the after-flight step).
    void Place(int k) {
        Tap(k);
        d().advance(0.4);
    }
    template <class Popup>
    int ChildCount() const {
        int n = 0;
        for (eng::Node* c : board->getChildren()) n += dynamic_cast<Popup*>(c) ? 1 : 0;
        return n;
    }
    const Tile_PlayArea::TileParts& P(int k) const { return board->parts(k); }
};

TEST_F(SpecialsTest, IceTakesAHitPerPlacementOnlyWhileFree) {
    const std::vector<int> t = Board({1, 2, 3, 4, 5, 6});
    const int ice = t[4], above = t[0];
    board->GlassTile(ice);
    EXPECT_TRUE(P(ice).cover->isVisible());
    EXPECT_EQ(P(ice).cover->getTag(), 3);
    EXPECT_EQ(P(ice).cover->getPicture(), "PA_Glass_Ani_1.png");
    EXPECT_FALSE(board->isTakeable(ice)) << "a covered tile cannot be taken";
    // Covered by a higher tile, the ice takes no hit.
    MoveOnto(above, ice);
    ASSERT_FALSE(board->isFree(ice));
    Place(t[1]);
    EXPECT_EQ(P(ice).cover->getTag(), 3);
    // Placing the tile above it is no hit either: the reactions come before the tile leaves.
    Place(above);
    EXPECT_EQ(P(ice).cover->getTag(), 3);
    EXPECT_FALSE(P(ice).breakBurst->isActive()) << "no hit, no burst";
    // Free now, each placement is a hit: 3, 2, 1, gone.
    Place(t[5]);
    EXPECT_EQ(P(ice).cover->getTag(), 2);
    EXPECT_EQ(P(ice).cover->getPicture(), "PA_Glass_Ani_2.png");
    // Each hit throws off shards of ice, in one short burst that is over before the next move.
    EXPECT_EQ(P(ice).breakBurst->getTexture(), "PA_Glass_Ani_3.png");
    EXPECT_FALSE(P(ice).breakBurst->particles().empty());
    d().advance(1.5);
    EXPECT_FALSE(P(ice).breakBurst->isActive());
    EXPECT_TRUE(P(ice).breakBurst->particles().empty());
    Place(t[2]);
    EXPECT_EQ(P(ice).cover->getTag(), 1);
    Place(t[3]);
    EXPECT_FALSE(P(ice).cover->isVisible());
    EXPECT_TRUE(board->isTakeable(ice));
    EXPECT_EQ(board->NodesDisagree(), "");
}

TEST_F(SpecialsTest, GrassTakesTwoNeighbourPlacementsAndAChainBreaksOnlySideways) {
    const std::vector<int> t = Board({1, 2, 3, 4, 5, 6, 7});
    const int grass = t[0], left = t[1], right = t[2];
    const int chain = t[3], above = t[4], beside = t[5];
    auto at = [&](int k, float x, float y) { Move(k, {x, y}); };
    at(grass, 0, 100);
    at(left, -78, 100);
    at(right, 78, 100);
    at(chain, 0, -150);
    at(above, 0, -78);
    at(beside, 78, -150);
    board->HideBlackImages();
    board->GrassTile(grass);
    board->ChainTile(chain);
    board->LevelStartStep();  // the probes onto the tiles
    EXPECT_TRUE(P(grass).grass->isVisible());
    EXPECT_EQ(P(grass).grass->getTag(), 2);
    EXPECT_FALSE(board->isTakeable(grass));
    EXPECT_FALSE(board->isTakeable(chain));
    Place(left);
    EXPECT_EQ(P(grass).grass->getTag(), 1);
    EXPECT_EQ(P(grass).grass->getPicture(), "PA_Grass_2.png");
    EXPECT_EQ(P(grass).breakBurst->getTexture(), "PA_GrassIcon.png");
    EXPECT_FALSE(P(grass).breakBurst->particles().empty());
    EXPECT_TRUE(P(chain).breakBurst->particles().empty());
    Place(above);
    EXPECT_TRUE(P(chain).chain->isVisible()) << "a tile above a chain does not break it";
    Place(right);
    EXPECT_FALSE(P(grass).grass->isVisible());
    EXPECT_TRUE(board->isTakeable(grass));
    Place(beside);
    EXPECT_FALSE(P(chain).chain->isVisible()) << "a tile beside it does";
    EXPECT_EQ(P(chain).breakBurst->getTexture(), "PA_Break_Chain.png");
    EXPECT_FALSE(P(chain).breakBurst->particles().empty());
    EXPECT_TRUE(board->isTakeable(chain));
    EXPECT_EQ(board->NodesDisagree(), "");
}

TEST_F(SpecialsTest, AGiftIsIceWithItsOwnPictures) {
    const std::vector<int> t = Board({1, 2, 3});
    board->GiftTile(t[2]);
    EXPECT_EQ(P(t[2]).cover->getName(), "Gift");
    EXPECT_EQ(P(t[2]).cover->getPicture(), "PA_Small_GiftBox_1.png");
    Place(t[0]);
    EXPECT_EQ(P(t[2]).cover->getPicture(), "PA_Small_GiftBox_2.png");
    EXPECT_EQ(P(t[2]).breakBurst->getTexture(), "PA_GiftBreakAni.png") << "ribbon, not ice";
}

TEST_F(SpecialsTest, ACurtainSetUpWithStateTwoStaysClosedForTwoPlacements) {
    const std::vector<int> t = Board({1, 2, 3, 4});
    board->OnOffGenerate(t[3], 2);
    board->OnOffGenerate(t[2], 1);
    for (int k : {t[2], t[3]}) {
        EXPECT_TRUE(P(k).curtain->isVisible());
        EXPECT_EQ(P(k).curtain->getOpacity(), 254);
        EXPECT_FALSE(board->isTakeable(k));
    }
    EXPECT_EQ(P(t[3]).curtain->getTag(), 1);
    EXPECT_EQ(P(t[2]).curtain->getTag(), 2);
    Place(t[0]);
    EXPECT_EQ(P(t[3]).curtain->getOpacity(), 254) << "state 2 plays its closing frames first";
    EXPECT_EQ(P(t[2]).curtain->getOpacity(), 255) << "state 1 opens at the first placement";
    Place(t[1]);
    EXPECT_EQ(P(t[3]).curtain->getOpacity(), 255);
    EXPECT_EQ(P(t[2]).curtain->getOpacity(), 254) << "an open curtain closes again";
    EXPECT_TRUE(board->isTakeable(t[3]));
    Place(t[3]);
    EXPECT_EQ(P(t[3]).curtain->getOpacity(), 0) << "the curtain goes with its tile";
}

TEST_F(SpecialsTest, FiveKeysOnAPresetFifteenLevelFillTheJar) {
    board_test::MarkAidsShown();
    int level = 0;
    for (int l = 13; l <= 300 && level == 0; ++l) {
        if (LevelKeyPreset(l).value_or(-1) == 15 && !GetLevelSpecials(l).keys.empty()) level = l;
    }
    ASSERT_NE(level, 0);
    ASSERT_TRUE(OpenSettled(level));
    EXPECT_EQ(board->jarCountLabel()->getString(), "15/20");
    EXPECT_EQ(board->jarCountLabel()->getTag(), 15);
    const std::vector<int> t = LayOut({1, 1, 1, 2, 2, 2});
    for (int i = 0; i < 5; ++i) board->ShowKey(t[size_t(i)]);
    EXPECT_TRUE(P(t[0]).keyMark->isVisible());
    // The first tap only collects the key; the tile stays.
    Tap(t[0]);
    EXPECT_EQ(board->tileSprite(t[0])->getName(), "");
    EXPECT_FALSE(P(t[0]).keyMark->isVisible());
    EXPECT_EQ(board->jarCountLabel()->getString(), "16/20");
    Tap(t[0]);
    EXPECT_EQ(board->tileSprite(t[0])->getName(), kDone);
    for (int i = 1; i < 5; ++i) Tap(t[size_t(i)]);
    EXPECT_EQ(board->jarCountLabel()->getString(), "20/20");
    EXPECT_EQ(board->jarCountLabel()->getTag(), 20);
}

TEST_F(SpecialsTest, APairInTheRackOpensOneMysteryBoxOfItsKindPerPlacement) {
    const std::vector<int> t = Board({1, 1, 1, 1, 2, 3});
    board->ShowBlushImage(t[2]);
    board->ShowBlushImage(t[3]);
    for (int k : {t[2], t[3]}) {
        EXPECT_EQ(P(k).mystery->getOpacity(), 255);
        EXPECT_EQ(board->tileSprite(k)->getOpacity(), 254);
        EXPECT_FALSE(board->isTakeable(k));
    }
    Place(t[0]);
    EXPECT_EQ(P(t[3]).mystery->getOpacity(), 255) << "one of a kind opens nothing";
    Place(t[1]);
    // The lowest-numbered closed box of the pair's kind opens, one per placement.
    EXPECT_EQ(P(t[3]).mystery->getOpacity(), 0);
    EXPECT_EQ(board->tileSprite(t[3])->getOpacity(), 255);
    EXPECT_EQ(P(t[2]).mystery->getOpacity(), 255);
    Place(t[4]);
    EXPECT_EQ(P(t[2]).mystery->getOpacity(), 0);
    EXPECT_EQ(board->NodesDisagree(), "");
}

TEST_F(SpecialsTest, LightFogThickensBeforeFogSpreads) {
    const std::vector<int> t = Board({1, 2, 3, 4, 5, 6, 7});
    // Two fogged tiles side by side, one light and one thick, with a free neighbour.
    board->ShowFogTile(t[1], 0);
    board->ShowFogTile(t[2], 1);
    // A free tile just below the thick fog: its neighbour through probe B.
    const eng::Vec2 thick = board->tileSprite(t[1])->getPosition();
    Move(t[3], {thick.x, thick.y - 72.f});
    EXPECT_EQ(P(t[1]).fog->getOpacity(), 255);
    EXPECT_EQ(P(t[2]).fog->getOpacity(), 180);
    EXPECT_EQ(board->tileSprite(t[2])->getOpacity(), 254);
    EXPECT_FALSE(board->isTakeable(t[2])) << "light fog blocks like thick fog";
    board->LevelStartStep();  // the probes onto the tiles
    Place(t[5]);
    EXPECT_EQ(P(t[2]).fog->getOpacity(), 255) << "the light fog thickens first";
    EXPECT_EQ(P(t[3]).fog->getOpacity(), 0) << "and nothing spreads yet";
    Place(t[6]);
    EXPECT_EQ(P(t[3]).fog->getOpacity(), 180) << "with no light fog left, it spreads";
    EXPECT_EQ(board->tileSprite(t[3])->getOpacity(), 254);
    EXPECT_EQ(P(t[4]).fog->getOpacity(), 0);
    EXPECT_EQ(board->NodesDisagree(), "");
}

TEST_F(SpecialsTest, ATripleClearsAtMostThreeFogsNewestFirst) {
    const std::vector<int> t = Board({1, 1, 1, 2, 3, 4, 5});
    for (int i : {3, 4, 5, 6}) board->ShowFogTile(t[size_t(i)], 0);
    Place(t[0]);
    Place(t[1]);
    Place(t[2]);
    d().advance(0.5);
    EXPECT_EQ(P(t[3]).fog->getOpacity(), 255) << "the first fogged stays";
    for (int i : {4, 5, 6}) {
        EXPECT_EQ(P(t[size_t(i)]).fog->getOpacity(), 0) << i;
        EXPECT_EQ(board->tileSprite(t[size_t(i)])->getOpacity(), 255) << i;
    }
}

TEST_F(SpecialsTest, BombsCountDownOnTapsWhileFreeAndACoveredOneKeepsItsCount) {
    const std::vector<int> t = Board({1, 2, 3, 4, 5});
    const int bomb = t[3], covered = t[4];
    board->ShowBomb(bomb, 5);
    board->ShowBomb(covered, 5);
    EXPECT_TRUE(P(bomb).bomb->isVisible());
    EXPECT_EQ(P(bomb).bombCounter->getString(), "5");
    MoveOnto(t[0], covered);
    EXPECT_TRUE(board->isTakeable(bomb)) << "a bomb does not keep its tile";
    Place(t[1]);
    EXPECT_EQ(P(bomb).bombCounter->getTag(), 4);
    EXPECT_EQ(P(bomb).bombCounter->getString(), "4");
    EXPECT_EQ(P(covered).bombCounter->getTag(), 5) << "a covered bomb keeps its count";
    Place(bomb);
    EXPECT_FALSE(P(bomb).bomb->isVisible()) << "the bomb goes with its tile";
}

TEST_F(SpecialsTest, TwoBombsAtZeroOnOneTapEndTheLevelOnce) {
    const std::vector<int> t = Board({1, 2, 3});
    board->ShowBomb(t[1], 1);
    board->ShowBomb(t[2], 1);
    Tap(t[0]);
    EXPECT_FALSE(driver->inputOn());
    d().advance(2.4);
    EXPECT_EQ(ChildCount<Level_Failed>(), 0);
    d().advance(0.2);
    EXPECT_EQ(ChildCount<Level_Failed>(), 1) << "the lost popup opens 2.5 s after the tap";
    for (int k : {t[1], t[2]}) {
        EXPECT_LT(board->tileSprite(k)->getPositionY(), -500.f) << "the board drops away";
    }
    d().advance(5.0);
    EXPECT_EQ(ChildCount<Level_Failed>(), 1);
}

TEST_F(SpecialsTest, ABombAtZeroOnTheTapThatFillsTheRackEndsTheLevelOnce) {
    const std::vector<int> t = Board({1, 2, 3, 4, 5, 6, 7, 8});
    board->ShowBomb(t[7], 7);
    for (int i = 0; i < 7; ++i) Tap(t[size_t(i)]);
    d().advance(8.0);
    EXPECT_EQ(ChildCount<Level_Failed>(), 1);
    // The continue plays on from the one popup.
    board->AfterWatchVideo();
    for (eng::Node* n : board->getChildren()) {
        if (dynamic_cast<Level_Failed*>(n)) n->removeFromParent();
    }
    d().advance(3.5);
    while (board->isHoldingInput("AutoMagnet") && d().now() < 30) d().step();
    d().step();
    EXPECT_TRUE(driver->inputOn());
    EXPECT_FALSE(FreeTiles().empty());
}

TEST_F(SpecialsTest, AStackShowsItsCountAndReleasesItsNextTileWhenTheTopIsPlaced) {
    board_test::MarkAidsShown();
    // Level 33: tiles 20 to 24 on tile 20's point, tiles 95 to 98 on tile 95's. While the
    // tiles fly in, the set-up's releases free nothing: touches are on after 1.0 s, yet no tile
    // can be taken before the first pass of the free-tile rule.
    ASSERT_TRUE(Open(33));
    d().advance(1.05);
    EXPECT_TRUE(driver->inputOn());
    EXPECT_TRUE(FreeTiles().empty());
    for (int k = 1; k <= board->tileCount(); ++k) EXPECT_TRUE(P(k).black->isVisible()) << k;
    d().advance(board->entranceDelay() + 0.25);
    const eng::Vec2 point = TilePOS[20];
    for (int k = 20; k <= 23; ++k) {
        EXPECT_TRUE(P(k).makerBadge->isVisible()) << k;
        EXPECT_EQ(P(k).makerBadge->getTag(), 1);
        EXPECT_EQ(P(k).makerCount->getString(), "4") << "four still wait";
        EXPECT_EQ(board->tileSprite(k)->getPosition(), point);
        EXPECT_FALSE(board->isTakeable(k));
    }
    EXPECT_FALSE(P(24).makerBadge->isVisible()) << "the top tile was released at once";
    EXPECT_EQ(board->tileSprite(24)->getPosition(), (eng::Vec2{point.x, point.y - 72.f}));
    EXPECT_EQ(P(97).makerCount->getString(), "3");
    // Nothing else on the board: each placement of the released tile releases the next.
    SendOthersAway({20, 21, 22, 23, 24});
    for (int top = 24; top >= 22; --top) {
        SCOPED_TRACE(top);
        WaitForInput();
        ASSERT_TRUE(board->isTakeable(top));
        TapTile(top);
        d().advance(0.5);
        EXPECT_FALSE(P(top - 1).makerBadge->isVisible());
        EXPECT_EQ(board->tileSprite(top - 1)->getPosition(), (eng::Vec2{point.x, point.y - 72.f}));
        EXPECT_EQ(TilePOS[size_t(top - 1)], (eng::Vec2{point.x, point.y - 72.f}))
            << "its home point moved with it";
        for (int k = 20; k < top - 1; ++k) {
            EXPECT_EQ(P(k).makerCount->getString(), std::to_string(top - 1 - 20)) << k;
        }
    }
    EXPECT_EQ(board->NodesDisagree(), "");
}

TEST_F(SpecialsTest, ARedBugHoldsOneTileUntilTheNextPlacement) {
    board_test::MarkAidsShown();
    ASSERT_TRUE(OpenSettled(111));
    d().advance(0.6);
    auto held = [&] {
        std::vector<int> out;
        for (int k = 1; k <= board->tileCount(); ++k) {
            if (board->model().tile(k).held) out.push_back(k);
        }
        return out;
    };
    std::vector<int> h = held();
    ASSERT_EQ(h.size(), 1u) << "one red bug sits on one tile";
    const int bug = h[0];
    EXPECT_EQ(board->tileSprite(bug)->getOpacity(), 254);
    EXPECT_FALSE(board->isTakeable(bug));
    TapTile(bug);
    EXPECT_NE(board->tileSprite(bug)->getName(), kDone) << "a held tile cannot be taken";
    // The bug is not on a tile that a special dresses.
    const board::TileSpecials& sp = board->model().tile(bug).sp;
    EXPECT_TRUE(sp.cover == 0 && sp.grass == 0 && sp.chain == 0 && !sp.key && !sp.bombShown);
    // A fogged tile stays fogged through the bug's jumps (only the tile it held is let go).
    std::vector<int> free = FreeTiles();
    ASSERT_GE(free.size(), 2u);
    const int fogged = free.front();
    board->ShowFogTile(fogged, 0);
    // The next placement lets it go and it lands elsewhere.
    Place(free.back());
    d().advance(0.6);
    if (!board->model().tile(bug).held) {
        EXPECT_EQ(board->tileSprite(bug)->getOpacity(), 255);
    }
    EXPECT_EQ(held().size(), 1u);
    EXPECT_EQ(board->tileSprite(fogged)->getOpacity(), 254);
    EXPECT_FALSE(board->isTakeable(fogged));
    EXPECT_EQ(board->NodesDisagree(), "");
}

TEST_F(SpecialsTest, TheSheepLandsThreeTimesLeavesWoolAndGoes) {
    board_test::MarkAidsShown();
    ASSERT_TRUE(OpenSettled(156));
    d().advance(0.6);
    auto woolly = [&] {
        int n = 0;
        for (int k = 1; k <= board->tileCount(); ++k) n += board->parts(k).wool->isVisible();
        return n;
    };
    EXPECT_EQ(woolly(), 1) << "the level start's landing";
    for (int k = 1; k <= board->tileCount(); ++k) {
        if (board->parts(k).wool->isVisible()) {
            EXPECT_FALSE(board->isTakeable(k));
        }
    }
    for (int move = 0; move < 3; ++move) {
        std::vector<int> free = FreeTiles();
        ASSERT_FALSE(free.empty());
        Place(free.back());
        d().advance(0.6);
    }
    EXPECT_GE(board->model().sheepLandingsSoFar(), 4);
    d().advance(0.6);
    EXPECT_GE(board->sheepSprite()->getPositionX(), 9000.f) << "the sheep has left";
    EXPECT_EQ(board->NodesDisagree(), "");
}

}  // namespace
