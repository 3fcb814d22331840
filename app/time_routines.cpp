/*
 * Turns millisecond counts into display text and reads clock text back into seconds. The
 * formatters split the count with integer division and remainder, while ParseTimeString cuts the
 * text at the separator, then at the colons, and reads each piece with LeadingDecimal. The units
 * differ: formatting takes milliseconds, parsing returns seconds.
 */
#include "app/time_routines.h"

#include "platform/runtime/vb.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace modMain {

namespace vb = vyx::vb;

namespace {

std::string TwoDigits(std::int64_t v) { return vb::Format(static_cast<double>(v), "00"); }

// A decimal number at the start of the text: leading blanks skipped, reading
// stops at the first character that cannot continue it; none gives 0.
double LeadingDecimal(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t b = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t digitsFrom = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    }
    // No digit on either side of the point, as in "", "-" or ".", gives 0. This return also
    // guarantees that s[b] below exists.
    if (i == digitsFrom || (i == digitsFrom + 1 && s[digitsFrom] == '.')) return 0.0;
    const bool neg = s[b] == '-';
    // from_chars accepts no leading plus, so the sign is skipped here and applied to the result.
    if (s[b] == '+' || s[b] == '-') ++b;
    double v = 0;
    auto r = std::from_chars(s.data() + b, s.data() + i, v);
    if (r.ec != std::errc()) return 0.0;
    return neg ? -v : v;
}

}  // namespace

std::string FormatElapsedTime(std::int32_t ms) {
    if (ms < 1000) return vb::CStr(ms) + "ms";
    if (ms < 60000) return vb::Format(ms / 1000.0, "0.0") + "s";
    if (ms < 3600000) return std::to_string(ms / 60000) + "m, " + std::to_string((ms % 60000) / 1000) + "s";
    // 3723004 splits into 1 hour, 2 minutes, 3 seconds and 4 ms, giving "01:02:03.004".
    return TwoDigits(ms / 3600000) + ":" + TwoDigits((ms % 3600000) / 60000) + ":" +
           TwoDigits((ms % 60000) / 1000) + "." + vb::Format(ms % 1000, "000");
}

std::string FormatTimeString(std::int32_t ms, bool withMs, std::string_view msSeparator) {
    if (ms < 0) ms = 0;
    std::string out = TwoDigits(ms / 3600000) + ":" + TwoDigits((ms % 3600000) / 60000) + ":" +
                      TwoDigits((ms % 60000) / 1000);
    if (withMs) {
        out += msSeparator;
        out += vb::Format(ms % 1000, "000");
    }
    return out;
}

double ParseTimeString(std::string_view text, bool withMs, std::string_view msSeparator) {
    if (text.find(':') == std::string_view::npos) return 0.0;
    if (!msSeparator.empty() && text.find(msSeparator) == std::string_view::npos) return 0.0;
    const std::vector<std::string> halves = vb::Split(text, msSeparator);
    const std::string clock = halves.empty() ? std::string() : halves[0];
    const std::vector<std::string> f = vb::Split(clock, ":");
    // Missing fields count as 0 and the first is the hour, so "1:30" gives 3600 + 1800 = 5400
    // seconds.
    auto field = [&](std::size_t i) { return i < f.size() ? LeadingDecimal(f[i]) : 0.0; };
    double sum = vb::Round(field(0) * 3600) + vb::Round(field(1) * 60) + vb::Round(field(2));
    // The tail is a count of milliseconds, not a decimal fraction: "5" adds 0.005.
    if (withMs && halves.size() > 1) sum += vb::Round(LeadingDecimal(halves[1])) / 1000.0;
    return sum;
}

}  // namespace modMain
