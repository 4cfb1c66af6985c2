// Asset names shared by the area screens (the area's own pictures come from its descriptor).
#pragma once

#include "engine/core/Geometry.h"

// The names are plain strings, so a misspelt one still compiles and shows up only when the asset
// is looked up at run time. Being inline constexpr, they can be included from many source files
// without duplicate definitions.
inline constexpr const char* kAreaFont = "MOHRROUNDED-BOLDIT.TTF";
inline constexpr const char* kAreaAltFont = "MOHRROUNDEDALT-BOLD.TTF";
// Components are red, green, blue and alpha; 255 makes both browns fully opaque.
inline constexpr eng::Color4B kHeaderBrown{179, 75, 34, 255};
inline constexpr eng::Color4B kEventBrown{202, 93, 27, 255};

// Room and items.
inline constexpr const char* kProbePicture = "HB_Flower_Dummy.png";
// The PA1 in this name and the next is fixed: unlike the pictures built from an area's prefix,
// these do not change with the area number.
inline constexpr const char* kMarkerRingPicture = "PA1_Flat_Round_1.png";
inline constexpr const char* kMarkerSpinnerPicture = "PA1_Flat_Round_2.png";
inline constexpr const char* kPricePanelPicture = "LS_HammerIcon.png";

// Design chooser and video overlay.
inline constexpr const char* kConfirmPicture = "LS_Right_Icon.png";
inline constexpr const char* kCancelPicture = "LS_Wrong_Icon.png";
inline constexpr const char* kVideoPicture = "LS_Video_Icon.png";
// The box has a separate file for its highlighted state, so a change of size or shape has to be
// made in both.
inline constexpr const char* kBoxPicture = "LS_CommonBox_1.png";
inline constexpr const char* kBoxHighlightPicture = "LS_CommonBox_2.png";
inline constexpr const char* kVideoBadgePicture = "LS_Ads_Item_1.png";
// The padlock on a design still locked behind a video.
inline constexpr const char* kDesignLockPicture = "Theme_Lock.png";
inline constexpr const char* kSpinnerPicture = "LF_loading.png";

// Header and hub buttons.
inline constexpr const char* kPlayPicture = "MLS_PlayBtn_14.png";
inline constexpr const char* kDesignPicture = "MLS_DesignBtn_16.png";
inline constexpr const char* kDesignBackPicture = "PA_DesignBack.png";
inline constexpr const char* kSettingsPicture = "PA_Setting.png";
inline constexpr const char* kHomePicture = "PA_HomeBtn.png";
inline constexpr const char* kCoinPanelPicture = "PA_CoinPnl.png";
inline constexpr const char* kLifePanelPicture = "PA_LifePnl.png";
inline constexpr const char* kDiamondPanelPicture = "PA_DiamondPnl.png";
inline constexpr const char* kNullPicture = "PA_Null.png";
inline constexpr const char* kPointerDimPicture = "BlackBG2.png";

// Gift progress bar.
inline constexpr const char* kGiftBarBackground = "PA_ProgressBG.png";
inline constexpr const char* kGiftBarFill = "PA_Progress.png";
inline constexpr const char* kGiftBarIcon = "PA_GiftIcon.png";
inline constexpr const char* kNextGiftBox = "PA_InsBox.png";

// Purchase and lives.
inline constexpr const char* kFlyingCoinPicture = "LCS_Coin_Icon.png";
// The only sound in this list; the other names are pictures and fonts.
inline constexpr const char* kCoinSound = "Coin_Sound.mp3";
inline constexpr const char* kBrokenHeart1 = "LS_Life_Broken_1.png";
inline constexpr const char* kBrokenHeart2 = "LS_Life_Broken_2.png";
inline constexpr const char* kRefillHeart = "After_Ads_Item_6.png";
