// Calendar times for the clocks that tests hand to the program.
#pragma once

#include <ctime>

namespace vyx::testing {

// The year as written and the month from 1; what is not given stays 0, as in std::tm{}.
inline std::tm CalendarTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

}  // namespace vyx::testing
