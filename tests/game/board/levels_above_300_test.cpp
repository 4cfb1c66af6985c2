// Levels above 300 on the level screen: the message box "No Level Availble", then a real board,
// the catalogue level it plays (LevelPlayedAs) dealt plain from the level's own seed; and none
// of the first-time guidance of the catalogue level comes back.
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/services/Random.h"
#include "game/frame/GameRandom.h"
#include "game/levels/LevelData.h"
#include "game/outcome/Booster_UnLock.h"
#include "tests/game/board/board_test_support.h"

using board_test::BoardTest;

namespace {

class LevelsAbove300Test : public BoardTest {
  protected:
    bool HasNotice() const {
        for (eng::Node* n : board->getChildren()) {
            if (dynamic_cast<Booster_UnLock*>(n)) return true;
        }
        return false;
    }
};

TEST_F(LevelsAbove300Test, ALevelAbove300ShowsTheMessageAndDealsItsCatalogueLevelPlain) {
    board_test::MarkAidsShown();
    for (int level : {301, 302, 500, 501, std::numeric_limits<int>::max()}) {
        const int played = LevelPlayedAs(level);
        SCOPED_TRACE("level " + std::to_string(level) + " plays " + std::to_string(played));
        LoadLevelLayout(level);
        const auto homes = TilePOS;
        const size_t boxes = d().messageBoxes().size();
        ASSERT_TRUE(Open(level));
        ASSERT_EQ(d().messageBoxes().size(), boxes + 1);
        EXPECT_EQ(d().messageBoxes().back().first, "No Level Availble");
        EXPECT_EQ(d().messageBoxes().back().second, "No Level Availble");

        // The board keeps the level's own number and deals from its own seed.
        EXPECT_EQ(board->level(), level);
        EXPECT_EQ(board->dealSeed(), GameRandom::DealSeed(eng::Random::lastSeed(), level, 1));
        const int n = board->tileCount();
        ASSERT_EQ(n, LevelTileCount(played));
        EXPECT_EQ(board->model().specialsPresent(), 0u);
        EXPECT_FALSE(board->wildCardButton()->isVisible() &&
                     board->wildCardButton()->getPositionX() < 5000.f);

        // The kinds come in the catalogue level's groups: every kind in whole triples.
        std::map<int, int> perKind;
        for (int k = 1; k <= n; ++k) ++perKind[board->kindOf(k)];
        const int g = LevelGroupSize(played);
        EXPECT_EQ(static_cast<int>(perKind.size()), (n + g - 1) / g);
        for (const auto& [kind, count] : perKind) EXPECT_EQ(count % 3, 0) << "kind " << kind;

        // After the entrance every tile stands on its home point, and some tile is free.
        d().advance(board->entranceDelay() + 1.25);
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(board->tileSprite(k)->getPosition(), homes[size_t(k)]) << "tile " << k;
        }
        EXPECT_FALSE(FreeTiles().empty());
    }
}

// From a fresh store, where nothing has been shown: the levels above 300 that play an
// introduction level of the catalogue show no introduction, no notice and no tutorial, and keep
// no first-time key; the catalogue level itself still shows its introduction afterwards.
TEST_F(LevelsAbove300Test, NoFirstTimeGuidanceOfTheCatalogueLevelComesBack) {
    std::vector<std::string> keys = {Keys::Tile_PlayAreaFirstIndication, Keys::UndoUnLock,
                                     Keys::ShuffleUnLock, Keys::HintUnLock, Keys::ThreeUndoUnLock};
    for (const LevelIntroduction& intro : LevelIntroductions()) {
        if (intro.shownKey) keys.push_back(intro.shownKey);
    }
    std::vector<int> levels;
    for (int level = kLevelsWithData + 1; level <= kLevelsWithData + kReplayLevelCount; ++level) {
        if (FindLevelIntroduction(LevelPlayedAs(level))) levels.push_back(level);
    }
    ASSERT_FALSE(levels.empty());
    for (int level : levels) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(Open(level));
        d().advance(board->entranceDelay() + 4.0);
        for (const std::string& key : keys) EXPECT_FALSE(Persist::ReadBool(key)) << key;
        EXPECT_FALSE(HasNotice());
        EXPECT_FALSE(board->introBubble()->isVisible());
        EXPECT_FALSE(board->continueButton()->isVisible());
        EXPECT_FALSE(board->dimBackdrop()->isVisible());
        EXPECT_FALSE(board->hand()->isVisible());
        EXPECT_FALSE(board->unlockPointerShown());
    }
    // The catalogue level still has its introduction to show.
    const int played = LevelPlayedAs(levels.front());
    ASSERT_TRUE(Open(played));
    d().advance(board->entranceDelay() + 4.0);
    EXPECT_TRUE(Persist::ReadBool(FindLevelIntroduction(played)->shownKey));
}

}  // namespace
