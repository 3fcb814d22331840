// Figures of the progress timer's report.
#pragma once

#include <string>

namespace vyx::engine {

// Milliseconds from one clock time of day to another, across midnight.
double ElapsedMsOfDay(double startMs, double nowMs);
// "remaining/total" as hh:mm:ss, then ", current/estimated" size when `output` exists.
std::string RemainderText(double elapsedMs, double value, double max, const std::string& output);

}  // namespace vyx::engine
