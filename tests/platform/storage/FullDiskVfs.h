#pragma once

namespace vesk::test {

/// Makes an SQLite file system the default for every connection this process opens later, which
/// passes everything to the real one until FillDisk() is called; from then on every write fails
/// as on a full disk (errno ENOSPC, SQLITE_FULL). Call at most once per process, before opening
/// anything (in a forked child, not in the test).
void InstallFullDiskVfs();

/// Every later write fails as on a full disk.
void FillDisk();

} // namespace vesk::test
