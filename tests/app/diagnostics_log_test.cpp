/*
 * Checks the diagnostics log writer in a temporary folder, with a fixed calendar time and a tick
 * counter the tests can set. The log's path follows from the program location, and the elapsed
 * time in a line is the tick count minus the program's load time. Location, clock and load time
 * are shared by the whole process, so the fixture sets them before each test and clears them
 * afterwards.
 */
#include "app/diagnostics_log.h"
#include "app/program_location.h"
#include "app/program_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/calendar_time.h"

namespace {

using namespace modMain;

class DiagnosticsLogTest : public startup_test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        SetProgramLocation(dir_, "vyx");
        Program().LoadTime = 1000;
        // The tick function reads a member of this fixture, so TearDown has to remove the clock
        // before the object goes.
        SetDiagnosticsClock({[] { return vyx::testing::CalendarTime(2024, 5, 6, 9, 5, 7); }, [this] { return tick_; }});
    }
    void TearDown() override {
        SetDiagnosticsClock({});
        SetProgramLocation({}, {});
        Program().LoadTime = 0;
        TempFolderTest::TearDown();
    }
    std::string LogPath() const { return Path("vyx.Diagnostics.log"); }
    // With the load time of 1000 this gives the 250ms of the first expected line.
    std::int32_t tick_ = 1250;
};

TEST_F(DiagnosticsLogTest, WritesOnlyWhileTheFileExists) {
    EXPECT_EQ(DiagnosticsLogPath(), LogPath());
    EXPECT_FALSE(WriteDiagnosticsLog("载入语言", true));
    EXPECT_FALSE(std::filesystem::exists(LogPath())) << "the log is never created";
    WriteFile(LogPath(), "");
    EXPECT_TRUE(WriteDiagnosticsLog("载入语言", true));
    tick_ = 1000;
    EXPECT_TRUE(WriteDiagnosticsLog("two\r\nlines", true));
    EXPECT_FALSE(WriteDiagnosticsLog("", true));
    EXPECT_FALSE(WriteDiagnosticsLog("off", false));
    EXPECT_EQ(ReadFile(LogPath()),
              "2024/5/6 9:05:07\t\t250ms\t\t载入语言\r\n"
              "2024/5/6 9:05:07\t\t0ms\t\ttwo\r\nlines\r\n");
    std::filesystem::remove(LogPath());
    EXPECT_FALSE(WriteDiagnosticsLog("after delete", true));
}

TEST_F(DiagnosticsLogTest, ElapsedTimeOutsideTheTickRangeWritesNothing) {
    WriteFile(LogPath(), "");
    // The difference is -4294966000, which no 32-bit number holds; nothing may be written, not
    // even a wrapped value.
    Program().LoadTime = 2147483000;
    tick_ = -2147483000;  // the counter passed its sign change
    EXPECT_FALSE(WriteDiagnosticsLog("wrapped", true));
    Program().LoadTime = -5;
    // 2147483642 - (-5) = 2147483647, the largest elapsed time that is still written.
    tick_ = 2147483642;  // difference exactly the 32-bit maximum
    EXPECT_TRUE(WriteDiagnosticsLog("edge", true));
    EXPECT_EQ(ReadFile(LogPath()), "2024/5/6 9:05:07\t\t2147483647ms\t\tedge\r\n");
}

TEST(DiagnosticsLineFormat, PadsMinutesAndSecondsOnly) {
    const std::tm t = vyx::testing::CalendarTime(2010, 12, 31, 23, 59, 0);
    EXPECT_EQ(FormatDiagnosticsLine(t, 12, "x"), "2010/12/31 23:59:00\t\t12ms\t\tx\r\n");
}

}  // namespace
