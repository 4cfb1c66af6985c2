// First-run defaults: the four guarded blocks, their order and guards, and how later launches and
// half-written stores are treated.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>

#include "engine/services/Settings.h"
#include "frame_test_support.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "tests/engine/fault_vfs.h"

namespace {

using frame_test::FrameTest;
using frame_test::TempDir;

const char* const kGuards[] = {"FirstTimeLaunchZQ", "FirstTimeLaunchZQ2", "FirstTimeLaunchZQ3",
                               "FirstTimeLaunchZQ4"};

std::vector<eng::SettingsStore::Write> writes() {
    return eng::SettingsStore::instance().writes();
}

// The sets of the log cut into blocks at the guard writes (each block ends with its guard).
std::vector<std::vector<std::string>> blocksOf(const std::vector<eng::SettingsStore::Write>& w) {
    std::vector<std::vector<std::string>> blocks(1);
    for (const auto& e : w) {
        blocks.back().push_back(e.key);
        if (std::string(e.key).rfind("FirstTimeLaunchZQ", 0) == 0) blocks.emplace_back();
    }
    if (blocks.back().empty()) blocks.pop_back();
    return blocks;
}

TEST_F(FrameTest, FirstLaunchWritesTheFourBlocksInOrderEachGuardLast) {
    GameApplication::launch({1136, 640});
    const auto w = writes();
    const auto blocks = blocksOf(w);
    ASSERT_EQ(blocks.size(), 4u);
    const char* firstKeys[] = {"MusicONOFF", "GameDate", "MG_Level_Open", "SelectedHalloween"};
    for (size_t b = 0; b < 4; ++b) {
        SCOPED_TRACE(kGuards[b]);
        EXPECT_EQ(blocks[b].front(), firstKeys[b]);
        EXPECT_EQ(blocks[b].back(), kGuards[b]);
    }
    // How many keys each block writes on a fresh store, its guard included: A its twelve
    // counters and switches and six keys for each of 25 items; B the out-of-lives stamp (the
    // lives are A's); C the mini game, the chooser's level, the gift and box keys, 225 unlock
    // keys and the sixteen video-locked styles set true after them; D one key.
    const size_t counts[] = {12 + 25 * 6 + 1, 4 + 1, 1 + 6 + 225 + 16 + 1, 1 + 1};
    for (size_t b = 0; b < 4; ++b) EXPECT_EQ(blocks[b].size(), counts[b]) << kGuards[b];
    // Block C: "MG_Level_Open" first, then every unlock key set false, and the sixteen set true
    // last: the last sixteen writes are the locked styles, all true.
    size_t trueTail = 0;
    for (size_t i = w.size(); i-- > 0 && trueTail < 16;) {
        if (std::string(w[i].key).rfind("FirstTimeLaunchZQ", 0) == 0) continue;
        if (std::string(w[i].key) == "SelectedHalloween") continue;
        EXPECT_NE(std::string(w[i].key).find("_Item_UnLocked_"), std::string::npos) << w[i].key;
        EXPECT_EQ(w[i].value, 1) << w[i].key;
        ++trueTail;
    }
    EXPECT_EQ(trueTail, 16u);

    // The blocks write apart from each other: block B finds the lives block A just wrote and
    // keeps them.
    for (size_t a = 0; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b)
            for (const std::string& key : blocks[a]) {
                bool inBoth = std::find(blocks[b].begin(), blocks[b].end(), key) != blocks[b].end();
                EXPECT_FALSE(inBoth) << key;
            }

    // Each block goes to the store with its guard in one commit: one flush, right after the
    // guard, and none inside a block.
    const auto& log = eng::SettingsStore::instance().log();
    std::vector<std::string> flushedAfter;
    for (size_t i = 0; i < log.size(); ++i) {
        if (!log[i].isFlush) continue;
        ASSERT_GT(i, 0u);
        flushedAfter.push_back(log[i - 1].key);
    }
    EXPECT_EQ(flushedAfter, std::vector<std::string>(std::begin(kGuards), std::end(kGuards)));
}

// Every key a first launch writes is one the store keeps when it rescues a damaged file, with
// the kind it is written as.
TEST_F(FrameTest, EveryKeyTheFirstLaunchWritesIsAKnownKeyOfItsKind) {
    GameApplication::launch({1136, 640});
    using Kind = eng::SettingsStore::ValueKind;
    for (const auto& w : writes()) {
        EXPECT_EQ(Persist::KindOf(w.key), w.isBool ? Kind::Boolean : Kind::Integer) << w.key;
    }
    struct Case {
        const char* key;
        Kind kind;
    };
    for (const Case& c : std::vector<Case>{{"Item_22_done", Kind::Boolean},
                                           {"PA3_Item_UnLocked_14_1", Kind::Boolean},
                                           {"Tile_PlayAreaFirstIndication171", Kind::Boolean},
                                           {"CoinSeconds", Kind::Integer},
                                           {"UnLockLevel_1_2", Kind::Integer},
                                           {"Item__done", Kind::Unknown},
                                           {"Item_07_done", Kind::Unknown},
                                           {"Item_7_done ", Kind::Unknown},
                                           {"Total_Coin2", Kind::Unknown},
                                           {"", Kind::Unknown}})
        EXPECT_EQ(Persist::KindOf(c.key), c.kind) << c.key;
}

// Every row of a store file, key by key.
std::map<std::string, int> rowsOf(const std::string& path) {
    std::map<std::string, int> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    sqlite3_column_int(st, 1);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// A first launch stopped right after each of its commits to the file, as a kill there would stop
// it (the store's own commit count says when), then launched again: the store ends whole, the
// same as after a first launch never stopped.
TEST_F(FrameTest, AFirstLaunchStoppedAfterAnyCommitEndsAsOneNeverStopped) {
    // Returns how many commits reached the file.
    auto firstLaunch = [&](const std::string& path) {
        start({.storePath = path});
        const uint64_t base = eng::SettingsStore::instance().fileCommits();
        GameApplication::launch({1136, 640});
        d().advance(7.0);  // the splash, the title and its way on
        return eng::SettingsStore::instance().fileCommits() - base;
    };
    TempDir cleanDir;
    const uint64_t commits = firstLaunch(cleanDir.store());
    start({});
    const std::map<std::string, int> clean = rowsOf(cleanDir.store());
    ASSERT_GT(clean.size(), 400u);
    ASSERT_GE(commits, 4u) << "one commit per first-run block at least";

    for (uint64_t stopAt = 1; stopAt <= commits; ++stopAt) {
        SCOPED_TRACE("stopped after commit " + std::to_string(stopAt));
        TempDir dir;
        pid_t pid = fork();
        if (pid == 0) {
            start({.storePath = dir.store()});
            const uint64_t from = eng::SettingsStore::instance().fileCommits();
            eng::SettingsStore::instance().setCommitHook([from, stopAt](uint64_t n) {
                if (n - from == stopAt) _exit(0);  // gone, as a kill leaves it
            });
            GameApplication::launch({1136, 640});
            d().advance(7.0);
            _exit(1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

        firstLaunch(dir.store());
        start({});
        EXPECT_EQ(rowsOf(dir.store()), clean);
    }
}

TEST_F(FrameTest, FirstLaunchDefaultsReadBack) {
    GameApplication::launch({1136, 640});
    struct IntKey {
        std::string key;
        int value;
    };
    for (const IntKey& k :
         std::vector<IntKey>{{"MusicONOFF", 1},
                             {"SoudONOFF", 1},
                             {"Total_Coin", 650},
                             {"Total_Diamond", 20},
                             {"Total_Life", 5},
                             {"TotalHint", 2},
                             {"TotalShuffle", 2},
                             {"TotalUndo", 2},
                             {"TotalThreeUndo", 2},
                             {"Level_Open", 1},
                             {"SelectedTheme", 1},
                             {"FlatDoneCNT", 0},
                             {"MS_LevelOpen", 1},
                             {"MG_Level_Open", 1},
                             {"MG_LevelNO", 1},
                             {"PA1_UpgradeCNT", 0},
                             {"RND_Coin_Box", 150},
                             {"RND_Diamond_Box", 20},
                             {"RND_Booster_Type", 1},
                             {"SelectedHalloween", 1},
                             {"GameDate", 0},
                             {"Selected_Item_25", 1},
                             {"Selected_PA2_Item_1", 1},
                             {"Selected_PA3_Item_13", 1},
                             // Beyond the first-run range, and keys no block writes.
                             {"Selected_Item_26", 0},
                             {"UnLockLevel_1_1", 0},
                             {"DailyRewardDate", 0}})
        EXPECT_EQ(Persist::ReadInt(k.key), k.value) << k.key;
    EXPECT_FALSE(Persist::ReadBool("Item_1_done"));
    EXPECT_FALSE(Persist::ReadBool("ItemPA3_25_done"));
    EXPECT_FALSE(Persist::ReadBool("FirstTimeComeMS"));

    // Exactly the sixteen video-locked styles are true among the 225 unlock keys.
    int locked = 0;
    for (const char* pattern :
         {Keys::PA1_Item_UnLocked, Keys::PA2_Item_UnLocked, Keys::PA3_Item_UnLocked})
        for (int i = 1; i <= 25; ++i)
            for (int j = 1; j <= 3; ++j) locked += Persist::ReadBool(Persist::Key(pattern, i, j));
    EXPECT_EQ(locked, 16);
    EXPECT_TRUE(Persist::ReadBool("PA1_Item_UnLocked_5_3"));
    EXPECT_TRUE(Persist::ReadBool("PA3_Item_UnLocked_14_1"));
    EXPECT_FALSE(Persist::ReadBool("PA1_Item_UnLocked_5_2"));

    // The globals the first screens need; the booster mirrors stay 0.
    EXPECT_EQ(GameGlobals::Total_Coin, 650);
    EXPECT_EQ(GameGlobals::Total_Diamond, 20);
    EXPECT_EQ(GameGlobals::Total_Life, 5);
    EXPECT_EQ(GameGlobals::SelectedTheme, 1);
    EXPECT_EQ(GameGlobals::SelectedPlayArea, 1);
    EXPECT_EQ(GameGlobals::TotalHint, 0);
    EXPECT_EQ(th->count("hideBanner"), 1);
}

TEST_F(FrameTest, LaterLaunchWritesNothing) {
    TempDir dir;
    start({.storePath = dir.store()});
    GameApplication::launch({1136, 640});
    EXPECT_FALSE(writes().empty());
    // Progress made in the first run survives the second launch.
    Persist::WriteInt("Total_Coin", 777);
    Persist::WriteInt("Level_Open", 12);

    start({.storePath = dir.store()});
    GameApplication::launch({1136, 640});
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(GameGlobals::Total_Coin, 777);
    EXPECT_EQ(GameGlobals::SelectedPlayArea, 12);
}

TEST_F(FrameTest, OnlyTheMissingBlockRuns) {
    struct Case {
        std::vector<int> done;  // blocks whose guard is already set
        std::vector<std::string> guardsWritten;
    };
    for (const Case& c :
         std::vector<Case>{{{0, 1, 2}, {"FirstTimeLaunchZQ4"}},
                           {{0, 2, 3}, {"FirstTimeLaunchZQ2"}},
                           {{1, 2, 3}, {"FirstTimeLaunchZQ"}},
                           {{0, 1}, {"FirstTimeLaunchZQ3", "FirstTimeLaunchZQ4"}}}) {
        start({});
        for (int b : c.done) eng::SettingsStore::instance().setBool(kGuards[b], true);
        eng::SettingsStore::instance().clearLog();
        GameApplication::launch({1136, 640});
        std::vector<std::string> guards;
        for (const auto& w : writes())
            if (w.key.rfind("FirstTimeLaunchZQ", 0) == 0) guards.push_back(w.key);
        EXPECT_EQ(guards, c.guardsWritten);
    }
    // Only block D missing: exactly its key and its guard.
    start({});
    for (int b : {0, 1, 2}) eng::SettingsStore::instance().setBool(kGuards[b], true);
    eng::SettingsStore::instance().clearLog();
    GameApplication::launch({1136, 640});
    std::vector<std::string> keys;
    for (const auto& w : writes()) keys.push_back(w.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"SelectedHalloween", "FirstTimeLaunchZQ4"}));
}

TEST_F(FrameTest, BlockCutShortRunsAgainInFull) {
    // A process stopped inside block C: its first keys were committed, its guard never was.
    TempDir dir;
    start({.storePath = dir.store()});
    FirstRun::RunBlock(FirstRun::A);
    FirstRun::RunBlock(FirstRun::B);
    Persist::WriteInt("MG_Level_Open", 1);

    start({.storePath = dir.store()});
    GameApplication::launch({1136, 640});
    EXPECT_TRUE(Persist::ReadBool("FirstTimeLaunchZQ3"));
    EXPECT_EQ(Persist::ReadInt("MS_LevelOpen"), 1);
    EXPECT_EQ(Persist::ReadInt("RND_Coin_Box"), 150);
    EXPECT_TRUE(Persist::ReadBool("PA2_Item_UnLocked_22_3"));
}

TEST_F(FrameTest, CorruptStoredValuesLoadAsSaneGlobals) {
    FirstRun::RunBlocks();
    Persist::WriteInt("SelectedTheme", 9);
    Persist::WriteInt("Level_Open", -4);
    Persist::WriteInt("Total_Life", 40);
    Persist::WriteInt("Total_Coin", -100);
    GameApplication::launch({1136, 640});
    EXPECT_EQ(GameGlobals::SelectedTheme, 1);
    EXPECT_EQ(GameGlobals::SelectedPlayArea, 1);
    EXPECT_EQ(GameGlobals::Total_Life, 5);
    EXPECT_EQ(GameGlobals::Total_Coin, 0);
    EXPECT_TRUE(d().logContains("SelectedTheme"));
    EXPECT_TRUE(d().logContains("Total_Life"));
    // The stored values are left for the player's next real change to overwrite.
    EXPECT_EQ(Persist::ReadInt("Level_Open"), -4);
}

// A store whose guard rows were lost (damage, a store carried over by hand) still holds the
// player's progress: the blocks run again and fill only what is missing.
TEST_F(FrameTest, BlocksThatRunAgainKeepTheValuesTheyFind) {
    struct Kept {
        const char* key;
        int value;
    };
    const Kept kept[] = {
        {"Level_Open", 42},       {"Total_Coin", 1234},
        {"MusicONOFF", 0},        {"SoudONOFF", 0},
        {"TotalHint", 0},         {"Item_3_done", 1},
        {"Selected_Item_3", 2},   {"Total_Life", 2},
        {"MS_LevelOpen", 3},      {"PA1_Item_UnLocked_5_3", 0},
        {"SelectedHalloween", 4},
    };
    for (const Kept& k : kept) Persist::WriteInt(k.key, k.value);
    GameApplication::launch({1136, 640});
    for (const Kept& k : kept) EXPECT_EQ(Persist::ReadInt(k.key), k.value) << k.key;
    // What was missing has its default.
    EXPECT_EQ(Persist::ReadInt("Total_Diamond"), 20);
    EXPECT_EQ(Persist::ReadInt("Selected_Item_4"), 1);
    EXPECT_EQ(Persist::ReadInt("RND_Coin_Box"), 150);
    EXPECT_TRUE(Persist::ReadBool("PA1_Item_UnLocked_9_1"));
    for (const char* guard : kGuards) EXPECT_TRUE(Persist::ReadBool(guard)) << guard;
    // And the run starts from the carried values.
    EXPECT_EQ(GameGlobals::SelectedPlayArea, 42);
    EXPECT_EQ(GameGlobals::Total_Coin, 1234);
    EXPECT_EQ(GameGlobals::Total_Life, 2);
    EXPECT_EQ(GameGlobals::MusicONOFF, 0);
    EXPECT_EQ(Persist::SaveNotice(), nullptr) << "a store that saves needs no notice";
}

// Another program holds a write lock on the store all through the first launch.
TEST_F(FrameTest, AGuardIsWrittenOnlyWhenItsBlockReachedTheFile) {
    TempDir dir;
    start({.storePath = dir.store()});
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(dir.store().c_str(), &tool), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(tool, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    GameApplication::launch({1136, 640});
    // The run has every default, from memory, and the player is told.
    EXPECT_TRUE(eng::SettingsStore::instance().progressNotSaved());
    EXPECT_EQ(GameGlobals::Total_Coin, 650);
    EXPECT_EQ(GameGlobals::MusicONOFF, 1);
    EXPECT_EQ(Persist::ReadInt("TotalHint"), 2);
    // Nothing reached the file: a process stopped now runs every block again next time.
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(tool, "SELECT COUNT(*) FROM settings", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0);
    sqlite3_finalize(st);
    ASSERT_NE(Persist::SaveNotice(), nullptr);
    EXPECT_TRUE(d().logContains("Progress can't be saved"));
    sqlite3_exec(tool, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(tool);

    // The next launch finds no guard in the file and writes the blocks there.
    start({.storePath = dir.store()});
    GameApplication::launch({1136, 640});
    EXPECT_FALSE(eng::SettingsStore::instance().progressNotSaved());
    for (const char* guard : kGuards) EXPECT_TRUE(Persist::ReadBool(guard)) << guard;
    EXPECT_EQ(Persist::ReadInt("MusicONOFF"), 1);
    EXPECT_EQ(Persist::ReadInt("TotalThreeUndo"), 2);
    EXPECT_EQ(Persist::SaveNotice(), nullptr);
}

// The disk fills up while the game runs and frees up later: the player is told that saving
// stopped, play goes on with every change, and the next change once there is room saves them all
// and tells the player saving is back.
TEST_F(FrameTest, ADiskThatFillsUpAndFreesUpMidRunSavesAgain) {
    TempDir dir;
    svc_test::FullDiskVfs disk;  // before the store opens its file
    start({.storePath = dir.store()});
    GameApplication::launch({1136, 640});
    d().advance(3.0);
    EXPECT_EQ(Persist::SaveNotice(), nullptr);

    disk.full = true;
    EXPECT_FALSE(Persist::WriteInt(Keys::Total_Coin, 700));
    EXPECT_FALSE(Persist::WriteInt(Keys::Level_Open, 4));
    EXPECT_NE(Persist::SaveNotice(), nullptr);
    EXPECT_TRUE(d().logContains("told the player: Progress can't be saved right now"));
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), 700);
    d().advance(60.0);
    EXPECT_EQ(Persist::SaveNotice(), nullptr);

    disk.full = false;
    EXPECT_TRUE(Persist::WriteInt(Keys::Level_Open, 5));
    EXPECT_NE(Persist::SaveNotice(), nullptr);
    EXPECT_TRUE(d().logContains("told the player: Progress is saved again"));
    EXPECT_FALSE(eng::SettingsStore::instance().progressNotSaved());

    // The next launch finds everything, the changes made while the disk was full too.
    start({.storePath = dir.store()});
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), 700);
    EXPECT_EQ(Persist::ReadInt(Keys::Level_Open), 5);
    start({});
}

// A child process holding the store open as a second copy of the game does, until killed.
class OtherCopy {
  public:
    explicit OtherCopy(const std::string& path) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            if (!eng::SettingsStore::instance().open(path)) _exit(4);
            char ready = 1;
            ssize_t n = write(fds[1], &ready, 1);
            (void)n;
            for (;;) pause();
        }
        close(fds[1]);
        char ready = 0;
        EXPECT_EQ(read(fds[0], &ready, 1), 1);
        close(fds[0]);
    }
    ~OtherCopy() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }

  private:
    pid_t pid_ = -1;
};

// A launch over a store in trouble: what the file held comes back, the blocks whose guards are
// missing fill only what is absent, and the player is told when the run can't be saved.
TEST_F(FrameTest, LaunchOverATroubledStore) {
    namespace fs = std::filesystem;
    using Trouble = eng::SettingsStore::Trouble;
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> trouble;
        Trouble expected;
        bool progressBack;
    };
    std::unique_ptr<svc_test::FullDiskVfs> disk;
    std::unique_ptr<OtherCopy> other;
    auto refuse = [](bool folder) {
        eng::SettingsStore::setWriteCheck([folder](const std::string& p) {
            return folder ? !fs::is_directory(p) : fs::is_directory(p);
        });
    };
    const std::vector<Case> cases = {
        {"a healthy store", [](const std::string&) {}, Trouble::None, true},
        {"a file that can't be written", [&](const std::string&) { refuse(false); },
         Trouble::ReadOnly, true},
        {"a folder that can't be written", [&](const std::string&) { refuse(true); },
         Trouble::ReadOnly, true},
        {"a journal that can't be opened",
         [](const std::string& p) { fs::create_directory(p + "-wal"); }, Trouble::Unusable, true},
        {"a full disk",
         [&](const std::string&) {
             disk = std::make_unique<svc_test::FullDiskVfs>();
             disk->full = true;
         },
         Trouble::Unusable, true},
        {"another copy of the game",
         [&](const std::string& p) { other = std::make_unique<OtherCopy>(p); }, Trouble::InUse,
         true},
        {"not a database",
         [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "Level_Open=42\n"; },
         Trouble::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Blocks A and B done, C and D not yet; some progress made.
        start({.storePath = dir.store()});
        FirstRun::RunBlock(FirstRun::A);
        FirstRun::RunBlock(FirstRun::B);
        Persist::WriteInt("Level_Open", 42);
        Persist::WriteInt("Total_Coin", 1234);
        Persist::WriteInt("MusicONOFF", 0);
        Persist::WriteInt("MS_LevelOpen", 2);  // a key of block C, already there
        eng::SettingsStore::instance().close();
        c.trouble(dir.store());

        start({.storePath = dir.store()});
        GameApplication::launch({1136, 640});
        auto& store = eng::SettingsStore::instance();
        EXPECT_EQ(store.trouble(), c.expected);
        const bool told = c.expected != Trouble::None;
        EXPECT_EQ(Persist::SaveNotice() != nullptr, told);
        if (c.progressBack) {
            EXPECT_EQ(GameGlobals::SelectedPlayArea, 42);
            EXPECT_EQ(GameGlobals::Total_Coin, 1234);
            EXPECT_EQ(GameGlobals::MusicONOFF, 0);
            EXPECT_EQ(Persist::ReadInt("MS_LevelOpen"), 2);
        } else {
            EXPECT_EQ(GameGlobals::SelectedPlayArea, 1);
            EXPECT_EQ(Persist::ReadInt("MS_LevelOpen"), 1);
        }
        // Blocks C and D filled what was missing, in the file or for this run.
        EXPECT_EQ(Persist::ReadInt("RND_Coin_Box"), 150);
        EXPECT_EQ(Persist::ReadInt("SelectedHalloween"), 1);
        EXPECT_TRUE(Persist::ReadBool("FirstTimeLaunchZQ4"));
        // The notice stands over the screens for some seconds, then goes.
        d().advance(3.0);
        EXPECT_EQ(Persist::SaveNotice() != nullptr, told) << "still there after the splash";
        d().advance(4.0);
        EXPECT_EQ(Persist::SaveNotice(), nullptr);

        eng::SettingsStore::instance().close();
        disk.reset();
        other.reset();
        eng::SettingsStore::setWriteCheck({});
        std::error_code ec;
        fs::remove(dir.store() + "-wal", ec);
        // A file that could not be used still holds the progress, and nothing was set aside.
        start({.storePath = dir.store()});
        if (c.progressBack) {
            EXPECT_EQ(Persist::ReadInt("Level_Open"), 42);
            EXPECT_FALSE(fs::exists(dir.store() + ".corrupt-1"));
        } else {
            EXPECT_TRUE(fs::exists(dir.store() + ".corrupt-1"));
        }
    }
}

// A damaged store loses some rows; a row that still reads is never replaced by a first-run
// default, whichever rows (the guards among them) were lost.
TEST_F(FrameTest, RandomDamageNeverOverwritesWhatStillReads) {
    namespace fs = std::filesystem;
    struct Progress {
        const char* key;
        int value;
    };
    const Progress progress[] = {
        {"Level_Open", 42},     {"Total_Coin", 4321}, {"MusicONOFF", 0},        {"TotalHint", 0},
        {"Selected_Item_7", 3}, {"MS_LevelOpen", 2},  {"SelectedHalloween", 5}, {"Total_Life", 1}};
    for (unsigned run = 1; run <= 24; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TempDir dir;
        start({.storePath = dir.store()});
        FirstRun::RunBlocks();
        for (const Progress& p : progress) Persist::WriteInt(p.key, p.value);
        eng::SettingsStore::instance().close();

        // Garble one page past the first.
        std::string bytes;
        {
            std::ifstream in(dir.store(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        const size_t page = 4096, pages = bytes.size() / page;
        ASSERT_GE(pages, 3u);
        std::mt19937 gen(run);
        const size_t at = (1 + gen() % (pages - 1)) * page;
        for (size_t i = at + gen() % 64; i < at + page; ++i) bytes[i] = static_cast<char>(gen());
        std::ofstream(dir.store(), std::ios::binary | std::ios::trunc) << bytes;

        // What a plain scan of the damaged file still reads, key by key.
        std::map<std::string, int> readable;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(dir.store().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings ORDER BY rowid", -1, &st,
                                   nullptr) == SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW) {
                    if (sqlite3_column_type(st, 0) != SQLITE_TEXT ||
                        sqlite3_column_type(st, 1) != SQLITE_INTEGER)
                        continue;
                    readable[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                        sqlite3_column_int(st, 1);
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);

        start({.storePath = dir.store()});
        GameApplication::launch({1136, 640});
        for (const Progress& p : progress) {
            auto it = readable.find(p.key);
            if (it == readable.end() || it->second != p.value) continue;
            EXPECT_EQ(Persist::ReadInt(p.key), p.value) << p.key << " was overwritten";
        }
        // Whatever was lost has a value the game can run on.
        EXPECT_GE(GameGlobals::SelectedPlayArea, 1);
        EXPECT_TRUE(Persist::ReadBool("FirstTimeLaunchZQ"));
        // And nothing the damage made up was carried: every row is a key of the game, holding
        // a value of its kind.
        start({});
        for (const auto& [key, value] : rowsOf(dir.store())) {
            const auto kind = Persist::KindOf(key);
            EXPECT_NE(kind, eng::SettingsStore::ValueKind::Unknown) << key;
            if (kind == eng::SettingsStore::ValueKind::Boolean) {
                EXPECT_TRUE(value == 0 || value == 1) << key << " " << value;
            }
        }
    }
}

}  // namespace
