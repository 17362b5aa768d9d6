#include "tests/platform/storage/FullDiskVfs.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cstddef>

namespace vesk::test {
namespace {

// The real file's methods with xWrite replaced; `methods` first, so a file's pMethods leads back here.
struct WrappedMethods {
    sqlite3_io_methods methods;
    const sqlite3_io_methods* real;
};

sqlite3_vfs g_vfs;
sqlite3_vfs* g_real = nullptr;
bool g_full = false;
// The real file system uses one set of methods per kind of file; a handful covers them all.
std::array<WrappedMethods, 8> g_wrapped;
size_t g_wrappedCount = 0;

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (g_full) {
        errno = ENOSPC;
        return SQLITE_FULL;
    }
    return reinterpret_cast<const WrappedMethods*>(file->pMethods)->real->xWrite(file, buffer, amount, offset);
}

const sqlite3_io_methods* Wrap(const sqlite3_io_methods* real) {
    for (size_t i = 0; i < g_wrappedCount; ++i)
        if (g_wrapped[i].real == real) return &g_wrapped[i].methods;
    if (g_wrappedCount == g_wrapped.size()) return real;
    WrappedMethods& w = g_wrapped[g_wrappedCount++];
    w.methods = *real;
    w.methods.xWrite = Write;
    w.real = real;
    return &w.methods;
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = g_real->xOpen(g_real, name, file, flags, outFlags);
    if (rc == SQLITE_OK && file->pMethods) file->pMethods = Wrap(file->pMethods);
    return rc;
}

} // namespace

void InstallFullDiskVfs() {
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.zName = "vesk-full-disk";
    g_vfs.xOpen = Open;
    sqlite3_vfs_register(&g_vfs, 1);
}

void FillDisk() { g_full = true; }

} // namespace vesk::test
