#include "engine/services/Settings.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <utility>

#include "engine/services/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER)";
constexpr const char* kSelect = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// The journal files that belong to a store file.
const char* const kSidecars[] = {"-wal", "-shm", "-journal"};

bool inInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

bool pathExists(const std::string& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Reads every key that still reads as a valid value from a store that is about to be moved
// aside. Best effort: stops at the first unreadable page.
std::map<std::string, int32_t> salvage(const std::string& path) {
    std::map<std::string, int32_t> rows;
    if (!pathExists(path)) return rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    // Lets a cut-off file be read up to the missing pages (the connection is read-only).
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
            if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) continue;
            int64_t v = sqlite3_column_int64(stmt, 1);
            if (!inInt32(v)) continue;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            std::string key(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            // The game's keys are C strings: an empty key or one with zero bytes is what a
            // zeroed page reads as.
            if (key.empty() || key.find('\0') != std::string::npos) continue;
            rows[key] = static_cast<int32_t>(v);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Renames the store file and its journal files to "<path>.corrupt-<n>" (n = 1, 2, ...).
// Returns the new name of the store file, or empty when it could not be moved.
std::string moveAside(const std::string& path) {
    std::string target;
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        if (!pathExists(candidate)) {
            target = candidate;
            break;
        }
    }
    if (target.empty()) return {};
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        logf(LogLevel::Error, "settings store: can't move %s aside: %s", path.c_str(),
             ec.message().c_str());
        return {};
    }
    for (const char* suffix : kSidecars) {
        std::string side = path + suffix;
        if (!pathExists(side)) continue;
        fs::rename(side, target + suffix, ec);
        if (ec) {
            // A stale journal next to a fresh store would be replayed into it: remove it.
            fs::remove(side, ec);
        }
    }
    return target;
}

}  // namespace

SettingsStore& SettingsStore::instance() {
    static SettingsStore store;
    return store;
}

SettingsStore::~SettingsStore() {
    close();
}

bool SettingsStore::exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        logf(LogLevel::Error, "settings store: \"%s\" failed: %s", sql,
             err ? err : sqlite3_errstr(rc));
    }
    sqlite3_free(err);
    return rc == SQLITE_OK;
}

bool SettingsStore::prepareStatements() {
    struct {
        const char* sql;
        sqlite3_stmt** stmt;
    } const all[] = {{kSelect, &selectStmt_},
                     {kUpsert, &upsertStmt_},
                     {"BEGIN", &beginStmt_},
                     {"COMMIT", &commitStmt_}};
    for (const auto& s : all) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) !=
            SQLITE_OK) {
            logf(LogLevel::Error, "settings store: can't prepare \"%s\": %s", s.sql,
                 sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}

void SettingsStore::finalizeStatements() {
    for (sqlite3_stmt** s : {&selectStmt_, &upsertStmt_, &beginStmt_, &commitStmt_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

void SettingsStore::closeHandle() {
    finalizeStatements();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    inTransaction_ = false;
}

// Opens the file as a store. On failure nothing stays open; notAStore tells whether the file
// itself is at fault (unreadable, not a database, damaged, wrong layout) rather than its folder.
bool SettingsStore::openFile(const std::string& path, bool& notAStore) {
    notAStore = false;
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        logf(LogLevel::Warning, "settings store: can't open %s: %s", path.c_str(),
             db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        notAStore = pathExists(path);
        closeHandle();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        logf(LogLevel::Warning, "settings store: %s can only be read", path.c_str());
        notAStore = true;
        closeHandle();
        return false;
    }

    // The journal mode is the first statement that reads the file: a file that isn't a
    // database fails here.
    sqlite3_stmt* stmt = nullptr;
    std::string mode;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
        logf(LogLevel::Warning, "settings store: %s is not a settings database: %s", path.c_str(),
             sqlite3_errmsg(db_));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) {
        // A store that another process holds locked is not broken: leave it where it is.
        int code = rc & 0xff;
        notAStore = code != SQLITE_BUSY && code != SQLITE_LOCKED;
        closeHandle();
        return false;
    }
    if (mode != "wal") {
        logf(LogLevel::Warning, "settings store: %s runs in journal mode %s, not wal", path.c_str(),
             mode.c_str());
    }

    std::string check;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        check = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        check = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(stmt);
    if (check != "ok") {
        logf(LogLevel::Warning, "settings store: %s is damaged: %s", path.c_str(), check.c_str());
        notAStore = true;
        closeHandle();
        return false;
    }

    // A commit in WAL mode with synchronous=NORMAL survives a crash of the game; only a power
    // cut can lose the last commits.
    if (!exec("PRAGMA synchronous=NORMAL") || !exec(kCreateTable) || !prepareStatements()) {
        notAStore = true;
        closeHandle();
        return false;
    }
    return true;
}

bool SettingsStore::open(const std::string& path) {
    close();
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        logf(LogLevel::Warning, "settings store: can't create the folder %s: %s", parent.c_str(),
             ec.message().c_str());
    }

    bool notAStore = false;
    if (openFile(path, notAStore)) {
        path_ = path;
        return true;
    }

    std::map<std::string, int32_t> kept;
    bool fresh = false;
    if (notAStore) {
        kept = salvage(path);
        std::string aside = moveAside(path);
        if (!aside.empty()) {
            logf(LogLevel::Error,
                 "settings store: %s could not be used; moved it aside to %s and started a "
                 "fresh store",
                 path.c_str(), aside.c_str());
            fresh = openFile(path, notAStore);
        }
    }
    if (fresh) {
        path_ = path;
    } else {
        logf(LogLevel::Error,
             "settings store: no store file can be made at %s; settings last only for this run",
             path.c_str());
        openInMemory();
    }
    if (!kept.empty() && db_) {
        for (const auto& [key, value] : kept) write(key, value);
        commit();
        logf(LogLevel::Info, "settings store: carried over %zu values from the old file",
             kept.size());
    }
    return fresh;
}

void SettingsStore::openInMemory() {
    close();
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        !exec(kCreateTable) || !prepareStatements()) {
        logf(LogLevel::Error, "settings store: can't make a store in memory");
        closeHandle();
    }
}

void SettingsStore::close() {
    // Closing keeps what was set; only a crash loses unflushed values.
    commit();
    closeHandle();
    path_.clear();
    cache_.clear();
    warnedClosed_ = false;
}

SettingsStore::Cached SettingsStore::lookup(const std::string& key) {
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;

    Cached c;
    sqlite3_bind_text(selectStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(selectStmt_);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(selectStmt_, 0) == SQLITE_INTEGER) {
            int64_t v = sqlite3_column_int64(selectStmt_, 0);
            if (inInt32(v)) {
                c = {CacheState::Value, static_cast<int32_t>(v)};
            } else {
                logf(LogLevel::Warning,
                     "settings store: key \"%s\" holds %lld, outside the 32-bit range; it reads "
                     "as the default",
                     key.c_str(), static_cast<long long>(v));
                c.state = CacheState::Invalid;
            }
        } else {
            logf(LogLevel::Warning,
                 "settings store: key \"%s\" holds a value that is not an integer; it reads as "
                 "the default",
                 key.c_str());
            c.state = CacheState::Invalid;
        }
    } else if (rc != SQLITE_DONE) {
        logf(LogLevel::Error, "settings store: reading \"%s\" failed: %s", key.c_str(),
             sqlite3_errmsg(db_));
        sqlite3_reset(selectStmt_);
        sqlite3_clear_bindings(selectStmt_);
        return c;  // not cached: the next read tries again
    }
    sqlite3_reset(selectStmt_);
    sqlite3_clear_bindings(selectStmt_);
    cache_.emplace(key, c);
    return c;
}

int32_t SettingsStore::getInteger(const std::string& key, int32_t def) {
    if (!db_) return def;
    Cached c = lookup(key);
    return c.state == CacheState::Value ? c.value : def;
}

bool SettingsStore::getBool(const std::string& key, bool def) {
    if (!db_) return def;
    Cached c = lookup(key);
    return c.state == CacheState::Value ? c.value != 0 : def;
}

bool SettingsStore::hasKey(const std::string& key) {
    if (!db_) return false;
    return lookup(key).state != CacheState::Absent;
}

void SettingsStore::record(const std::string& key, int64_t value, bool isBool) {
    if (!recording_) return;
    Write w;
    w.key = key;
    w.value = value;
    w.isBool = isBool;
    log_.push_back(std::move(w));
}

void SettingsStore::setInteger(const std::string& key, int32_t value) {
    record(key, value, false);
    write(key, value);
}

void SettingsStore::setBool(const std::string& key, bool value) {
    record(key, value ? 1 : 0, true);
    write(key, value ? 1 : 0);
}

void SettingsStore::write(const std::string& key, int32_t value) {
    if (!db_) {
        if (!warnedClosed_) {
            logf(LogLevel::Warning, "settings store: not open; \"%s\" and later writes are dropped",
                 key.c_str());
            warnedClosed_ = true;
        }
        return;
    }
    if (!inTransaction_) {
        int rc = sqlite3_step(beginStmt_);
        sqlite3_reset(beginStmt_);
        if (rc != SQLITE_DONE) {
            logf(LogLevel::Error, "settings store: can't start a transaction: %s",
                 sqlite3_errmsg(db_));
        } else {
            inTransaction_ = true;
        }
    }
    sqlite3_bind_text(upsertStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(upsertStmt_, 2, value);
    if (sqlite3_step(upsertStmt_) != SQLITE_DONE) {
        logf(LogLevel::Error, "settings store: writing \"%s\" failed: %s", key.c_str(),
             sqlite3_errmsg(db_));
    }
    sqlite3_reset(upsertStmt_);
    sqlite3_clear_bindings(upsertStmt_);
    // The running game sees what it wrote even if the disk refused it.
    cache_[key] = {CacheState::Value, value};
}

void SettingsStore::flush() {
    if (recording_) {
        for (size_t i = firstUnflushed_; i < log_.size(); ++i) log_[i].flushed = true;
        Write f;
        f.flushed = true;
        f.isFlush = true;
        log_.push_back(std::move(f));
        firstUnflushed_ = log_.size();
    }
    commit();
}

void SettingsStore::commit() {
    if (!db_ || !inTransaction_) return;
    int rc = sqlite3_step(commitStmt_);
    sqlite3_reset(commitStmt_);
    if (rc != SQLITE_DONE) {
        logf(LogLevel::Error, "settings store: commit failed: %s", sqlite3_errmsg(db_));
        if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
        // Read the truth from the file again.
        cache_.clear();
    }
    inTransaction_ = false;
}

std::vector<SettingsStore::Write> SettingsStore::writes() const {
    std::vector<Write> out;
    for (const Write& w : log_) {
        if (!w.isFlush) out.push_back(w);
    }
    return out;
}

std::string SettingsStore::defaultPath() {
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    std::string dir = env("TILECOVE_DATA_DIR");
    if (!dir.empty()) return dir + "/settings.db";
    dir = env("XDG_DATA_HOME");
    // Relative XDG paths are invalid and ignored.
    if (!dir.empty() && dir[0] == '/') return dir + "/tilecove/settings.db";
    std::string home = env("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) return "settings.db";
    return home + "/.local/share/tilecove/settings.db";
}

}  // namespace eng
