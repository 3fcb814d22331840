/*
 * Appends time-stamped lines to a log that is written only while its file already exists. Each
 * write takes the tick count and the wall time from the injected clock or the real one, measures
 * the ticks from the program's LoadTime and formats the line. The injected clock is the only state
 * held here, shared under a mutex.
 */
#include "app/diagnostics_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "app/program_location.h"
#include "app/program_state.h"
#include "platform/files/whole_file.h"

namespace modMain {
namespace {

std::mutex g_mutex;
DiagnosticsClock g_clock;

std::tm RealLocalTime() {
    std::time_t t = std::time(nullptr);
    std::tm out{};
    ::localtime_r(&t, &out);
    return out;
}

}  // namespace

std::int32_t TickCount() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    // Going through the unsigned type keeps the low 32 bits, so the count runs from 2147483647 on
    // to -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

void SetDiagnosticsClock(DiagnosticsClock clock) {
    std::lock_guard lock(g_mutex);
    g_clock = std::move(clock);
}

std::int32_t DiagnosticsTickCount() {
    std::function<std::int32_t()> tick;
    {
        std::lock_guard lock(g_mutex);
        // Copied under the lock but called after it is released, so an injected function may
        // itself set the clock without deadlock.
        tick = g_clock.tickCount;
    }
    return tick ? tick() : TickCount();
}

std::string DiagnosticsLogPath() { return ProgramFolder() + ProgramBaseName() + ".Diagnostics.log"; }

std::string FormatDiagnosticsLine(const std::tm& now, std::int64_t milliseconds, std::string_view text) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%d/%d/%d %d:%02d:%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                  now.tm_hour, now.tm_min, now.tm_sec);
    std::string line(stamp);
    line += "\t\t";
    line += std::to_string(milliseconds);
    line += "ms\t\t";
    line += text;
    line += "\r\n";
    return line;
}

bool WriteDiagnosticsLog(std::string_view text, bool enabled) {
    try {
        if (text.empty()) return false;
        const std::string path = DiagnosticsLogPath();
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !enabled) return false;

        DiagnosticsClock clock;
        {
            std::lock_guard lock(g_mutex);
            clock = g_clock;
        }
        std::int32_t tick = clock.tickCount ? clock.tickCount() : TickCount();
        std::int64_t elapsed = static_cast<std::int64_t>(tick) - Program().LoadTime;
        // The counter may have wrapped since LoadTime: from 2147483000 to -2147483000 the
        // difference is -4294966000, and no line is written.
        if (elapsed < INT32_MIN || elapsed > INT32_MAX) return false;
        std::tm now = clock.localTime ? clock.localTime() : RealLocalTime();
        std::string line = FormatDiagnosticsLine(now, elapsed, text);

        // Without O_CREAT a log deleted since the stat call stays deleted.
        int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0) return false;
        bool ok = vyx::platform::files::WriteAllBytes(fd, line);
        // The file is closed even after a failed write.
        ok = (::close(fd) == 0) && ok;
        return ok;
    } catch (...) {
        return false;
    }
}

}  // namespace modMain
