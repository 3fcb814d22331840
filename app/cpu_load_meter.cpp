#include "app/cpu_load_meter.h"

#include "platform/runtime/vb.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string_view>

// The rest of the file (interrupt and context counters) is many times
// longer than the cpu lines and would be read and parsed at every report.
// The file stays open: a read from its start makes the kernel write it
// anew, and an open and a close for each report would cost more than the
// read.
std::optional<std::string> ReadProcStatCpuLines() {
    static std::mutex kept;
    static int fd = -1;
    const std::lock_guard lock(kept);
    if (fd < 0) fd = ::open("/proc/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    std::size_t checked = 0;  // the first line not looked at yet
    char buf[4096];
    for (bool done = false; !done;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(text.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        // A whole line that is not a cpu line ends the cpu lines.
        for (std::size_t eol; !done && (eol = text.find('\n', checked)) != std::string::npos; checked = eol + 1) {
            if (text.compare(checked, 3, "cpu") == 0) continue;
            text.resize(checked);
            done = true;
        }
    }
    return text;
}

namespace {

// The next field of a line after `at`, blanks skipped; empty at the end.
std::string_view NextField(std::string_view line, std::size_t& at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const std::size_t from = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    return line.substr(from, at - from);
}

}  // namespace

// Parsed by hand: a stream per line cost more than reading the file.
std::optional<CpuCounterSample> ParseProcStat(const std::string& text, long ticksPerSecond) {
    if (ticksPerSecond <= 0) return std::nullopt;
    bool haveTotal = false;
    double idleTicks = 0;
    double allTicks = 0;
    std::int32_t processors = 0;
    const std::string_view all(text);
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t eol = std::min(all.find('\n', start), all.size());
        const std::string_view line = all.substr(start, eol - start);
        start = eol + 1;
        if (!line.starts_with("cpu")) continue;
        std::size_t at = 0;
        const std::string_view name = NextField(line, at);
        if (name == "cpu") {
            // user nice system idle iowait irq softirq steal (guest time is
            // already part of user and nice)
            double v[8] = {};
            int n = 0;
            for (; n < 8; ++n) {
                const std::string_view field = NextField(line, at);
                if (field.empty() || std::from_chars(field.data(), field.data() + field.size(), v[n]).ec != std::errc())
                    break;
            }
            if (n < 4) return std::nullopt;
            idleTicks = v[3] + v[4];
            for (double x : v) allTicks += x;
            haveTotal = true;
        } else if (name.size() > 3) {
            ++processors;
        }
    }
    if (!haveTotal || processors == 0) return std::nullopt;
    const double msPerTick = 1000.0 / double(ticksPerSecond);
    CpuCounterSample s;
    s.processors = processors;
    s.idleMs = idleTicks * msPerTick;
    s.timeMs = allTicks * msPerTick / processors;
    return s;
}

clsCPUUsage::clsCPUUsage() : clsCPUUsage(ReadProcStatCpuLines, sysconf(_SC_CLK_TCK)) {}

clsCPUUsage::clsCPUUsage(StatReader reader, long ticksPerSecond)
    : reader_(std::move(reader)), ticksPerSecond_(ticksPerSecond) {}

void clsCPUUsage::Initialize() {
    const auto text = reader_ ? reader_() : std::nullopt;
    if (!text) return;
    const auto s = ParseProcStat(*text, ticksPerSecond_);
    if (!s) return;
    previousIdleMs_ = s->idleMs;
    previousTimeMs_ = s->timeMs;
}

std::int32_t clsCPUUsage::Query() {
    const auto text = reader_ ? reader_() : std::nullopt;
    if (!text) return -1;
    const auto s = ParseProcStat(*text, ticksPerSecond_);
    if (!s) return -1;
    // Counters kept with four decimals, as the measuring always did.
    const double idle = vyx::vb::Round(s->idleMs - previousIdleMs_, 4);
    const double time = vyx::vb::Round(s->timeMs - previousTimeMs_, 4);
    if (time <= 0) {
        // No time passed since the last reading: nothing new to measure.
        return lastResult_;
    }
    const double ratio = vyx::vb::Round(idle / time, 4);
    const double load = vyx::vb::Round(100.0 - (100.0 * ratio) / s->processors + 0.5, 4);
    std::int32_t result = std::int32_t(std::floor(load));
    // Counters that ran backwards or a short reading could leave the range.
    if (result < 0) result = 0;
    if (result > 100) result = 100;
    previousIdleMs_ = s->idleMs;
    previousTimeMs_ = s->timeMs;
    lastResult_ = result;
    return result;
}
