// Whole-system processor load in percent between two readings, from the
// kernel's counters in /proc/stat (the reader is injectable for tests).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// One reading of the counters, in milliseconds.
struct CpuCounterSample {
    double idleMs = 0;        // idle time summed over every processor
    double timeMs = 0;        // elapsed time (all processors' time / processors)
    std::int32_t processors = 0;
};

// Reads the "cpu" and "cpuN" lines of a /proc/stat text; idle includes the
// time spent waiting for I/O. No value when the text has no usable counters.
std::optional<CpuCounterSample> ParseProcStat(const std::string& text, long ticksPerSecond);
// The leading "cpu" lines of /proc/stat, up to the first other line; no
// value when the file cannot be opened.
std::optional<std::string> ReadProcStatCpuLines();

class clsCPUUsage {
public:
    using StatReader = std::function<std::optional<std::string>()>;

    // Reads /proc/stat with the system's clock-tick rate by default.
    clsCPUUsage();
    clsCPUUsage(StatReader reader, long ticksPerSecond);

    // Always true here: the counter way of measuring is the only one.
    static bool IsWindowsNT() { return true; }

    // First reading; a failed one leaves the base at 0.
    void Initialize();
    // Load in percent since the previous successful reading, -1 when the
    // counters cannot be read (the base reading then stays as it was).
    std::int32_t Query();
    // Nothing to stop for the counter way.
    void Terminate() {}

private:
    StatReader reader_;
    long ticksPerSecond_;
    double previousIdleMs_ = 0;
    double previousTimeMs_ = 0;
    std::int32_t lastResult_ = 0;
};
