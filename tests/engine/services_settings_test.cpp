// The settings store keeps the player's progress: these tests reopen, crash, damage and hand-edit
// real store files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/services/Settings.h"
#include "fault_vfs.h"
#include "services_test_support.h"

namespace {

namespace fs = std::filesystem;
using eng::LogLevel;
using eng::SettingsStore;
using svc_test::FullDiskVfs;
using svc_test::LogCapture;
using svc_test::TempDir;
using Trouble = SettingsStore::Trouble;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL straight on a store file, as a player with a database tool would.
void handEdit(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

std::optional<std::string> queryText(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    std::optional<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)) {
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Every test gets the singleton closed and a clean write log; no test leaves it open.
class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store().close();
        store().clearLog();
    }
    void TearDown() override {
        store().close();
        store().clearLog();
        SettingsStore::setWriteCheck({});
        SettingsStore::setKnownKeys({});
    }
    static SettingsStore& store() { return SettingsStore::instance(); }
    std::string dbPath() const { return dir.file("data/settings.db"); }

    // Runs `body` in a child process that is then killed with SIGKILL once it has written
    // `killAfter` progress numbers to the pipe. Returns the numbers the parent received.
    template <class Body>
    std::vector<int> runAndKill(int killAfter, Body body) {
        store().close();  // no open connection may cross the fork
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            body(fds[1]);
            // The body should never come back: it is killed first.
            _exit(3);
        }
        close(fds[1]);
        std::vector<int> received;
        bool killed = false;
        for (;;) {
            int value = 0;
            ssize_t n = read(fds[0], &value, sizeof value);
            if (n != static_cast<ssize_t>(sizeof value)) break;  // the child is gone
            received.push_back(value);
            if (!killed && static_cast<int>(received.size()) >= killAfter) {
                kill(pid, SIGKILL);
                killed = true;  // go on reading what was written before the kill
            }
        }
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own, status " << status;
        return received;
    }

    TempDir dir;
};

void report(int fd, int value) {
    ssize_t n = write(fd, &value, sizeof value);
    (void)n;
}

TEST_F(SettingsStoreTest, ValuesSurviveCloseAndReopen) {
    struct Case {
        const char* key;
        int32_t value;
        bool isBool;
    };
    const Case cases[] = {
        {"Total_Coin", 650, false},
        {"Level_Open", 301, false},
        {"GameSeconds", 0, false},
        {"Negative", -17, false},
        {"Max", std::numeric_limits<int32_t>::max(), false},
        {"Min", std::numeric_limits<int32_t>::min(), false},
        {"FirstTimeLaunchZQ", 1, true},
        {"Item_3_done", 0, true},
    };
    ASSERT_TRUE(store().open(dbPath()));  // the folder "data" is made on the way
    for (const Case& c : cases) {
        if (c.isBool) {
            store().setBool(c.key, c.value != 0);
        } else {
            store().setInteger(c.key, c.value);
        }
        store().flush();
    }
    store().close();
    EXPECT_EQ(queryText(dbPath(), "PRAGMA journal_mode"), "wal");

    ASSERT_TRUE(store().open(dbPath()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store().hasKey(c.key));
        if (c.isBool) {
            EXPECT_EQ(store().getBool(c.key), c.value != 0);
        } else {
            EXPECT_EQ(store().getInteger(c.key), c.value);
        }
    }
    // Absent keys read 0 / false, or the given default.
    EXPECT_FALSE(store().hasKey("Item_26_done"));
    EXPECT_EQ(store().getInteger("UnLockLevel_1_2"), 0);
    EXPECT_FALSE(store().getBool("Item_26_done"));
    EXPECT_EQ(store().getInteger("Item_26_done", 7), 7);
    EXPECT_TRUE(store().getBool("Item_26_done", true));
    // A value written again replaces the old one.
    store().setInteger("Total_Coin", 350);
    store().flush();
    store().close();
    ASSERT_TRUE(store().open(dbPath()));
    EXPECT_EQ(store().getInteger("Total_Coin"), 350);
    EXPECT_EQ(queryText(dbPath(), "SELECT COUNT(*) FROM settings WHERE key = 'Total_Coin'"), "1");
}

TEST_F(SettingsStoreTest, AFlushCommitsAndACrashLosesOnlyWhatWasNotFlushed) {
    ASSERT_TRUE(store().open(dbPath()));
    store().setInteger("Total_Coin", 100);
    store().flush();

    std::string path = dbPath();
    std::vector<int> got = runAndKill(1, [&](int fd) {
        SettingsStore& s = SettingsStore::instance();
        s.open(path);
        s.setInteger("Total_Coin", 200);
        s.setBool("Them2UnLock", true);
        s.flush();
        s.setInteger("Total_Coin", 999);  // never flushed
        s.setInteger("TotalSpin", 5);     // never flushed
        report(fd, 1);
        for (;;) pause();
    });
    ASSERT_EQ(got.size(), 1u);

    LogCapture logs;
    ASSERT_TRUE(store().open(path));
    EXPECT_EQ(store().getInteger("Total_Coin"), 200);
    EXPECT_TRUE(store().getBool("Them2UnLock"));
    EXPECT_FALSE(store().hasKey("TotalSpin"));
    EXPECT_EQ(logs.count(LogLevel::Error), 0) << "a crash must not make the store look broken";
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

TEST_F(SettingsStoreTest, ClosingKeepsWritesThatWereNotFlushed) {
    ASSERT_TRUE(store().open(dbPath()));
    store().setInteger("MS_LevelOpen", 2);
    store().close();
    ASSERT_TRUE(store().open(dbPath()));
    EXPECT_EQ(store().getInteger("MS_LevelOpen"), 2);
}

// A child process writes as fast as it can, one flush per step, and is killed with SIGKILL in
// the middle. Every step it reported as flushed must be in the store, and a step is all or
// nothing (the two keys of a step always agree).
TEST_F(SettingsStoreTest, KillDuringABurstOfFlushedWritesKeepsEveryFlushedWrite) {
    for (int killAfter : {1, 37, 400}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " flushes");
        TempDir round;
        std::string path = round.file("settings.db");
        std::vector<int> got = runAndKill(killAfter, [&](int fd) {
            SettingsStore& s = SettingsStore::instance();
            s.setRecording(false);
            if (!s.open(path)) _exit(4);
            for (int i = 1; i <= 1000000; ++i) {
                s.setInteger("Step_" + std::to_string(i), i);
                s.setInteger("StepA", i);
                s.setInteger("StepB", i);
                s.flush();
                report(fd, i);
            }
            for (;;) pause();
        });
        ASSERT_GE(static_cast<int>(got.size()), killAfter);
        const int lastReported = got.back();

        LogCapture logs;
        ASSERT_TRUE(store().open(path));
        EXPECT_EQ(logs.count(LogLevel::Error), 0);
        int a = store().getInteger("StepA");
        EXPECT_EQ(a, store().getInteger("StepB"));
        // The step after the last report may have committed before the kill, no later one.
        EXPECT_GE(a, lastReported);
        EXPECT_LE(a, lastReported + 1);
        int lost = 0;
        for (int i = 1; i <= lastReported; ++i) {
            if (store().getInteger("Step_" + std::to_string(i)) != i) ++lost;
        }
        EXPECT_EQ(lost, 0);
        EXPECT_FALSE(store().hasKey("Step_" + std::to_string(lastReported + 2)));
        store().close();
    }
}

TEST_F(SettingsStoreTest, AFileThatIsNotAStoreIsMovedAsideAndAFreshStoreWorks) {
    std::mt19937 gen(7);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(gen());
    struct Case {
        const char* what;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"random bytes", noise},
        {"a text file", "Total_Coin=650\n"},
        {"a database header over garbage", std::string("SQLite format 3\0", 16) + noise},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        fs::create_directories(fs::path(dbPath()).parent_path());
        writeFile(dbPath(), c.content);
        writeFile(dbPath() + "-wal", "stale journal");

        LogCapture logs;
        ASSERT_TRUE(store().open(dbPath()));
        std::string aside = dbPath() + ".corrupt-" + std::to_string(n);
        EXPECT_EQ(readFile(aside), c.content) << "the old file is kept, untouched";
        EXPECT_NE(readFile(dbPath() + "-wal"), "stale journal") << "no stale journal stays";
        EXPECT_EQ(logs.count(LogLevel::Error, aside), 1);

        EXPECT_EQ(store().getInteger("Total_Coin"), 0);
        store().setInteger("Total_Coin", 650);
        store().flush();
        store().close();
        ASSERT_TRUE(store().open(dbPath()));
        EXPECT_EQ(store().getInteger("Total_Coin"), 650);
        store().close();
    }
}

TEST_F(SettingsStoreTest, ADirectoryInThePlaceOfTheFileIsMovedAside) {
    fs::create_directories(dbPath());
    writeFile(dbPath() + "/keep.txt", "x");
    LogCapture logs;
    ASSERT_TRUE(store().open(dbPath()));
    EXPECT_TRUE(fs::exists(dbPath() + ".corrupt-1/keep.txt"));
    store().setBool("Them3UnLock", true);
    store().flush();
    EXPECT_TRUE(store().getBool("Them3UnLock"));
}

TEST_F(SettingsStoreTest, ADamagedStoreKeepsTheValuesThatStillRead) {
    ASSERT_TRUE(store().open(dbPath()));
    const int count = 3000;
    for (int i = 1; i <= count; ++i) {
        store().setInteger("Selected_Item_" + std::to_string(i), i * 3);
        store().flush();
    }
    store().close();
    store().clearLog();
    // Cut off the end of the file, as a full disk or a bad copy would.
    ASSERT_FALSE(fs::exists(dbPath() + "-wal"));
    auto size = fs::file_size(dbPath());
    fs::resize_file(dbPath(), size / 2);

    LogCapture logs;
    ASSERT_TRUE(store().open(dbPath()));
    EXPECT_TRUE(fs::exists(dbPath() + ".corrupt-1"));
    EXPECT_EQ(logs.count(LogLevel::Error, "moved it aside"), 1);
    int kept = 0, wrong = 0;
    for (int i = 1; i <= count; ++i) {
        std::string key = "Selected_Item_" + std::to_string(i);
        if (!store().hasKey(key)) continue;
        ++kept;
        if (store().getInteger(key) != i * 3) ++wrong;
    }
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, count);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(logs.count(LogLevel::Info, "carried over " + std::to_string(kept)), 1);
    EXPECT_TRUE(store().log().empty()) << "carried-over values are not the game's writes";

    // The carried-over values are on disk, not only in memory.
    store().close();
    ASSERT_TRUE(store().open(dbPath()));
    int keptAgain = 0;
    for (int i = 1; i <= count; ++i)
        keptAgain += store().hasKey("Selected_Item_" + std::to_string(i));
    EXPECT_EQ(keptAgain, kept);
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeMadeLeavesAStoreInMemory) {
    writeFile(dir.file("blocker"), "a file where the folder should be");
    LogCapture logs;
    EXPECT_FALSE(store().open(dir.file("blocker/tilecove/settings.db")));
    EXPECT_TRUE(store().isOpen());
    EXPECT_GE(logs.count(LogLevel::Error, "only for this run"), 1);
    store().setInteger("Total_Life", 4);
    store().flush();
    EXPECT_EQ(store().getInteger("Total_Life"), 4);
    EXPECT_EQ(readFile(dir.file("blocker")), "a file where the folder should be");
}

TEST_F(SettingsStoreTest, HandEditedValuesReadAsTheDefaultWithOneLogLine) {
    ASSERT_TRUE(store().open(dbPath()));
    for (const char* key : {"Total_Coin", "Total_Diamond", "TotalHint", "Big", "Small", "Null"}) {
        store().setInteger(key, 5);
        store().flush();
    }
    store().close();
    handEdit(dbPath(),
             "UPDATE settings SET value = 'lots' WHERE key = 'Total_Coin';"
             "UPDATE settings SET value = 2.5 WHERE key = 'Total_Diamond';"
             "UPDATE settings SET value = 4294967296 WHERE key = 'Big';"
             "UPDATE settings SET value = -2147483649 WHERE key = 'Small';"
             "UPDATE settings SET value = NULL WHERE key = 'Null';"
             "UPDATE settings SET value = '12' WHERE key = 'TotalHint';");

    LogCapture logs;
    ASSERT_TRUE(store().open(dbPath()));
    for (const char* key : {"Total_Coin", "Total_Diamond", "Big", "Small", "Null"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store().getInteger(key), 0);
        EXPECT_EQ(store().getInteger(key), 0);
        EXPECT_FALSE(store().getBool(key));
        EXPECT_EQ(store().getInteger(key, 9), 9);
        EXPECT_EQ(logs.count(LogLevel::Warning, std::string("\"") + key + "\""), 1);
    }
    // Digits typed as text still are a number: the column keeps integers as integers.
    EXPECT_EQ(store().getInteger("TotalHint"), 12);
    EXPECT_EQ(logs.count(LogLevel::Error), 0);

    // Writing the key again mends it.
    store().setInteger("Total_Coin", 650);
    store().flush();
    store().close();
    ASSERT_TRUE(store().open(dbPath()));
    EXPECT_EQ(store().getInteger("Total_Coin"), 650);
}

TEST_F(SettingsStoreTest, KeysAreDataNotSql) {
    const std::vector<std::string> keys = {
        "Robert'); DROP TABLE settings;--",
        "a' OR '1'='1",
        "\"; DELETE FROM settings; --",
        "?1 ?2 :name @x $y",
        "%s%n%d",
        "Item_%d_done",
        std::string("nul\0inside", 10),
        "ключ 🔑",
        "",
    };
    ASSERT_TRUE(store().open(dbPath()));
    store().setInteger("Total_Coin", 650);
    for (size_t i = 0; i < keys.size(); ++i) {
        store().setInteger(keys[i], static_cast<int32_t>(100 + i));
        store().flush();
    }
    store().close();
    ASSERT_TRUE(store().open(dbPath()));
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(store().getInteger(keys[i]), static_cast<int32_t>(100 + i));
    }
    EXPECT_EQ(store().getInteger("Total_Coin"), 650);
    EXPECT_FALSE(store().hasKey("nul")) << "a key is not cut at a zero byte";
    EXPECT_EQ(queryText(dbPath(), "SELECT COUNT(*) FROM settings"),
              std::to_string(keys.size() + 1));
}

TEST_F(SettingsStoreTest, WithoutAnOpenStoreReadsGiveDefaultsAndWritesAreDroppedWithOneWarning) {
    LogCapture logs;
    EXPECT_FALSE(store().isOpen());
    store().setInteger("Total_Coin", 5);
    store().setBool("Them2UnLock", true);
    store().flush();
    EXPECT_EQ(store().getInteger("Total_Coin"), 0);
    EXPECT_EQ(store().getInteger("Total_Coin", 3), 3);
    EXPECT_FALSE(store().hasKey("Total_Coin"));
    EXPECT_EQ(logs.count(LogLevel::Warning, "not open"), 1);
}

TEST_F(SettingsStoreTest, TheWriteLogRecordsSetsAndFlushesInOrder) {
    store().openInMemory();
    store().setInteger("GameDate", 5);
    store().flush();
    store().setBool("FirstTimeComeMS", true);
    store().setInteger("GameHours", 23);
    store().flush();
    store().setInteger("GameMinutes", 50);

    struct Expected {
        const char* key;
        int64_t value;
        bool isBool, flushed, isFlush;
    };
    const Expected expected[] = {
        {"GameDate", 5, false, true, false},
        {"", 0, false, true, true},
        {"FirstTimeComeMS", 1, true, true, false},
        {"GameHours", 23, false, true, false},
        {"", 0, false, true, true},
        {"GameMinutes", 50, false, false, false},
    };
    const auto& log = store().log();
    ASSERT_EQ(log.size(), std::size(expected));
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].key, expected[i].key);
        EXPECT_EQ(log[i].value, expected[i].value);
        EXPECT_EQ(log[i].isBool, expected[i].isBool);
        EXPECT_EQ(log[i].flushed, expected[i].flushed);
        EXPECT_EQ(log[i].isFlush, expected[i].isFlush);
    }
    EXPECT_EQ(store().writes().size(), 4u);
    store().clearLog();
    store().setInteger("GameSeconds", 1);
    store().flush();
    ASSERT_EQ(store().log().size(), 2u);
    EXPECT_TRUE(store().log()[0].flushed);
}

TEST_F(SettingsStoreTest, DefaultPathFollowsTheEnvironment) {
    struct Env {
        const char* name;
        std::optional<std::string> saved;
    };
    std::vector<Env> env = {{"TILECOVE_DATA_DIR", {}}, {"XDG_DATA_HOME", {}}, {"HOME", {}}};
    for (Env& e : env) {
        if (const char* v = std::getenv(e.name)) e.saved = v;
    }
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/d/tc", "/x", "/h", "/d/tc/settings.db"},
        {nullptr, "/x/share", "/h", "/x/share/tilecove/settings.db"},
        {"", "/x/share", "/h", "/x/share/tilecove/settings.db"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/tilecove/settings.db"},
        {nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/tilecove/settings.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const char* values[] = {c.dataDir, c.xdg, c.home};
        for (size_t i = 0; i < env.size(); ++i) {
            if (values[i]) {
                setenv(env[i].name, values[i], 1);
            } else {
                unsetenv(env[i].name);
            }
        }
        EXPECT_EQ(SettingsStore::defaultPath(), c.expected);
    }
    for (const Env& e : env) {
        if (e.saved) {
            setenv(e.name, e.saved->c_str(), 1);
        } else {
            unsetenv(e.name);
        }
    }
}

// --- a store under trouble ------------------------------------------------------------------

// The progress every case below starts from.
struct Seeded {
    const char* key;
    int32_t value;
};
const Seeded kProgress[] = {
    {"FirstTimeLaunchZQ", 1}, {"Level_Open", 42}, {"MusicONOFF", 0}, {"Total_Coin", 1234}};

void seedStore(const std::string& path, int fillers = 0) {
    SettingsStore& s = SettingsStore::instance();
    ASSERT_TRUE(s.open(path));
    for (const Seeded& k : kProgress) s.setInteger(k.key, k.value);
    for (int i = 1; i <= fillers; ++i) s.setInteger("Filler_" + std::to_string(i), i * 7);
    ASSERT_TRUE(s.flush());
    s.close();
    s.clearLog();
    ASSERT_FALSE(fs::exists(path + "-wal")) << "a closed store leaves no journal";
}

// Changes the last letter of one key in the key index only: the table still holds the row, but
// a look-up through the index no longer finds it. The quick check passes such a file.
void damageIndex(const std::string& path, const std::string& key) {
    auto pageSize = queryText(path, "PRAGMA page_size");
    ASSERT_TRUE(pageSize);
    ASSERT_EQ(queryText(path, "PRAGMA quick_check"), "ok");
    std::string bytes = readFile(path);
    const size_t size = std::stoul(*pageSize);
    bool changed = false;
    for (size_t at = bytes.find(key); at != std::string::npos && !changed;
         at = bytes.find(key, at + 1)) {
        const size_t page = at / size * size;
        const size_t header = page == 0 ? 100 : page;
        if (bytes[header] != 0x0A) continue;  // not a leaf page of an index
        bytes[at + key.size() - 1] -= 1;
        changed = true;
    }
    ASSERT_TRUE(changed);
    writeFile(path, bytes);
    EXPECT_EQ(queryText(path, "PRAGMA quick_check"), "ok");
    EXPECT_NE(queryText(path, "PRAGMA integrity_check"), "ok");
}

// Garbles the table page that holds `key`, as a bad sector would.
void damagePage(const std::string& path, const std::string& key) {
    std::string bytes = readFile(path);
    const size_t size = std::stoul(*queryText(path, "PRAGMA page_size"));
    for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
        const size_t page = at / size * size;
        if (page == 0 || bytes[page] != 0x0D) continue;  // not a leaf page of the table
        std::mt19937 gen(11);
        for (size_t i = page + 8; i < page + size; ++i) bytes[i] = static_cast<char>(gen());
        writeFile(path, bytes);
        return;
    }
    ADD_FAILURE() << "no table page holds " << key;
}

// A child process that holds the store open as a second copy of the game would, until killed.
class OtherCopy {
  public:
    explicit OtherCopy(const std::string& path) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            SettingsStore& s = SettingsStore::instance();
            s.setRecording(false);
            if (!s.open(path)) _exit(4);
            report(fds[1], 1);
            for (;;) pause();
        }
        close(fds[1]);
        int ready = 0;
        EXPECT_EQ(read(fds[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready));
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

// Another program (a database tool) holding a write transaction on the store; with
// `exclusive` it holds the whole file, readers too.
class WriteLock {
  public:
    explicit WriteLock(const std::string& path, bool exclusive = false) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        if (exclusive) {
            EXPECT_EQ(sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        if (exclusive) {
            EXPECT_EQ(
                sqlite3_exec(db_, "UPDATE settings SET value = value", nullptr, nullptr, nullptr),
                SQLITE_OK);
        }
    }
    ~WriteLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

  private:
    sqlite3* db_ = nullptr;
};

TEST_F(SettingsStoreTest, OpenOutcomesKeepTheProgressThatReads) {
    enum class Back { All, WhatReads, None };
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> damage;  // before the open
        bool setAside;  // moved to .corrupt-1 with a fresh store in its place
        bool saves;     // the run's progress reaches the file
        Trouble trouble;
        Back back;
    };
    // Whatever the case installs lives until the case's checks are over.
    std::unique_ptr<FullDiskVfs> fullDisk;
    std::unique_ptr<OtherCopy> otherCopy;
    std::unique_ptr<WriteLock> tool;
    auto refuse = [](const std::string& what) {
        SettingsStore::setWriteCheck([what](const std::string& p) {
            return !(what == "file" ? p.size() > 3 && p.substr(p.size() - 3) == ".db"
                                    : fs::is_directory(p));
        });
    };
    const std::vector<Case> cases = {
        {"a healthy store", [](const std::string&) {}, false, true, Trouble::None, Back::All},
        {"a full disk",
         [&](const std::string&) {
             fullDisk = std::make_unique<FullDiskVfs>();
             fullDisk->full = true;
         },
         false, false, Trouble::Unusable, Back::All},
        {"a journal that can't be opened",
         [](const std::string& p) { fs::create_directory(p + "-wal"); }, false, false,
         Trouble::Unusable, Back::All},
        {"a file that can't be written", [&](const std::string&) { refuse("file"); }, false, false,
         Trouble::ReadOnly, Back::All},
        {"a folder that can't be written", [&](const std::string&) { refuse("folder"); }, false,
         false, Trouble::ReadOnly, Back::All},
        {"another copy of the game",
         [&](const std::string& p) { otherCopy = std::make_unique<OtherCopy>(p); }, false, false,
         Trouble::InUse, Back::All},
        {"another program holding the whole file",
         [&](const std::string& p) { tool = std::make_unique<WriteLock>(p, true); }, false, false,
         Trouble::Unusable, Back::All},
        {"a pipe as its journal",
         [](const std::string& p) { ASSERT_EQ(mkfifo((p + "-wal").c_str(), 0644), 0); }, false,
         false, Trouble::Unusable, Back::All},
        {"not a database", [](const std::string& p) { writeFile(p, "Total_Coin=1234\n"); }, true,
         true, Trouble::None, Back::None},
        {"page damage", [](const std::string& p) { damagePage(p, "Filler_200"); }, true, true,
         Trouble::None, Back::WhatReads},
        {"index damage", [](const std::string& p) { damageIndex(p, "Level_Open"); }, true, true,
         Trouble::None, Back::All},
        {"a pipe in its place",
         [](const std::string& p) {
             fs::remove(p);
             ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
         },
         true, true, Trouble::None, Back::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir round;
        const std::string path = round.store();
        seedStore(path, 400);
        c.damage(path);
        const std::string before = fs::is_regular_file(path) ? readFile(path) : "";

        LogCapture logs;
        EXPECT_EQ(store().open(path), c.saves);
        EXPECT_EQ(store().mode(),
                  c.saves ? SettingsStore::Mode::File : SettingsStore::Mode::Memory);
        EXPECT_EQ(store().trouble(), c.trouble);
        EXPECT_EQ(store().progressNotSaved(), !c.saves);
        EXPECT_EQ(store().takeTroubleNotice(), !c.saves) << "the game is told once";
        EXPECT_FALSE(store().takeTroubleNotice());
        if (!c.saves) {
            EXPECT_GE(logs.count(LogLevel::Error, "progress is not saved"), 1);
        }

        // The file stays where it is, untouched, or is set aside whole.
        EXPECT_EQ(fs::exists(path + ".corrupt-1") || fs::is_fifo(path + ".corrupt-1"), c.setAside);
        EXPECT_FALSE(fs::exists(path + ".corrupt-2"));
        if (!c.setAside) {
            if (!c.saves) {
                EXPECT_TRUE(readFile(path) == before) << "a file that can't be used stays";
            }
        } else if (!before.empty()) {
            const std::string aside = readFile(path + ".corrupt-1");
            EXPECT_TRUE(aside == before) << "the file set aside is the file as it was";
        }

        // The values that read come back.
        int back = 0, wrong = 0;
        for (const Seeded& k : kProgress) {
            if (!store().hasKey(k.key)) continue;
            ++back;
            wrong += store().getInteger(k.key) != k.value;
        }
        for (int i = 1; i <= 400; ++i) {
            std::string key = "Filler_" + std::to_string(i);
            if (!store().hasKey(key)) continue;
            ++back;
            wrong += store().getInteger(key) != i * 7;
        }
        EXPECT_EQ(wrong, 0);
        switch (c.back) {
            case Back::All:
                EXPECT_EQ(back, 404);
                break;
            case Back::WhatReads:
                EXPECT_GT(back, 0);
                break;
            case Back::None:
                EXPECT_EQ(back, 0);
                break;
        }

        // The run goes on: a write reads back, whether or not it reaches the file.
        store().setInteger("Total_Coin", 99);
        EXPECT_TRUE(store().flush());
        EXPECT_EQ(store().getInteger("Total_Coin"), 99);
        store().close();
        fullDisk.reset();
        otherCopy.reset();
        tool.reset();
        SettingsStore::setWriteCheck({});
        std::error_code ec;
        fs::remove(path + "-wal", ec);  // the folder of the journal case

        // Once the trouble is over the next launch finds the progress in the file.
        ASSERT_TRUE(store().open(path));
        EXPECT_FALSE(store().progressNotSaved());
        EXPECT_EQ(store().getInteger("Total_Coin"), c.saves ? 99 : 1234);
        if (c.back == Back::All) {
            EXPECT_EQ(store().getInteger("Level_Open"), 42);
        }
        EXPECT_FALSE(fs::exists(path + ".corrupt-2"));
        store().close();
    }
}

// The real thing, without the test hook: an ordinary user (here "nobody", from a child of the
// test that runs as the superuser) meets a read-only file or folder.
TEST_F(SettingsStoreTest, AnOrdinaryUserReadsAStoreTheyCantWrite) {
    if (geteuid() != 0) GTEST_SKIP() << "needs to start as the superuser to become nobody";
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a read-only folder" : "a read-only file");
        TempDir round;
        const std::string path = round.store();
        seedStore(path);
        ASSERT_EQ(chmod(round.path().c_str(), folder ? 0555 : 0755), 0);
        ASSERT_EQ(chmod(path.c_str(), folder ? 0644 : 0444), 0);
        const std::string before = readFile(path);

        pid_t pid = fork();
        if (pid == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
            SettingsStore& s = SettingsStore::instance();
            if (s.open(path)) _exit(11);
            if (s.trouble() != Trouble::ReadOnly || !s.takeTroubleNotice()) _exit(12);
            for (const Seeded& k : kProgress)
                if (s.getInteger(k.key) != k.value) _exit(13);
            s.setInteger("Total_Coin", 99);
            if (!s.flush() || s.getInteger("Total_Coin") != 99) _exit(14);
            s.close();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no user switch, 11 opened for writing, "
                                             "12 no trouble told, 13 values lost, 14 no writes";
        EXPECT_TRUE(readFile(path) == before) << "the file is as it was";
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
        chmod(round.path().c_str(), 0700);
    }
}

// A commit that fails (the disk fills up, another program takes a write lock) leaves the run on
// the file: what it held reads back and waits, each later write tries again, and once the
// trouble is over the next write saves everything that waited. When the trouble outlasts the
// run, the file holds what was committed before it and is still a good store.
TEST_F(SettingsStoreTest, ACommitThatFailsIsTriedAgainAtTheNextWrite) {
    struct Case {
        bool diskFills;
        bool endsMidRun;
    };
    for (const Case c :
         {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::string(c.diskFills ? "the disk fills up" : "another program locks it") +
                     (c.endsMidRun ? ", then frees up mid-run" : " for the rest of the run"));
        TempDir round;
        const std::string path = round.store();
        seedStore(path);
        FullDiskVfs disk;  // in place before the store opens its file
        ASSERT_TRUE(store().open(path));
        store().setInteger("Total_Diamond", 20);
        ASSERT_TRUE(store().flush());
        EXPECT_EQ(store().getInteger("Level_Open"), 42);  // read before the trouble
        std::unique_ptr<WriteLock> lock;
        if (c.diskFills) {
            disk.full = true;
        } else {
            lock = std::make_unique<WriteLock>(path);
        }

        LogCapture logs;
        const uint64_t commits = store().fileCommits();
        store().setInteger("Total_Coin", 950);
        store().setInteger("Level_Open", 43);
        EXPECT_FALSE(store().flush()) << "the failed commit is reported";
        EXPECT_EQ(store().mode(), SettingsStore::Mode::File);
        EXPECT_EQ(store().trouble(), Trouble::WriteFailed);
        EXPECT_TRUE(store().progressNotSaved());
        EXPECT_TRUE(store().takeTroubleNotice());
        EXPECT_EQ(logs.count(LogLevel::Error, "next change tries again"), 1);
        // Nothing the run has seen goes back: read, written before, and the failed writes.
        EXPECT_EQ(store().getInteger("Total_Coin"), 950);
        EXPECT_EQ(store().getInteger("Level_Open"), 43);
        EXPECT_EQ(store().getInteger("Total_Diamond"), 20);
        EXPECT_EQ(store().getInteger("MusicONOFF"), 0);
        EXPECT_TRUE(store().getBool("FirstTimeLaunchZQ"));
        const int errors = logs.count(LogLevel::Error);
        // While it lasts, each write tries again and fails without a new notice or log line.
        store().setInteger("Total_Coin", 1250);
        EXPECT_FALSE(store().flush());
        EXPECT_FALSE(store().takeTroubleNotice());
        EXPECT_FALSE(store().takeSavedAgainNotice());
        EXPECT_EQ(logs.count(LogLevel::Error), errors);
        EXPECT_EQ(store().getInteger("Total_Coin"), 1250);
        EXPECT_EQ(store().fileCommits(), commits);

        if (c.endsMidRun) {
            disk.full = false;
            lock.reset();
            store().setInteger("TotalHint", 7);
            EXPECT_TRUE(store().flush());
            EXPECT_EQ(store().trouble(), Trouble::None);
            EXPECT_FALSE(store().progressNotSaved());
            EXPECT_TRUE(store().takeSavedAgainNotice()) << "the game is told saving is back";
            EXPECT_FALSE(store().takeSavedAgainNotice());
            EXPECT_EQ(logs.count(LogLevel::Info, "works again"), 1);
            EXPECT_EQ(store().fileCommits(), commits + 1);
            // Everything that waited is in the file, before the store is even closed.
            EXPECT_EQ(queryText(path, "SELECT value FROM settings WHERE key = 'Total_Coin'"),
                      "1250");
            EXPECT_EQ(queryText(path, "SELECT value FROM settings WHERE key = 'Level_Open'"), "43");
            // A second trouble is told again.
            disk.full = true;
            store().setInteger("TotalHint", 8);
            EXPECT_FALSE(store().flush());
            EXPECT_TRUE(store().takeTroubleNotice());
            disk.full = false;
            EXPECT_TRUE(store().flush()) << "a flush with nothing new tries again too";
            EXPECT_TRUE(store().takeSavedAgainNotice());
        }
        if (c.diskFills) {
            EXPECT_GT(disk.refusedWrites, 0);
        }
        // A run cut off here: nothing more reaches the file.
        store().close();
        disk.full = false;
        lock.reset();

        ASSERT_TRUE(store().open(path));
        EXPECT_EQ(store().getInteger("Total_Coin"), c.endsMidRun ? 1250 : 1234);
        EXPECT_EQ(store().getInteger("Level_Open"), c.endsMidRun ? 43 : 42);
        EXPECT_EQ(store().getInteger("TotalHint"), c.endsMidRun ? 8 : 0);
        EXPECT_EQ(store().getInteger("Total_Diamond"), 20);
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
        store().close();
    }
}

// A damaged store on a full disk stays where it is until there is room for a fresh one: the run
// goes on with what read from it, and the next launch with room sets it aside.
TEST_F(SettingsStoreTest, ADamagedStoreOnAFullDiskStaysInPlace) {
    for (bool database : {true, false}) {
        SCOPED_TRACE(database ? "a damaged index" : "not a database");
        TempDir round;
        const std::string path = round.store();
        seedStore(path, 400);
        if (database) {
            damageIndex(path, "Level_Open");
        } else {
            writeFile(path, "Level_Open=42\n");
        }
        const std::string before = readFile(path);
        {
            FullDiskVfs disk;
            disk.full = true;
            LogCapture logs;
            EXPECT_FALSE(store().open(path));
            EXPECT_EQ(store().trouble(), Trouble::Unusable);
            // Not a database: it was set aside, but no fresh store could be made, so it is back.
            EXPECT_EQ(logs.count(LogLevel::Error, "the old file stays in its place"),
                      database ? 0 : 1);
            for (const Seeded& k : kProgress)
                EXPECT_EQ(store().hasKey(k.key) ? store().getInteger(k.key) : -1,
                          database ? k.value : -1)
                    << k.key;
            EXPECT_TRUE(readFile(path) == before);
            EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
            store().close();
        }
        ASSERT_TRUE(store().open(path));
        EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
        EXPECT_EQ(store().getInteger("Level_Open"), database ? 42 : 0);
        EXPECT_EQ(store().getInteger("Filler_400"), database ? 2800 : 0);
        store().close();
    }
}

TEST_F(SettingsStoreTest, OnlyTheNewestSetAsideIsKept) {
    const std::string path = dbPath();
    fs::create_directories(fs::path(path).parent_path());
    for (int launch = 1; launch <= 4; ++launch) {
        SCOPED_TRACE(launch);
        store().close();
        writeFile(path, "damaged " + std::to_string(launch));
        if (launch > 1) writeFile(path + ".corrupt-" + std::to_string(launch - 1) + "-wal", "j");
        ASSERT_TRUE(store().open(path));
        const std::string aside = path + ".corrupt-" + std::to_string(launch);
        EXPECT_EQ(readFile(aside), "damaged " + std::to_string(launch));
        // Nothing of the earlier sets is left, their journals included.
        for (const auto& e : fs::directory_iterator(fs::path(path).parent_path())) {
            const std::string name = e.path().string();
            if (name.find(".corrupt-") == std::string::npos) continue;
            EXPECT_EQ(name.rfind(aside, 0), 0u) << name;
        }
        EXPECT_FALSE(fs::exists(path + ".corrupt-" + std::to_string(launch - 1) + "-wal"));
    }
}

// --- a journal that doesn't belong, and what a damaged file still gives ---------------------

// A database in WAL mode that keeps its journal: the journal's bytes are taken while it is open,
// as a kill would leave them.
std::string journalOf(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr,
                 nullptr);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    std::string wal = readFile(path + "-wal");
    sqlite3_close(db);
    return wal;
}

std::string fillerRows(int from, int to) {
    std::string sql = "BEGIN;";
    for (int i = from; i <= to; ++i) {
        sql += "INSERT OR REPLACE INTO settings (key, value) VALUES ('Filler_" + std::to_string(i) +
               "', " + std::to_string(i * 7) + ");";
    }
    return sql + "COMMIT;";
}

// A journal beside the store that is not its own: another database's, or the journal of a later
// run left beside an older copy of the store put back by hand. The file reads whole alone, so
// the journal is set aside, not the file, and the progress in the file is all there.
TEST_F(SettingsStoreTest, AJournalThatIsNotTheStoresOwnIsSetAsideAndTheFileKept) {
    struct Case {
        const char* what;
        int fillers;  // seeded in the store file
        int back;     // in the file when the journal turns up
        std::function<std::string(const std::string& path, TempDir& round)> journal;
    };
    const Case cases[] = {
        {"another database's journal", 400, 400,
         [](const std::string&, TempDir& round) {
             std::string sql = "CREATE TABLE scores (name TEXT, points INTEGER);BEGIN;";
             for (int i = 0; i < 600; ++i)
                 sql += "INSERT INTO scores VALUES ('player " + std::to_string(i) + "', 5);";
             return journalOf(round.file("other.db"), sql + "COMMIT;");
         }},
        {"an old journal left beside the store that has moved on since", 0, 900,
         [](const std::string& path, TempDir&) {
             // A run's journal, kept as a kill would leave it; the store goes on to later runs,
             // and the old journal turns up beside it again (a copy put back by hand).
             std::string wal = journalOf(path, fillerRows(1, 300));
             journalOf(path, fillerRows(301, 900));
             return wal;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir round;
        const std::string path = round.store();
        seedStore(path, c.fillers);
        const std::string journal = c.journal(path, round);
        ASSERT_GE(journal.size(), 4096u);
        const std::string before = readFile(path);
        writeFile(path + "-wal", journal);

        LogCapture logs;
        ASSERT_TRUE(store().open(path));
        EXPECT_FALSE(store().progressNotSaved());
        EXPECT_EQ(logs.count(LogLevel::Error, "moved the journal aside"), 1);
        EXPECT_FALSE(fs::exists(path + ".corrupt-1")) << "the file is not set aside";
        EXPECT_TRUE(readFile(path + ".corrupt-1-wal") == journal) << "the journal is, untouched";
        for (const Seeded& k : kProgress) EXPECT_EQ(store().getInteger(k.key), k.value) << k.key;
        int fillers = 0;
        for (int i = 1; i <= 900; ++i) fillers += store().hasKey("Filler_" + std::to_string(i));
        EXPECT_EQ(fillers, c.back);
        store().setInteger("Total_Coin", 99);
        ASSERT_TRUE(store().flush());
        store().close();
        EXPECT_GE(fs::file_size(path), before.size()) << "nothing was replayed into the file";

        ASSERT_TRUE(store().open(path));
        EXPECT_EQ(store().getInteger("Total_Coin"), 99);
        EXPECT_EQ(store().getInteger("Level_Open"), 42);
        EXPECT_EQ(queryText(path, "PRAGMA integrity_check"), "ok");
        store().close();
    }
}

// The keys of the fixtures below as a game would register them.
SettingsStore::ValueKind fixtureKinds(const std::string& key) {
    using Kind = SettingsStore::ValueKind;
    if (key == "FirstTimeLaunchZQ" || key == "Them2UnLock") return Kind::Boolean;
    for (const Seeded& k : kProgress)
        if (key == k.key) return Kind::Integer;
    const std::string filler = "Filler_";
    if (key.rfind(filler, 0) == 0 && key.size() > filler.size() &&
        key.size() <= filler.size() + 4 &&
        key.find_first_not_of("0123456789", filler.size()) == std::string::npos)
        return Kind::Integer;
    return Kind::Unknown;
}

// Which page of the store's table holds each filler row.
std::map<int, size_t> fillerPages(const std::string& path, int fillers) {
    const std::string bytes = readFile(path);
    const size_t size = std::stoul(*queryText(path, "PRAGMA page_size"));
    std::map<int, size_t> pages;
    for (int i = 1; i <= fillers; ++i) {
        // The record: the key, then its value (i * 7, in one byte up to 127, else two), on a
        // leaf page of the table (the key index holds the key and a row number).
        const std::string key = "Filler_" + std::to_string(i);
        const int v = i * 7;
        const std::string value =
            v <= 127 ? std::string(1, static_cast<char>(v))
                     : std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xff)};
        for (size_t at = bytes.find(key + value); at != std::string::npos;
             at = bytes.find(key + value, at + 1)) {
            const size_t page = at / size;
            const size_t header = page == 0 ? 100 : page * size;
            if (static_cast<unsigned char>(bytes[header]) != 0x0D) continue;
            pages[i] = page;
            break;
        }
    }
    return pages;
}

// A store whose first and last pages are lost: every row the other pages still hold is carried
// into the fresh store, not only what a scan from either end reaches.
TEST_F(SettingsStoreTest, ARescueReadsEveryRowTheDamagedFileStillHolds) {
    SettingsStore::setKnownKeys(fixtureKinds);
    const int fillers = 1500;
    struct Case {
        const char* what;
        bool headerToo;  // the file's first page (its header and layout) rather than the table's
    };
    for (const Case c : {Case{"the table's first and last pages zeroed", false},
                         Case{"the file's first page and the table's last zeroed", true}}) {
        SCOPED_TRACE(c.what);
        TempDir round;
        const std::string path = round.store();
        seedStore(path, fillers);
        const std::map<int, size_t> pages = fillerPages(path, fillers);
        ASSERT_EQ(pages.size(), static_cast<size_t>(fillers));
        std::set<size_t> leaves;
        for (const auto& [i, page] : pages) leaves.insert(page);
        ASSERT_GE(leaves.size(), 5u);
        const size_t first = c.headerToo ? 0 : pages.at(1);
        const size_t last = pages.at(fillers);
        std::string bytes = readFile(path);
        const size_t size = std::stoul(*queryText(path, "PRAGMA page_size"));
        for (size_t page : {first, last}) std::fill_n(bytes.begin() + page * size, size, '\0');
        writeFile(path, bytes);

        LogCapture logs;
        ASSERT_TRUE(store().open(path));
        EXPECT_EQ(logs.count(LogLevel::Error, "moved it aside"), 1);
        int kept = 0, expected = 0, wrong = 0;
        for (const auto& [i, page] : pages) {
            const std::string key = "Filler_" + std::to_string(i);
            const bool lost = page == first || page == last;
            expected += !lost;
            if (!store().hasKey(key)) continue;
            ++kept;
            wrong += lost || store().getInteger(key) != i * 7;
        }
        EXPECT_GT(expected, fillers / 2);
        EXPECT_EQ(kept, expected) << "every row on a page that still reads";
        EXPECT_EQ(wrong, 0);
        store().close();
        ASSERT_TRUE(store().open(path));
        EXPECT_TRUE(store().hasKey("Filler_" + std::to_string(fillers / 2)));
        store().close();
    }
}

// Damaged rows may read as keys nobody wrote or values no key of the game holds: only the game's
// keys, each with a value of its kind, go into the fresh store.
TEST_F(SettingsStoreTest, ARescueCarriesOnlyTheGamesKeysWithValuesOfTheirKind) {
    SettingsStore::setKnownKeys(fixtureKinds);
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempDir round;
        const std::string path = round.store();
        seedStore(path, 600);
        // Rows as damage leaves them: a garbled key, a key of no one, a flag holding 7.
        handEdit(path,
                 "INSERT INTO settings (rowid, key, value) VALUES (-4, 'Fil\x01"
                 "er_3', 5), "
                 "(-3, 'Junk_Key', 9), (-2, 'Them2UnLock', 7), (-1, 'Filler_x', 1);"
                 "UPDATE settings SET value = 'lots' WHERE key = 'MusicONOFF';");
        // Random bytes over one page of the table, as a bad sector would leave.
        std::string bytes = readFile(path);
        const size_t size = std::stoul(*queryText(path, "PRAGMA page_size"));
        const std::map<int, size_t> pages = fillerPages(path, 600);
        // Not the first page, which holds the junk rows.
        size_t page = pages.at(1 + static_cast<int>(seed * 97 % 600));
        for (int i = 1 + static_cast<int>(seed * 97 % 600); page == pages.at(1); i = i % 600 + 1)
            page = pages.at(i);
        std::mt19937 gen(seed);
        for (size_t i = page * size + 8 + gen() % 32; i < (page + 1) * size; ++i)
            bytes[i] = static_cast<char>(gen());
        writeFile(path, bytes);

        LogCapture logs;
        ASSERT_TRUE(store().open(path));
        EXPECT_GE(logs.count(LogLevel::Warning, "left out"), 1);
        EXPECT_FALSE(store().hasKey("Junk_Key"));
        EXPECT_FALSE(store().hasKey("Them2UnLock"));
        EXPECT_FALSE(store().hasKey("Filler_x"));
        store().close();
        // Every row of the fresh file is a key the game knows, holding a value of its kind.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr),
                  SQLITE_OK);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const auto kind = fixtureKinds(key);
            EXPECT_NE(kind, SettingsStore::ValueKind::Unknown) << key;
            if (kind == SettingsStore::ValueKind::Boolean) {
                EXPECT_LE(static_cast<unsigned>(sqlite3_column_int(st, 1)), 1u) << key;
            }
            if (key.rfind("Filler_", 0) == 0) {
                EXPECT_EQ(sqlite3_column_int(st, 1), std::stoi(key.substr(7)) * 7) << key;
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        EXPECT_GT(rows, 300);
    }
}

}  // namespace

// Tools that stop a run at its n-th commit (to see what a kill there leaves) count commits to the
// file through the hook; a flush with nothing pending and a store in memory count none.
TEST_F(SettingsStoreTest, TheCommitHookCountsEveryCommitThatReachesTheFile) {
    std::vector<uint64_t> seen;
    store().setCommitHook([&](uint64_t n) { seen.push_back(n); });
    ASSERT_TRUE(store().open(dbPath()));
    uint64_t base = store().fileCommits();
    store().setInteger("Total_Coin", 1);
    store().flush();
    store().flush();  // nothing pending
    store().setInteger("Total_Coin", 2);
    store().setBool("Them2UnLock", true);
    store().flush();
    EXPECT_EQ(store().fileCommits(), base + 2);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), base + 2);
    store().close();

    size_t before = seen.size();
    store().openInMemory();
    store().setInteger("Total_Coin", 3);
    store().flush();
    EXPECT_EQ(seen.size(), before) << "a store in memory commits nothing to a file";
    store().setCommitHook({});
}
