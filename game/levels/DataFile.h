// The level-data holders: inert layers that the level screen creates during its set-up; their
// initialisation writes the layout of the level being played into TilePOS. DataFile_L1 holds
// levels 1 to 100, DataFile_L2 101 to 200, DataFile_L3 201 to 300. They draw nothing and follow
// the screen skeleton's input gating (touches off now and on after 1.0 s, keys on after 2.0 s).
#pragma once

#include "game/frame/Screen.h"
#include "game/levels/LevelData.h"

class LevelDataHolder : public Screen {
  public:
    // The back key, like every key, does nothing here.
    void onKeyReleased(int keyCode) override;

    int level() const { return level_; }
    int firstLevel() const { return first_; }
    int lastLevel() const { return last_; }

  protected:
    LevelDataHolder(int first, int last);
    // Writes the level's entries into TilePOS when the level it plays as lies in this holder's
    // range.
    bool build() override;

  private:
    template <class Holder>
    friend Holder* MakeLevelDataHolder(int level);

    const int first_;
    const int last_;
    int level_ = 0;
};

class DataFile_L1 : public LevelDataHolder {
  public:
    DataFile_L1() : LevelDataHolder(1, 100) {}
    static DataFile_L1* create(int level);
};

class DataFile_L2 : public LevelDataHolder {
  public:
    DataFile_L2() : LevelDataHolder(101, 200) {}
    static DataFile_L2* create(int level);
};

class DataFile_L3 : public LevelDataHolder {
  public:
    DataFile_L3() : LevelDataHolder(201, 300) {}
    static DataFile_L3* create(int level);
};

// Level set-up step: resets TilePOS, then creates and initialises the holder of the level's
// range, which writes the layout. Returns the holder for the level screen to add as its child
// at depth 0. A level above 300 is written by the holder of the level it plays as (LevelPlayedAs);
// a level of 0 or less loads level 1 (logged).
LevelDataHolder* CreateLevelDataHolder(int level);
