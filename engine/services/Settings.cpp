#include "engine/services/Settings.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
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

// How long a write waits for a lock another program holds. While saving fails a try doesn't
// wait; once a commit goes through again it does.
constexpr int kBusyMs = 1000;
// How long reading a copy waits for the same.
constexpr int kCopyBusyMs = 200;

// The journal files that belong to a store file.
const char* const kSidecars[] = {"-wal", "-shm", "-journal"};

constexpr const char* kAsideTag = ".corrupt-";

SettingsStore::WriteCheck& writeCheck() {
    static SettingsStore::WriteCheck check;
    return check;
}

SettingsStore::KeyKinds& knownKeys() {
    static SettingsStore::KeyKinds kinds;
    return kinds;
}

bool mayWrite(const std::string& path) {
    if (writeCheck()) return writeCheck()(path);
    return ::access(path.c_str(), W_OK) == 0;
}

bool inInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

bool pathExists(const std::string& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// A path that exists and is not a plain file (following links): a folder, a pipe, a device.
bool isSpecial(const std::string& p) {
    std::error_code ec;
    fs::file_type t = fs::status(p, ec).type();
    if (ec) return pathExists(p);  // a link to nowhere, or one that can't be followed
    return t != fs::file_type::not_found && t != fs::file_type::regular;
}

int primary(int rc) {
    return rc & 0xff;
}

bool isDamage(int rc) {
    return primary(rc) == SQLITE_NOTADB || primary(rc) == SQLITE_CORRUPT;
}

// "file:" URI of a path that opens it as a file nothing changes: no locks, no journal.
std::string immutableUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// Reads the rows of one scan into `rows` until the scan ends or meets a page it can't read.
// Returns the code the scan ended on.
int scanRows(sqlite3* db, const char* sql, std::map<std::string, int32_t>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return sqlite3_errcode(db);
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
        if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) continue;
        int64_t v = sqlite3_column_int64(stmt, 1);
        if (!inInt32(v)) continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        // The game's keys are C strings: an empty key or one with zero bytes is what a
        // zeroed page reads as.
        if (key.empty() || key.find('\0') != std::string::npos) continue;
        rows.emplace(key, static_cast<int32_t>(v));
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Every key of an open connection that reads as a valid value. A scan that meets a damaged
// page stops there; a second scan from the other end reads what lies beyond it. False when the
// table can't be read at all (its code in `rc`); a database without the table reads as empty.
bool readAllRows(sqlite3* db, std::map<std::string, int32_t>& rows, int& rc) {
    rc = scanRows(db, "SELECT key, value FROM settings ORDER BY rowid", rows);
    if (rc == SQLITE_OK) return true;
    // "no such table": a database, just not one of ours yet.
    if (primary(rc) == SQLITE_ERROR && rows.empty() &&
        std::string(sqlite3_errmsg(db)).find("no such table") != std::string::npos) {
        return true;
    }
    if (!isDamage(rc)) return false;  // busy, or unreadable for now: the rows so far stay
    scanRows(db, "SELECT key, value FROM settings ORDER BY rowid DESC", rows);
    return true;  // damaged: what read counts, even nothing
}

// --- reading a damaged file page by page ------------------------------------------------------
//
// A store whose table pages are partly lost can't be read through its b-tree past the first
// page that fails. The rows themselves sit in the table's leaf pages, each page on its own:
// this reads every leaf page that still parses, whatever became of the pages that lead to it.

uint32_t be(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

// A varint of the file format at p (at most 9 bytes, none past end). 0 bytes read: damaged.
int readVarint(const unsigned char* p, const unsigned char* end, uint64_t& out) {
    out = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end) return 0;
        if (i == 8) {
            out = (out << 8) | p[i];
            return 9;
        }
        out = (out << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) return i + 1;
    }
    return 0;
}

struct PageScan {
    std::map<std::string, int32_t> rows;
    std::map<std::string, int> seen;  // how many pages gave the key with a value of its own
    size_t cells = 0;
};

// One record of the settings table: (key TEXT, value INTEGER). False for anything else.
bool parseRecord(const unsigned char* p, const unsigned char* end, std::string& key,
                 int64_t& value) {
    uint64_t headerSize = 0;
    int n = readVarint(p, end, headerSize);
    if (n == 0 || headerSize < 3 || headerSize > static_cast<uint64_t>(end - p)) return false;
    const unsigned char* h = p + n;
    const unsigned char* hEnd = p + headerSize;
    uint64_t types[2];
    for (uint64_t& t : types) {
        int m = readVarint(h, hEnd, t);
        if (m == 0) return false;
        h += m;
    }
    if (h != hEnd) return false;  // more than two columns: another table's row
    if (types[0] < 13 || types[0] % 2 == 0) return false;
    const uint64_t keyLen = (types[0] - 13) / 2;
    static const int kIntBytes[] = {0, 1, 2, 3, 4, 6, 8};
    int valueBytes = 0;
    if (types[1] >= 1 && types[1] <= 6) {
        valueBytes = kIntBytes[types[1]];
    } else if (types[1] != 8 && types[1] != 9) {
        return false;  // null, a real, text or a blob: not a value of ours
    }
    const unsigned char* body = hEnd;
    if (keyLen + static_cast<uint64_t>(valueBytes) > static_cast<uint64_t>(end - body))
        return false;
    key.assign(reinterpret_cast<const char*>(body), static_cast<size_t>(keyLen));
    const unsigned char* v = body + keyLen;
    if (types[1] == 8 || types[1] == 9) {
        value = types[1] == 9 ? 1 : 0;
    } else {
        uint64_t u = 0;
        for (int i = 0; i < valueBytes; ++i) u = (u << 8) | v[i];
        const int bits = valueBytes * 8;
        if (bits < 64 && (u >> (bits - 1)) & 1) u |= ~uint64_t{0} << bits;  // sign
        value = static_cast<int64_t>(u);
    }
    return true;
}

// The cells of one table leaf page. `page` is the page's first byte, `header` its b-tree header.
void scanLeaf(const unsigned char* page, const unsigned char* header, size_t usable,
              PageScan& out) {
    const unsigned char* end = page + usable;
    const uint32_t cells = be(header + 3, 2);
    const unsigned char* pointers = header + 8;
    if (pointers + 2 * cells > end) return;
    // Keys repeated within one page are damage; only one value per key and page counts.
    std::map<std::string, int64_t> found;
    for (uint32_t c = 0; c < cells; ++c) {
        const uint32_t at = be(pointers + 2 * c, 2);
        if (at < static_cast<uint32_t>(pointers + 2 * cells - page) || at >= usable) continue;
        const unsigned char* cell = page + at;
        uint64_t payload = 0, rowid = 0;
        int n = readVarint(cell, end, payload);
        if (n == 0) continue;
        int m = readVarint(cell + n, end, rowid);
        if (m == 0) continue;
        const unsigned char* body = cell + n + m;
        // A record longer than fits on its page goes on overflow pages: no key of ours does.
        if (payload > usable - 35 || payload > static_cast<uint64_t>(end - body)) continue;
        std::string key;
        int64_t value = 0;
        if (!parseRecord(body, body + payload, key, value)) continue;
        if (key.empty() || key.find('\0') != std::string::npos || !inInt32(value)) continue;
        ++out.cells;
        found.emplace(key, value);
    }
    for (const auto& [key, value] : found) {
        auto it = out.rows.find(key);
        if (it == out.rows.end()) {
            out.rows.emplace(key, static_cast<int32_t>(value));
            out.seen[key] = 1;
        } else if (it->second != value) {
            ++out.seen[key];  // two pages disagree (a page freed and not yet reused)
        }
    }
}

// The pages of the free list: what lies on them is old.
std::set<uint32_t> freePages(const std::string& bytes, size_t pageSize) {
    std::set<uint32_t> free;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t pages = bytes.size() / pageSize;
    uint32_t trunk = be(data + 32, 4);
    while (trunk >= 1 && trunk <= pages && free.insert(trunk).second) {
        const unsigned char* t = data + (trunk - 1) * pageSize;
        const uint32_t count = be(t + 4, 4);
        for (uint32_t i = 0; i < count && 8 + 4 * (i + 1) <= pageSize; ++i) {
            const uint32_t leaf = be(t + 8 + 4 * i, 4);
            if (leaf >= 1 && leaf <= pages) free.insert(leaf);
        }
        trunk = be(t, 4);
    }
    return free;
}

PageScan scanPagesOfSize(const std::string& bytes, size_t pageSize, size_t reserved) {
    PageScan out;
    if (pageSize <= reserved + 480) return out;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t pages = bytes.size() / pageSize;
    const std::set<uint32_t> free = pages > 0 ? freePages(bytes, pageSize) : std::set<uint32_t>{};
    for (size_t n = 1; n <= pages; ++n) {
        if (free.count(static_cast<uint32_t>(n))) continue;
        const unsigned char* page = data + (n - 1) * pageSize;
        const unsigned char* header = n == 1 ? page + 100 : page;
        if (header[0] != 0x0D) continue;  // not a leaf page of a table
        scanLeaf(page, header, pageSize - reserved, out);
    }
    // A key that two live pages give with different values can't be told: it is left out.
    for (const auto& [key, count] : out.seen)
        if (count > 1) out.rows.erase(key);
    return out;
}

// Every row of the settings table that the pages of a store file still hold.
std::map<std::string, int32_t> scanPages(const std::string& path) {
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) return {};
        // A store is a few dozen kilobytes; a huge file is read only so far.
        constexpr std::streamoff kLimit = 64 << 20;
        const std::streamoff size = std::min<std::streamoff>(in.tellg(), kLimit);
        if (size <= 0) return {};
        bytes.resize(static_cast<size_t>(size));
        in.seekg(0);
        in.read(bytes.data(), size);
        bytes.resize(static_cast<size_t>(in.gcount()));
    }
    if (bytes.size() < 512) return {};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    uint32_t size = be(data + 16, 2);
    if (size == 1) size = 65536;
    const size_t reserved = data[20];
    if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0 &&
        std::memcmp(data, "SQLite format 3", 16) == 0) {
        return scanPagesOfSize(bytes, size, reserved).rows;
    }
    // The header is lost too: the page size that reads the most cells is the one.
    PageScan best;
    for (size_t s = 512; s <= 65536; s *= 2) {
        PageScan scan = scanPagesOfSize(bytes, s, 0);
        if (scan.cells > best.cells) best = std::move(scan);
    }
    return best.rows;
}

// How a database file reads: whole with the settings table, whole without one (another
// database, or a store not yet laid out), or not whole. `uri` opens it by a URI (the file
// alone, without its journal).
enum class View { Broken, Whole, WholeWithoutTable };

View viewOf(const std::string& name, bool uri, std::map<std::string, int32_t>* rowsOut = nullptr) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READONLY | (uri ? SQLITE_OPEN_URI : 0);
    View view = View::Broken;
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, kCopyBusyMs);
        sqlite3_stmt* stmt = nullptr;
        bool checks = false;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
            checks =
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
        }
        sqlite3_finalize(stmt);
        if (checks) {
            std::map<std::string, int32_t> rows;
            int rc = scanRows(db, "SELECT key, value FROM settings ORDER BY rowid", rows);
            if (rc == SQLITE_OK) {
                view = View::Whole;
                if (rowsOut) *rowsOut = std::move(rows);
            } else if (primary(rc) == SQLITE_ERROR &&
                       std::string(sqlite3_errmsg(db)).find("no such table") != std::string::npos) {
                view = View::WholeWithoutTable;
            }
        }
    }
    sqlite3_close(db);
    return view;
}

// Reads the values of a store file through a read-only connection (a URI when `uri`).
bool readFileRows(const std::string& name, bool uri, std::map<std::string, int32_t>& rows,
                  int& rc) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READONLY | (uri ? SQLITE_OPEN_URI : 0);
    rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, kCopyBusyMs);
    // Lets a cut-off file be read up to the missing pages (the connection is read-only).
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    bool ok = readAllRows(db, rows, rc);
    sqlite3_close(db);
    return ok;
}

// The number n of a name "<store>.corrupt-<n>[-wal|-shm|-journal]", or 0.
long asideNumber(const std::string& name, const std::string& stem) {
    const std::string prefix = stem + kAsideTag;
    if (name.rfind(prefix, 0) != 0) return 0;
    const char* digits = name.c_str() + prefix.size();
    char* end = nullptr;
    long n = std::strtol(digits, &end, 10);
    if (end == digits || n <= 0) return 0;
    std::string rest = end;
    if (rest.empty()) return n;
    for (const char* suffix : kSidecars)
        if (rest == suffix) return n;
    return 0;
}

fs::path folderOf(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// Renames the store file and its journal files to "<path>.corrupt-<n>", n one above any set
// already there. Returns the new name of the store file, or empty when it could not be moved.
std::string moveAside(const std::string& path) {
    const std::string stem = fs::path(path).filename().string();
    long highest = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folderOf(path), ec))
        highest = std::max(highest, asideNumber(entry.path().filename().string(), stem));
    std::string target = path + kAsideTag + std::to_string(highest + 1);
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

// Puts a set moved aside back in its place (a fresh store could not be made).
bool moveBack(const std::string& aside, const std::string& path) {
    std::error_code ec;
    for (const char* suffix : kSidecars) fs::remove(path + suffix, ec);
    fs::remove(path, ec);
    fs::rename(aside, path, ec);
    if (ec) {
        logf(LogLevel::Error, "settings store: can't put %s back as %s: %s", aside.c_str(),
             path.c_str(), ec.message().c_str());
        return false;
    }
    for (const char* suffix : kSidecars) {
        if (pathExists(aside + suffix)) fs::rename(aside + suffix, path + suffix, ec);
    }
    return true;
}

// Keeps only the newest set moved aside: the ones before it were carried over into the store
// that has now been set aside itself. A folder that was set aside is left as it is.
void removeOlderSets(const std::string& path, const std::string& keep) {
    const std::string stem = fs::path(path).filename().string();
    const long kept = asideNumber(fs::path(keep).filename().string(), stem);
    std::error_code ec;
    std::vector<fs::path> old;
    for (const auto& entry : fs::directory_iterator(folderOf(path), ec)) {
        long n = asideNumber(entry.path().filename().string(), stem);
        if (n > 0 && n != kept) old.push_back(entry.path());
    }
    for (const fs::path& p : old) {
        if (fs::remove(p, ec)) {
            logf(LogLevel::Info, "settings store: removed the older %s", p.c_str());
        }
    }
}

}  // namespace

SettingsStore& SettingsStore::instance() {
    static SettingsStore store;
    return store;
}

SettingsStore::~SettingsStore() {
    close();
}

void SettingsStore::setWriteCheck(WriteCheck check) {
    writeCheck() = std::move(check);
}

void SettingsStore::setKnownKeys(KeyKinds kinds) {
    knownKeys() = std::move(kinds);
}

bool SettingsStore::takeTroubleNotice() {
    bool untold = troubleUntold_;
    troubleUntold_ = false;
    return untold;
}

bool SettingsStore::takeSavedAgainNotice() {
    bool untold = savedAgainUntold_;
    savedAgainUntold_ = false;
    return untold;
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
    pending_.clear();
}

// Another copy of the game holds the store while it runs: an advisory lock on the file, apart
// from SQLite's own locks, which it drops when it ends (also when it is killed). The lock is
// taken before SQLite opens the file and dropped after it closes it, so that closing this
// descriptor never drops a lock of SQLite's. With `create` a missing file is made (empty,
// which SQLite takes as a new database). False when another copy holds it.
bool SettingsStore::takeLock(const std::string& path, bool create) {
    releaseLock();
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) return true;  // nothing to lock; SQLite says the rest
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        return err != EWOULDBLOCK;
    }
    lockFd_ = fd;
    return true;
}

void SettingsStore::releaseLock() {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

// Opens the file as a store for reading and writing. On failure nothing stays open; Damaged
// says the file itself is at fault (not a database, damaged, not laid out as a store), Failed
// that it could not be used as it is (full disk, a journal that can't be opened, a lock).
SettingsStore::OpenResult SettingsStore::openFile(const std::string& path) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        logf(LogLevel::Warning, "settings store: can't open %s: %s", path.c_str(),
             db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        closeHandle();
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    sqlite3_busy_timeout(db_, kBusyMs);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        logf(LogLevel::Warning, "settings store: %s can only be read", path.c_str());
        closeHandle();
        return OpenResult::Failed;
    }

    // The journal mode is the first statement that reads the file: a file that isn't a
    // database fails here, and so does one whose journal can't be opened.
    sqlite3_stmt* stmt = nullptr;
    std::string mode;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
        rc = sqlite3_extended_errcode(db_);
        logf(LogLevel::Warning, "settings store: can't read %s: %s", path.c_str(),
             sqlite3_errmsg(db_));
    }
    sqlite3_finalize(stmt);
    if (mode.empty()) {
        closeHandle();
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    if (mode != "wal") {
        logf(LogLevel::Warning, "settings store: %s runs in journal mode %s, not wal", path.c_str(),
             mode.c_str());
    }

    // The whole check, indexes included: a damaged index passes the quick one and then hides
    // rows from every read. The store is a few dozen kilobytes.
    std::string check;
    rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        check = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_CORRUPT;  // unless the check says ok
    } else {
        rc = sqlite3_extended_errcode(db_);
        check = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(stmt);
    if (check != "ok") {
        logf(LogLevel::Warning, "settings store: %s is damaged: %s", path.c_str(), check.c_str());
        closeHandle();
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }

    // A commit in WAL mode with synchronous=NORMAL survives a crash of the game; only a power
    // cut can lose the last commits.
    if (!exec("PRAGMA synchronous=NORMAL") || !exec(kCreateTable) || !prepareStatements()) {
        // A table of another layout is the file's fault; a full disk is not.
        rc = sqlite3_errcode(db_);
        closeHandle();
        return isDamage(rc) || primary(rc) == SQLITE_ERROR ? OpenResult::Damaged
                                                           : OpenResult::Failed;
    }
    return OpenResult::Ok;
}

bool SettingsStore::openMemory() {
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        !exec(kCreateTable) || !prepareStatements()) {
        logf(LogLevel::Error, "settings store: can't make a store in memory");
        closeHandle();
        return false;
    }
    mode_ = Mode::Memory;
    return true;
}

// Goes on in memory with the given values: nothing reaches a file this run.
void SettingsStore::runOnCopy(const std::map<std::string, int32_t>& rows, Trouble why) {
    closeHandle();
    releaseLock();
    path_.clear();
    cache_.clear();
    if (!openMemory()) return;
    for (const auto& [key, value] : rows) write(key, value);
    commit();
    trouble_ = why;
    troubleUntold_ = true;
}

// Reads what a store file holds, leaving the file as it is, and goes on with a copy in memory.
// Without its journal (one that can't be opened or is held) the file is read as it stands.
void SettingsStore::readIntoCopy(const std::string& path, Trouble why, bool journalUnusable) {
    releaseLock();
    std::map<std::string, int32_t> rows;
    int rc = SQLITE_OK;
    bool ok = !journalUnusable && readFileRows(path, false, rows, rc);
    if (!ok) {
        // As the file stands, without its journal; a partial first read is kept if this fails.
        std::map<std::string, int32_t> standing;
        ok = readFileRows(immutableUri(path), true, standing, rc);
        if (ok) rows = std::move(standing);
        std::error_code ec;
        if (ok && fs::is_regular_file(path + "-wal", ec) && fs::file_size(path + "-wal", ec) > 0) {
            logf(LogLevel::Warning,
                 "settings store: read %s without its journal; its last changes may be missing",
                 path.c_str());
        }
    }
    if (ok) {
        logf(LogLevel::Info, "settings store: read %zu values from %s", rows.size(), path.c_str());
    } else {
        logf(LogLevel::Error, "settings store: can't read %s either: %s", path.c_str(),
             sqlite3_errstr(rc));
    }
    runOnCopy(rows, why);
}

// Makes a fresh store at `path` holding `kept`. When that can't be done the old file goes back
// in its place, for the next launch to try again, and the run goes on in memory.
bool SettingsStore::startFresh(const std::string& path, const std::map<std::string, int32_t>& kept,
                               const std::string& aside) {
    bool ok = takeLock(path, true) && openFile(path) == OpenResult::Ok;
    if (ok && !kept.empty()) {
        for (const auto& [key, value] : kept) write(key, value);
        ok = commit();
    }
    if (!ok) {
        closeHandle();
        releaseLock();
        if (moveBack(aside, path)) {
            logf(LogLevel::Error,
                 "settings store: no fresh store can be made at %s; the old file stays in its "
                 "place",
                 path.c_str());
        }
        runOnCopy(kept, Trouble::Unusable);
        logf(LogLevel::Error,
             "settings store: progress is not saved; settings last only for this "
             "run");
        return false;
    }
    mode_ = Mode::File;
    path_ = path;
    logf(LogLevel::Error,
         "settings store: %s could not be used; moved it aside to %s and started a fresh store",
         path.c_str(), aside.c_str());
    if (!kept.empty()) {
        logf(LogLevel::Info, "settings store: carried over %zu values from the old file",
             kept.size());
    }
    removeOlderSets(path, aside);
    return true;
}

// What a damaged store file still gives: the rows its table reads through (with its journal),
// then every row its leaf pages still hold; with the game's keys known, only those keys with a
// value of their kind.
std::map<std::string, int32_t> SettingsStore::rescue(const std::string& path) {
    std::map<std::string, int32_t> rows;
    int rc = SQLITE_OK;
    readFileRows(path, false, rows, rc);
    const size_t throughTable = rows.size();
    size_t fromPages = 0;
    if (!isSpecial(path)) {
        for (const auto& [key, value] : scanPages(path))
            fromPages += rows.emplace(key, value).second;
    }
    if (fromPages > 0) {
        logf(LogLevel::Info,
             "settings store: %zu values read through the table of %s, %zu more from its pages",
             throughTable, path.c_str(), fromPages);
    }
    const KeyKinds& kinds = knownKeys();
    if (!kinds) return rows;
    size_t dropped = 0;
    std::string first;
    for (auto it = rows.begin(); it != rows.end();) {
        const ValueKind kind = kinds(it->first);
        const bool fits = kind == ValueKind::Integer ||
                          (kind == ValueKind::Boolean && (it->second == 0 || it->second == 1));
        if (fits) {
            ++it;
            continue;
        }
        if (dropped++ == 0) first = it->first;
        it = rows.erase(it);
    }
    if (dropped > 0) {
        logf(LogLevel::Warning,
             "settings store: left out %zu rows of %s that are no key of the game or hold no "
             "value of its kind (first: \"%s\")",
             dropped, path.c_str(), first.c_str());
    }
    return rows;
}

// A journal beside the file that the file can't be read with (another database's, or an old one
// left beside a store copied back) would be replayed into the file as soon as a connection that
// may write closes. So before one opens: the file with its journal, read-only; when that is not
// whole but the file alone is, the journal is set aside (as "<path>.corrupt-<n>-wal").
SettingsStore::JournalCheck SettingsStore::checkJournal(const std::string& path) {
    const std::string wal = path + "-wal";
    std::error_code ec;
    if (!fs::is_regular_file(wal, ec) || fs::file_size(wal, ec) == 0 || ec)
        return JournalCheck::None;
    std::map<std::string, int32_t> withRows, aloneRows;
    const View withJournal = viewOf(path, false, &withRows);
    const View alone = viewOf(immutableUri(path), true, &aloneRows);
    if (withJournal == View::Whole) {
        // The game never removes a key: a journal of this store only adds to the file. One that
        // would take keys away is an old one, left from before the file moved on.
        size_t lost = 0;
        for (const auto& [key, value] : aloneRows) lost += withRows.count(key) == 0;
        if (alone != View::Whole || lost == 0) return JournalCheck::Belongs;
        logf(LogLevel::Warning,
             "settings store: the journal beside %s would take away %zu of the file's %zu keys",
             path.c_str(), lost, aloneRows.size());
    } else if (withJournal == View::WholeWithoutTable && alone != View::Whole) {
        // Neither is a store: nothing of the player's is at stake in the journal.
        return JournalCheck::Belongs;
    }
    if (alone == View::Broken) return JournalCheck::Damaged;

    const std::string stem = fs::path(path).filename().string();
    long highest = 0;
    for (const auto& entry : fs::directory_iterator(folderOf(path), ec))
        highest = std::max(highest, asideNumber(entry.path().filename().string(), stem));
    const std::string target = path + kAsideTag + std::to_string(highest + 1) + "-wal";
    fs::rename(wal, target, ec);
    if (ec) {
        logf(LogLevel::Error, "settings store: can't move the journal %s aside: %s", wal.c_str(),
             ec.message().c_str());
        return JournalCheck::Stuck;
    }
    fs::remove(path + "-shm", ec);  // its index, of no use without it
    logf(LogLevel::Error,
         "settings store: the journal beside %s does not belong to it (the file reads whole "
         "without it); moved the journal aside to %s and kept the file",
         path.c_str(), target.c_str());
    return JournalCheck::SetAside;
}

bool SettingsStore::open(const std::string& path) {
    close();
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        logf(LogLevel::Warning, "settings store: can't create the folder %s: %s", parent.c_str(),
             ec.message().c_str());
    }
    const std::string folder = folderOf(path).string();
    auto notSaved = [&](const char* why) {
        logf(LogLevel::Error,
             "settings store: %s %s; progress is not saved, settings last only for this run",
             path.c_str(), why);
    };

    // Only a plain file is opened: a pipe would hang the start, a folder can't be a store.
    if (isSpecial(path)) {
        logf(LogLevel::Warning, "settings store: %s is not a plain file", path.c_str());
        std::string aside = mayWrite(folder) ? moveAside(path) : std::string();
        if (aside.empty()) {
            notSaved("is in the way");
            runOnCopy({}, Trouble::Unusable);
            return false;
        }
        return startFresh(path, {}, aside);
    }
    bool journalUnusable = false;
    for (const char* suffix : kSidecars) journalUnusable |= isSpecial(path + suffix);

    // A link to nowhere counts as no file: the store is made where it points.
    const bool exists = fs::exists(path, ec);
    if (exists) {
        if (!mayWrite(path) || !mayWrite(folder)) {
            notSaved(mayWrite(path) ? "lies in a folder that can't be written"
                                    : "can't be written");
            readIntoCopy(path, Trouble::ReadOnly, journalUnusable);
            return false;
        }
        if (journalUnusable) {
            notSaved("has a journal that is not a plain file");
            readIntoCopy(path, Trouble::Unusable, true);
            return false;
        }
    } else if (!mayWrite(folder)) {
        notSaved("can't be made");
        runOnCopy({}, Trouble::ReadOnly);
        return false;
    }
    if (!takeLock(path, !exists)) {
        notSaved("is in use by another copy of the game");
        readIntoCopy(path, Trouble::InUse, journalUnusable);
        return false;
    }

    OpenResult opened = OpenResult::Damaged;
    switch (exists ? checkJournal(path) : JournalCheck::None) {
        case JournalCheck::Stuck: {
            // Opened for writing, the file would take in the journal: read it alone, for now.
            std::map<std::string, int32_t> rows;
            int rc = SQLITE_OK;
            readFileRows(immutableUri(path), true, rows, rc);
            releaseLock();
            notSaved("has a journal that can't be moved aside");
            runOnCopy(rows, Trouble::Unusable);
            return false;
        }
        case JournalCheck::Damaged:
            break;  // neither reads whole: the file is damaged, and set aside with its journal
        default:
            opened = openFile(path);
            break;
    }
    switch (opened) {
        case OpenResult::Ok:
            mode_ = Mode::File;
            path_ = path;
            return true;
        case OpenResult::Failed:
            // Healthy as far as anyone knows: it stays, and what reads is used.
            releaseLock();
            notSaved("can't be opened for writing");
            if (exists) {
                readIntoCopy(path, Trouble::Unusable, journalUnusable);
            } else {
                runOnCopy({}, Trouble::Unusable);
            }
            return false;
        case OpenResult::Damaged:
            break;
    }

    std::map<std::string, int32_t> kept = rescue(path);
    releaseLock();
    std::string aside = moveAside(path);
    if (aside.empty()) {
        notSaved("is damaged and can't be moved aside");
        runOnCopy(kept, Trouble::Unusable);
        return false;
    }
    return startFresh(path, kept, aside);
}

void SettingsStore::openInMemory() {
    close();
    openMemory();
}

void SettingsStore::close() {
    // Closing keeps what was set; only a crash loses unflushed values.
    if (!commit() && !pending_.empty()) {
        logf(LogLevel::Error, "settings store: closing with %zu values that could not be saved",
             pending_.size());
    }
    closeHandle();
    releaseLock();
    path_.clear();
    cache_.clear();
    warnedClosed_ = false;
    mode_ = Mode::Closed;
    trouble_ = Trouble::None;
    troubleUntold_ = false;
    savedAgainUntold_ = false;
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
    // The running game sees what it wrote even if the disk refuses it.
    cache_[key] = {CacheState::Value, value};
    pending_[key] = value;
}

bool SettingsStore::flush() {
    if (recording_) {
        for (size_t i = firstUnflushed_; i < log_.size(); ++i) log_[i].flushed = true;
        Write f;
        f.flushed = true;
        f.isFlush = true;
        log_.push_back(std::move(f));
        firstUnflushed_ = log_.size();
    }
    return commit();
}

// Writes every pending value in one transaction. False when any step failed (rolled back).
bool SettingsStore::commitPending() {
    if (sqlite3_step(beginStmt_) != SQLITE_DONE) {
        logf(LogLevel::Error, "settings store: can't start a transaction: %s", sqlite3_errmsg(db_));
        sqlite3_reset(beginStmt_);
        return false;
    }
    sqlite3_reset(beginStmt_);
    bool ok = true;
    for (const auto& [key, value] : pending_) {
        sqlite3_bind_text(upsertStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(upsertStmt_, 2, value);
        ok = sqlite3_step(upsertStmt_) == SQLITE_DONE;
        if (!ok && trouble_ != Trouble::WriteFailed) {
            logf(LogLevel::Error, "settings store: writing \"%s\" failed: %s", key.c_str(),
                 sqlite3_errmsg(db_));
        }
        sqlite3_reset(upsertStmt_);
        sqlite3_clear_bindings(upsertStmt_);
        if (!ok) break;
    }
    if (ok) {
        ok = sqlite3_step(commitStmt_) == SQLITE_DONE;
        if (!ok && trouble_ != Trouble::WriteFailed)
            logf(LogLevel::Error, "settings store: commit failed: %s", sqlite3_errmsg(db_));
        sqlite3_reset(commitStmt_);
    }
    if (!ok && !sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    return ok;
}

bool SettingsStore::commit() {
    if (!db_ || pending_.empty()) return true;
    const bool ok = commitPending();
    if (mode_ != Mode::File) {
        // In memory, or a fresh store being filled (which reports its own failure).
        pending_.clear();
        return ok;
    }
    if (!ok) {
        // The values stay readable and pending: the next flush tries again with them. Waiting
        // for a lock is paid once; while saving fails, a try doesn't wait.
        if (trouble_ != Trouble::WriteFailed) {
            logf(LogLevel::Error,
                 "settings store: saving to %s failed; progress is not saved for now, play goes "
                 "on and the next change tries again",
                 path_.c_str());
            trouble_ = Trouble::WriteFailed;
            troubleUntold_ = true;
            savedAgainUntold_ = false;
            sqlite3_busy_timeout(db_, 0);
        }
        return false;
    }
    const size_t saved = pending_.size();
    pending_.clear();
    if (trouble_ == Trouble::WriteFailed) {
        logf(LogLevel::Info, "settings store: saving to %s works again (%zu values saved)",
             path_.c_str(), saved);
        trouble_ = Trouble::None;
        troubleUntold_ = false;
        savedAgainUntold_ = true;
        sqlite3_busy_timeout(db_, kBusyMs);
    }
    ++fileCommits_;
    if (commitHook_) commitHook_(fileCommits_);
    return true;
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
