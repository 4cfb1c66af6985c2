// The settings store: everything the game keeps across runs, as 32-bit integers and booleans by
// key, in one SQLite file (WAL journal, one row per key).
//
// Writes since the last flush form one transaction; a flush commits it. A crash loses only the
// writes that were not flushed yet; the store always opens again. An absent key reads 0 / false.
// A file that can't be opened or isn't a valid store is renamed aside to "<path>.corrupt-<n>"
// (with its journal files), the values that can still be read from it are carried over, and a
// fresh store is made. Without an open store reads give the default and writes are dropped with
// one warning.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SettingsStore {
  public:
    static SettingsStore& instance();

    // One entry of the write log: a set (key, value, whether it was a boolean; `flushed` turns
    // true once a later flush was asked for) or a flush (isFlush, empty key).
    struct Write {
        std::string key;
        int64_t value = 0;
        bool isBool = false;
        bool flushed = false;
        bool isFlush = false;
    };

    // Opens (or creates, with its folders) the store file. Returns true when a store on disk is
    // open, also after a bad file was moved aside and a fresh one made. When no file can be made
    // at all the store runs in memory for this run (logged) and false is returned.
    bool open(const std::string& path);
    // A store that lives only as long as the process (tests, and the fallback above).
    void openInMemory();
    // Commits what is pending and closes. Safe to call when nothing is open.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // The file of the open store; empty in memory or when closed.
    const std::string& path() const { return path_; }

    int32_t getInteger(const std::string& key, int32_t def = 0);
    bool getBool(const std::string& key, bool def = false);
    void setInteger(const std::string& key, int32_t value);
    void setBool(const std::string& key, bool value);
    // Commits every set since the last flush as one transaction. Cheap when nothing is pending.
    void flush();
    bool hasKey(const std::string& key);

    // $TILECOVE_DATA_DIR/settings.db, else $XDG_DATA_HOME/tilecove/settings.db, else
    // ~/.local/share/tilecove/settings.db.
    static std::string defaultPath();

    // The write log (sets and flushes in the order they were asked for), kept while recording is
    // on (the default). A long-running game may switch it off.
    const std::vector<Write>& log() const { return log_; }
    void clearLog() {
        log_.clear();
        firstUnflushed_ = 0;
    }
    void setRecording(bool on) { recording_ = on; }
    // The sets of the log only, in order.
    std::vector<Write> writes() const;

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

  private:
    SettingsStore() = default;
    ~SettingsStore();

    enum class CacheState { Absent, Value, Invalid };
    struct Cached {
        CacheState state = CacheState::Absent;
        int32_t value = 0;
    };

    bool openFile(const std::string& path, bool& notAStore);
    bool prepareStatements();
    void finalizeStatements();
    void closeHandle();
    Cached lookup(const std::string& key);
    void write(const std::string& key, int32_t value);
    void commit();
    void record(const std::string& key, int64_t value, bool isBool);
    bool exec(const char* sql);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* selectStmt_ = nullptr;
    sqlite3_stmt* upsertStmt_ = nullptr;
    sqlite3_stmt* beginStmt_ = nullptr;
    sqlite3_stmt* commitStmt_ = nullptr;
    std::string path_;
    bool inTransaction_ = false;
    bool warnedClosed_ = false;
    bool recording_ = true;
    std::unordered_map<std::string, Cached> cache_;
    std::vector<Write> log_;
    size_t firstUnflushed_ = 0;
};

}  // namespace eng
