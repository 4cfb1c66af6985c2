// No dead ends on the board: every booster tapped at every awkward moment (the entrance's
// flight, the first free-tile pass, the moment after a triple, the loss fall, just after a
// continue) leaves a tile to take or an ended level; a board whose last tiles are all kept by
// specials is lost with its reason and opened again by the continue; the booster tutorials of
// levels 9 and 10 point only once their button can act; a tile maker's badge counts what still
// waits after the magnet took one of its tiles.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "game/board/BoardModel.h"
#include "game/outcome/Booster_UnLock.h"
#include "game/outcome/Level_Completed.h"
#include "game/outcome/Level_Failed.h"
#include "tests/game/board/board_test_support.h"

using board::HandTile;
using board_test::BoardTest;

namespace {

constexpr int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, G = 7;

class DeadEndTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        board_test::MarkAidsShown();
        for (auto c : {Inventory::TotalHint, Inventory::TotalUndo, Inventory::TotalShuffle,
                       Inventory::TotalThreeUndo}) {
            Inventory::store(c, 5);
        }
        Inventory::store(Inventory::Total_Diamond, 500);
    }

    template <class T>
    T* Popup() const {
        for (eng::Node* n : board->getChildren()) {
            if (auto* p = dynamic_cast<T*>(n)) return p;
        }
        return nullptr;
    }

    void TapButton(const eng::Node* button) {
        d().tap(board->boardNode()->convertToWorldSpace(button->getPosition()));
    }

    // A board of the given kinds, highest tile number first, in a row of free tiles; every other
    // tile cleared. `sp` gives specials by entry.
    std::vector<int> Lay(const std::vector<int>& kinds,
                         const std::vector<board::TileSpecials>& sp = {}) {
        const int n = board->tileCount();
        std::vector<HandTile> hand(static_cast<size_t>(n));
        for (HandTile& h : hand) h.onBoard = false;
        std::vector<int> tiles;
        for (size_t i = 0; i < kinds.size(); ++i) {
            const int k = n - static_cast<int>(i);
            HandTile& h = hand[static_cast<size_t>(k - 1)];
            // Two rows with wide gaps: no tile is another's neighbour.
            h.at = {-250.f + 160.f * float(i % 4), 180.f - 200.f * float(i / 4)};
            h.kind = kinds[i];
            h.onBoard = true;
            if (i < sp.size()) h.sp = sp[i];
            tiles.push_back(k);
        }
        board->LayOutByHand(hand);
        return tiles;
    }

    // The rules a player relies on at every moment: no tile past the rack, and the nodes say
    // what the model holds.
    void ExpectSoundRack() {
        const board::BoardModel& m = board->model();
        for (int s = m.rackCapacity() + 2; s < board::kModelRackEntries; ++s)
            EXPECT_EQ(m.rackKind(s), 0) << "slot " << s;
        EXPECT_LE(m.rackCount(), m.rackCapacity() + 1);
        EXPECT_EQ(board->NodesDisagree(), "");
    }

    // After a while: the level goes on with a tile to take, or it has ended.
    void ExpectAWayOn(const char* what) {
        d().advance(6.0);
        ExpectSoundRack();
        const bool ended = Popup<Level_Failed>() || Popup<Level_Completed>() ||
                           board->model().end() != board::EndState::None;
        EXPECT_TRUE(ended || board->model().CanTakeAny()) << what << ": no tile to take";
        if (!ended && board->model().rackCount() <= board->model().rackCapacity()) {
            // And on a board at rest the rack is packed.
            bool gap = false;
            for (int s = 1; s <= board->model().rackCapacity(); ++s) {
                if (board->rackKind(s) == 0)
                    gap = true;
                else
                    EXPECT_FALSE(gap) << what << ": a gap before slot " << s;
            }
        }
    }
};

// --- boosters at every moment --------------------------------------------------------------------

enum class Moment { FlyIn, FirstPass, AfterTriple, LossFall, AfterContinue };

struct BoosterMoment {
    Moment moment;
    const char* booster;  // "undo", "three-undo", "magnet", "shuffle"
};

std::string Name(const ::testing::TestParamInfo<BoosterMoment>& info) {
    static const char* moments[] = {"FlyIn", "FirstPass", "AfterTriple", "LossFall",
                                    "AfterContinue"};
    std::string b = info.param.booster;
    std::erase(b, '-');
    return std::string(moments[static_cast<int>(info.param.moment)]) + "_" + b;
}

class BoosterMomentTest : public DeadEndTest, public ::testing::WithParamInterface<BoosterMoment> {
  protected:
    const eng::Node* Button(const std::string& b) const {
        if (b == "undo") return board->undoButton();
        if (b == "three-undo") return board->threeUndoButton();
        if (b == "magnet") return board->magnetButton();
        return board->shuffleButton();
    }

    // Fills the rack with seven kinds (no triple): the loss begins.
    void FillTheRack() {
        const std::vector<int> tiles = Lay({A, B, C, D, E, F, G, A, A});
        for (int i = 0; i < 7; ++i) {
            WaitForInput();
            TapTile(tiles[size_t(i)]);
        }
    }
};

TEST_P(BoosterMomentTest, LeavesATileToTakeOrAResult) {
    const BoosterMoment& c = GetParam();
    const eng::Node* button = nullptr;
    switch (c.moment) {
        case Moment::FlyIn:
            // Level 20 flies in; touches come on after 1.0 s, the first pass at D + 1.0 s.
            ASSERT_TRUE(Open(20));
            d().advance(1.05);
            ASSERT_FALSE(board->model().freeRuleOn()) << "the tiles still fly";
            break;
        case Moment::FirstPass:
            ASSERT_TRUE(Open(20));
            d().advance(board->entranceDelay() + 1.0);
            break;
        case Moment::AfterTriple: {
            ASSERT_TRUE(OpenSettled(3));
            // A, A, then B, then the third A: the triple leaves slots 1 to 3 empty before B.
            const std::vector<int> tiles = Lay({A, A, B, A, C, C, B, B, C});
            for (int i : {0, 1, 2, 3}) {
                WaitForInput();
                TapTile(tiles[size_t(i)]);
            }
            ASSERT_TRUE(driver->stepUntil(
                [this] { return board->rackKind(1) == 0 && board->model().rackCount() > 0; }, 2.0))
                << "the triple's gap";
            break;
        }
        case Moment::LossFall:
            ASSERT_TRUE(OpenSettled(3));
            FillTheRack();
            d().advance(0.6);
            break;
        case Moment::AfterContinue:
            ASSERT_TRUE(OpenSettled(3));
            FillTheRack();
            ASSERT_TRUE(
                driver->stepUntil([this] { return Popup<Level_Failed>() != nullptr; }, 10.0));
            d().advance(2.6);  // its buttons have come in
            d().tapNode(Popup<Level_Failed>()->playOnButton());
            ASSERT_TRUE(driver->stepUntil([this] { return driver->inputOn(); }, 4.0));
            break;
    }
    button = Button(c.booster);
    TapButton(button);
    ExpectSoundRack();
    // A quick second tap, as an impatient player makes.
    d().advance(0.1);
    TapButton(button);
    ExpectAWayOn(c.booster);
    // The press leaves every button at its resting size.
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.0f);
}

std::vector<BoosterMoment> AllMoments() {
    std::vector<BoosterMoment> out;
    for (Moment m : {Moment::FlyIn, Moment::FirstPass, Moment::AfterTriple, Moment::LossFall,
                     Moment::AfterContinue}) {
        for (const char* b : {"undo", "three-undo", "magnet", "shuffle"}) out.push_back({m, b});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryMoment, BoosterMomentTest, ::testing::ValuesIn(AllMoments()), Name);

// The entrance's first free-tile pass runs whatever a booster asked for meanwhile.
TEST_F(DeadEndTest, AnUndoDuringTheFlightLeavesTheFirstPassInPlace) {
    for (const char* which : {"undo", "three-undo"}) {
        SCOPED_TRACE(which);
        ASSERT_TRUE(Open(20));
        d().advance(1.05);
        TapButton(std::string(which) == "undo" ? board->undoButton() : board->threeUndoButton());
        d().advance(board->entranceDelay() + 4.0 - 1.05);
        EXPECT_FALSE(FreeTiles().empty());
    }
}

// --- the rack after a triple (the model's rules) -------------------------------------------------

TEST(RackAfterTripleTest, TheRackNeverHoldsATilePastItsSlots) {
    // Tiles 1..12 side by side; kinds by tile number.
    struct Case {
        const char* name;
        std::vector<int> kinds;  // of tiles 12 down to 1
        std::vector<int> taps;   // tiles tapped, staged: the close-up waits
        std::function<board::MoveResult(board::BoardModel&)> booster;
    };
    const std::vector<Case> cases = {
        {"magnet",
         {A, A, B, A, B, C, D, E, F, G, C, D},
         {12, 11, 10, 9},
         [](board::BoardModel& m) { return m.Magnet(board::BoardModel::Timing::Staged); }},
        {"tap joining its kind",
         {A, A, B, C, D, E, A, B, F, F, G, G},
         {12, 11, 10, 9, 8, 7, 6},
         [](board::BoardModel& m) { return m.Take(5, board::BoardModel::Timing::Staged); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<board::Point> homes;
        std::vector<int> kinds(12);
        for (int k = 1; k <= 12; ++k) homes.push_back({-600.f + 100.f * float(k), 0.f});
        for (int k = 12; k >= 1; --k) kinds[size_t(k - 1)] = c.kinds[size_t(12 - k)];
        board::BoardModel m;
        m.SetupPlain(3, homes.data(), kinds.data(), 12);
        for (int t : c.taps) {
            ASSERT_TRUE(m.Take(t, board::BoardModel::Timing::Staged).ok()) << "tap " << t;
        }
        // The close-up removes the first triple and leaves its gap for 0.2 s.
        const board::MoveResult closeUp = m.CloseUp();
        ASSERT_EQ(closeUp.tripleCount, 1);
        c.booster(m);
        for (int s = m.rackCapacity() + 1; s < board::kModelRackEntries; ++s)
            EXPECT_EQ(m.rackKind(s), 0) << "slot " << s;
        while (m.CloseUp().tripleCount > 0) {
        }
        bool gap = false;
        for (int s = 1; s <= m.rackCapacity(); ++s) {
            if (m.rackKind(s) == 0)
                gap = true;
            else
                EXPECT_FALSE(gap) << "a gap before slot " << s;
        }
    }
}

// --- a frozen board ------------------------------------------------------------------------------

// Every special that keeps a free tile freezes a board that holds nothing else.
TEST(FrozenModelTest, ABoardWhoseFreeTilesAreAllKeptIsLost) {
    struct Case {
        const char* name;
        std::function<void(board::TileSpecials&)> keep;
        bool frozen;
    };
    const std::vector<Case> cases = {
        {"grass", [](board::TileSpecials& s) { s.grass = 2; }, true},
        {"chain", [](board::TileSpecials& s) { s.chain = 1; }, true},
        {"curtain",
         [](board::TileSpecials& s) {
             s.curtainShown = true;
             s.curtainShut = true;
             s.curtainTag = 2;
         },
         true},
        {"mystery box", [](board::TileSpecials& s) { s.mysteryClosed = true; }, true},
        {"ice", [](board::TileSpecials& s) { s.cover = 3; }, true},
        {"gift",
         [](board::TileSpecials& s) {
             s.cover = 1;
             s.gift = true;
         },
         true},
        {"a key (a tap collects it)", [](board::TileSpecials& s) { s.key = true; }, false},
        {"nothing", [](board::TileSpecials&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board::BoardModel m;
        const std::vector<board::Point> homes(9, board::Point{0.f, 0.f});
        const std::vector<int> kinds(9, A);
        m.SetupPlain(3, homes.data(), kinds.data(), 9);
        std::vector<HandTile> hand(9);
        for (HandTile& h : hand) h.onBoard = false;
        for (int i : {6, 7, 8}) {  // tiles 7 to 9, far apart
            hand[size_t(i)].at = {-400.f + 400.f * float(i - 6), 0.f};
            hand[size_t(i)].kind = A;
            hand[size_t(i)].onBoard = true;
            c.keep(hand[size_t(i)].sp);
        }
        m.LayOutByHand(hand.data(), 9);
        EXPECT_EQ(m.Frozen(), c.frozen);
        const board::MoveResult r = m.Freeze();
        EXPECT_EQ(r.ok(), c.frozen);
        EXPECT_EQ(m.end(), c.frozen ? board::EndState::LostFrozen : board::EndState::None);
        if (!c.frozen) continue;
        EXPECT_EQ(m.Take(9).refusal, board::Refusal::Ended);
        // Play on: the latch clears, and the automatic magnet, with nothing in the rack to
        // complete, pulls the board's kind out from under its specials.
        ASSERT_TRUE(m.Continue().ok());
        EXPECT_EQ(m.end(), board::EndState::None);
        EXPECT_EQ(m.AutoMagnet().placedCount, 3);
        EXPECT_EQ(m.end(), board::EndState::Won);
    }
}

// Two grass tiles are all that is left: once nothing moves the level is lost, the popup says
// why, and playing on opens the board.
TEST_F(DeadEndTest, AFrozenBoardIsLostAndTheContinueOpensIt) {
    ASSERT_TRUE(OpenSettled(3));
    board::TileSpecials grass;
    grass.grass = 2;
    const std::vector<int> tiles = Lay({A, A, A}, {{}, grass, grass});
    ASSERT_TRUE(board->isTakeable(tiles[0]));
    TapTile(tiles[0]);
    // The plain tile in the rack, two grass tiles on the board: nothing to take.
    d().advance(0.5);
    EXPECT_TRUE(board->model().Frozen());
    EXPECT_EQ(Popup<Level_Failed>(), nullptr) << "not before the board has come to rest";
    ASSERT_TRUE(driver->stepUntil([this] { return Popup<Level_Failed>() != nullptr; }, 8.0));
    Level_Failed* lost = Popup<Level_Failed>();
    ASSERT_NE(lost->reasonLabel(), nullptr);
    EXPECT_EQ(lost->reasonLabel()->getString(), Tile_PlayArea::kFrozenReason);
    EXPECT_EQ(board->model().end(), board::EndState::LostFrozen);
    // Play on for diamonds.
    d().advance(2.6);
    d().tapNode(lost->playOnButton());
    EXPECT_EQ(Popup<Level_Failed>(), nullptr);
    // The tile comes back from the rack and the automatic magnet clears the kind.
    ASSERT_TRUE(driver->stepUntil([this] { return Popup<Level_Completed>() != nullptr; }, 8.0))
        << "the board stayed shut";
}

// A board that can still move is never called frozen: a tile to take keeps the level going.
TEST_F(DeadEndTest, ABoardWithATileToTakeGoesOn) {
    ASSERT_TRUE(OpenSettled(3));
    board::TileSpecials grass;
    grass.grass = 2;
    Lay({A, A, A, B}, {{}, grass, grass, {}});
    d().advance(5.0);
    EXPECT_EQ(Popup<Level_Failed>(), nullptr);
    EXPECT_EQ(board->model().end(), board::EndState::None);
}

// --- the booster tutorials of levels 9 and 10 ----------------------------------------------------

class UnlockTutorialTest : public DeadEndTest {
  protected:
    void Play(int level, const char* key, const std::function<const eng::Node*()>& button) {
        Persist::WriteBool(key, false);
        ASSERT_TRUE(Open(level));
        // The notice first: its close button, once it takes touches.
        ASSERT_NE(Popup<Booster_UnLock>(), nullptr);
        d().advance(1.05);
        d().tapNode(Popup<Booster_UnLock>()->closeButton());
        ASSERT_TRUE(driver->stepUntil([this] { return Popup<Booster_UnLock>() == nullptr; }, 3.0));
        EXPECT_FALSE(board->unlockPointerShown()) << "the tiles still fly";
        // The first frame the pointer shows, the player taps what it points at.
        ASSERT_TRUE(driver->stepUntil([this] { return board->unlockPointerShown(); }, 10.0));
        EXPECT_TRUE(board->model().freeRuleOn());
        TapButton(button());
        EXPECT_FALSE(board->unlockTutorialActive());
        ExpectAWayOn(key);
        EXPECT_TRUE(board->model().CanTakeAny());
    }
};

TEST_F(UnlockTutorialTest, TheMagnetsPointerComesWithALandedBoard) {
    Play(9, Keys::HintUnLock, [this] { return board->magnetButton(); });
    // The free use pulled three tiles that cleared.
    EXPECT_GE(DoneCount(), 3);
}

TEST_F(UnlockTutorialTest, TheThreeUndosPointerComesWithItsThreeTiles) {
    Play(10, Keys::ThreeUndoUnLock, [this] { return board->threeUndoButton(); });
    EXPECT_EQ(board->model().rackCount(), 0) << "the three tiles went back";
}

// --- a tile maker's badge after the magnet
// ---------------------------------------------------------

TEST_F(DeadEndTest, AMakersBadgeCountsWhatWaitsAfterTheMagnetTookOne) {
    ASSERT_TRUE(OpenSettled(3));
    const int n = board->tileCount();
    std::vector<HandTile> hand(static_cast<size_t>(n));
    for (HandTile& h : hand) h.onBoard = false;
    auto set = [&](int k, board::Point at, int kind, bool waiting) {
        HandTile& h = hand[size_t(k - 1)];
        h.at = at;
        h.kind = kind;
        h.onBoard = true;
        h.sp.makerTag = 1;
        h.sp.makerBadge = waiting;
        h.sp.makerCount = 3;
    };
    // A stack of three waiting tiles (kinds A, C, C) on one point, its released tile (B) below.
    const board::Point stack{200.f, 100.f};
    set(n - 3, stack, C, true);
    set(n - 4, stack, C, true);
    set(n - 2, stack, A, true);
    set(n - 1, {stack.x, stack.y - 72.f}, B, false);
    // Two plain A tiles to start the magnet on.
    for (int k : {n, n - 5}) {
        HandTile& h = hand[size_t(k - 1)];
        h.at = {-300.f + 150.f * float(n - k), -150.f};
        h.kind = A;
        h.onBoard = true;
    }
    board->LayOutByHand(hand);
    TapTile(n);
    WaitForInput();
    d().advance(0.3);
    ASSERT_EQ(board->rackKind(1), A);
    // The magnet takes the other plain A and the waiting A from the stack.
    TapButton(board->magnetButton());
    d().advance(3.0);
    EXPECT_TRUE(board::IsDone(board->model().stateOf(n - 2)));
    for (int k : {n - 3, n - 4}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(board->model().tile(k).sp.makerCount, 2);
        EXPECT_TRUE(board->parts(k).makerBadge->isVisible());
        EXPECT_EQ(board->parts(k).makerCount->getString(), "2");
    }
    // The released tile is still the one below the stack.
    EXPECT_TRUE(board->isTakeable(n - 1));
}

}  // namespace
