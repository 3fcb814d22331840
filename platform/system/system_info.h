// Facts about the machine and the running program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vyx::platform::system {

// Online processors, at least 1.
int ProcessorCount();
// The word size of this build: a 64-bit build answers true.
bool Is64BitBuild();

// Callers ask Windows for its version to switch on features of
// "Windows 7 and later"; we answer one fixed modern version so they are on.
struct WindowsVersionInfo {
    std::uint32_t major = 10;
    std::uint32_t minor = 0;
    std::uint32_t build = 19045;
    std::uint32_t platformId = 2;  // the NT family
};
WindowsVersionInfo WindowsVersion();

// Full path of the running executable; empty on failure.
std::string ProgramFilePath();
// Its folder, without trailing "/"; empty on failure.
std::string ProgramFolder();

// The folder of the system's shared libraries, where callers look for
// system DLLs; without trailing "/".
std::string SystemLibraryFolder();

// Totals of /proc/stat's "cpu" line in clock ticks, for load measurement.
struct CpuTimes {
    std::uint64_t idle = 0;   // idle + iowait
    std::uint64_t total = 0;  // every field
};
std::optional<CpuTimes> ReadCpuTimes();
// The same from a text in /proc/stat's form (for tests).
std::optional<CpuTimes> ParseCpuTimes(const std::string& procStat);

}  // namespace vyx::platform::system
