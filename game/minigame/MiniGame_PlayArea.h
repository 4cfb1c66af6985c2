// The mini-game board: a pile of tilted tiles, two of each picture, to clear in pairs before the
// clock runs out. Two equal pictures fly together, vanish and send a star to the pair counter;
// two unequal ones stay, and only the first of them is released. The eight levels form four
// stages of two stage levels; stage level 1 leads to a new board for stage level 2, stage level
// 2 to the stage reward. At 00:00 the time-out popup offers another minute.
//
// A tile's state is in its box: the tag is its picture number, the name is empty when fresh,
// "Done" while selected and after a match, "unDone" after a mismatch released it. Tile k is
// entry k (1..tiles) of the per-tile arrays; entry 0 stays empty.
//
// Reached through the router (Destination::MiniGame) from the areas' daily-challenge button.
#pragma once

#include <array>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/services/Random.h"
#include "game/frame/Openers.h"
#include "game/frame/Screen.h"

namespace eng {
class Label;
class Node;
class ProgressBar;
class Sprite;
struct Touch;
}  // namespace eng

class MiniGame_PlayArea : public Screen, public MiniGameOpener {
  public:
    TILECOVE_SCREEN(MiniGame_PlayArea)
    MiniGame_PlayArea();

    static constexpr int kMaxTiles = 150;
    // Action tags on a tile box.
    static constexpr int kTurnTag = 11;  // the selected look's turning
    static constexpr int kFlyTag = 12;   // the fly-in to its layout point
    // Timer keys on the board.
    static constexpr const char* kClockKey = "ScheduleTimer";
    static constexpr const char* kTimeOutKey = "CallLevelFailed";
    static constexpr const char* kStageFlowKey = "ChangeLevelComplete";
    static constexpr const char* kTutorialKey = "Tutorial";

    enum class TutorialStep { None = 0, TapTile1 = 1, TapTile2 = 2, Done = 3 };

    // The time-out popup's callback: another minute on the clock, which runs again; the coin
    // label catches up with what the continue cost.
    void AfterWatchAd() override;
    // One tick of the clock.
    void ScheduleTimer();
    // Opens the time-out popup over the board.
    void CallLevelFailed();
    // Makes the point assignment a permutation of 1..tiles.
    void Check_Arry_DUP();
    // Judges the two selected tiles.
    void CheckTileCorrection();
    // After a finished level: the next board, or the stage reward.
    void ChangeLevelComplete();
    void RepairStage();
    void TileMoveSound();
    void TileMoveSound2();

    bool onTouchesBegan(eng::Touch& touch) override;
    void onTouchesMoved(eng::Touch& touch) override;
    void onTouchesEnded(eng::Touch& touch) override;

    // --- what the board shows (tests, tools) ---------------------------------------------------
    int levelIndex() const { return levelIndex_; }
    int tileCount() const { return tileCount_; }
    int pairs() const { return tileCount_ / 2; }
    int pairsFound() const { return pairsFound_; }
    int minutes() const { return minutes_; }
    int seconds() const { return seconds_; }
    bool clockRunning() const;
    // The last pair has been matched: the level is won whatever the clock does.
    bool finished() const { return finished_; }
    int selectedCount() const { return selectedCount_; }
    int firstPick() const { return firstPick_; }
    TutorialStep tutorialStep() const { return tutorialStep_; }
    bool tutorialActive() const { return tutorialActive_; }
    // Tile k's box (1..tiles), or null.
    eng::Sprite* tileBox(int k) const;
    eng::Sprite* tilePicture(int k) const;
    // Layout point index (1..tiles) that tile k was sent to.
    int pointOf(int k) const;
    eng::Node* playNode() const { return playNode_; }
    eng::Sprite* backButton() const { return backButton_; }
    eng::Sprite* redBorder() const { return redBorder_; }
    eng::Sprite* smallGift() const { return smallGift_; }
    eng::Label* pairLabel() const { return pairLabel_; }
    eng::Label* clockLabel() const { return clockLabel_; }
    eng::Label* coinLabel() const { return coinLabel_; }
    eng::ProgressBar* progressBar() const { return progressBar_; }
    float progressStart() const { return progressStart_; }
    eng::Sprite* tutorialHand() const { return hand_; }
    eng::Sprite* tutorialDim() const { return dim_; }
    // Seconds from creation until the last tile has started to fly (D).
    float flyInDelay() const { return flyInDelay_; }

  protected:
    bool build() override;

  private:
    void BuildPictures();
    void BuildTiles();
    void StartClock();
    void StopClock();
    void StartTutorial();
    // True when tile k can be picked at the play-node point `p`.
    bool Pickable(int k, eng::Vec2 p) const;
    void SelectTile(int k);
    void Match(int a, int b);
    void CountPair();
    // The level is won at its last match: the clock stops and no time-out can follow.
    void FinishLevel();
    // The stage's progress after a finished level (the next stage level, or the next stage with
    // its cooldown and reward). Runs once.
    void StoreStageProgress();
    // The stage level of the board just won (1 or 2), as it stood before it was stored.
    int FinishedStageLevel() const;
    void OpenStageReward();
    void Leave();

    // Stage and stage level read at creation.
    int stage_ = 0;
    int stageLevel_ = 0;
    int levelIndex_ = 0;
    int tileCount_ = 0;
    int minutes_ = 0;
    int seconds_ = 0;
    int pairsFound_ = 0;
    int pairsMatched_ = 0;
    float progressStart_ = 0;
    float flyInDelay_ = 0;
    int selectedCount_ = 0;
    int firstPick_ = 0;
    int secondPick_ = 0;
    TutorialStep tutorialStep_ = TutorialStep::None;
    bool tutorialActive_ = false;
    // The tutorial is yet to start: nothing is picked until it does.
    bool tutorialDue_ = false;
    bool finished_ = false;
    bool progressStored_ = false;
    int finishedStageLevel_ = 0;  // "MG_Level_Open" and "MG_LevelNO" before the win was stored
    int finishedStage_ = 0;
    // The stage reward granted with the stage's advance: the totals before it, for the popup.
    int coinsBeforeReward_ = 0;
    int diamondsBeforeReward_ = 0;
    eng::Vec2 playPoint_{0, 0};
    eng::Vec2 meetingPoint_{0, 0};

    eng::Sprite* background_ = nullptr;
    eng::Node* playNode_ = nullptr;
    eng::Sprite* starButton_ = nullptr;
    eng::Sprite* clockIcon_ = nullptr;
    eng::Sprite* coinPanel_ = nullptr;
    eng::Sprite* backButton_ = nullptr;
    eng::Sprite* redBorder_ = nullptr;
    eng::Label* pairLabel_ = nullptr;
    eng::Label* clockLabel_ = nullptr;
    eng::Label* coinLabel_ = nullptr;
    eng::Sprite* progressBackground_ = nullptr;
    eng::Sprite* progressLine_ = nullptr;
    eng::Sprite* smallGift_ = nullptr;
    eng::ProgressBar* progressBar_ = nullptr;
    eng::Sprite* dim_ = nullptr;
    eng::Sprite* hand_ = nullptr;
    std::array<eng::Sprite*, kMaxTiles> boxes_{};
    std::array<eng::Sprite*, kMaxTiles> pictures_{};
    std::array<int, kMaxTiles> pointOf_{};
    eng::RandomStream layoutDraw_;  // the payout stream the layout is drawn from
    std::array<eng::Vec2, kMaxTiles + 1> points_{};
};
