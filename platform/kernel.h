// Kernel services: movable memory blocks behind 16-bit handles, the local
// heap, the profile file that holds the program's settings, file checks and
// the millisecond clock.
#pragma once

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/types.h"

// Global memory. A handle of 0 is a failed allocation.
HGLOBAL GlobalAlloc(WORD flags, DWORD bytes);
void* GlobalLock(HGLOBAL block);    // nullptr for a bad handle
BOOL GlobalUnlock(HGLOBAL block);   // nonzero while the block is still locked
HGLOBAL GlobalFree(HGLOBAL block);  // 0 on success, the handle on failure
DWORD GlobalSize(HGLOBAL block);

// Local heap (the same machinery, its own handles).
HLOCAL LocalAlloc(WORD flags, WORD bytes);
void* LocalLock(HLOCAL block);
BOOL LocalUnlock(HLOCAL block);
HLOCAL LocalFree(HLOCAL block);

// Profile (the settings file). `size` counts the terminating zero, so a size of
// 90 returns at most 89 characters. Returns the number of characters copied.
std::int16_t GetProfileString(const char* section, const char* key, const char* default_value,
                              char* buffer, std::int16_t size);
BOOL WriteProfileString(const char* section, const char* key, const char* value);

// Starts the program arguments[0] (looked up in PATH) with these arguments,
// without a shell, and does not wait for it; false when it could not start.
bool spawn_program(const std::vector<std::string>& arguments);
// The full path of the program `name` from PATH, or the bare name when no
// folder of PATH has it (a spawn of it then fails). A program started from a
// worker thread is looked up first, while the environment is stable.
std::string program_path(const char* name);

// OpenFile, as the program uses it: with OF_EXIST it tells whether a readable
// regular file exists and stores its absolute name in info->szPathName.
// Returns 0 when it exists, HFILE_ERROR otherwise (also when the absolute name
// is longer than the system allows).
std::int16_t OpenFile(const char* name, OFSTRUCT* info, WORD style);

// fopen of a regular file only. A directory, device or pipe is a file that
// cannot be opened: reading one may block, fail at once, or never end.
std::FILE* open_regular_file(const char* path, const char* mode);

// Milliseconds on the platform's one monotonic clock.
DWORD GetCurrentTime();

namespace platform {

// Test and host controls of the kernel piece.

// Total bytes that global and local blocks may hold at once; allocations beyond
// it fail with handle 0. A negative limit (the default) means no limit.
void set_allocation_limit(long long bytes);
std::size_t allocated_bytes();
std::size_t live_blocks();  // blocks not yet freed (global and local)

// Where the profile lives. The default is $FOLIOVUE_INI, else
// $XDG_CONFIG_HOME/foliovue/foliovue.ini, else ~/.config/foliovue/foliovue.ini.
std::string default_profile_path();
void set_profile_path(const std::string& path);
const std::string& profile_path();

// The clock: a host may drive it by hand (tests, the renderer). While manual,
// GetCurrentTime returns what was set and advanced.
void set_manual_clock(bool manual, DWORD start = 0);
bool clock_is_manual();
void advance_clock(DWORD ms);

// The process's environment is one for all threads, and reading it is not safe
// against a change made meanwhile (putenv may free the string a reader holds).
// Code that changes it, or calls a library that does (kpathsea sets variables
// at its searches), and a thread that reads it while the program runs, hold
// this lock.
std::mutex& environment_mutex();

}  // namespace platform
