// A file layer for SQLite that passes everything to the system's own and can play a full disk:
// while `full` is set, every write and every growth of the shared-memory index fails the way
// the system's layer reports a disk without space. Installed as the default for as long as it
// lives, so the store under test uses it without knowing.
#pragma once

#include <sqlite3.h>

#include <cstring>

namespace svc_test {

// Wraps each file SQLite opens: a File of ours sits in front of the system's file, and its method
// table forwards to the system's methods. Open files point back to this object and its table, so
// it must be created before the store opens and outlive every connection made through it.
class FullDiskVfs {
  public:
    FullDiskVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        // Starting from a copy keeps the system's functions for all that is not replaced below.
        vfs_ = *real_;
        vfs_.zName = "tilecove-full-disk";
        // SQLite allocates szOsFile bytes for each file it opens, so the size must cover our
        // struct and the system's file behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FullDiskVfs::open;
        // The 1 makes this the default layer, which a store gets when it names none.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    // SQLite keeps the address of vfs_, and open files keep the address of their owner, so a copy
    // would not be the registered object.
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    // Looked at on each call, so a test can fill the disk and free it again while files are open.
    bool full = false;
    // Counts refused writes and refused growths of the index together.
    int refusedWrites = 0;

  private:
    struct File {
        // Must stay the first member: SQLite hands back a pointer to base, and self() casts it to
        // the whole File.
        sqlite3_file base;
        FullDiskVfs* owner;
        sqlite3_file* real;  // the system's file, right after this struct
    };

    static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return self(f)->real; }
    // Counts a refusal whenever it answers true, so call it just where the operation is then
    // really refused.
    static bool isFull(sqlite3_file* f) {
        if (!self(f)->owner->full) return false;
        ++self(f)->owner->refusedWrites;
        return true;
    }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* owner = static_cast<FullDiskVfs*>(vfs->pAppData);
        File* f = self(file);
        f->owner = owner;
        // In a 64-bit build the struct is three pointers, 24 bytes, so the system's file starts at
        // byte 24 of the block.
        f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
        f->base.pMethods = nullptr;
        // Gets the system's own layer and not the registered copy, whose pAppData now points to
        // this object. The name goes on as the same pointer, since SQLite keeps URI parameters
        // behind it.
        int rc = owner->real_->xOpen(owner->real_, name, f->real, flags, outFlags);
        // Tests the methods and not rc: SQLite calls xClose even after a failed open if pMethods
        // is set, and leaves the file alone if it is null.
        if (f->real->pMethods) {
            owner->methods_ = *f->real->pMethods;
            owner->fill(f->real->pMethods->iVersion);
            f->base.pMethods = &owner->methods_;
        }
        return rc;
    }

    // The lambdas become plain C function pointers, so they can capture nothing and must find
    // everything through the file. The version limits what is filled in: 2 adds the shared-memory
    // methods, 3 the memory-mapped ones.
    void fill(int version) {
        methods_.iVersion = version;
        methods_.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
        methods_.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
            return real(f)->pMethods->xRead(real(f), p, n, off);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
            // Refused before the system sees it, so no part of the data reaches the file.
            if (isFull(f)) return SQLITE_FULL;
            return real(f)->pMethods->xWrite(real(f), p, n, off);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) {
            return real(f)->pMethods->xSync(real(f), flags);
        };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        methods_.xLock = [](sqlite3_file* f, int l) {
            return real(f)->pMethods->xLock(real(f), l);
        };
        methods_.xUnlock = [](sqlite3_file* f, int l) {
            return real(f)->pMethods->xUnlock(real(f), l);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) {
            return real(f)->pMethods->xSectorSize(real(f));
        };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        if (version < 2) return;
        methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend,
                              void volatile** out) {
            // The index grows by writing into its file: that fails on a full disk.
            int rc = real(f)->pMethods->xShmMap(real(f), region, size, 0, out);
            // Without extend, a region that does not exist yet gives SQLITE_OK and a null pointer,
            // so both are checked. A region that is already there stays usable on a full disk.
            if (rc == SQLITE_OK && *out) return rc;
            // The order matters: a caller that did not ask for growth is neither refused nor
            // counted.
            if (extend && isFull(f)) return SQLITE_IOERR_SHMSIZE;
            return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
        };
        methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
        };
        if (version < 3) return;
        methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
            return real(f)->pMethods->xFetch(real(f), off, n, out);
        };
        methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 off, void* p) {
            return real(f)->pMethods->xUnfetch(real(f), off, p);
        };
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    // One table for all open files; each wrapper calls through its own file's real methods.
    sqlite3_io_methods methods_{};
};

}  // namespace svc_test
