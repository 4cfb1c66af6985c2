#include "game/frame/PersistedKeys.h"

#include <limits>

#include "engine/services/Settings.h"
#include "game/frame/Format.h"
#include "game/frame/Stamps.h"

namespace Persist {

int32_t ReadInt(const std::string& key) {
    return eng::SettingsStore::instance().getInteger(key);
}

bool ReadBool(const std::string& key) {
    return eng::SettingsStore::instance().getBool(key);
}

void WriteInt(const std::string& key, int32_t value) {
    auto& store = eng::SettingsStore::instance();
    store.setInteger(key, value);
    store.flush();
}

void WriteBool(const std::string& key, bool value) {
    auto& store = eng::SettingsStore::instance();
    store.setBool(key, value);
    store.flush();
}

std::string Key(const char* format, int a) {
    return Format(format, a);
}

std::string Key(const char* format, int a, int b) {
    return Format(format, a, b);
}

int LevelToPlay(int storedLevel) {
    return storedLevel < 1 ? 1 : storedLevel;
}

int NextLevel(int level) {
    return level < std::numeric_limits<int32_t>::max() ? level + 1 : level;
}

}  // namespace Persist

namespace FirstRun {

using Persist::Key;
using Persist::WriteBool;
using Persist::WriteInt;

const LockedStyle kVideoLockedStyles[16] = {
    {1, 5, 3},  {1, 9, 1},  {1, 13, 2}, {1, 16, 3}, {1, 19, 3}, {2, 5, 1},  {2, 10, 2}, {2, 12, 2},
    {2, 16, 3}, {2, 22, 3}, {3, 5, 3},  {3, 6, 1},  {3, 10, 2}, {3, 13, 2}, {3, 22, 3}, {3, 14, 1},
};

namespace {

constexpr int kItems = 25;
constexpr int kStyles = 3;

void blockA() {
    WriteInt(Keys::MusicONOFF, 1);
    WriteInt(Keys::SoudONOFF, 1);
    WriteInt(Keys::TotalHint, 2);
    WriteInt(Keys::TotalShuffle, 2);
    WriteInt(Keys::TotalUndo, 2);
    WriteInt(Keys::TotalThreeUndo, 2);
    WriteInt(Keys::Level_Open, 1);
    WriteInt(Keys::SelectedTheme, 1);
    WriteInt(Keys::FlatDoneCNT, 0);
    WriteInt(Keys::Total_Coin, 650);
    WriteInt(Keys::Total_Diamond, 20);
    WriteInt(Keys::Total_Life, 5);
    for (int i = 1; i <= kItems; ++i) {
        WriteBool(Key(Keys::Item_done, i), false);
        WriteInt(Key(Keys::Selected_Item, i), 1);
        WriteBool(Key(Keys::ItemPA2_done, i), false);
        WriteInt(Key(Keys::Selected_PA2_Item, i), 1);
        WriteBool(Key(Keys::ItemPA3_done, i), false);
        WriteInt(Key(Keys::Selected_PA3_Item, i), 1);
    }
}

void blockB() {
    // The out-of-lives stamp, cleared.
    WriteInt(DayTimeStamp::DateKey(Keys::GameStamp), 0);
    WriteInt(DayTimeStamp::HoursKey(Keys::GameStamp), 0);
    WriteInt(DayTimeStamp::MinutesKey(Keys::GameStamp), 0);
    WriteInt(DayTimeStamp::SecondsKey(Keys::GameStamp), 0);
    WriteInt(Keys::Total_Life, 5);
}

void blockC() {
    WriteInt(Keys::MG_Level_Open, 1);
    WriteInt(Keys::MS_LevelOpen, 1);
    WriteInt(Keys::MG_LevelNO, 1);
    WriteInt(Keys::PA1_UpgradeCNT, 0);
    WriteInt(Keys::RND_Coin_Box, 150);
    WriteInt(Keys::RND_Diamond_Box, 20);
    WriteInt(Keys::RND_Booster_Type, 1);
    for (int i = 1; i <= kItems; ++i) {
        for (int j = 1; j <= kStyles; ++j) {
            WriteBool(Key(Keys::PA1_Item_UnLocked, i, j), false);
            WriteBool(Key(Keys::PA2_Item_UnLocked, i, j), false);
            WriteBool(Key(Keys::PA3_Item_UnLocked, i, j), false);
        }
    }
    static const char* const kPatterns[] = {Keys::PA1_Item_UnLocked, Keys::PA2_Item_UnLocked,
                                            Keys::PA3_Item_UnLocked};
    for (const LockedStyle& s : kVideoLockedStyles)
        WriteBool(Key(kPatterns[s.area - 1], s.item, s.style), true);
}

void blockD() {
    WriteInt(Keys::SelectedHalloween, 1);
}

}  // namespace

const char* GuardKey(Block b) {
    switch (b) {
        case A:
            return Keys::FirstTimeLaunchZQ;
        case B:
            return Keys::FirstTimeLaunchZQ2;
        case C:
            return Keys::FirstTimeLaunchZQ3;
        case D:
            return Keys::FirstTimeLaunchZQ4;
    }
    return Keys::FirstTimeLaunchZQ;
}

void RunBlock(Block b) {
    switch (b) {
        case A:
            blockA();
            break;
        case B:
            blockB();
            break;
        case C:
            blockC();
            break;
        case D:
            blockD();
            break;
    }
    // The guard goes last: a process stopped inside the block runs it again next time instead
    // of leaving its keys missing for good.
    WriteBool(GuardKey(b), true);
}

int RunBlocks() {
    int ran = 0;
    for (Block b : {A, B, C, D}) {
        if (Persist::ReadBool(GuardKey(b))) continue;
        RunBlock(b);
        ++ran;
    }
    return ran;
}

}  // namespace FirstRun
