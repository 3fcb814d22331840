// Time texts: elapsed-time text for the start-up line, "hh:mm:ss[,mmm]" texts
// of settings and the task list, their parse, and the clock of the day.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/clock_of_day.h"

namespace modMain {

// "850ms", "1.5s", "2m, 5s", "01:02:03.004" by magnitude.
std::string FormatElapsedTime(std::int32_t milliseconds);

// "hh:mm:ss" (two digits at least), then msSeparator and three digits of
// milliseconds when withMs. Negative times give the text of 0.
std::string FormatTimeString(std::int32_t milliseconds, bool withMs, std::string_view msSeparator);

// Seconds of a "h:m:s<sep>ms" text; 0 when it lacks msSeparator or ":".
double ParseTimeString(std::string_view text, bool withMs, std::string_view msSeparator);

// The clock of the day (platform/runtime/clock_of_day.h).
using vyx::platform::ClockText;
using vyx::platform::MillisecondsOfDay;

}  // namespace modMain
