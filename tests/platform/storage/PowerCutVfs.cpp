/*
 * Wraps SQLite's default VFS so that unsynced changes stay in memory. Installing registers a copy
 * of that VFS whose Open puts a handle of our own in front of the real one. Write and Truncate
 * then add to the handle's waiting list, Read and FileSize lay the list over the real file so the
 * connection sees its own changes, and Sync and Close replay it. Locks and shared memory pass
 * straight through.
 */
#include "tests/platform/storage/PowerCutVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace vesk::test {
namespace {

// A write or truncation the file system has accepted but not yet put on the disk.
struct Change {
    sqlite3_int64 offset; // where the bytes go, or the new size of a truncation
    std::string bytes;
    bool truncate;
    // Equals the offset for a truncation, which has no bytes, so overlap checks have to test
    // `truncate` separately.
    sqlite3_int64 End() const { return offset + static_cast<sqlite3_int64>(bytes.size()); }
};

// Laid out as SQLite expects: our header first, the real file's state right after it.
struct CachedFile {
    sqlite3_file base;
    sqlite3_file* real;
    // Owned by the handle: created by a successful Open, deleted by Close.
    std::vector<Change>* waiting;
};

// SQLite keeps a pointer to this record once it is registered, so it has to live as long as the
// process.
sqlite3_vfs g_vfs;
sqlite3_vfs* g_real = nullptr;
std::mt19937 g_random;

CachedFile& Of(sqlite3_file* file) { return *reinterpret_cast<CachedFile*>(file); }
const sqlite3_io_methods& Real(CachedFile& f) { return *f.real->pMethods; }

// A truncation sets the size and a write can only raise it. With 100 real bytes, a truncation to
// 40 and then 10 bytes at 60 give 70.
int SizeOf(CachedFile& f, sqlite3_int64* size) {
    if (const int rc = Real(f).xFileSize(f.real, size); rc != SQLITE_OK) return rc;
    for (const Change& c : *f.waiting) *size = c.truncate ? c.offset : std::max(*size, c.End());
    return SQLITE_OK;
}

// Puts every waiting change on the file, oldest first.
int Flush(CachedFile& f) {
    for (const Change& c : *f.waiting) {
        const int rc = c.truncate ? Real(f).xTruncate(f.real, c.offset)
                                  : Real(f).xWrite(f.real, c.bytes.data(), static_cast<int>(c.bytes.size()), c.offset);
        // The list stays whole on failure, so the next flush starts again from the oldest change.
        if (rc != SQLITE_OK) return rc;
    }
    f.waiting->clear();
    return SQLITE_OK;
}

int Close(sqlite3_file* file) {
    CachedFile& f = Of(file);
    // The list and the real handle are released even if this fails; its error then wins over one
    // from closing.
    const int flushed = Flush(f);
    delete f.waiting;
    const int closed = Real(f).xClose(f.real);
    return flushed != SQLITE_OK ? flushed : closed;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    CachedFile& f = Of(file);
    const int rc = Real(f).xRead(f.real, buffer, amount, offset);
    // A short read is not final yet: waiting writes may supply bytes past the real end.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
    char* out = static_cast<char*>(buffer);
    const sqlite3_int64 end = offset + amount;
    // Oldest first, so newer bytes land on top. Reading 0 to 100 after a truncation to 40 and 10
    // bytes at 60 zeroes 40 to 100, then copies 60 to 70.
    for (const Change& c : *f.waiting) {
        const sqlite3_int64 from = std::max(c.offset, offset);
        const sqlite3_int64 to = c.truncate ? end : std::min(c.End(), end);
        if (from >= to) continue;
        if (c.truncate) std::memset(out + (from - offset), 0, static_cast<size_t>(to - from));
        else std::memcpy(out + (from - offset), c.bytes.data() + (from - c.offset), static_cast<size_t>(to - from));
    }
    sqlite3_int64 size = 0;
    if (const int sized = SizeOf(f, &size); sized != SQLITE_OK) return sized;
    if (size >= end) return SQLITE_OK;
    // SQLite needs the missing part of a short read zeroed. Taking the larger value keeps the
    // start inside the buffer when the whole read lies past the end.
    const sqlite3_int64 valid = std::max(size, offset);
    std::memset(out + (valid - offset), 0, static_cast<size_t>(end - valid));
    return SQLITE_IOERR_SHORT_READ;
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    CachedFile& f = Of(file);
    const sqlite3_int64 end = offset + amount;
    // Early write-back may not overtake an older waiting change to the same bytes (or a waiting
    // truncation), or a later sync would put the older bytes back over it.
    const bool blocked = std::any_of(f.waiting->begin(), f.waiting->end(), [&](const Change& c) {
        // Ranges are half-open, so writes to 0-4096 and 4096-8192 do not block each other.
        return c.truncate || (c.offset < end && offset < c.End());
    });
    // A blocked write draws no number, so the order of writes decides the outcome along with the
    // seed.
    if (!blocked && g_random() % 2 == 0) return Real(f).xWrite(f.real, buffer, amount, offset);
    f.waiting->push_back({offset, std::string(static_cast<const char*>(buffer), static_cast<size_t>(amount)), false});
    return SQLITE_OK;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    // Never goes early, and makes every later write to this file wait until the next flush.
    Of(file).waiting->push_back({size, {}, true});
    return SQLITE_OK;
}

int Sync(sqlite3_file* file, int flags) {
    CachedFile& f = Of(file);
    // The changes have to reach the real file first, or its sync would not cover them.
    if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
    return Real(f).xSync(f.real, flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) { return SizeOf(Of(file), size); }
int Lock(sqlite3_file* file, int level) { return Real(Of(file)).xLock(Of(file).real, level); }
int Unlock(sqlite3_file* file, int level) { return Real(Of(file)).xUnlock(Of(file).real, level); }
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(Of(file)).xCheckReservedLock(Of(file).real, out);
}
int FileControl(sqlite3_file* file, int op, void* arg) { return Real(Of(file)).xFileControl(Of(file).real, op, arg); }
int SectorSize(sqlite3_file* file) { return Real(Of(file)).xSectorSize(Of(file).real); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(Of(file)).xDeviceCharacteristics(Of(file).real); }
// The shared-memory index is rebuilt from the log by the first connection after a crash, so it
// goes straight to the real file.
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return Real(Of(file)).xShmMap(Of(file).real, region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(Of(file)).xShmLock(Of(file).real, offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(Of(file)).xShmBarrier(Of(file).real); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) { return Real(Of(file)).xShmUnmap(Of(file).real, deleteFlag); }

// Version 2: shared memory for the write-ahead log, no memory-mapped reads (they would bypass
// the waiting changes).
const sqlite3_io_methods kMethods = {
    2,         &Close,       &Read,         &Write,       &Truncate,    &Sync,   &FileSize,
    &Lock,     &Unlock,      &CheckReservedLock, &FileControl, &SectorSize, &DeviceCharacteristics,
    &ShmMap,   &ShmLock,     &ShmBarrier,   &ShmUnmap,    nullptr,      nullptr,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    CachedFile& f = Of(file);
    // SQLite closes a file whose open failed if this is set, so it stays null until the handle is
    // complete.
    f.base.pMethods = nullptr;
    // The real handle sits in the extra bytes that szOsFile makes SQLite allocate behind ours.
    f.real = reinterpret_cast<sqlite3_file*>(&f + 1);
    const int rc = g_real->xOpen(g_real, name, f.real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // SQLite sees only our null methods, so a real handle left half open has to be closed
        // here.
        if (f.real->pMethods) f.real->pMethods->xClose(f.real);
        return rc;
    }
    f.waiting = new std::vector<Change>();
    f.base.pMethods = &kMethods;
    return SQLITE_OK;
}

// Takes effect at once, without waiting for a sync. These calls pass g_real because the default
// VFS may read its own pAppData, which our copy clears.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}

} // namespace

void InstallPowerCutVfs(std::uint32_t seed) {
    g_random.seed(seed);
    // Has to come before registration. A second install would find g_vfs here, and Open would call
    // itself without end.
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.pNext = nullptr;
    g_vfs.zName = "vesk-power-cut";
    g_vfs.pAppData = nullptr;
    g_vfs.szOsFile = static_cast<int>(sizeof(CachedFile)) + g_real->szOsFile;
    g_vfs.xOpen = &Open;
    g_vfs.xDelete = &Delete;
    g_vfs.xAccess = &Access;
    g_vfs.xFullPathname = &FullPathname;
    sqlite3_vfs_register(&g_vfs, 1);
}

} // namespace vesk::test
