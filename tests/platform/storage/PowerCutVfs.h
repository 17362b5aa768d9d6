#pragma once

#include <cstdint>

namespace vesk::test {

/// Makes an SQLite file system that behaves like a disk cache the default file system for every
/// connection this process opens later. Writes and truncations wait in this process's memory until
/// their file is synced; before that, each write may also reach the file early, in any order, as a
/// cache writes back on its own (chosen by a generator seeded with `seed`). A process killed while
/// using it leaves the files as a power cut would: what was synced, plus any part of the rest.
/// Closing a file hands its waiting changes to the file, since a live system keeps them.
/// Call at most once per process, before opening anything (in a forked writer, not in the test).
void InstallPowerCutVfs(std::uint32_t seed);

} // namespace vesk::test
