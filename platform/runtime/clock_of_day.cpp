#include "platform/runtime/clock_of_day.h"

#include <ctime>

namespace vyx::platform {
namespace {

std::tm LocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return tm;
}

}  // namespace

std::string ClockText(bool withColons) {
    const std::tm tm = LocalNow();
    // Written by hand: every job takes the clock twice, and the formatting
    // machinery costs more than the rest of it.
    std::string text;
    for (int part : {tm.tm_hour, tm.tm_min, tm.tm_sec}) {
        if (withColons && !text.empty()) text += ':';
        text += static_cast<char>('0' + part / 10 % 10);
        text += static_cast<char>('0' + part % 10);
    }
    return text;
}

double MillisecondsOfDay() {
    const std::tm tm = LocalNow();
    return ((tm.tm_hour * 60.0 + tm.tm_min) * 60.0 + tm.tm_sec) * 1000.0;
}

}  // namespace vyx::platform
