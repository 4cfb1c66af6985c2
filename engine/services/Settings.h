// The settings store: everything the game keeps across runs, as 32-bit integers and booleans by
// key, in one SQLite file (WAL journal, one row per key).
//
// Writes since the last flush form one transaction; a flush commits it. A crash loses only the
// writes that were not flushed yet; the store always opens again. An absent key reads 0 / false.
//
// Opening a file, by what is found:
//   a healthy store                      used in place;
//   no file                              a fresh store is made;
//   not a database, damaged pages or     the values that still read (through the table, and
//   index, a folder, pipe or device      then page by page from what is left of it) are carried
//   in its place                         over into a fresh store, only keys the game knows with
//                                        values of their kind; the old file is renamed aside to
//                                        "<path>.corrupt-<n>" (with its journal files) and only
//                                        the newest such set is kept;
//   a journal that doesn't belong to     (another database's, or an old one left beside a file
//   the file                             that moved on) the file is read alone first: when it
//                                        reads whole, the journal is set aside as
//                                        "<path>.corrupt-<n>-wal", not the file;
//   a file or folder that can't be       the file stays as it is; its values are read into a copy
//   written, a journal that can't be     in memory and the run goes on there: nothing is saved
//   opened, a full disk, a store held    this run, and progressNotSaved() tells the game so.
//   by another copy of the game or
//   locked by another program
// A commit that fails while the game runs (a full disk, a lock taken by another program) returns
// false; what it held stays readable and waits, and the next flush tries again with it. Once a
// commit goes through, saving is back (takeSavedAgainNotice tells the game). Without an open store
// reads give the default and writes are dropped with one warning.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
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

    enum class Mode { Closed, File, Memory };
    // Why progress meant for a file is not saved this run.
    enum class Trouble {
        None,
        ReadOnly,     // the file or its folder can't be written
        InUse,        // another copy of the game has the store open
        Unusable,     // the file can't be opened for writing (full disk, journal, lock, ...)
        WriteFailed,  // a commit failed while the game ran; the next flush tries again
    };
    // The kind of value a key holds, for the keys a game knows.
    enum class ValueKind { Unknown, Integer, Boolean };
    using KeyKinds = std::function<ValueKind(const std::string& key)>;

    // Opens (or creates, with its folders) the store file, as the table above says. Returns
    // true when a store on disk is open, also after a bad file was moved aside and a fresh one
    // made; false when the run goes on in memory.
    bool open(const std::string& path);
    // A store that lives only as long as the process (tests and tools); it is no trouble.
    void openInMemory();
    // Commits what is pending and closes. Safe to call when nothing is open.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    Mode mode() const { return db_ ? mode_ : Mode::Closed; }
    // The file of the open store; empty in memory or when closed.
    const std::string& path() const { return path_; }
    // True while the run can't save progress to the file it was meant for.
    bool progressNotSaved() const { return trouble_ != Trouble::None; }
    Trouble trouble() const { return trouble_; }
    // True once each time the store stopped saving: the game shows its notice then.
    bool takeTroubleNotice();
    // True once each time saving works again after commits that failed while the game ran.
    bool takeSavedAgainNotice();
    // The keys the game reads and the kind of each: what is rescued from a damaged file is kept
    // only for these, with a value of that kind (a boolean reads 0 or 1). Without it every row
    // that reads is kept. Set before the store is opened; an empty function clears it.
    static void setKnownKeys(KeyKinds kinds);

    int32_t getInteger(const std::string& key, int32_t def = 0);
    bool getBool(const std::string& key, bool def = false);
    void setInteger(const std::string& key, int32_t value);
    void setBool(const std::string& key, bool value);
    // Commits every set since the last flush as one transaction. Cheap when nothing is pending.
    // False when the commit failed: the values stay readable and the next flush tries again.
    bool flush();
    bool hasKey(const std::string& key);

    // $TILECOVE_DATA_DIR/settings.db, else $XDG_DATA_HOME/tilecove/settings.db, else
    // ~/.local/share/tilecove/settings.db.
    static std::string defaultPath();

    // Whether the store may write a path (its file, and its folder for the journal files).
    // By default the system's access check; tests set their own, since a superuser passes the
    // system's check for any file. An empty function restores the default.
    using WriteCheck = std::function<bool(const std::string& path)>;
    static void setWriteCheck(WriteCheck check);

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

    // Commits that reached the file since the process started (commits in memory don't count).
    // The hook, when set, runs just after each such commit with the new count: tools that stop
    // a run at its n-th commit (to see what a kill there leaves on disk) watch it.
    uint64_t fileCommits() const { return fileCommits_; }
    using CommitHook = std::function<void(uint64_t count)>;
    void setCommitHook(CommitHook hook) { commitHook_ = std::move(hook); }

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
    enum class OpenResult { Ok, Damaged, Failed };
    enum class JournalCheck { None, Belongs, SetAside, Damaged, Stuck };

    OpenResult openFile(const std::string& path);
    bool prepareStatements();
    void finalizeStatements();
    void closeHandle();
    bool openMemory();
    bool takeLock(const std::string& path, bool create);
    void releaseLock();
    void runOnCopy(const std::map<std::string, int32_t>& rows, Trouble why);
    void readIntoCopy(const std::string& path, Trouble why, bool journalUnusable);
    bool startFresh(const std::string& path, const std::map<std::string, int32_t>& kept,
                    const std::string& aside);
    JournalCheck checkJournal(const std::string& path);
    std::map<std::string, int32_t> rescue(const std::string& path);
    Cached lookup(const std::string& key);
    void write(const std::string& key, int32_t value);
    bool commit();
    bool commitPending();
    void record(const std::string& key, int64_t value, bool isBool);
    bool exec(const char* sql);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* selectStmt_ = nullptr;
    sqlite3_stmt* upsertStmt_ = nullptr;
    sqlite3_stmt* beginStmt_ = nullptr;
    sqlite3_stmt* commitStmt_ = nullptr;
    std::string path_;
    Mode mode_ = Mode::Closed;
    Trouble trouble_ = Trouble::None;
    bool troubleUntold_ = false;
    bool savedAgainUntold_ = false;
    int lockFd_ = -1;
    bool warnedClosed_ = false;
    bool recording_ = true;
    std::unordered_map<std::string, Cached> cache_;
    // Values set since the last commit that reached the store, the next commit's content.
    std::map<std::string, int32_t> pending_;
    std::vector<Write> log_;
    size_t firstUnflushed_ = 0;
    uint64_t fileCommits_ = 0;
    CommitHook commitHook_;
};

}  // namespace eng
