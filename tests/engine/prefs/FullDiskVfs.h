#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace lapline::test {

// While it lives, SQLite's default file system is one whose data writes can be made to fail
// as on a full disk (SQLITE_FULL), everything else passing through to the real one.
class FullDiskVfs {
public:
    FullDiskVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "lapline-full-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FullDiskVfs::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    void setFull(bool full) { full_ = full; }

private:
    struct File {
        sqlite3_file base;
        FullDiskVfs* owner;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return self(f)->real(); }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* owner = static_cast<FullDiskVfs*>(vfs->pAppData);
        File* f = self(file);
        std::memset(f, 0, sizeof(File));
        f->owner = owner;
        const int rc = owner->real_->xOpen(owner->real_, name, f->real(), flags, outFlags);
        if (f->real()->pMethods) {
            owner->methods_ = *f->real()->pMethods;
            owner->methods_.xClose = [](sqlite3_file* x) {
                return real(x)->pMethods->xClose(real(x));
            };
            owner->methods_.xRead = [](sqlite3_file* x, void* p, int n, sqlite3_int64 o) {
                return real(x)->pMethods->xRead(real(x), p, n, o);
            };
            owner->methods_.xWrite = [](sqlite3_file* x, const void* p, int n, sqlite3_int64 o) {
                if (self(x)->owner->full_)
                    return SQLITE_FULL;
                return real(x)->pMethods->xWrite(real(x), p, n, o);
            };
            owner->methods_.xTruncate = [](sqlite3_file* x, sqlite3_int64 size) {
                return real(x)->pMethods->xTruncate(real(x), size);
            };
            owner->methods_.xSync = [](sqlite3_file* x, int flags) {
                return real(x)->pMethods->xSync(real(x), flags);
            };
            owner->methods_.xFileSize = [](sqlite3_file* x, sqlite3_int64* size) {
                return real(x)->pMethods->xFileSize(real(x), size);
            };
            owner->methods_.xLock = [](sqlite3_file* x, int l) {
                return real(x)->pMethods->xLock(real(x), l);
            };
            owner->methods_.xUnlock = [](sqlite3_file* x, int l) {
                return real(x)->pMethods->xUnlock(real(x), l);
            };
            owner->methods_.xCheckReservedLock = [](sqlite3_file* x, int* out) {
                return real(x)->pMethods->xCheckReservedLock(real(x), out);
            };
            owner->methods_.xFileControl = [](sqlite3_file* x, int op, void* arg) {
                return real(x)->pMethods->xFileControl(real(x), op, arg);
            };
            owner->methods_.xSectorSize = [](sqlite3_file* x) {
                return real(x)->pMethods->xSectorSize(real(x));
            };
            owner->methods_.xDeviceCharacteristics = [](sqlite3_file* x) {
                return real(x)->pMethods->xDeviceCharacteristics(real(x));
            };
            owner->methods_.xShmMap = [](sqlite3_file* x, int page, int size, int extend,
                                         void volatile** out) {
                return real(x)->pMethods->xShmMap(real(x), page, size, extend, out);
            };
            owner->methods_.xShmLock = [](sqlite3_file* x, int offset, int n, int flags) {
                return real(x)->pMethods->xShmLock(real(x), offset, n, flags);
            };
            owner->methods_.xShmBarrier = [](sqlite3_file* x) {
                real(x)->pMethods->xShmBarrier(real(x));
            };
            owner->methods_.xShmUnmap = [](sqlite3_file* x, int remove) {
                return real(x)->pMethods->xShmUnmap(real(x), remove);
            };
            // No memory-mapped reads: every read goes through xRead.
            owner->methods_.iVersion = 2;
            f->base.pMethods = &owner->methods_;
        }
        return rc;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    std::atomic<bool> full_{false};
};

}  // namespace lapline::test
