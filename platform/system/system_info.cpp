/*
 * Answers questions about the host from sysconf, /proc, compile-time macros and fixed values. No
 * function keeps state, so a repeated call asks the system again. The program folder is cut from
 * the executable's path, and the processor times are read as text and passed to a parser that also
 * works on text from elsewhere.
 */
#include "platform/system/system_info.h"

#include "platform/files/file_info.h"
#include "platform/files/whole_file.h"

#include <climits>
#include <sstream>
#include <unistd.h>

namespace vyx::platform::system {

int ProcessorCount() {
    long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n < 1 ? 1 : (n > INT_MAX ? INT_MAX : static_cast<int>(n));
}

bool Is64BitBuild() { return sizeof(void*) == 8; }

WindowsVersionInfo WindowsVersion() { return {}; }

std::string ProgramFilePath() {
    char buf[PATH_MAX + 1];
    // readlink writes no terminating NUL, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0) return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

std::string ProgramFolder() {
    std::string p = ProgramFilePath();
    auto slash = p.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : p.substr(0, slash);
}

std::string SystemLibraryFolder() {
#if defined(__x86_64__)
    const char* multiarch = "/usr/lib/x86_64-linux-gnu";
#elif defined(__aarch64__)
    const char* multiarch = "/usr/lib/aarch64-linux-gnu";
#elif defined(__i386__)
    const char* multiarch = "/usr/lib/i386-linux-gnu";
#else
    const char* multiarch = "";
#endif
    if (*multiarch && files::IsExistingFolder(multiarch)) return multiarch;
    return "/usr/lib";
}

std::optional<CpuTimes> ParseCpuTimes(const std::string& procStat) {
    std::istringstream in(procStat);
    std::string label;
    if (!(in >> label) || label != "cpu") return std::nullopt;
    CpuTimes t;
    std::uint64_t v;
    int field = 0;
    while (field < 10 && in >> v) {
        // user nice system idle iowait irq softirq steal guest guest_nice;
        // guest time is already counted in user and nice
        if (field < 8) t.total += v;
        // For "cpu 10 0 5 80 5" idle becomes 85 and total 100.
        if (field == 3 || field == 4) t.idle += v;
        ++field;
    }
    // A line that ends before the idle column gives no value; missing later columns simply add
    // nothing.
    if (field < 4) return std::nullopt;
    return t;
}

std::optional<CpuTimes> ReadCpuTimes() {
    auto text = files::ReadFileBytes("/proc/stat", 1 << 22);
    if (!text) return std::nullopt;
    return ParseCpuTimes(*text);
}

}  // namespace vyx::platform::system
