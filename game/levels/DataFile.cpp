/*
 * Creates the holder node for a level and, through its initialisation, fills the global TilePOS.
 * CreateLevelDataHolder clears TilePOS, picks the class by the level's hundred, and the shared
 * template sets the level number before init() runs build().
 */
#include "game/levels/DataFile.h"

#include "engine/services/Log.h"

namespace {

ScreenStyle HolderStyle() {
    ScreenStyle style = ScreenStyle::Full();
    style.multiTouchOff = false;  // the level screen has asked the host already
    return style;
}

}  // namespace

template <class Holder>
Holder* MakeLevelDataHolder(int level) {
    auto* holder = new Holder();
    // Must come before init(): build() reads level_ to choose the layout, and 0 is just the
    // member's initial value.
    holder->level_ = LevelNumberFor(level);
    if (!holder->init()) {
        delete holder;
        return nullptr;
    }
    holder->autorelease();
    return holder;
}

LevelDataHolder::LevelDataHolder(int first, int last)
    : Screen(HolderStyle()), first_(first), last_(last) {}

bool LevelDataHolder::build() {
    WriteLevelLayout(level_, first_, last_);
    return true;
}

void LevelDataHolder::onKeyReleased(int) {}

DataFile_L1* DataFile_L1::create(int level) {
    return MakeLevelDataHolder<DataFile_L1>(level);
}
DataFile_L2* DataFile_L2::create(int level) {
    return MakeLevelDataHolder<DataFile_L2>(level);
}
DataFile_L3* DataFile_L3::create(int level) {
    return MakeLevelDataHolder<DataFile_L3>(level);
}

LevelDataHolder* CreateLevelDataHolder(int level) {
    const int played = LevelNumberFor(level);
    if (played != level) {
        eng::logf(eng::LogLevel::Warning, "level number %d has no data; loading level 1", level);
    }
    // Layout writing touches the listed tiles alone, so entries of the previous level would
    // survive without this.
    ResetTilePOS();
    switch (LevelHolderFor(played)) {
        case 1:
            return DataFile_L1::create(played);
        case 2:
            return DataFile_L2::create(played);
        case 3:
            return DataFile_L3::create(played);
        default:
            return nullptr;
    }
}
