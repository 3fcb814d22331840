// The engine's colour helpers under their old control names, and the clock
// text of the picture captions.
#include <cmath>
#include <cstdio>

#include "platform/draw/drawing_routines.h"
#include "engine/ffmpegx.h"

namespace vyx::engine {

namespace draw = platform::draw;

namespace {

// width is a minimum, filled with zeros: 7 in width 3 gives "007", while 100 in width 2 stays
// "100".
std::string TwoDigits(std::int64_t v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
    return buf;
}

}  // namespace

std::int32_t FFmpegX::ColorARGB(std::uint8_t Alpha, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) {
    return controls::ColorARGB(Alpha, Red, Green, Blue);
}
void FFmpegX::ColorToRGB(std::uint32_t colour, std::int32_t& red, std::int32_t& green, std::int32_t& blue) {
    controls::ColorToRGB(colour, red, green, blue);
}
std::uint32_t FFmpegX::RGBToColor(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return controls::RGBToColor(red, green, blue);
}
std::uint32_t FFmpegX::AdjustColorBrightness(std::uint32_t colour, float amount) {
    return controls::AdjustColorBrightness(colour, amount);
}

// Hours are not wrapped at 24, and NaN or infinity counts as 0. With "." as separator, 3723004 ms
// leaves 123004 after 1 hour, 3004 after 2 minutes and 4 after 3 seconds: "01:02:03.004".
std::string FFmpegX::MSecsToClockText(double ms, bool withMilliseconds, const std::string& separator) {
    if (!std::isfinite(ms)) ms = 0;
    // Each step rounds to whole milliseconds before the integer division, so a value just under a
    // limit carries over: 59999.7 becomes 60000 and counts as 1 minute. The rest is then -0.3,
    // which rounds to 0 seconds and 0 thousandths, giving "00:01:00" and not a 60 in the seconds.
    const std::int64_t hours = vb::CLngLng(ms) / 3600000;
    double rest = ms - static_cast<double>(hours) * 3600000;
    const std::int64_t minutes = vb::CLngLng(rest) / 60000;
    rest -= static_cast<double>(minutes) * 60000;
    const std::int64_t seconds = vb::CLngLng(rest) / 1000;
    const std::int64_t thousandths = vb::CLngLng(rest - static_cast<double>(seconds) * 1000);
    std::string t = TwoDigits(hours, 2) + ":" + TwoDigits(minutes, 2) + ":" + TwoDigits(seconds, 2);
    // Without milliseconds the fraction is dropped, not rounded: 1999 ms shows 1 second.
    if (withMilliseconds) t += separator + TwoDigits(thousandths, 3);
    return t;
}

}  // namespace vyx::engine
