// The level screen's set-up, the free-tile rule and the dealing of kinds.
#include "game/board/Tile_PlayArea.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Sprite.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "game/board/BoardAssets.h"
#include "game/board/BoardRules.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/GameRandom.h"
#include "game/frame/Inventory.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/levels/DataFile.h"
#include "game/levels/LevelData.h"
#include "host/ObjClass.h"

using namespace eng;

namespace {

// A child at the centre of its parent's content.
Vec2 CentreOf(const Node* node) {
    const Size& s = node->getContentSize();
    return {s.width * 0.5f, s.height * 0.5f};
}

// The centre is worked out once, from the parent's size at this moment. The child moves with its
// parent, but giving the parent a picture of another size later does not centre it again.
Sprite* AddAtCentre(Node* parent, const char* picture, int z) {
    Sprite* s = Sprite::create(picture);
    s->setPosition(CentreOf(parent));
    parent->addChild(s, z);
    return s;
}

// Stopped as soon as it is made, so that building a board emits nothing; whoever wants the effect
// has to restart the returned system.
ParticleSystem* AddStoppedParticles(Node* parent, const char* file, int z) {
    ParticleSystem* p = ParticleSystem::create(file);
    p->setPosition(CentreOf(parent));
    p->stopSystem();
    parent->addChild(p, z);
    return p;
}

}  // namespace

namespace {
// The level stands over the area until it leaves.
ScreenStyle LevelStyle() {
    ScreenStyle s = ScreenStyle::Full();
    s.gatesArea = true;
    return s;
}
}  // namespace

Tile_PlayArea::Tile_PlayArea() : Screen(LevelStyle()) {}

Vec2 Tile_PlayArea::Placement(float x, float y) const {
    return FitPos(x, y);
}

int Tile_PlayArea::kindOf(int tile) const {
    return model_.kindOf(tile);
}

bool Tile_PlayArea::isFree(int tile) const {
    return model_.isFree(tile);
}

// Joins what is drawn with the rules: a tile whose sprite is missing or hidden is refused before
// the model is asked, so a tile the model would allow can still be untakeable.
bool Tile_PlayArea::isTakeable(int tile) const {
    const Sprite* t = parts(tile).tile;
    return t && t->isVisible() && model_.isTakeable(tile);
}

bool Tile_PlayArea::isGluedTakeable(int tile) const {
    const Sprite* t = parts(tile).tile;
    return t && t->isVisible() && model_.isGluedTakeable(tile);
}

// Tiles are children of board_, so their positions are in board space and need converting to world
// space. The tile must have been built, since its sprite is used here without a check.
Vec2 Tile_PlayArea::tileTapPoint(int tile) const {
    return board_->convertToWorldSpace(parts(tile).tile->getPosition());
}

// --- set-up
// ---------------------------------------------------------------------------------------

bool Tile_PlayArea::build() {
    // Multitouch off is the skeleton's first step; the level is open from now on.
    OpenLevel();
    // Has to precede BuildHud, which prints the booster counts, and ItemTextureChange, which puts
    // the theme number into the icon names.
    ReloadStoredState();
    // Tiles are numbered from 1 and the loops use that number as an index into the per-tile
    // arrays, so the count may not pass kMaxTiles. A negative count becomes 0 and those loops do
    // nothing.
    tileCount_ = std::clamp(LevelTileCount(level_), 0, kMaxTiles);
    moveTime_ = 0.1f;

    // The board node comes first because the HUD, the tiles, the jar and the tutorial pieces are
    // all attached to board_.
    BuildBackgroundAndBoardNode();
    BuildHud();
    BuildTiles();
    BuildWildCardButton();
    BuildJarAndCreatures();

    // The level data writes the layout into TilePOS; the model deals and sets the specials up
    // on it; the tiles stand on their home points.
    if (LevelDataHolder* holder = CreateLevelDataHolder(level_)) addChild(holder, 0);
    DealBoard();
    PlaceTilesOnTheirHomes();

    BuildTutorialPieces();
    if (level_ == 1 && !Persist::ReadBool(Keys::Tile_PlayAreaFirstIndication)) {
        FirstLevelTutorialSetup();
    }
    // Follows DealBoard, which decides the kinds, and stays ahead of StartEntrance, which on
    // levels 1 and 12 calls HideBlackImages at once and needs the overlays made here.
    ItemTextureChange();  // the kinds, icons and blocked overlays (the rack starts empty)
    StartEntrance();

    LevelStartAids();
    BoosterLooks();
    // Runs beside the hand's movement from BuildTutorialPieces. Two pictures of 0.5 s make a 1 s
    // loop, the same as the movement's 0.5 s out and 0.5 s back, so picture and motion keep in
    // step.
    hand_->runAction(RepeatForever::create(Animate::create(Animation{{kHand1, kHand2}, 0.5f})));
    PlaceRack();
    schedule([this](float) { ScheduleBooster(); }, "ScheduleBooster", 1.0f);
    schedule([this](float dt) { WatchForFrozenBoard(dt); }, "FrozenWatch");
    ObjClass::hideAd();  // no banner on the level screen
    BuildTouchSparkle();
    // PlaceRack tests for the same level 12 when it picks the rack's picture, the slot heights and
    // this button's place, so the two limits have to change together.
    if (level_ >= 12) {
        extraSlotShown_ = true;
        extraSlotButton_->setVisible(true);
    }

    // The level's first-time introduction, then its special tiles.
    ShowLevelIntroduction();
    ApplyLevelSpecials();
    if (!LevelHasData(level_)) ShowNoLevelMessage();

    // Wild card.
    if (wildCardLevel_) {
        wildCardButton_->setPosition(-316, 270);
        // StartEntrance must have set entranceDelay_ by now. On levels 1 and 12 it is 0 and the
        // animation starts 1 s after the build; with a fly-in it starts just after the last tile's
        // planned landing.
        scheduleOnce([this](float) { WildCardAnimation(); }, entranceDelay_ + 1.0f,
                     "WildCardAnimation");
    }

    // Bombs are introduced once the board has settled.
    scheduleOnce([this](float) { BombVisibleAnimation(); }, entranceDelay_ + 1.2f,
                 "BombVisibleAnimation");

    // The touch listener and the input gating follow in the skeleton.
    return true;
}

// Runs ahead of the other set-up steps, since the tile count, the deal and the rack depend on
// level_. The level played can differ from the one asked for and the global is left as it was, so
// later steps should read level_, not GameGlobals::SelectedPlayArea.
void Tile_PlayArea::OpenLevel() {
    const int asked = GameGlobals::SelectedPlayArea;
    level_ = LevelNumberFor(asked);
    if (level_ != asked) {
        logf(LogLevel::Warning, "level screen: level %d has no data; playing level %d", asked,
             level_);
    }
}

// The theme and the boosters from the store; the first area's tutorial moves on.
void Tile_PlayArea::ReloadStoredState() {
    GameGlobals::SelectedTheme = Persist::ReadInt(Keys::SelectedTheme);
    // The fallback is in memory only: the stored value is not rewritten, so a bad one is reported
    // again next time. A stored 4, for example, is logged as 4 and then shown as theme 1; the
    // warning has to stay before the assignment to name the bad number.
    if (GameGlobals::SelectedTheme < 1 || GameGlobals::SelectedTheme > 3) {
        logf(LogLevel::Warning, "stored tile theme %d is not 1..3; showing theme 1",
             GameGlobals::SelectedTheme);
        GameGlobals::SelectedTheme = 1;
    }
    Inventory::reload(Inventory::TotalHint);
    Inventory::reload(Inventory::TotalShuffle);
    Inventory::reload(Inventory::TotalUndo);
    Inventory::reload(Inventory::TotalThreeUndo);
    // Steps only from 0 to 1, so a later stage already in the store is not set back.
    if (Persist::ReadInt(Keys::PAFirstTimeOpen) == 0) Persist::WriteInt(Keys::PAFirstTimeOpen, 1);
}

// The background, and the board node at the centre of the visible area.
void Tile_PlayArea::BuildBackgroundAndBoardNode() {
    background_ = Sprite::create(Format(kBackgroundFormat, Random::intRange(1, 3)));
    background_->setPosition(Placement(568, 320));
    background_->setScale(FitScaleX(), FitScaleY());
    addChild(background_, 0);
    // A window wider or taller than the design shows the sea beside the board, not a band.
    CoverVisibleArea(background_, Cover::Fill);

    // The board's origin is the middle of the design, so its children use coordinates around zero.
    // At a fit scale of 1, the rack panel at x -407 stands at design x 568 - 407 = 161.
    board_ = Node::create();
    board_->setPosition(Placement(568, 320));
    board_->setScale(FitScaleX(), FitScaleY());
    addChild(board_, 0);
}

void Tile_PlayArea::BuildWildCardButton() {
    wildCardButton_ = Sprite::create(kWildCardDimmed);
    wildCardButton_->setOpacity(254);
    wildCardButton_->setPosition(Kit::FarAway());
    board_->addChild(wildCardButton_);
}

// Each tile on its home point (a stack's tiles on their stack's point, its top tile released one
// row below it); TilePOS holds the home points from now on.
void Tile_PlayArea::PlaceTilesOnTheirHomes() {
    // Needs the sprites from BuildTiles and the homes from DealBoard, and must be done before
    // StartEntrance, because FlyIn works from the positions set here.
    for (int k = 1; k <= tileCount_; ++k) {
        const board::Point home = model_.tile(k).home;
        parts(k).tile->setPosition(home.x, home.y);
        // Replaces the layout the level data wrote, so the model's set-up has to have read it
        // already.
        TilePOS[static_cast<size_t>(k)] = {home.x, home.y};
    }
}

// Levels 1 and 12 start at rest, free tiles lit and probes on their tiles; the others fly in.
void Tile_PlayArea::StartEntrance() {
    if (level_ == 1 || level_ == 12) {
        HideBlackImages();
        for (int k = 1; k <= tileCount_; ++k) {
            const TileParts& p = parts(k);
            // The probes are children of board_, as the tile is, so its position can be copied
            // without conversion.
            p.probeA->setPosition(p.tile->getPosition());
            p.probeB->setPosition(p.tile->getPosition());
        }
        entranceDelay_ = 0.f;
    } else {
        FlyIn();
    }
}

void Tile_PlayArea::BuildTouchSparkle() {
    touchSparkle_ = ParticleSystem::create(kTouchSparkle);
    touchSparkle_->setPosition(Kit::FarAway());
    touchSparkle_->stopSystem();
    addChild(touchSparkle_, 50);
}

// The label and the free tag are handed back through the last two pointers, which must not be
// null. Both are children of the button and move with it. A new button shows its count;
// BoosterLooks later settles whether it is locked, free or counted.
Sprite* Tile_PlayArea::MakeBoosterButton(const std::string& picture, Vec2 at, float labelSize,
                                         int count, Label** label, Sprite** freeTag) {
    Sprite* button = Sprite::create(picture);
    button->setPosition(at);
    board_->addChild(button, 0);
    *label = Label::createWithTTF(Format("%d", count), kCountFont, labelSize);
    (*label)->setTextColor({0, 0, 0, 255});
    (*label)->setPosition(85, 82);
    button->addChild(*label);
    *freeTag = AddAtCentre(button, kFreeTag, 0);
    (*freeTag)->setVisible(false);
    return button;
}

void Tile_PlayArea::BuildHud() {
    pauseButton_ = Sprite::create(kPauseButton);
    pauseButton_->setPosition(Placement(528, 281));
    board_->addChild(pauseButton_, 0);

    rackPanel_ = Sprite::create(Format(kRackPanelFormat1, 1));
    rackPanel_->setPosition(-407, 49);
    board_->addChild(rackPanel_, 0);

    extraSlotButton_ = Sprite::create(kExtraSlotButton);
    extraSlotButton_->setPosition(-404, -160);
    extraSlotButton_->setVisible(false);
    board_->addChild(extraSlotButton_, 0);

    magnetButton_ = MakeBoosterButton(kMagnetPictures[0], {-502, 49}, 17, GameGlobals::TotalHint,
                                      &magnetCount_, &magnetFree_);
    undoButton_ = MakeBoosterButton(kUndoPictures[0], {-502, 233}, 20, GameGlobals::TotalUndo,
                                    &undoCount_, &undoFree_);
    shuffleButton_ =
        MakeBoosterButton(kShufflePictures[0], {-502, 141}, 20, GameGlobals::TotalShuffle,
                          &shuffleCountLabel_, &shuffleFree_);
    threeUndoButton_ =
        MakeBoosterButton(kThreeUndoPictures[0], {-502, -43}, 20, GameGlobals::TotalThreeUndo,
                          &threeUndoCount_, &threeUndoFree_);
}

// The special tiles' markers are made for each tile now and kept out of sight, so that showing one
// later needs no new sprite. The z values layer them inside the tile: the magnet highlight at -1,
// covers and badges at 2, particles at 100. ItemTextureChange later adds the icon at 0 and the
// black overlay at 3.
void Tile_PlayArea::BuildTiles() {
    for (int k = 1; k <= tileCount_; ++k) {
        TileParts& p = parts_[static_cast<size_t>(k)];
        p.tile = Sprite::create(kTileBox);
        p.tile->setScale(FitScaleX(), FitScaleY());
        board_->addChild(p.tile);
        Sprite* t = p.tile;

        p.makerBadge = AddAtCentre(t, kMakerBadge, 2);
        p.makerBadge->setVisible(false);
        p.makerBadge->setTag(0);
        p.makerCount = Label::createWithTTF("5", kNumberFont, 50);
        p.makerCount->enableOutline({46, 67, 234, 255}, 2);
        p.makerCount->setPosition(CentreOf(p.makerBadge));
        // The number belongs to the badge, not the tile, so it hides and shows with the badge.
        p.makerBadge->addChild(p.makerCount, 0);

        p.glueMarker = AddAtCentre(t, kTileBox, 0);
        p.glueMarker->setVisible(false);
        // Hidden twice, by the flag and by the opacity, so showing it takes both. The magnet
        // highlight below is set up the same way.
        p.glueMarker->setOpacity(0);

        p.magnetHighlight = AddAtCentre(t, kMagnetHighlight, -1);
        p.magnetHighlight->setScale(FitScaleX(), FitScaleY());
        p.magnetHighlight->setVisible(false);
        p.magnetHighlight->setOpacity(0);
        p.magnetHighlight->setTag(0);

        p.rackSparkle = AddStoppedParticles(t, kRackSparkle, 100);
        p.breakBurst = AddStoppedParticles(t, kBreakBurst, 100);
        p.breakBurst->setScale(FitScaleX(), FitScaleY());

        const Size box = t->getContentSize();
        p.glueIcon = Sprite::create(kGlueIcon);
        // Sits at the middle of the tile's right edge, which is why AddAtCentre is not used here.
        p.glueIcon->setPosition(box.width, box.height * 0.5f);
        p.glueIcon->setVisible(false);
        t->addChild(p.glueIcon, 0);

        p.cover = AddAtCentre(t, kIceCover1, 2);
        p.cover->setVisible(false);
        p.cover->setTag(0);

        p.curtain = AddAtCentre(t, kCurtainClosed, 2);
        p.curtain->setVisible(false);
        p.curtain->setTag(0);
        p.curtain->setOpacity(255);

        p.grass = AddAtCentre(t, kGrass1, 2);
        p.grass->setVisible(false);
        p.grass->setTag(0);

        // The loop walks the addresses of the two fields, so comparing the pointer tells which
        // picture to load. Probes hang on board_, not on the tile, and do not follow it: code that
        // moves a tile must place its probes as well, as StartEntrance does.
        for (Sprite** probe : {&p.probeA, &p.probeB}) {
            *probe = Sprite::create(probe == &p.probeA ? kProbeA : kProbeB);
            (*probe)->setScale(0.8f);
            (*probe)->setPosition(Kit::FarAway());
            (*probe)->setVisible(false);
            (*probe)->setTag(0);
            board_->addChild(*probe, 100);
        }

        p.chain = AddAtCentre(t, kChain, 2);
        p.chain->setVisible(false);
        p.chain->setTag(0);

        p.mystery = AddAtCentre(t, kMysteryBox, 2);
        // The mystery box, like the fog icon below, is hidden by opacity alone and its visible
        // flag is not cleared here; testing that flag would not tell whether it shows.
        p.mystery->setOpacity(0);
        p.mystery->setTag(0);

        p.wool = AddAtCentre(t, kWool1, 2);
        p.wool->setVisible(false);
        p.wool->setTag(0);

        p.bomb = AddAtCentre(t, kBomb, 2);
        p.bomb->setVisible(false);
        p.bomb->setTag(0);

        p.fog = AddAtCentre(t, kFogIcon, 2);
        p.fog->setOpacity(0);
        p.fog->setTag(0);

        p.bombCounter = Label::createWithTTF("5", kNumberFont, 17);
        p.bombCounter->setTextColor({62, 33, 7, 255});
        p.bombCounter->setPosition(53, 24);
        p.bombCounter->setTag(0);
        p.bomb->addChild(p.bombCounter, 2);

        p.fogHaze = AddStoppedParticles(t, kFogHaze, 100);
        p.fogHaze->setScale(FitScaleX(), FitScaleY());
        p.fogHaze->setOpacity(90);

        p.keyMark = AddAtCentre(t, kKeyMark, 2);
        p.keyMark->setVisible(false);
        p.keyMark->setTag(0);
    }
}

void Tile_PlayArea::BuildJarAndCreatures() {
    // Red bugs and sheep, parked.
    for (size_t i = 0; i < 3; ++i) {
        redBugs_[i] = Sprite::create(kRedBug1);
        redBugs_[i]->setPosition(Kit::FarAway());
        redBugs_[i]->setTag(0);
        // ItemTextureChange gives tile k the z-order k, so 5000 keeps the bugs and the sheep above
        // the tiles.
        board_->addChild(redBugs_[i], 5000);
        sheep_[i] = Sprite::create(kSheep1);
        sheep_[i]->setPosition(Kit::FarAway());
        sheep_[i]->setTag(0);
        board_->addChild(sheep_[i], 5000);
    }

    // Key jar: the keys inside, the jar over them, the cap over both.
    static constexpr Vec2 kKeySpots[20] = {
        {-302, -157}, {-322, -150}, {-303, -141}, {-333, -137}, {-317, -140},
        {-327, -139}, {-300, -164}, {-328, -158}, {-319, -143}, {-334, -134},
        {-319, -148}, {-300, -141}, {-294, -150}, {-311, -162}, {-328, -157},
        {-302, -157}, {-322, -150}, {-303, -141}, {-333, -137}, {-317, -140},
    };
    // The last five spots repeat the first five, so keys 16 to 20 lie exactly on keys 1 to 5: a
    // jar with all 20 shown looks as if it held 15.
    for (size_t i = 0; i < 20; ++i) {
        jarKeys_[i] = Sprite::create(kJarKey);
        jarKeys_[i]->setPosition(kKeySpots[i]);
        jarKeys_[i]->setVisible(false);
        jarKeys_[i]->setTag(0);
        board_->addChild(jarKeys_[i], 0);
    }
    // Keys, jar and cap share z 0, so the order in which they are added decides what covers what.
    // The cap is a sibling of the jar and has to be shown and hidden separately.
    jar_ = Sprite::create(kJar);
    jar_->setPosition(-299, -149);
    jar_->setVisible(false);
    jar_->setTag(0);
    board_->addChild(jar_, 0);
    jarCap_ = Sprite::create(kJarCap);
    jarCap_->setPosition(jar_->getPosition());
    jarCap_->setVisible(false);
    jarCap_->setTag(0);
    board_->addChild(jarCap_, 0);
    jarLabel_ = Label::createWithTTF("0", kCountFont, 20);
    jarLabel_->setTextColor({255, 255, 255, 255});
    jarLabel_->setPosition(46, 13);
    jarLabel_->setTag(0);
    // As a child of the jar, the label appears and disappears with it.
    jar_->addChild(jarLabel_);
}

void Tile_PlayArea::BuildTutorialPieces() {
    // Makes a fresh action at each call, so that each ring runs its own. The rings pulse even
    // while hidden; showing one takes only a position and the visible flag.
    auto pulse = [] {
        return RepeatForever::create(
            Sequence::create({ScaleTo::create(0.5f, 0.9f), ScaleTo::create(0.5f, 1.0f)}));
    };
    for (size_t i = 0; i < 3; ++i) {
        rings_[i] = Sprite::create(Format(kRingFormat, static_cast<int>(i) + 1));
        rings_[i]->setPosition(Kit::FarAway());
        rings_[i]->setVisible(false);
        board_->addChild(rings_[i], 10);
        rings_[i]->runAction(pulse());
    }

    dimBackdrop_ = Sprite::create(kBackdropPicture);
    dimBackdrop_->setPosition(0, 0);
    dimBackdrop_->setVisible(false);
    dimBackdrop_->setOpacity(220);
    board_->addChild(dimBackdrop_, 10);

    hand_ = Sprite::create(kHand1);
    hand_->setPosition(Kit::FarAway());
    hand_->setVisible(false);
    board_->addChild(hand_, 10);
    // The two steps are relative and cancel out, (10, -20) then (-10, 20), so the hand does not
    // drift however long it loops.
    hand_->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.5f, {10, -20}), MoveBy::create(0.5f, {-10, 20})})));

    firstBubble_ = Sprite::create(kFirstBubble);
    firstBubble_->setPosition(-229, 46);
    firstBubble_->setVisible(false);
    board_->addChild(firstBubble_, 10);
    firstBubbleLabel_ = Label::createWithTTF(kFirstBubbleText, kBubbleFont, 23, {},
                                             TextHAlign::Center, TextVAlign::Center);
    firstBubbleLabel_->setTextColor({169, 77, 38, 255});
    firstBubbleLabel_->setPosition(CentreOf(firstBubble_));
    firstBubble_->addChild(firstBubbleLabel_, 0);

    circlingArrow_ = Sprite::create(Format(kCirclingArrowFormat, 1));
    circlingArrow_->setPosition(Kit::FarAway());
    circlingArrow_->setOpacity(0);
    board_->addChild(circlingArrow_, 1000);
    {
        Animation frames;
        // 27 pictures at 0.1 s each give a turn of 2.7 s. The loop already runs while the opacity
        // is 0, so the arrow may appear at any point of its turn.
        for (int i = 1; i <= 27; ++i) frames.frames.push_back(Format(kCirclingArrowFormat, i));
        frames.delayPerFrame = 0.1f;
        circlingArrow_->runAction(RepeatForever::create(Animate::create(frames)));
    }

    continueButton_ = Sprite::create(kContinueButton);
    continueButton_->setPosition(80, -147);
    continueButton_->setVisible(false);
    board_->addChild(continueButton_, 0);

    arrow_ = Sprite::create(kArrow);
    arrow_->setPosition(Kit::FarAway());
    board_->addChild(arrow_, 1002);

    secondBubble_ = Sprite::create(kSecondBubble);
    secondBubble_->setPosition(Kit::FarAway());
    board_->addChild(secondBubble_, 1000);
    // The text keeps to the bubble's body, above its tail, and draws smaller to fit it.
    const Rect area = BubbleTextArea(secondBubble_->getContentSize());
    secondBubbleLabel_ = Label::createWithTTF(kSecondBubbleText, kBubbleFont, 23, area.size,
                                              TextHAlign::Center, TextVAlign::Center);
    secondBubbleLabel_->setOverflow(TextOverflow::Shrink);
    secondBubbleLabel_->setTextColor({169, 77, 38, 255});
    secondBubbleLabel_->setPosition(
        {area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2});
    secondBubble_->addChild(secondBubbleLabel_, 0);
}

// One random draw sends the whole board in from above or from the right. Each tile is lifted off
// its home and then moved by the exact opposite, so it ends where PlaceTilesOnTheirHomes put it.
// Its landing callback comes last in the sequence, once the tile is home.
void Tile_PlayArea::FlyIn() {
    const bool fromAbove = Random::intRange(1, 2) == 1;
    const Vec2 lift = fromAbove ? Vec2{0, 900} : Vec2{900, 0};
    // The waits add up in single precision (the landing times depend on it).
    float wait = 0.5f;
    for (int k = 1; k <= tileCount_; ++k) {
        Sprite* t = parts(k).tile;
        t->setPosition(t->getPosition() + lift);
        RunTileAction(t, Sequence::create({
                             DelayTime::create(wait),
                             EaseBackOut::create(MoveBy::create(1.0f, {-lift.x, -lift.y})),
                             CallFunc::create([this, k] { LandedFromFlyIn(k); }),
                         }));
        wait += 0.01f;
    }
    // With 60 tiles the delay is 0.5 + 60 * 0.01 = 1.1 s. The last tile starts at 1.09 s and lands
    // at 2.09 s, so the free-tile pass is due at 2.1 s, just after it, and the level start step at
    // 2.2 s. Changing the flight time or the step between tiles means changing these offsets too.
    entranceDelay_ = wait;
    scheduleOnce([this](float) { FirstFreeRule(); }, entranceDelay_ + 1.0f, kEntrancePassKey);
    scheduleOnce([this](float) { LevelStartStep(); }, entranceDelay_ + 1.1f, "LevelStartStep");
}

// The first pass of the free-tile rule; the model holds it back until the last tile of the
// entrance has landed (a tile still flying covers nothing, so the tiles under it would be
// takeable). Until it runs every tile stays blocked.
void Tile_PlayArea::FirstFreeRule() {
    // The timer may fire before the last landing, for instance after a slow frame. The overlays
    // are then redrawn with the tiles still blocked, and LandedFromFlyIn shows the rule once it
    // comes on.
    model_.FirstPassDue();
    HideBlackImages();
}

void Tile_PlayArea::LandedFromFlyIn(int tile) {
    model_.Landed(tile);
    // Covers the case where a landing, not the timer, brings the rule on. freeRuleShown_ limits
    // this redraw to once, so later landings do not repeat it.
    if (model_.freeRuleOn() && !freeRuleShown_) {
        freeRuleShown_ = true;
        HideBlackImages();
    }
}

void Tile_PlayArea::BoosterLooks() {
    struct Look {
        Sprite* button;
        Label* count;
        Sprite* freeTag;
        const char* const* pictures;
        const char* key;
        UnlockedBooster code;
        OfferCode offer;
    };
    // Each booster's three pictures are indexed by state: 0 is the normal look with its count, 1
    // the newly unlocked look with the free tag, 2 the locked look.
    const Look looks[] = {
        {undoButton_, undoCount_, undoFree_, kUndoPictures, Keys::UndoUnLock, UnlockedBooster::Undo,
         OfferCode::Undo},
        {shuffleButton_, shuffleCountLabel_, shuffleFree_, kShufflePictures, Keys::ShuffleUnLock,
         UnlockedBooster::Shuffle, OfferCode::Shuffle},
        {magnetButton_, magnetCount_, magnetFree_, kMagnetPictures, Keys::HintUnLock,
         UnlockedBooster::Magnet, OfferCode::Magnet},
        {threeUndoButton_, threeUndoCount_, threeUndoFree_, kThreeUndoPictures,
         Keys::ThreeUndoUnLock, UnlockedBooster::ThreeUndo, OfferCode::ThreeUndo},
    };
    for (const Look& l : looks) {
        // Taken by reference, so the gate itself is updated along with the button's look and the
        // two cannot disagree after this pass.
        BoosterGate& gate = GateOf(l.offer);
        gate.unlocked = Persist::ReadBool(l.key);
        // Being newly unlocked is not enough: if the stored unlock flag is false, the booster is
        // not free and shows as locked. This matches the order of the branches below.
        gate.free = gate.unlocked && newlyUnlocked_ == l.code;
        if (!gate.unlocked) {
            l.button->setPicture(l.pictures[2]);
            l.count->setVisible(false);
            l.freeTag->setVisible(false);
            l.button->setOpacity(254);
        } else if (newlyUnlocked_ == l.code) {
            l.button->setPicture(l.pictures[1]);
            l.count->setVisible(false);
            l.freeTag->setVisible(true);
            l.button->setOpacity(255);
        } else {
            l.button->setPicture(l.pictures[0]);
            l.count->setVisible(true);
            l.freeTag->setVisible(false);
            l.button->setOpacity(255);
        }
    }
}

// Slots are 58 apart, and from level 12 the whole column stands 30 higher: slot 3 is at 104 on
// level 11 and at 134 on level 12. The slot number runs from 1, hence s - 1 into the tables; entry
// 0 of slotPos_ is not set.
void Tile_PlayArea::PlaceRack() {
    static constexpr float kLowY[10] = {220, 162, 104, 46, -12, -70, -128, -186, -244, -302};
    static constexpr float kHighY[10] = {250, 192, 134, 76, 18, -40, -98, -156, -214, -272};
    const bool high = level_ >= 12;
    rackPanel_->setPicture(Format(high ? kRackPanelFormat2 : kRackPanelFormat1, 1));
    for (int s = 1; s <= 10; ++s) {
        slotPos_[static_cast<size_t>(s)] = {-407.f, high ? kHighY[s - 1] : kLowY[s - 1]};
    }
    if (high) extraSlotButton_->setPosition(-412, -156);
}

// --- dealing ---------------------------------------------------------------------------------

void Tile_PlayArea::DealBoard() {
    // The seed is kept in dealSeed_ as well as passed to the model, so the screen still knows
    // which deal it is showing.
    dealSeed_ = GameRandom::StartDeal(level_);
    board::SetupOptions o;
    o.level = level_;
    o.seed = dealSeed_;
    // The same condition as in build() before FirstLevelTutorialSetup. The deal and the tutorial
    // pieces have to agree, so change both together.
    o.firstLevelTutorial = level_ == 1 && !Persist::ReadBool(Keys::Tile_PlayAreaFirstIndication);
    // Must match the test in StartEntrance. If the model expected a fly-in that does not run, no
    // landings would be reported and the free-tile rule could stay held back.
    o.flyIn = level_ != 1 && level_ != 12;
    o.specials = kShownSpecials;
    model_.Setup(o);
}

// Meant to run once for a board: it adds a new icon and a new overlay to each tile without
// removing earlier ones, so a second call would stack another set on top.
void Tile_PlayArea::ItemTextureChange() {
    // The model dealt the kinds: G consecutive slots of the kind sequence share a kind, and tile
    // k takes the kind of its slot in the tile order.
    for (int k = 1; k <= tileCount_; ++k) {
        TileParts& p = parts_[static_cast<size_t>(k)];
        // The sprite's tag is the tile's number, while the icon's tag below is its kind; do not
        // mix them up when reading tags.
        p.tile->setTag(k);
        // Where tiles overlap, the higher number is drawn on top.
        p.tile->setLocalZOrder(k);
        const int kind = model_.kindOf(k);
        p.icon =
            AddAtCentre(p.tile, Format(kIconFormat, GameGlobals::SelectedTheme, kind).c_str(), 0);
        p.icon->setTag(kind);
        // At z 3 the overlay lies over the covers and badges at 2, so a blocked tile's specials
        // are darkened with it. Opacity 150 of 255 is about 59 percent, which leaves the icon
        // readable underneath.
        p.black = AddAtCentre(p.tile, kBlackBox, 3);
        p.black->setOpacity(150);
    }
}
