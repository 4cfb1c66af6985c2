#include "game/minigame/MiniGame_PlayArea.h"
#include "game/frame/HeaderText.h"

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/run/Input.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/GameRandom.h"
#include "game/frame/Payout.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/frame/RedrawDistinct.h"
#include "game/frame/ReturnToArea.h"
#include "game/frame/Stamps.h"
#include "game/minigame/MiniGameLevels.h"
#include "game/minigame/MiniGame_GiftOpen.h"
#include "game/minigame/MiniGame_LevelFailed.h"
#include "game/minigame/PixelCollision2.h"

namespace {

constexpr const char* kBoldFont = "MOHRROUNDEDALT-BOLD.TTF";
constexpr const char* kItalicFont = "MOHRROUNDED-BOLDIT.TTF";
constexpr const char* kBoxPicture = "MG_PA_Tile_Box.png";
constexpr const char* kSelectedBoxPicture = "MG_PA_Tile_Box2.png";
constexpr const char* kDone = "Done";
constexpr const char* kUnDone = "unDone";
constexpr const char* kFlySoundKey = "TileMoveSound";
constexpr const char* kFlySoundStopKey = "TileMoveSound2";
constexpr int kPictures = 42;
constexpr eng::Vec2 kHandOffset{40, -60};

// A design coordinate converted alone to the visible area.
float FitX(float x) {
    return FitPos(x, 0).x;
}
float FitY(float y) {
    return FitPos(0, y).y;
}

// The picture number of tile k: tiles 1 and 2 show picture 1, 3 and 4 picture 2, ..., and
// after picture 42 the pictures start again.
int PictureOf(int k) {
    return ((k - 1) / 2) % kPictures + 1;
}

// "mm:ss" with leading zeros.
std::string ClockText(int minutes, int seconds) {
    if (minutes <= 9 && seconds <= 9) return Format("0%d:0%d", minutes, seconds);
    if (minutes <= 9) return Format("0%d:%d", minutes, seconds);
    if (seconds <= 9) return Format("%d:0%d", minutes, seconds);
    return Format("%d:%d", minutes, seconds);
}

eng::Label* AddLabel(eng::Node* parent, const std::string& text, const char* font, float size,
                     eng::Vec2 pos, int z = 0) {
    eng::Label* label = eng::Label::createWithTTF(text, font, size);
    label->setPosition(pos);
    parent->addChild(label, z);
    return label;
}

}  // namespace

MiniGame_PlayArea::MiniGame_PlayArea() : Screen(ScreenStyle::Full()) {}

// A stage none of 1..4 (a hand-edited store) would leave every level without progress or
// reward: the stage and stage level are stored as those of the level the board plays.
void MiniGame_PlayArea::RepairStage() {
    const int stage = (levelIndex_ + 1) / 2;
    const int stageLevel = levelIndex_ % 2 == 1 ? 1 : 2;
    eng::logf(eng::LogLevel::Warning,
              "mini game: stored stage %d (stage level %d) is none of 1..4; playing level %d and "
              "storing its stage %d, stage level %d",
              stage_, stageLevel_, levelIndex_, stage, stageLevel);
    Persist::WriteIntsTogether({{Keys::MG_LevelNO, stage}, {Keys::MG_Level_Open, stageLevel}});
    stage_ = stage;
    stageLevel_ = stageLevel;
}

bool MiniGame_PlayArea::build() {
    // Which level: the stage and its stage level.
    stageLevel_ = Persist::ReadInt(Keys::MG_Level_Open);
    stage_ = Persist::ReadInt(Keys::MG_LevelNO);
    levelIndex_ = MiniGameLevels::LevelOf(stage_, stageLevel_);
    const MiniGameLevel* level = MiniGameLevels::Find(levelIndex_);
    if (!level) {
        // A board without tiles would have nothing to play and a clock at 0:00: the first
        // level is played instead.
        levelIndex_ = 1;
        level = MiniGameLevels::Find(1);
    }
    // A damaged stage's board starts with an empty bar.
    progressStart_ = stage_ >= 1 && stage_ <= 4 && stageLevel_ != 1 ? 50.f : 0.f;
    if (stage_ < 1 || stage_ > 4) RepairStage();
    tileCount_ = level->tiles;
    minutes_ = level->minutes;
    seconds_ = level->seconds;
    for (int k = 1; k <= tileCount_; ++k) points_[k] = level->points[static_cast<size_t>(k - 1)];

    BuildPictures();

    // The point assignment: a permutation of the layout points, drawn as a payout (where the
    // pairs lie decides the level), apart from the looks.
    layoutDraw_ = GameRandom::PayoutStream(GameRandom::PayoutDraw::MiniGameLayout);
    for (int k = 1; k <= tileCount_; ++k) pointOf_[k] = layoutDraw_.intRange(1, tileCount_);
    Check_Arry_DUP();

    BuildTiles();

    // The fly-in sound repeats from 0.6 s until just after the last tile has started.
    schedule([this](float) { TileMoveSound(); }, kFlySoundKey, 0.1f, eng::kRepeatForever, 0.5f);
    scheduleOnce([this](float) { TileMoveSound2(); }, flyInDelay_ + 0.02f, kFlySoundStopKey);

    if (Persist::ReadBool(Keys::FirstTimeIndiMGZQ) || tileCount_ < 2) {
        StartClock();
    } else {
        tutorialDue_ = true;
        scheduleOnce([this](float) { StartTutorial(); }, flyInDelay_ + 0.6f, kTutorialKey);
    }
    return true;
}

void MiniGame_PlayArea::BuildPictures() {
    CoverVisibleArea(AddSprite(this, "MLS_BG.png", FitPos(568, 320)), Cover::Fill);
    background_ = AddSprite(this, "CPA_BG_11.png", FitPos(568, 320));
    CoverVisibleArea(background_, Cover::Fill);
    // The red border lies under the board and its header, so the clock and the pair counter
    // stay readable while it blinks.
    redBorder_ = AddSprite(this, "MG_PA_Red_Border.png", FitPos(568, 320));
    redBorder_->setVisible(false);
    // Blinks for ever; seen only while the clock shows its last 15 seconds.
    redBorder_->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::FadeOut::create(0.3f),
        eng::FadeIn::create(0.3f),
        eng::DelayTime::create(0.5f),
    })));
    playNode_ = eng::Node::create();
    playNode_->setPosition(FitPos(568, 320));
    addChild(playNode_);

    starButton_ = AddSprite(playNode_, "MG_PA_StarBtn.png", {FitX(-492), 133});
    // The counters stand beside their icons, outlined, as the room shows through around them.
    pairLabel_ = AddLabel(starButton_, Format("%d/%d", 0, pairs()), kBoldFont, 20,
                          {starButton_->getContentSize().width + 30, 21});
    pairLabel_->enableOutline({26, 113, 121, 255}, 2);

    clockIcon_ = AddSprite(playNode_, "MG_PA_Clock_2.png", {FitX(-492), -20});
    clockLabel_ =
        AddLabel(clockIcon_, "00:00", kBoldFont, 20, {clockIcon_->getContentSize().width + 32, 21});
    clockLabel_->enableOutline({0, 80, 15, 255}, 2);

    coinPanel_ = AddSprite(playNode_, "PA_CoinPnl.png", {490, FitY(280)}, 10);
    coinLabel_ =
        AddLabel(coinPanel_, Format("%d", GameGlobals::Total_Coin), kItalicFont, 30, {99, 24}, 10);
    StyleHeaderCounter(coinLabel_);
    // The panel stands at a fixed distance from the centre, so close to the right edge of the
    // narrowest screens that it is drawn a little smaller, to keep its end inside the window.
    coinPanel_->setScale(0.88f);

    backButton_ = AddSprite(playNode_, "Shop_Back.png", FitPos(-530, 285), 10);

    progressBackground_ = AddSprite(playNode_, "MG_PA_ProgressBG.png", {0, FitY(275)});
    const eng::Size bg = progressBackground_->getContentSize();
    const eng::Vec2 centre{bg.width / 2, bg.height / 2};
    progressBar_ = eng::ProgressBar::create("MG_PA_Progress.png");
    progressBar_->setType(eng::ProgressBar::Type::Bar);
    progressBar_->setMidpoint({0, 0.5f});
    progressBar_->setBarChangeRate({1, 0});
    progressBar_->setPercentage(progressStart_);
    progressBar_->setPosition(centre);
    progressBackground_->addChild(progressBar_);
    progressLine_ = AddSprite(progressBackground_, "MG_PA_ProgressLine.png", centre);
    smallGift_ = AddSprite(progressBackground_, "MG_PA_SmallGift.png", {458, 39});

    dim_ = AddSprite(playNode_, kBackdropPicture, {0, 0}, 3);
    CoverVisibleArea(dim_, Cover::Stretch);
    dim_->setOpacity(190);
    dim_->setVisible(false);

    hand_ = AddSprite(playNode_, "PA_Hand_1.png", Kit::FarAway(), 11);
    hand_->setVisible(false);
    eng::Animation frames;
    frames.frames = {"PA_Hand_1.png", "PA_Hand_2.png"};
    frames.delayPerFrame = 0.5f;
    hand_->runAction(eng::RepeatForever::create(eng::Animate::create(frames)));
}

void MiniGame_PlayArea::Check_Arry_DUP() {
    RedrawUntilDistinct(&pointOf_[1], tileCount_, tileCount_, [this] { return layoutDraw_.u32(); });
}

void MiniGame_PlayArea::BuildTiles() {
    for (int k = 1; k <= tileCount_; ++k) {
        eng::Sprite* box = eng::Sprite::create(kBoxPicture);
        box->setPosition(points_[pointOf_[k]]);
        box->setTag(PictureOf(k));
        playNode_->addChild(box, 0);
        eng::Sprite* picture = eng::Sprite::create(Format("MG_PA_Tile_No_%d.png", PictureOf(k)));
        const eng::Size s = box->getContentSize();
        picture->setPosition(s.width / 2, s.height / 2);
        box->addChild(picture);
        boxes_[k] = box;
        pictures_[k] = picture;
    }
    // The last tile flies first, 0.02 s apart; each tile is tilted until it is selected.
    float delay = 0.5f;
    for (int k = tileCount_; k >= 1; --k) {
        eng::Sprite* box = boxes_[k];
        box->setPosition(k % 2 == 0 ? eng::Vec2{-378, 260} : eng::Vec2{350, 260});
        box->setRotation(static_cast<float>(eng::Random::intRange(-10, 10)));
        auto fly = eng::Sequence::create({
            eng::DelayTime::create(delay),
            eng::EaseBackOut::create(eng::MoveTo::create(0.5f, points_[pointOf_[k]])),
        });
        fly->setTag(kFlyTag);
        box->runAction(fly);
        delay += 0.02f;
    }
    flyInDelay_ = 0.5f + 0.02f * static_cast<float>(tileCount_);
}

void MiniGame_PlayArea::TileMoveSound() {
    Kit::PlayOnce("TileMoveSound.mp3");
}

void MiniGame_PlayArea::TileMoveSound2() {
    unschedule(kFlySoundKey);
}

// --- the clock ----------------------------------------------------------------------------------

void MiniGame_PlayArea::StartClock() {
    if (finished_) return;
    schedule([this](float) { ScheduleTimer(); }, kClockKey, 1.0f);
}

void MiniGame_PlayArea::StopClock() {
    unschedule(kClockKey);
}

bool MiniGame_PlayArea::clockRunning() const {
    return isScheduled(kClockKey);
}

void MiniGame_PlayArea::ScheduleTimer() {
    if (finished_ || (minutes_ <= 0 && seconds_ <= 0)) {
        StopClock();
        return;
    }
    if (seconds_ <= 0 && minutes_ > 0) {
        seconds_ = 60;
        --minutes_;
    }
    --seconds_;
    clockLabel_->setString(ClockText(minutes_, seconds_));
    redBorder_->setVisible(minutes_ == 0 && seconds_ <= 15);
    if (minutes_ == 0 && seconds_ == 0) {
        StopClock();
        // The board stays live for that second: a last match in it still wins.
        scheduleOnce([this](float) { CallLevelFailed(); }, 1.0f, kTimeOutKey);
    }
}

void MiniGame_PlayArea::CallLevelFailed() {
    if (finished_ || isClosing()) return;
    OpenPopup<MiniGame_LevelFailed>(this, kPopupDepth);
}

void MiniGame_PlayArea::AfterWatchAd() {
    if (finished_ || isClosing()) return;
    unschedule(kTimeOutKey);
    minutes_ = 0;
    seconds_ = 60;
    // The continue may have cost coins.
    coinLabel_->setString(Format("%d", GameGlobals::Total_Coin));
    ScheduleTimer();
    StartClock();
}

// --- picking ------------------------------------------------------------------------------------

eng::Sprite* MiniGame_PlayArea::tileBox(int k) const {
    return k >= 1 && k <= tileCount_ ? boxes_[k] : nullptr;
}

eng::Sprite* MiniGame_PlayArea::tilePicture(int k) const {
    return k >= 1 && k <= tileCount_ ? pictures_[k] : nullptr;
}

int MiniGame_PlayArea::pointOf(int k) const {
    return k >= 1 && k <= tileCount_ ? pointOf_[k] : 0;
}

bool MiniGame_PlayArea::Pickable(int k, eng::Vec2 p) const {
    eng::Sprite* box = boxes_[k];
    // The box first, the drawn pixels only for a candidate under the finger.
    return box->getBoundingBox().containsPoint(p) && box->isVisible() && box->getName() != kDone &&
           PixelCollision2::getInstance()->collidesWithPoint(box, p);
}

bool MiniGame_PlayArea::onTouchesBegan(eng::Touch& touch) {
    Screen::onTouchesBegan(touch);
    playPoint_ = playNode_->convertToNodeSpace(touch.getLocation());
    if (isClosing() || finished_) return true;
    // A due tutorial points at tiles 1 and 2: nothing may be picked before it starts.
    if (tutorialDue_) return true;
    if (tutorialActive_) {
        const int k = tutorialStep_ == TutorialStep::TapTile1 ? 1 : 2;
        if (!Pickable(k, playPoint_)) return true;
        if (tutorialStep_ == TutorialStep::TapTile1) {
            tutorialStep_ = TutorialStep::TapTile2;
            hand_->setPosition(boxes_[2]->getPosition() + kHandOffset);
            SelectTile(1);
        } else {
            tutorialActive_ = false;
            tutorialStep_ = TutorialStep::Done;
            hand_->setPosition(Kit::FarAway());
            hand_->setVisible(false);
            dim_->setPosition(Kit::FarAway());
            dim_->setVisible(false);
            Persist::WriteBool(Keys::FirstTimeIndiMGZQ, true);
            StartClock();
            SelectTile(2);
        }
        return true;
    }
    for (int k = tileCount_; k >= 1; --k) {
        if (!Pickable(k, playPoint_)) continue;
        SelectTile(k);
        break;
    }
    return true;
}

void MiniGame_PlayArea::onTouchesMoved(eng::Touch& touch) {
    Screen::onTouchesMoved(touch);
    playPoint_ = playNode_->convertToNodeSpace(touch.getLocation());
}

void MiniGame_PlayArea::onTouchesEnded(eng::Touch& touch) {
    Screen::onTouchesEnded(touch);
    const eng::Vec2 p = playNode_->convertToNodeSpace(touch.getLocation());
    if (!backButton_->getBoundingBox().containsPoint(p)) return;
    if (!BeginClose()) return;
    Press(backButton_, [this] { Leave(); });
}

void MiniGame_PlayArea::Leave() {
    // A finished level keeps its progress even when the player leaves before the board moves on.
    if (finished_) StoreStageProgress();
    StopClock();
    unschedule(kTimeOutKey);
    unschedule(kStageFlowKey);
    // Input stays off until the area switches it on.
    AreaReturn::Claim(AreaTransition::Fade);
}

void MiniGame_PlayArea::SelectTile(int k) {
    Kit::PlayOnce("Bubble_pop.mp3");
    ++selectedCount_;
    eng::Sprite* box = boxes_[k];
    box->setPicture(kSelectedBoxPicture);
    box->setRotation(0);
    auto turn = eng::RepeatForever::create(eng::RotateBy::create(2.0f, 360.f));
    turn->setTag(kTurnTag);
    box->runAction(turn);
    box->setName(kDone);
    if (selectedCount_ >= 2) {
        secondPick_ = k;
        CheckTileCorrection();
    } else {
        firstPick_ = k;
    }
}

void MiniGame_PlayArea::CheckTileCorrection() {
    const int a = firstPick_, b = secondPick_;
    if (a < 1 || b < 1) return;
    if (boxes_[a]->getTag() == boxes_[b]->getTag()) {
        Match(a, b);
        return;
    }
    // A mismatch releases the first pick only; a tile still flying in keeps flying.
    eng::Sprite* first = boxes_[a];
    first->stopActionByTag(kTurnTag);
    first->setPicture(kBoxPicture);
    first->setRotation(0);
    first->setName(kUnDone);
    selectedCount_ = 1;
    firstPick_ = b;
}

void MiniGame_PlayArea::Match(int a, int b) {
    selectedCount_ = 0;
    firstPick_ = secondPick_ = 0;
    eng::Sprite* boxA = boxes_[a];
    eng::Sprite* boxB = boxes_[b];
    boxA->setLocalZOrder(100);
    boxB->setLocalZOrder(100);
    const eng::Vec2 m = (boxA->getPosition() + boxB->getPosition()) * 0.5f;
    meetingPoint_ = m;
    // The pair meets where it was matched, not where a tile still flying in was heading.
    boxA->stopActionByTag(kFlyTag);
    boxB->stopActionByTag(kFlyTag);
    boxA->runAction(eng::Sequence::create({
        eng::MoveTo::create(0.3f, {m.x - 100, m.y}),
        eng::MoveTo::create(0.1f, m),
        eng::Hide::create(),
    }));
    boxB->runAction(eng::Sequence::create({
        eng::MoveTo::create(0.3f, {m.x + 100, m.y}),
        eng::MoveTo::create(0.1f, m),
        eng::Hide::create(),
    }));

    eng::Sprite* star = eng::Sprite::create("MG_MoveStar.png");
    star->setName("MoveStar");
    star->setVisible(false);
    star->setPosition(m);
    playNode_->addChild(star, 150);
    eng::ParticleSystem* tail = eng::ParticleSystem::create("CoinTail.plist");
    tail->setPosition(star->getContentSize().width / 2, star->getContentSize().height / 2);
    star->addChild(tail, 50);
    star->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.4f),
        eng::Show::create(),
        eng::CallFunc::create([] { Kit::PlayOnce("star_pick_up.mp3"); }),
        eng::Spawn::create({
            eng::EaseBackOut::create(eng::MoveTo::create(1.0f, starButton_->getPosition())),
            eng::ScaleTo::create(1.0f, 0.5f),
        }),
        eng::CallFunc::create([this] { CountPair(); }),
        eng::RemoveSelf::create(),
    }));

    ++pairsMatched_;
    if (pairsMatched_ >= pairs()) FinishLevel();
}

void MiniGame_PlayArea::FinishLevel() {
    finished_ = true;
    StopClock();
    unschedule(kTimeOutKey);
    // The level is won at this match: it is stored now (with the stage's advance and its reward
    // at a stage's end), whatever happens while the last pair flies to the counter.
    StoreStageProgress();
}

void MiniGame_PlayArea::CountPair() {
    ++pairsFound_;
    const int n = pairsFound_;
    pairLabel_->setString(Format(n <= 9 ? "0%d/%d" : "%d/%d", n, pairs()));
    if (n < pairs()) return;
    const bool firstOfStage = FinishedStageLevel() == 1;
    progressBar_->runAction(firstOfStage ? eng::ProgressFromTo::create(1.0f, 0, 50)
                                         : eng::ProgressFromTo::create(1.0f, 50, 100));
    StopClock();
    scheduleOnce([this](float) { ChangeLevelComplete(); }, 2.0f, kStageFlowKey);
}

void MiniGame_PlayArea::ChangeLevelComplete() {
    if (isClosing()) return;
    StoreStageProgress();
    const int stageLevel = finishedStageLevel_;
    const int stage = finishedStage_;
    if (stage < 1 || stage > 4) {
        eng::logf(eng::LogLevel::Warning,
                  "mini game: stored stage %d is none of 1..4; no next board", stage);
        return;
    }
    if (stageLevel == 1) {
        BeginClose();
        eng::Director::instance().replaceScene(MiniGame_PlayArea::createScene(), 0.5f);
        return;
    }
    OpenStageReward();
}

void MiniGame_PlayArea::StoreStageProgress() {
    if (progressStored_) return;
    progressStored_ = true;
    const int stageLevel = Persist::ReadInt(Keys::MG_Level_Open);
    const int stage = Persist::ReadInt(Keys::MG_LevelNO);
    finishedStageLevel_ = stageLevel;
    finishedStage_ = stage;
    if (stage < 1 || stage > 4) return;
    if (stageLevel == 1) {
        Persist::WriteInt(Keys::MG_Level_Open, 2);
        return;
    }
    // The stage's advance, its cooldown stamp and its reward in one commit, so that leaving (or
    // the game ending) before the claim loses nothing and the stage never pays twice.
    Payout stageDone;
    stageDone.Int(Keys::MG_Level_Open, 1)
        .Int(Keys::MG_LevelNO, stage == 4 ? 1 : stage + 1)
        .Stamp(Keys::CoinStamp);
    MiniGame_GiftOpen::GrantReward(stageDone, coinsBeforeReward_, diamondsBeforeReward_);
    stageDone.Commit();
}

int MiniGame_PlayArea::FinishedStageLevel() const {
    return progressStored_ ? finishedStageLevel_ : Persist::ReadInt(Keys::MG_Level_Open);
}

void MiniGame_PlayArea::OpenStageReward() {
    smallGift_->setVisible(false);
    if (auto* popup = OpenPopup<MiniGame_GiftOpen>(this, kPopupDepth))
        popup->ShowTotalsBefore(coinsBeforeReward_, diamondsBeforeReward_);
}

// --- the tutorial -------------------------------------------------------------------------------

void MiniGame_PlayArea::StartTutorial() {
    tutorialDue_ = false;
    if (tileCount_ < 2 || isClosing()) return;
    tutorialStep_ = TutorialStep::TapTile1;
    tutorialActive_ = true;
    dim_->setVisible(true);
    hand_->setVisible(true);
    for (int k : {1, 2}) {
        boxes_[k]->setLocalZOrder(10);
        boxes_[k]->setPicture(kSelectedBoxPicture);
    }
    hand_->setPosition(boxes_[1]->getPosition() + kHandOffset);
}
