// Asset names and fixed texts of the level screen. Every name here stands in
// assets/manifest.tsv.
#pragma once

#include <algorithm>

#include "engine/core/Geometry.h"

// Tile states and glue states, kept in the node names.
inline constexpr const char* kDone = "Done";
inline constexpr const char* kUnSet = "UnSet";
// Both other glue names contain this one ("noGum", "GumHide"), so a node name has to be compared
// whole; a search for "Gum" inside it would take all three states for glued.
inline constexpr const char* kGlued = "Gum";
inline constexpr const char* kGluePlaced = "noGum";
inline constexpr const char* kGlueDissolved = "GumHide";
inline constexpr const char* kGiftName = "Gift";        // a cover that is a gift
// Differs from kDone ("Done") in the case of its first letter alone, so names must be compared
// with case, or an introduced bomb would read as a done tile.
inline constexpr const char* kBombIntroduced = "done";  // a bomb's name once introduced

// Screen and HUD.
inline constexpr const char* kBackgroundFormat = "PA_Temp_BG_%d.png";
inline constexpr const char* kPauseButton = "PA_Pause.png";
inline constexpr const char* kRackPanelFormat1 = "CPA_PA_Panel_%d_1.png";
inline constexpr const char* kRackPanelFormat2 = "CPA_PA_Panel_%d_2.png";
inline constexpr const char* kExtraSlotButton = "PA_Panel_WatchAd.png";
inline constexpr const char* kExtraSlotTutorialButton = "PA_Panel_WatchAd2.png";
// Booster buttons: usable, newly unlocked, locked.
inline constexpr const char* kMagnetPictures[3] = {"CPA_PA_Hint_1.png", "CPA_PA_Hint_2.png",
                                                   "CPA_PA_Hint_3.png"};
// The index counts from 0 and the file numbers from 1: index 2, the locked state, is
// "CPA_PA_Undo_3.png". The arrays of the four boosters share this order, so one state index serves
// them all.
inline constexpr const char* kUndoPictures[3] = {"CPA_PA_Undo_1.png", "CPA_PA_Undo_2.png",
                                                 "CPA_PA_Undo_3.png"};
inline constexpr const char* kShufflePictures[3] = {"CPA_PA_Shuffle_1.png", "CPA_PA_Shuffle_2.png",
                                                    "CPA_PA_Shuffle_3.png"};
inline constexpr const char* kThreeUndoPictures[3] = {
    "CPA_PA_ThreeUndo_1.png", "CPA_PA_ThreeUndo_2.png", "CPA_PA_ThreeUndo_3.png"};
inline constexpr const char* kFreeTag = "PA_Free_Tag.png";
inline constexpr const char* kCountFont = "Corvella.ttf";
// The capitals, extension included, are part of the file name; a file system that minds case does
// not find the font under a lower-case spelling.
inline constexpr const char* kNumberFont = "MOHRROUNDEDALT-BOLD.TTF";
inline constexpr const char* kBubbleFont = "MOHRROUNDED-BOLDIT.TTF";

// Tiles and their overlays.
inline constexpr const char* kTileBox = "CPA_Tile_Box_4.png";
// Both arguments are plain numbers, so swapping them still compiles and names another picture:
// theme 2 with kind 7 gives "CPA_PA_Icon_2_7.png", the other way round "CPA_PA_Icon_7_2.png".
inline constexpr const char* kIconFormat = "CPA_PA_Icon_%d_%d.png";  // theme, kind
inline constexpr const char* kBlackBox = "CPA_PA_Black_Box_4.png";
inline constexpr const char* kMakerBadge = "PA_Number_Box.png";
inline constexpr const char* kMagnetHighlight = "CPA_PA_Box2.png";
inline constexpr const char* kRackSparkle = "Sparkle_2.plist";
inline constexpr const char* kBreakBurst = "brokenHair.plist";
// The pieces each break burst throws off, by what broke.
inline constexpr const char* kIceBreakPiece = "PA_Glass_Ani_3.png";
inline constexpr const char* kGiftBreakPiece = "PA_GiftBreakAni.png";
inline constexpr const char* kGrassBreakPiece = "PA_GrassIcon.png";
inline constexpr const char* kChainBreakPiece = "PA_Break_Chain.png";
inline constexpr const char* kWoolBreakPiece = "PA_Sheep_Un_2.png";
inline constexpr const char* kGlueIcon = "PA_GumIcon.png";
inline constexpr const char* kGlueTearFormat = "PA_Gum_Ani_%d.png";  // 1..6
// This is frame 1 of kIceCoverFormat under a name of its own, and kIceBreakPiece is its frame 3;
// renumbering the frames has to change all of them together.
inline constexpr const char* kIceCover1 = "PA_Glass_Ani_1.png";
inline constexpr const char* kIceCoverFormat = "PA_Glass_Ani_%d.png";       // 1..3
inline constexpr const char* kGiftCoverFormat = "PA_Small_GiftBox_%d.png";  // 1..3
inline constexpr const char* kCurtainFormat = "PA_Curtain_Ani_%d.png";      // 1..5
// The same file as frame 5 of kCurtainFormat, its last, so a longer or shorter sequence must move
// this name along.
inline constexpr const char* kCurtainClosed = "PA_Curtain_Ani_5.png";
inline constexpr const char* kGrass1 = "PA_Grass_1.png";
inline constexpr const char* kGrass2 = "PA_Grass_2.png";
// BoardGeometry.h keeps this picture's half-size at scale 0.8 as constants: 120 * 0.8 / 2 = 48 and
// 20 * 0.8 / 2 = 8. Art of another size needs those numbers changed too, or the picture and the
// neighbour rule part ways.
inline constexpr const char* kProbeA = "PA_GrassDummy_1.png";
inline constexpr const char* kProbeB = "PA_GrassDummy_2.png";
inline constexpr const char* kChain = "PA_Chain.png";
inline constexpr const char* kMysteryBox = "PA_MysteryBox.png";
inline constexpr const char* kWool1 = "PA_Sheep_Un_1.png";
inline constexpr const char* kBomb = "PA_Bomb.png";
inline constexpr const char* kFogIcon = "PA_Fog_Icon.png";
inline constexpr const char* kFogHaze = "particle_texture23.plist";
inline constexpr const char* kFogSmoke = "smoke.plist";
inline constexpr const char* kBigBomb = "PA_Big_Bomb.png";
inline constexpr const char* kBombTail = "CoinTail.plist";
inline constexpr const char* kBombBlastFormat = "PA_Big_Bomb_Ani_%d.png";  // 1..5
inline constexpr const char* kBombSmoke = "BombSmoke.plist";
inline constexpr const char* kBombSound = "bomb (9).mp3";
inline constexpr const char* kKeyMark = "PA_Key_Tile.png";

// Wild card, creatures, key jar.
inline constexpr const char* kWildCardUsable = "PA_Wild_Card.png";
inline constexpr const char* kWildCardDimmed = "PA_Wild_Card2.png";
inline constexpr const char* kWildCardBig = "PA_WildCardBig.png";
inline constexpr const char* kWildCardTile = "PA_WildCard_Tile.png";
// A booster granted by an offer.
inline constexpr const char* kStarBurst = "starBlast.plist";
inline constexpr const char* kBoosterGrantSound = "Hint_Get.mp3";
inline constexpr const char* kRedBug1 = "PA_Jumping_Element_Ani_1.png";
inline constexpr const char* kRedBugFormat = "PA_Jumping_Element_Ani_%d.png";  // 1..3
inline constexpr const char* kSheep1 = "PA_Sheep_Ani_1.png";
inline constexpr const char* kSheepFormat = "PA_Sheep_Ani_%d.png";  // 1..4
inline constexpr const char* kJarKey = "PA_Key_Inside_Jar.png";
inline constexpr const char* kJar = "PA_Key_Jar.png";
inline constexpr const char* kJarCap = "PA_Key_Jar_Cap.png";

// Tutorial pieces.
inline constexpr const char* kRingFormat = "PA_Ring_Ani_%d.png";
inline constexpr const char* kHand1 = "PA_Hand_1.png";
inline constexpr const char* kHand2 = "PA_Hand_2.png";
inline constexpr const char* kFirstBubble = "PA_Blank_Box_1.png";
inline constexpr const char* kSecondBubble = "PA_Blank_Box_2.png";
// Where a speech bubble's text goes, in the bubble picture's own units: its body above the tail
// (the lower 22% of the picture, at most 26 units), inside its border, with a margin of 7.
inline eng::Rect BubbleTextArea(eng::Size bubble) {
    // The tail takes 22% of the height until the cap of 26 units, met at a height of about 118: a
    // bubble 100 high gives 22, one 200 high gives 26 rather than 44.
    const float tail = std::min(bubble.height * 0.22f, 26.f);
    // The border is 4% of the shorter side, held between 1.5 and 5 and counted twice, so the inset
    // runs from 10 to 17. A bubble of 200 by 100 gives 2 * 4 + 7 = 15.
    const float inset =
        2 * std::clamp(std::min(bubble.width, bubble.height) * 0.04f, 1.5f, 5.f) + 7;
    // For a bubble of 200 by 100 this is x 15, y 37, width 170, height 48. The floor of 1 keeps
    // the area positive for a tiny picture: 20 by 20 would otherwise give width 0 and height -4.4.
    return {inset, tail + inset, std::max(1.f, bubble.width - 2 * inset),
            std::max(1.f, bubble.height - tail - 2 * inset)};
}
inline constexpr const char* kFirstBubbleText = "Tap 3 of same tiles\nto clear!";
inline constexpr const char* kSecondBubbleText = "Tap 3 of same tiles to clear!";
// The unlock tutorials' bubble texts.
inline constexpr const char* kUndoTutorialText = "Use Undo tool to undo your move";
inline constexpr const char* kShuffleTutorialText =
    "Bad Sequence? Use the Shuffle tool to rearrange tiles.";
inline constexpr const char* kMagnetTutorialText =
    "Can't find the tiles to collect?use the Magnet tool!";
inline constexpr const char* kThreeUndoTutorialText =
    "Make 3 places in the rack, returning them back.";
inline constexpr const char* kExtraSlotTutorialText = "Tap Extra Slot to get an additional slot!";
inline constexpr const char* kCirclingArrowFormat = "PA1_Arrow_Round_Ani_%d.png";  // 1..27
inline constexpr const char* kContinueButton = "LS_Continue.png";
inline constexpr const char* kArrow = "PA_Arrow_Icon.png";
inline constexpr const char* kTouchSparkle = "Particle_6.plist";

// Sounds.
inline constexpr const char* kMoveSound = "move_sound.mp3";
inline constexpr const char* kTripleSound = "sparkle (6).mp3";
inline constexpr const char* kWinSound = "Level Complete.mp3";
inline constexpr const char* kLossSound = "Level_Failed.mp3";
