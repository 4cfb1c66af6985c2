// The booster bar, played by taps on its buttons: the magnet's and the wild card's rack cases,
// the undo and three-undo with what they spend, the shuffle's kinds, the locked labels, the
// offers when a booster has run out, the extra-slot button, and the offer's grant on the bar.
#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/Label.h"
#include "game/frame/BoosterCodes.h"
#include "game/outcome/Level_Failed.h"
#include "game/outcome/WatchAds_Popup.h"
#include "tests/game/board/board_test_support.h"

using board_test::BoardTest;

namespace {

// Seven distinct tile kinds for the fixtures. None of them is 23, the kind OthersTakeKind gives
// the rest of the board, so a match by kind has to come from the laid-out tiles.
constexpr int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, G = 7;

class BoosterTest : public BoardTest {
  protected:
    // The marked aids include the unlock keys of the four boosters, so the tests start with an
    // unlocked bar; the locked-label test sets one key back to false at a time.
    void SetUp() override {
        BoardTest::SetUp();
        board_test::MarkAidsShown();
    }

    // A settled level with `board` laid out (top tile first) and every other tile of a kind no
    // fixture uses; the tiles of `rack` are tapped into the rack in that order.
    std::vector<int> Fixture(const std::vector<int>& kinds, const std::vector<int>& rackEntries,
                             int level = 3) {
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(OpenSettled(level));
        std::vector<int> tiles = LayOut(kinds);
        OthersTakeKind(tiles);
        // The entries are indexes into `kinds`, and entry 0 is the tile with the highest number.
        // With n tiles, entries {0, 1} tap tiles n and n - 1.
        for (int i : rackEntries) {
            // Input can still be off after the tap before, so each tap waits for it; otherwise a
            // tile could be missing from the rack.
            WaitForInput();
            TapTile(tiles[size_t(i)]);
        }
        // The last tap gets the same wait and half a second more, so that the caller starts from a
        // rack at rest.
        WaitForInput();
        d().advance(0.5);
        return tiles;
    }

    // Converts the button's position from the board node's space, so the button must be a direct
    // child of that node. The tap goes to a point, whether or not the button is visible there,
    // which the extra-slot test relies on.
    void TapButton(const eng::Node* button) {
        d().tap(board->boardNode()->convertToWorldSpace(button->getPosition()));
    }

    // Looks through the screen's own children, not the board node's, and returns the first offer
    // found, or null when none is open. To tell one offer from two, a test has to count the
    // children itself.
    WatchAds_Popup* Offer() const {
        for (eng::Node* n : board->getChildren()) {
            if (auto* p = dynamic_cast<WatchAds_Popup*>(n)) return p;
        }
        return nullptr;
    }
};

// --- the magnet ---------------------------------------------------------------------------------

struct MagnetCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold no spaces or
    // punctuation.
    const char* name;
    std::vector<int> kinds;   // the laid-out tiles, highest tile number first
    std::vector<int> rack;    // entries of `kinds` tapped into the rack, in order
    std::vector<int> pulled;  // entries the magnet takes
    // Whether the stock of three falls to two.
    bool spends;
};

class MagnetTest : public BoosterTest, public ::testing::WithParamInterface<MagnetCase> {};

TEST_P(MagnetTest, CompletesByTheRackRules) {
    const MagnetCase& c = GetParam();
    // Stored before the level opens, so that the bar comes up with three magnets.
    Inventory::store(Inventory::TotalHint, 3);
    const std::vector<int> tiles = Fixture(c.kinds, c.rack);
    TapButton(board->magnetButton());
    // A pulled tile is expected to carry its Done name almost at once, long before its movement
    // has ended.
    d().advance(0.05);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Checks both directions: a tile must be Done if it was tapped or pulled, and must not be
        // otherwise. In the first case entries 0 and 1 are in the rack and 2 is pulled, so a
        // magnet that also took entry 3 would fail.
        const bool inRack = std::count(c.rack.begin(), c.rack.end(), int(i)) > 0;
        const bool pulled = std::count(c.pulled.begin(), c.pulled.end(), int(i)) > 0;
        EXPECT_EQ(board->tileSprite(tiles[i])->getName() == kDone, inRack || pulled)
            << "entry " << i << " (tile " << tiles[i] << ")";
    }
    // The stock is held twice, in the saved settings and in the running game's global, and both
    // must agree after the use.
    EXPECT_EQ(Persist::ReadInt(Keys::TotalHint), c.spends ? 2 : 3);
    EXPECT_EQ(GameGlobals::TotalHint, c.spends ? 2 : 3);
    EXPECT_EQ(Offer(), nullptr);
    // The nodes are compared with the model once the movement is over.
    d().advance(2.5);
    EXPECT_EQ(board->NodesDisagree(), "");
}

// The free slots decide as much as the kinds do. In SingleWithOneFreeSlot the rack is A, B, C, D,
// E, E, six of seven slots: completing A would take two tiles, completing E takes one, so entry 8,
// the last E, is pulled. In EmptyRack four C tiles lie on the board besides A and B, and the three
// with the highest numbers go, entries 0, 2 and 4, while entry 5 stays.
INSTANTIATE_TEST_SUITE_P(
    Rack, MagnetTest,
    ::testing::Values(
        // [A, A] with two more A: the one with the highest tile number.
        MagnetCase{"PairFromTheHighestTile", {A, A, A, A, B}, {0, 1}, {2}, true},
        // [A, B, B] with two A and one B left: slot 1 first, both A.
        MagnetCase{"SlotOneFirst", {A, B, B, A, A, B}, {0, 1, 2}, {3, 4}, true},
        // A single A in slot 1 and one free slot: not A (two are needed); the later pair is.
        MagnetCase{
            "SingleWithOneFreeSlot", {A, B, C, D, E, E, A, A, E}, {0, 1, 2, 3, 4, 5}, {8}, true},
        // Six singles, one free slot: nothing, and nothing spent.
        MagnetCase{"SixSingles", {A, B, C, D, E, F, A, A, B, B}, {0, 1, 2, 3, 4, 5}, {}, false},
        // Empty rack: three of the highest board tile's kind, spent.
        MagnetCase{"EmptyRack", {C, A, C, B, C, C}, {}, {0, 2, 4}, true},
        // Empty rack, no third tile of the top kind: spent all the same.
        MagnetCase{"EmptyRackNothingToPull", {G, A, B}, {}, {}, true}),
    [](const ::testing::TestParamInfo<MagnetCase>& i) { return std::string(i.param.name); });

TEST_F(BoosterTest, AGluedTileTheMagnetPullsLeavesItsPartnerUnglued) {
    Inventory::store(Inventory::TotalHint, 1);
    // Entries 2 (A) and 3 (B) are glued; the rack holds [A, A].
    const std::vector<int> tiles = Fixture({A, A, A, B, C}, {});
    // The glue is put on after the layout and before the first tap, which is why the fixture is
    // asked for an empty rack and the two A tiles are tapped here. Entry 2 is then the one A left,
    // so the magnet has to take a glued tile.
    board->GumHideMethod(tiles[2], tiles[3], 1);
    for (int i : {0, 1}) {
        WaitForInput();
        TapTile(tiles[size_t(i)]);
    }
    WaitForInput();
    TapButton(board->magnetButton());
    d().advance(0.05);
    EXPECT_EQ(board->tileSprite(tiles[2])->getName(), kDone);
    EXPECT_EQ(board->tileSprite(tiles[3])->getName(), "") << "the partner stays";
    EXPECT_EQ(board->parts(tiles[3]).glueMarker->getName(), kGlueDissolved);
    // The glue picture must go from both tiles, the pulled one and the one left on the board.
    for (int i : {2, 3}) EXPECT_FALSE(board->parts(tiles[size_t(i)]).glueIcon->isVisible());
    d().advance(2.5);
    // Checked after the movement: the partner can now be taken by itself, without the tile it was
    // glued to.
    EXPECT_TRUE(board->isTakeable(tiles[3])) << "a plain tile now";
}

// --- undo, three-undo, shuffle -----------------------------------------------------------------

TEST_F(BoosterTest, UndoAndThreeUndoReturnTheLastTilesAndSpendOnce) {
    // `returned` is how many of the last tapped tiles come back, and `spent` is how much the stock
    // falls, which is one per use however many tiles return.
    struct Case {
        const char* name;
        OfferCode booster;
        int inRack;
        bool freeTag;
        int returned;
        int spent;
    };
    // Three-undo returns up to three tiles: two of two, three of four. Under the free tag tiles
    // return and nothing is spent; on an empty rack nothing returns and nothing is spent.
    for (const Case& c : std::vector<Case>{
             {"undo", OfferCode::Undo, 3, false, 1, 1},
             {"three-undo with two tiles", OfferCode::ThreeUndo, 2, false, 2, 1},
             {"three-undo with four tiles", OfferCode::ThreeUndo, 4, false, 3, 1},
             {"undo under the free tag", OfferCode::Undo, 2, true, 1, 0},
             {"three-undo under the free tag", OfferCode::ThreeUndo, 2, true, 2, 0},
             {"undo of an empty rack", OfferCode::Undo, 0, false, 0, 0},
         }) {
        SCOPED_TRACE(c.name);
        const bool three = c.booster == OfferCode::ThreeUndo;
        const auto counter = three ? Inventory::TotalThreeUndo : Inventory::TotalUndo;
        // The free-tag cases start with a stock of zero, so the use can come from nothing but the
        // tag; a tag that was ignored would show as an open offer or as tiles that stay.
        Inventory::store(counter, c.freeTag ? 0 : 2);
        std::vector<int> entries;
        for (int i = 0; i < c.inRack; ++i) entries.push_back(i);
        const std::vector<int> tiles = Fixture({A, B, C, D, E}, entries);
        if (c.freeTag) board->GiveFreeUse(c.booster);
        TapButton(three ? board->threeUndoButton() : board->undoButton());
        d().step();
        // Input goes off for the return and is back within 1.1 s. This holds for the empty rack
        // too.
        EXPECT_FALSE(driver->inputOn());
        d().advance(1.1);
        EXPECT_TRUE(driver->inputOn());
        EXPECT_EQ(Offer(), nullptr);
        for (int i = 0; i < c.inRack; ++i) {
            // The last tapped tiles come back first. With four in the rack and three returned,
            // entries 1 to 3 are back and entry 0 stays Done. The kinds all differ, so no triple
            // can clear the rack meanwhile.
            const bool back = i >= c.inRack - c.returned;
            const int k = tiles[size_t(i)];
            EXPECT_EQ(board->tileSprite(k)->getName(), back ? kUnSet : kDone) << "entry " << i;
            // The expected point repeats LayOut's formula for its first row, which is enough for
            // five tiles: entry 2 stands at x = -250 + 200 = -50, y = 200.
            if (back) {
                // Where the fixture laid it out.
                EXPECT_EQ(board->tileSprite(k)->getPosition(),
                          (eng::Vec2{-250.f + 100.f * float(i), 200.f}));
            }
        }
        EXPECT_EQ(board->model().rackCount(), c.inRack - c.returned);
        // Gives 1 after a paid use, 0 under the free tag and 2 for the empty rack, so the label is
        // compared with "1" only where something was spent.
        const int left = (c.freeTag ? 0 : 2) - c.spent;
        EXPECT_EQ(Persist::ReadInt(Inventory::key(counter)), left);
        if (c.spent > 0) {
            EXPECT_EQ(board->countLabelOf(c.booster)->getString(), "1");
        }
        EXPECT_EQ(board->NodesDisagree(), "");
    }
}

TEST_F(BoosterTest, AnUndoneMakerTileGoesBackToItsStackPoint) {
    Inventory::store(Inventory::TotalUndo, 1);
    // Level 33: tiles 20 to 24 on tile 20's point, the top tile released one row below it.
    ASSERT_TRUE(OpenSettled(33));
    // Clears away whatever could cover the stack, while the five named tiles keep their places and
    // specials.
    SendOthersAway({20, 21, 22, 23, 24});
    // Read before the tap, as the point the undo must restore exactly. It is not the stack's own
    // point, since the released tile stands one row lower.
    const eng::Vec2 from = board->tileSprite(24)->getPosition();
    ASSERT_NE(from, (eng::Vec2{0, 0}));
    WaitForInput();
    ASSERT_TRUE(board->isTakeable(24));
    TapTile(24);
    d().advance(0.6);
    TapButton(board->undoButton());
    d().advance(0.6);
    EXPECT_EQ(board->tileSprite(24)->getName(), kUnSet);
    EXPECT_EQ(board->tileSprite(24)->getPosition(), from) << "back where it left from";
    EXPECT_EQ(Persist::ReadInt(Keys::TotalUndo), 0);
}

TEST_F(BoosterTest, TheShuffleKeepsTheKindsAndIsPaidOnTheTap) {
    Inventory::store(Inventory::TotalShuffle, 2);
    ASSERT_TRUE(OpenSettled(3));
    // Two tiles go into the rack first, so that the test can tell the board's kinds, which may
    // move, from the rack's, which must not.
    for (int i = 0; i < 2; ++i) {
        WaitForInput();
        TapTile(FreeTiles().back());
    }
    WaitForInput();
    d().advance(0.5);
    // Counts the tiles of each kind, either those named Done or the others. Equal counts before
    // and after mean that kinds were exchanged and none was made or lost.
    auto kinds = [&](bool inRack) {
        std::map<int, int> m;
        for (int k = 1; k <= board->tileCount(); ++k) {
            if ((board->tileSprite(k)->getName() == kDone) == inRack) ++m[board->kindOf(k)];
        }
        return m;
    };
    const auto boardBefore = kinds(false);
    const std::vector<int> rackBefore = RackKinds(7);
    std::vector<int> before;
    // The same kinds in tile order. The counts can't show whether anything moved; this list can,
    // and because the rack is checked to be unchanged, a difference comes from the board.
    for (int k = 1; k <= board->tileCount(); ++k) before.push_back(board->kindOf(k));
    TapButton(board->shuffleButton());
    d().step();
    EXPECT_FALSE(driver->inputOn());
    // Read one step after the tap, while input is still off: the payment doesn't wait for the
    // animation.
    EXPECT_EQ(Persist::ReadInt(Keys::TotalShuffle), 1);
    EXPECT_EQ(board->countLabelOf(OfferCode::Shuffle)->getString(), "1");
    d().advance(1.1);
    EXPECT_TRUE(driver->inputOn());
    EXPECT_EQ(kinds(false), boardBefore);
    EXPECT_EQ(RackKinds(7), rackBefore);
    std::vector<int> after;
    for (int k = 1; k <= board->tileCount(); ++k) after.push_back(board->kindOf(k));
    EXPECT_NE(after, before) << "the board's kinds moved";
    EXPECT_EQ(board->NodesDisagree(), "");
}

// On the 144-tile level a shuffle changes more kinds than one result lists: every tile still
// shows the kind the model gave it.
TEST_F(BoosterTest, AShuffleOfTheLargestBoardShowsEveryNewKind) {
    Inventory::store(Inventory::TotalShuffle, 1);
    ASSERT_TRUE(OpenSettled(128));
    // The loops below count to 144, so a level with another number of tiles stops the test here.
    ASSERT_EQ(board->tileCount(), 144);
    d().advance(2.0);  // the bombs' introduction
    WaitForInput();
    std::vector<int> before;
    for (int k = 1; k <= 144; ++k) before.push_back(board->kindOf(k));
    TapButton(board->shuffleButton());
    EXPECT_EQ(Persist::ReadInt(Keys::TotalShuffle), 0);
    d().advance(1.1);
    int changed = 0;
    for (int k = 1; k <= 144; ++k) changed += board->kindOf(k) != before[size_t(k - 1)] ? 1 : 0;
    // Makes sure that the case is really reached: with no more changes than one result can list,
    // the comparison of nodes and model below would prove nothing about the rest.
    EXPECT_GT(changed, board::kResultChanges);
    EXPECT_EQ(board->NodesDisagree(), "");
}

// After a continue the shuffle turns the board over; the free-tile pass waits until it ends, and
// the blocked overlays say what the model says on every frame.
TEST_F(BoosterTest, TheContinuesFreeTilePassFollowsItsShuffle) {
    // Seven kinds fill the rack; an eighth pair lies on the board, one over the other.
    const std::vector<int> tiles = Fixture({A, B, C, D, E, F, G, 8, 8}, {});
    // Tile numbers fall with the entry, so entry 7 has the higher number and lies on top, and
    // entry 8 is the covered one. The move comes after the fixture, whose layout would otherwise
    // put the tiles side by side again.
    MoveOnto(tiles[8], tiles[7]);
    // Seven different kinds in seven slots make no triple, so the seventh tap loses the level.
    for (int i = 0; i < 7; ++i) {
        WaitForInput();
        TapTile(tiles[size_t(i)]);
    }
    Level_Failed* lost = nullptr;
    // Steps frame by frame for about 8 s at most and stops as soon as the loss popup is a child of
    // the screen.
    for (double t = 0; t < 8 && !lost; t += 1.0 / 60) {
        d().step();
        for (eng::Node* n : board->getChildren()) {
            if (auto* p = dynamic_cast<Level_Failed*>(n)) lost = p;
        }
    }
    ASSERT_NE(lost, nullptr);
    // The continue is called directly and the popup taken away by hand, so the two seconds that
    // follow begin at the continue itself.
    board->AfterWatchVideo();
    lost->removeFromParent();
    const double start = d().now();
    while (d().now() - start < 2.0) {
        d().step();
        // Compared on each step and not just at the end, because an overlay that is wrong for a
        // few frames during the turn would be right again later.
        ASSERT_EQ(board->NodesDisagree(), "") << "at " << d().now() - start << " s";
    }
    EXPECT_TRUE(board->parts(tiles[8]).black->isVisible()) << "still covered";
}

// --- run out, locked, extra slot, the offer's grant ---------------------------------------------

TEST_F(BoosterTest, ABoosterThatRanOutOpensItsOffer) {
    struct Case {
        OfferCode code;
        Inventory::Counter counter;
    };
    for (const Case& c : std::vector<Case>{{OfferCode::Magnet, Inventory::TotalHint},
                                           {OfferCode::Undo, Inventory::TotalUndo},
                                           {OfferCode::Shuffle, Inventory::TotalShuffle},
                                           {OfferCode::ThreeUndo, Inventory::TotalThreeUndo}}) {
        SCOPED_TRACE(Code(c.code));
        // Set to zero before the level opens, so the count label reads "+" from the start and the
        // tap leads to the offer instead of a use.
        Inventory::store(c.counter, 0);
        const std::vector<int> tiles = Fixture({A, B, C}, {0, 1});
        const eng::Sprite* button = c.code == OfferCode::Magnet    ? board->magnetButton()
                                    : c.code == OfferCode::Undo    ? board->undoButton()
                                    : c.code == OfferCode::Shuffle ? board->shuffleButton()
                                                                   : board->threeUndoButton();
        EXPECT_EQ(board->countLabelOf(c.code)->getString(), "+");
        TapButton(button);
        d().step();
        WatchAds_Popup* offer = Offer();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getLocalZOrder(), kNoticeDepth);
        EXPECT_EQ(GameGlobals::WatchAdsSelected, Code(c.code));
        // The two tiles put in the rack are what an undo could have returned, so an unchanged
        // count shows that the tap did nothing but open the offer.
        EXPECT_EQ(board->model().rackCount(), 2) << "no tile moved";
        // Bought: one more, and the button pops.
        Inventory::store(Inventory::Total_Diamond, 30);
        d().advance(1.1);
        d().tapNode(offer->buyButton());
        d().advance(0.4);
        EXPECT_EQ(Offer(), nullptr);
        EXPECT_EQ(Persist::ReadInt(Inventory::key(c.counter)), 1);
        // The purchase is already in the saved stock while the button is still at scale 0; the pop
        // that brings it to full size follows it.
        EXPECT_EQ(button->getScale(), 0.f) << "the granted booster pops in";
        d().advance(1.2);
        EXPECT_EQ(button->getScale(), 1.f);
        EXPECT_EQ(board->countLabelOf(c.code)->getString(), "1");
    }
}

TEST_F(BoosterTest, ALockedBoosterSaysWhereItUnlocks) {
    struct Case {
        const char* key;
        OfferCode code;
        const char* text;
    };
    for (const Case& c :
         std::vector<Case>{{Keys::UndoUnLock, OfferCode::Undo, "UNLOCK AT\n LEVEL 6"},
                           {Keys::ShuffleUnLock, OfferCode::Shuffle, "UNLOCK AT\n LEVEL 7"},
                           {Keys::HintUnLock, OfferCode::Magnet, "UNLOCK AT\n LEVEL 9"},
                           {Keys::ThreeUndoUnLock, OfferCode::ThreeUndo, "UNLOCK AT\n LEVEL 10"}}) {
        SCOPED_TRACE(c.text);
        // One booster is locked per pass, and its key is set back to true at the end, so that the
        // next pass has a single locked booster again.
        Persist::WriteBool(c.key, false);
        // With three of everything in stock a tap can't fail for want of boosters, and a use that
        // slipped through the lock would show in the counts below.
        Inventory::store(Inventory::TotalHint, 3);
        Inventory::store(Inventory::TotalUndo, 3);
        Inventory::store(Inventory::TotalShuffle, 3);
        Inventory::store(Inventory::TotalThreeUndo, 3);
        Fixture({A, B, C}, {0});
        // The button is reached as the parent of its count label, so the case needs no more than
        // the booster's code.
        const eng::Node* button = board->countLabelOf(c.code)->getParent();
        ASSERT_EQ(button->getOpacity(), 254);
        // Searches anew at each call, because the labels come and go, and matches the exact text.
        // The first one found is taken as the older label.
        auto labels = [&] {
            std::vector<eng::Label*> out;
            for (eng::Node* n : board->boardNode()->getChildren()) {
                if (auto* l = dynamic_cast<eng::Label*>(n); l && l->getString() == c.text)
                    out.push_back(l);
            }
            return out;
        };
        TapButton(button);
        d().advance(0.1);
        TapButton(button);
        ASSERT_EQ(labels().size(), 2u) << "each tap its own label";
        d().advance(0.5);
        EXPECT_GT(labels()[0]->getPositionX(), button->getPositionX() + 100.f) << "to the right";
        // By now 1.7 s have passed since the first tap and 1.6 s since the second, so both labels
        // are past their 1.5 s.
        d().advance(1.1);
        EXPECT_TRUE(labels().empty()) << "gone after 1.5 s";
        EXPECT_EQ(board->model().rackCount(), 1);
        EXPECT_EQ(Offer(), nullptr);
        for (const char* k : {"TotalHint", "TotalUndo", "TotalShuffle", "TotalThreeUndo"})
            EXPECT_EQ(Persist::ReadInt(k), 3) << k;
        Persist::WriteBool(c.key, true);
    }
}

TEST_F(BoosterTest, TheExtraSlotButtonActsOnlyWhereItShows) {
    // Level 3: the button is hidden; a tap where it would be opens nothing.
    Fixture({A, B}, {});
    ASSERT_FALSE(board->extraSlotButton()->isVisible());
    TapButton(board->extraSlotButton());
    d().advance(0.3);
    EXPECT_EQ(Offer(), nullptr);
    // Calls the reward's handler directly, with no offer open: the level's limit must hold even
    // then.
    board->AfterWatchAdTile();
    EXPECT_EQ(board->rackCapacity(), 7) << "no eighth slot on a seven-slot level";
    // Level 29: the offer opens at depth 1000; after the video the button is spent.
    Fixture({A, B}, {}, 29);
    ASSERT_TRUE(board->extraSlotButton()->isVisible());
    TapButton(board->extraSlotButton());
    d().advance(0.3);
    WatchAds_Popup* offer = Offer();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getLocalZOrder(), kPopupDepth);
    EXPECT_EQ(GameGlobals::WatchAdsSelected, 7);
    d().advance(1.1);
    d().tapNode(offer->videoButton());
    // The reward comes from the host once the video button has been tapped, and the eighth slot is
    // there one step later.
    th->reportReward();
    d().step();
    EXPECT_EQ(board->rackCapacity(), 8);
    EXPECT_EQ(board->extraSlotButton()->getOpacity(), 0);
    d().advance(1.0);
    TapButton(board->extraSlotButton());
    d().advance(0.3);
    int offers = 0;
    // Counts the offers instead of calling Offer, which stops at the first. The offer used above
    // is still a child of the screen, so one is the right number and a second would mean that the
    // spent button acted.
    for (eng::Node* n : board->getChildren()) offers += dynamic_cast<WatchAds_Popup*>(n) ? 1 : 0;
    EXPECT_EQ(offers, 1) << "the spent button opens nothing more";
}

// The counter runs on from one opening to the next, so the order of the cases matters. With no
// magnets the first opening shows nothing and the second shows the offer; two openings with one
// magnet show none; a stock of -2 counts as empty, and the sixth opening shows the offer again.
TEST_F(BoosterTest, TheStartOfLevelMagnetOfferComesEverySecondLevel) {
    GameGlobals::PopupShowCNT = 0;
    struct Case {
        int hints;
        bool offered;
    };
    for (const Case& c : std::vector<Case>{
             {0, false}, {0, true}, {1, false}, {1, false}, {-2, false}, {-2, true}}) {
        Inventory::store(Inventory::TotalHint, c.hints);
        ASSERT_TRUE(Open(3));
        d().advance(1.05);
        WatchAds_Popup* offer = Offer();
        EXPECT_EQ(offer != nullptr, c.offered) << "check " << GameGlobals::PopupShowCNT;
        if (offer) {
            EXPECT_EQ(GameGlobals::WatchAdsSelected, 1);
            EXPECT_EQ(offer->getLocalZOrder(), kNoticeDepth);
        }
    }
}

// --- the wild card
// --------------------------------------------------------------------------------

struct WildCase {
    const char* name;
    std::vector<int> kinds;
    std::vector<int> rack;
    int taken;  // entry the card takes, -1 for none
};

class WildCardTest : public BoosterTest, public ::testing::WithParamInterface<WildCase> {};

TEST_P(WildCardTest, CompletesAnAdjacentPair) {
    const WildCase& c = GetParam();
    // Level 142 is used because it has the wild card on its board.
    const std::vector<int> tiles = Fixture(c.kinds, c.rack, 142);
    eng::Sprite* card = board->wildCardButton();
    const eng::Vec2 at = card->getPosition();
    // The card is at full opacity while the rack holds a pair it can complete, and at 254 while it
    // doesn't.
    EXPECT_EQ(card->getOpacity(), c.taken >= 0 ? 255 : 254);
    TapButton(card);
    d().advance(0.25);
    if (c.taken < 0) {
        EXPECT_EQ(card->getPosition(), at) << "the card stays";
        EXPECT_EQ(board->model().rackCount(), int(c.rack.size()));
        // The remaining checks are about a taken tile, and entry -1 would not be a valid index.
        return;
    }
    const int k = tiles[size_t(c.taken)];
    EXPECT_EQ(board->tileSprite(k)->getName(), kDone);
    EXPECT_FALSE(board->parts(k).icon->isVisible()) << "dressed as the card";
    EXPECT_GT(card->getPositionX(), 5000.f) << "the card is gone";
    d().advance(1.5);
    // The tile played as the card joins the pair and all three leave: 3 + 1 - 3 = 1 for a rack of
    // three, and 6 + 1 - 3 = 4 for PairAtTheEnd.
    EXPECT_EQ(board->model().rackCount(), int(c.rack.size()) - 2) << "the pair and the card vanish";
    EXPECT_EQ(card->getOpacity(), 254);
}

// The pair may stand before or after the single tile. NoTwoAlike has another A and B on the board,
// yet the card can't complete a single. In PairAtTheEnd the tile from the board takes the seventh
// and last slot.
INSTANTIATE_TEST_SUITE_P(
    Rack, WildCardTest,
    ::testing::Values(WildCase{"PairThenSingle", {A, A, B, A, B, B}, {0, 1, 2}, 3},
                      WildCase{"SingleThenPair", {B, A, A, A, B}, {0, 1, 2}, 3},
                      WildCase{"NoTwoAlike", {A, B, C, A, B}, {0, 1, 2}, -1},
                      // The pair in slots 5 and 6, the last slot free.
                      WildCase{"PairAtTheEnd", {A, B, C, D, E, E, E}, {0, 1, 2, 3, 4, 5}, 6}),
    [](const ::testing::TestParamInfo<WildCase>& i) { return std::string(i.param.name); });

TEST_F(BoosterTest, TheWildCardArrivesWithItsEntrance) {
    ASSERT_TRUE(Open(142));
    eng::Sprite* card = board->wildCardButton();
    EXPECT_EQ(card->getPosition(), (eng::Vec2{-316, 270}));
    // Just after the entrance delay and one second more, when the card's own entrance has begun;
    // 1.5 s later it must be over.
    d().advance(board->entranceDelay() + 1.0 + 0.05);
    EXPECT_FALSE(card->isVisible()) << "hidden while the big card turns";
    d().advance(1.5);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->getOpacity(), 254) << "dimmed: no pair in the rack";
}

}  // namespace
