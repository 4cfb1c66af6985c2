// A level above 300 played from stored progress to a win through taps on the level screen: the
// message box shows at its set-up, the solver's sequence for the screen's own deal clears the
// board, and the win raises "Level_Open" to the next level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/LevelData.h"
#include "game/outcome/Level_Completed.h"
#include "tests/game/board/board_test_support.h"
#include "tools/solver/Solver.h"

namespace {

class LevelAbove300WinTest : public board_test::BoardTest {
  protected:
    Level_Completed* CompletedPopup() const {
        for (eng::Node* n : board->getChildren()) {
            if (auto* p = dynamic_cast<Level_Completed*>(n)) return p;
        }
        return nullptr;
    }

    // Taps `taps` one by one as a player does, waiting for input before each and a moment after;
    // a tile that cannot be taken when its turn comes fails the test.
    void TapThrough(const std::vector<int>& taps) {
        for (size_t i = 0; i < taps.size(); ++i) {
            const int k = taps[i];
            for (double waited = 0; waited < 2.0; waited += 1.0 / 60) {
                if (InputOn() && (board->isTakeable(k) || board->takeableGluePartner(k) != 0))
                    break;
                d().step();
            }
            ASSERT_TRUE(board->isTakeable(k) || board->takeableGluePartner(k) != 0)
                << "tap " << i + 1 << " on tile " << k;
            TapTile(k);
            d().advance(0.3);
        }
    }
};

TEST_F(LevelAbove300WinTest, ALevelAbove300IsWonByTapsAndLevelOpenRises) {
    board_test::MarkAidsShown();
    // The first of a few levels above 300 (and starts of each) whose deal the solver wins.
    bool played = false;
    for (int level = kLevelsWithData + 1; level <= kLevelsWithData + 4 && !played; ++level) {
        for (int start = 1; start <= 3 && !played; ++start) {
            SCOPED_TRACE("level " + std::to_string(level) + " start " + std::to_string(start));
            Persist::WriteInt(Keys::Level_Open, level);
            const size_t boxes = d().messageBoxes().size();
            ASSERT_TRUE(Open(Persist::ReadInt(Keys::Level_Open)));
            ASSERT_EQ(d().messageBoxes().size(), boxes + 1);
            EXPECT_EQ(d().messageBoxes().back().first, "No Level Availble");

            solver::Search search({200000});
            const solver::Solution found =
                search.Solve(solver::StartBoard(level, board->dealSeed()));
            if (found.verdict != solver::Verdict::Won) continue;
            played = true;
            ASSERT_EQ(found.taps.size(), static_cast<size_t>(board->tileCount()));

            d().advance(board->entranceDelay() + 1.2);
            TapThrough(found.taps);
            ASSERT_FALSE(HasFailure());
            for (double waited = 0; !CompletedPopup() && waited < 3.0; waited += 1.0 / 60) {
                d().step();
            }
            ASSERT_NE(CompletedPopup(), nullptr) << "the win popup opens";
            EXPECT_EQ(DoneCount(), board->tileCount());
            EXPECT_EQ(Persist::ReadInt(Keys::Level_Open), level + 1);
            EXPECT_EQ(GameGlobals::SelectedPlayArea, level + 1);
        }
    }
    EXPECT_TRUE(played) << "the solver won none of the deals tried";
}

}  // namespace
