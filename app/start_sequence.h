// The program's start routine: prepares every program-wide value, unpacks the
// tool package when the core tool is missing, resets the settings for a newer
// build and opens the first window. Everything the routine cannot reach from
// app/ (the splash window's painting, the first windows, the clock of the
// time zone) comes in through StartHooks, so tests drive it headless.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace modMain {

struct BuildValues {
    std::int32_t VersionMajor = 0;
    std::int32_t VersionMinor = 0;
    std::int32_t Revision = 0;
    std::int32_t ProductVariant = 1;
    std::string ToolPackageName;
    std::uint64_t ToolPackageSize = 0;  // 0: no package
};
// The constants of build_values.h.
BuildValues DefaultBuildValues();

// The platform's time-zone answer: result 0 when the zone has no
// daylight-saving rule; bias in minutes (UTC = local time + bias).
struct TimeZoneAnswer {
    std::int32_t result = 0;
    std::int32_t biasMinutes = 0;
};
TimeZoneAnswer SystemTimeZone();
// "当前时区：+8" for a bias of -480.
std::string TimeZoneLogLine(std::int32_t biasMinutes);

struct StartHooks {
    // Show the splash window without waiting; it sets Program().SplashShown.
    std::function<void()> showSplash;
    std::function<void(const std::string& text, std::int32_t percent, std::int32_t colour)> refreshSplash;
    std::function<void()> closeSplash;
    std::function<void()> openMainWindow;
    std::function<void()> openSubtitleEditor;
    // Empty members use the system's time zone, the real tick count and a
    // pause that lets window messages run.
    std::function<TimeZoneAnswer()> timeZone;
    std::function<std::int32_t()> tickCount;
    std::function<void(std::uint32_t ms)> pause;
};

enum class StartOutcome { FirstWindowOpened, CoreToolMissing };

// A start that reset the settings pauses 500 ms from the reset on, with the
// window messages running, so the splash's notice of the reset stays up that
// long. The first window is built meanwhile: its load takes the pause before
// it closes the splash, and without a splash the window shows when ready and
// the start takes what is left once it is open. Nothing when no pause is due.
void TakeResetPause();

// Runs the start sequence once. `arguments` are the command-line arguments
// meant for the program (a start with any shows no splash).
StartOutcome Main(const BuildValues& build, const std::vector<std::string>& arguments, const StartHooks& hooks);

// The built-in profile list as the sequence reads it: the lines (header
// first) and the names text; both empty unless the text begins with "VYX"
// and holds a line break.
struct BuiltInProfiles {
    std::vector<std::string> lines;
    std::string names;
};
BuiltInProfiles ParseBuiltInProfiles(const std::string& text);
// "<program folder><program name>.pfs".
std::string BuiltInProfileListPath();

}  // namespace modMain
