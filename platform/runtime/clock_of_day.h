// The local wall clock of the day.
#pragma once

#include <string>

namespace vyx::platform {

// The local wall clock now: "HH:MM:SS" (withColons) or "HHMMSS".
std::string ClockText(bool withColons = true);
// Milliseconds since local midnight, in whole seconds.
double MillisecondsOfDay();

}  // namespace vyx::platform
