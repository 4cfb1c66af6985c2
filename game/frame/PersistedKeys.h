// The game's persisted keys: every settings-store key with its type, read and write helpers
// that follow the flush rule (every write is followed at once by its own flush), patterned
// keys, and the four first-run blocks that give the keys their defaults.
//
//   int level = Persist::ReadInt(Keys::Level_Open);
//   Persist::WriteBool(Persist::Key(Keys::Item_done, 7), true);   // "Item_7_done"
//
// Values are 32-bit integers or booleans; an absent key reads 0 or false. Each key has one
// type: int keys go through ReadInt/WriteInt, bool keys through ReadBool/WriteBool.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/services/Settings.h"

namespace eng {
class Node;
}

namespace Keys {
// --- first-run guards (bool) ------------------------------------------------------------------
inline constexpr const char* FirstTimeLaunchZQ = "FirstTimeLaunchZQ";    // block A done
inline constexpr const char* FirstTimeLaunchZQ2 = "FirstTimeLaunchZQ2";  // block B done
inline constexpr const char* FirstTimeLaunchZQ3 = "FirstTimeLaunchZQ3";  // block C done
inline constexpr const char* FirstTimeLaunchZQ4 = "FirstTimeLaunchZQ4";  // block D done
inline constexpr const char* FirstTimeComeMS = "FirstTimeComeMS";        // bool: title passed once

// --- sound switches (int, 1 on / 0 off) -------------------------------------------------------
inline constexpr const char* MusicONOFF = "MusicONOFF";
inline constexpr const char* SoudONOFF = "SoudONOFF";

// --- Inventory (int) --------------------------------------------------------------------------
inline constexpr const char* Total_Coin = "Total_Coin";
inline constexpr const char* Total_Diamond = "Total_Diamond";
inline constexpr const char* Total_Life = "Total_Life";
inline constexpr const char* TotalHint = "TotalHint";
inline constexpr const char* TotalShuffle = "TotalShuffle";
inline constexpr const char* TotalUndo = "TotalUndo";
inline constexpr const char* TotalThreeUndo = "TotalThreeUndo";

// --- progress (int unless noted) --------------------------------------------------------------
inline constexpr const char* Level_Open = "Level_Open";              // next level to play
inline constexpr const char* SelectedTheme = "SelectedTheme";        // tile theme 1..3
inline constexpr const char* Them2UnLock = "Them2UnLock";            // bool
inline constexpr const char* Them3UnLock = "Them3UnLock";            // bool
inline constexpr const char* MS_LevelOpen = "MS_LevelOpen";          // 1..3 latest area, 4 all done
inline constexpr const char* UnLockLevel_d_d = "UnLockLevel_%d_%d";  // never written, reads 0
inline constexpr const char* FlatDoneCNT = "FlatDoneCNT";
inline constexpr const char* FlatDoneCNT_PA2 = "FlatDoneCNT_PA2";
inline constexpr const char* FlatDoneCNT_PA3 = "FlatDoneCNT_PA3";
// Items of the three areas, i = 1..25 (bool done; int chosen style 1..3).
inline constexpr const char* Item_done = "Item_%d_done";
inline constexpr const char* Selected_Item = "Selected_Item_%d";
inline constexpr const char* ItemPA2_done = "ItemPA2_%d_done";
inline constexpr const char* Selected_PA2_Item = "Selected_PA2_Item_%d";
inline constexpr const char* ItemPA3_done = "ItemPA3_%d_done";
inline constexpr const char* Selected_PA3_Item = "Selected_PA3_Item_%d";
// bool, item i (1..25), style j (1..3): true = the style still needs a rewarded video.
inline constexpr const char* PA1_Item_UnLocked = "PA1_Item_UnLocked_%d_%d";
inline constexpr const char* PA2_Item_UnLocked = "PA2_Item_UnLocked_%d_%d";
inline constexpr const char* PA3_Item_UnLocked = "PA3_Item_UnLocked_%d_%d";
inline constexpr const char* PA1_UpgradeCNT = "PA1_UpgradeCNT";
inline constexpr const char* RND_Coin_Box = "RND_Coin_Box";
inline constexpr const char* RND_Diamond_Box = "RND_Diamond_Box";
inline constexpr const char* RND_Booster_Type = "RND_Booster_Type";
// bool: the owed gift box's video has paid its second grant (the claim pays the last one).
inline constexpr const char* RND_Box_Doubled = "RND_Box_Doubled";
inline constexpr const char* PAFirstTimeOpen = "PAFirstTimeOpen";                // int 0..3
inline constexpr const char* FirstTimeLSIndication = "FirstTimeLSIndication";    // bool
inline constexpr const char* FirstTimeLSIndication2 = "FirstTimeLSIndication2";  // bool

// --- board first-time aids (bool) -------------------------------------------------------------
inline constexpr const char* Tile_PlayAreaFirstIndication = "Tile_PlayAreaFirstIndication";
// "Tile_PlayAreaFirstIndication%d" for the levels 13, 22, 32, 41, 66, 71, 81, 96, 111, 126,
// 141, 156, 171.
inline constexpr const char* Tile_PlayAreaFirstIndication_d = "Tile_PlayAreaFirstIndication%d";
inline constexpr const char* HintUnLock = "HintUnLock";
inline constexpr const char* UndoUnLock = "UndoUnLock";
inline constexpr const char* ShuffleUnLock = "ShuffleUnLock";
inline constexpr const char* ThreeUndoUnLock = "3UndoUnLock";

// --- rewards and events -----------------------------------------------------------------------
inline constexpr const char* FirstTimeSpinOpen = "FirstTimeSpinOpen";            // bool
inline constexpr const char* FirstTimeHalloweenOpen = "FirstTimeHalloweenOpen";  // bool
inline constexpr const char* FirstTimeCarnivalOpen = "FirstTimeCarnivalOpen";    // bool
inline constexpr const char* DailyRewardFirstTime = "DailyRewardFirstTime";      // bool
inline constexpr const char* DailyRewardDate = "DailyRewardDate";                // int day
inline constexpr const char* SelectedHalloween = "SelectedHalloween";            // int 1..5
inline constexpr const char* SelectedSequenceType = "SelectedSequenceType";      // int 1..3
inline constexpr const char* SelectedSequenceNo = "SelectedSequenceNo";          // int 1..9
inline constexpr const char* TotalSpin = "TotalSpin";                            // int
// bool: a level was won with a full key jar and its chest's prize is not taken yet (the game
// ended on the chest); the next area to open offers the chest again.
inline constexpr const char* KeyChestOwed = "KeyChestOwed";

// --- mini game --------------------------------------------------------------------------------
inline constexpr const char* MG_Level_Open = "MG_Level_Open";          // int 1..2
inline constexpr const char* MG_LevelNO = "MG_LevelNO";                // int 1..4
inline constexpr const char* FirstTimeIndiMGZQ = "FirstTimeIndiMGZQ";  // bool

// --- time-stamp families (prefixes; Stamps.h adds Date, Hours, Minutes, Seconds) ------------
inline constexpr const char* GameStamp = "Game";          // out of lives
inline constexpr const char* LifeGameStamp = "LifeGame";  // life refill
inline constexpr const char* CoinStamp = "Coin";          // coin cooldown
inline constexpr const char* SpinGameStamp = "SpinGame";  // spin cooldown
}  // namespace Keys

namespace Persist {
// Reads; an absent key reads 0 or false.
int32_t ReadInt(const std::string& key);
bool ReadBool(const std::string& key);
// Writes, each followed at once by a flush. False when the write did not reach the store's
// file; the value still reads back for this run, and the player is told (TellIfNotSaved).
bool WriteInt(const std::string& key, int32_t value);
bool WriteBool(const std::string& key, bool value);
// Several int keys that only make sense together (the four keys of a time stamp): every value is
// set and then one flush commits them at once, so a process stopped in between leaves either all
// of them or none. False when the commit did not reach the store's file.
struct IntValue {
    std::string key;
    int32_t value;
};
bool WriteIntsTogether(std::initializer_list<IntValue> values);
// The same for a change that spans int and bool keys (a purchase: the coins, the gift counter
// and the bought item).
struct BoolValue {
    std::string key;
    bool value;
};
bool WriteTogether(std::initializer_list<IntValue> ints, std::initializer_list<BoolValue> bools);

// When the store has stopped saving (a file that can't be written, a full disk, another copy
// of the game), shows the player a short notice over whatever screen runs, once each time; and
// once saving works again after a failed save, a notice that it does. Called after every write
// and at launch.
void TellIfNotSaved();
// The notice's node while it shows, else nullptr.
eng::Node* SaveNotice();

// A patterned key: Key("Item_%d_done", 7) is "Item_7_done"; Key("PA1_Item_UnLocked_%d_%d", 5, 3).
std::string Key(const char* format, int a);
std::string Key(const char* format, int a, int b);

// The kind of value a key of the game holds; Unknown for a key the game never reads. The store
// keeps only known keys, with a value of their kind, when it rescues a damaged file.
eng::SettingsStore::ValueKind KindOf(const std::string& key);

// The level the game plays for a stored "Level_Open": a hand-edited value below 1 plays level 1.
int LevelToPlay(int storedLevel);
// The level after `level`; the largest level a key can hold stays where it is.
int NextLevel(int level);
}  // namespace Persist

// The first-run defaults, in four blocks, each guarded by its own bool key. A block runs only
// while its guard reads false and writes only the keys the store lacks, so a block that runs
// again (a damaged store whose guard row was lost) keeps the values already there. A block and
// its guard are one commit: a process stopped anywhere leaves each block whole or absent, and an
// absent one runs again on the next launch.
namespace FirstRun {
enum Block { A, B, C, D };
// Runs every block whose guard reads false, in the order A, B, C, D. Returns how many ran.
int RunBlocks();
// Runs one block whatever its guard reads. Returns whether the block, with its guard, reached
// the store's file.
bool RunBlock(Block b);
// The guard key of a block.
const char* GuardKey(Block b);
// The sixteen (item, style) pairs per area that block C marks as video-locked.
struct LockedStyle {
    int area, item, style;
};
extern const LockedStyle kVideoLockedStyles[16];
}  // namespace FirstRun
