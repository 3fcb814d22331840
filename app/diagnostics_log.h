// The optional diagnostics log beside the program: one line per call while the
// file "<program>.Diagnostics.log" exists. The user switches it on by creating
// the file and off by deleting it; the program never creates it.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace modMain {

// Milliseconds since an arbitrary start, wrapping like a 32-bit tick counter.
std::int32_t TickCount();

struct DiagnosticsClock {
    std::function<std::tm()> localTime;       // the wall clock, local time
    std::function<std::int32_t()> tickCount;  // the tick counter LoadTime comes from
};
// Tests inject a clock; a clock with empty members uses the real ones.
void SetDiagnosticsClock(DiagnosticsClock clock);
// The log's tick counter (the injected one when set): what LoadTime restarts from.
std::int32_t DiagnosticsTickCount();

std::string DiagnosticsLogPath();

// "<y/M/d> <H:mm:ss>\t\t<ms>ms\t\t<text>" followed by CR LF.
std::string FormatDiagnosticsLine(const std::tm& now, std::int64_t milliseconds, std::string_view text);

// Appends one line when the text is not empty, enabled is true and the log
// file exists; true when the line was written. The milliseconds count from
// Program().LoadTime; a difference outside the 32-bit range writes nothing.
bool WriteDiagnosticsLog(std::string_view text, bool enabled);

}  // namespace modMain
