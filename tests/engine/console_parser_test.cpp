/*
 * Feeds console output of encoding tools to the engine's parser and checks the status events, the
 * progress value and maximum, and the frame rate that come out. Each table row holds one chunk,
 * the settings the parser consults and the expected outcome. A row runs on its own engine, whose
 * value, maximum and rate start at 3, 7 and 11, so those numbers in the expected columns mean that
 * the parser left the field alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ffmpegx.h"
#include "tests/support/engine_test_access.h"

using namespace vyx::engine;

namespace {
struct Row {
    const char* chunk;
    // Seconds. A duration of 0 means unknown, and both segment ends at 0 mean that the whole file
    // is converted.
    float duration, segStart, segEnd;
    const char* commandLine;
    // expected
    int events;  // number of StatusChange
    int status;  // status of the last event (-1: none)
    // A null pointer leaves the text unchecked.
    const char* text;
    float value, max;
    int fps;
};
}  // namespace

TEST(ConsoleParser, RulesOnConsoleLines) {
    // The "Pos:" rows show how the maximum is chosen. With a duration of 125, 12.5s is reported
    // out of 125; with none, the percentage is used, 10 out of 100; with a segment from 10 to 40,
    // the maximum is its length, 30. A "Duration:" line sets the maximum only when there is a
    // command line: 00:01:23.45 is 83.45 seconds and gives 84.45. A rate of 58.33 is stored as 58,
    // and a progress line without one stores 0.
    const Row table[] = {
        {"frame=  215 fps= 43 q=28.0 size=    1024kB time=00:00:08.60 bitrate= 975.4kbits/s", 0, 0, 0, "",
         1, 1, "frame=  215 fps= 43 q=28.0 size=    1024kB time=00:00:08.60 bitrate= 975.4kbits/s", 8.6f, 7, 43},
        {"frame=  215 fps= 43 q=28.0 size=    1024kB time=8.60 bitrate= 975.4kbits/s", 0, 0, 0, "",
         1, 1, nullptr, 8.6f, 7, 43},
        {"size=    1024kB time=00:00:08.60 bitrate=", 0, 0, 0, "", 1, 1, nullptr, 8.6f, 7, 0},
        {"frame=1 fps=5 q=1 size=1kB time=00:00:08.60", 0, 0, 0, "", 1, 1, nullptr, 0, 7, 5},
        {"frame=1 size=1kB time=10000000000.00 bitrate=", 0, 0, 0, "", 1, 9, nullptr, 3, 7, 11},
        {"  Duration: 00:01:23.45, start: 0.000000, bitrate: 1205 kb/s\r\n", 0, 0, 0, "", 1, 6,
         "Duration: 00:01:23.45, start: 0.000000, bitrate: 1205 kb/s", 3, 7, 11},
        {"  Duration: 00:01:23.45, start: 0.000000, bitrate: 1205 kb/s", 0, 0, 0, "x -i a", 1, 6, nullptr, 3,
         84.45f, 11},
        {"Error while opening encoder for output stream #0.0 - maybe incorrect parameters such as bit_rate, rate, width or height",
         0, 0, 0, "", 1, 3, "maybe incorrect parameters such as bit_rate, rate, width or height", 3, 7, 11},
        {"Encoder (codec id 86017) not found for output stream #0.1", 0, 0, 0, "", 1, 3,
         "Encoder (codec id 86017) not found for output stream #0.1", 3, 7, 11},
        {"Stream codec not found for output stream #0.1", 0, 0, 0, "", 0, -1, nullptr, 3, 7, 11},
        {"x Can not resample 6 channels", 0, 0, 0, "", 1, 3, "无法重新采样 6 channels", 3, 7, 11},
        {"Resampling with input channels greater than 2 unsupported.", 0, 0, 0, "", 1, 3,
         "不支持重新采样声道数大于 2 个的来源", 3, 7, 11},
        {"a.xyz: Unknown input or output format: xyz", 0, 0, 0, "", 1, 3, "a.xyz: 未知的输入或输出格式: xyz", 3, 7, 11},
        {"Output file #0 does not contain any stream", 0, 0, 0, "", 1, 3, "输出文件未设置包含任何数据流", 3, 7, 11},
        {"Pos:  12.5s    300f (10%) 58.33fps Trem:   1min   4mb  A-V:0.004 [1200:128]", 125, 0, 0, "", 1, 1,
         nullptr, 12.5f, 125, 58},
        {"Pos:  12.5s    300f (10%) 58.33fps Trem:   1min   4mb  A-V:0.004 [1200:128]", 0, 0, 0, "", 1, 1,
         nullptr, 10, 100, 58},
        {"Pos:  12.5s    300f (10%) 58.33fps Trem:   1min   4mb  A-V:0.004 [1200:128]", 125, 10, 40, "", 1, 1,
         nullptr, 12.5f, 30, 58},
        // Each line of a chunk is read on its own: the second progress line
        // reports, and an error line carries none of the lines before it.
        {"Pos:   1.0s     25f ( 1%) 25.00fps Trem:   0min   0mb\rPos:   2.0s     50f ( 2%) 25.00fps", 0, 0, 0,
         "", 2, 1, "   2.0s     50f ( 2%) 25.00fps", 2, 100, 25},
        {"Stream mapping:\r\na.xyz: Unknown input or output format: xyz\r\n", 0, 0, 0, "", 2, 3,
         "a.xyz: 未知的输入或输出格式: xyz", 3, 7, 11},
        {"Input #0, wav, from 'a.wav':\r\nUnknown encoder 'libopencore_amrnb'", 0, 0, 0, "", 2, 6,
         "Unknown encoder 'libopencore_amrnb'", 3, 7, 11},
        {"Progress: 45%", 0, 0, 0, "", 1, 1, nullptr, 45, 100, 0},
        {"Saving to x.mp4: |=====   | (45/100)", 0, 0, 0, "", 1, 1, nullptr, 45, 100, 0},
        {"Encoding: (33%)", 0, 0, 0, "", 1, 1, nullptr, 33, 100, 0},
        {"Writing packet no 12", 0, 0, 0, "", 1, 1, nullptr, 3, 100, 0},
        {"Input #0, avi, from 'a.avi':", 0, 0, 0, "", 1, 6, "Input #0, avi, from 'a.avi':", 3, 7, 11},
        {"\r\n", 0, 0, 0, "", 0, -1, nullptr, 3, 7, 11},
        {"   ", 0, 0, 0, "", 0, -1, nullptr, 3, 7, 11},
    };
    for (const Row& row : table) {
        FFmpegX e;
        EngineSettings& s = FFmpegXTestAccess::Settings(e);
        // These must be set before Parse and differ from what the chunks contain, otherwise an
        // untouched field would look like a parsed one.
        s.Value = 3;
        s.Max = 7;
        FFmpegXTestAccess::SetFps(e, 11);
        s.Duration = row.duration;
        s.TimeStartPoint = row.segStart;
        s.TimeEndPoint = row.segEnd;
        s.CommandLine = row.commandLine;
        std::vector<std::pair<int, std::string>> ev;
        // Connected before parsing, because the events are raised during the call.
        e.StatusChange.Connect([&](int st, const std::string& t) { ev.emplace_back(st, t); });
        FFmpegXTestAccess::Parse(e, row.chunk);
        SCOPED_TRACE(row.chunk);
        // A wrong count ends the whole test, so the rows after it do not run; the trace above
        // names the chunk. It also guarantees that ev.back() below has an element.
        ASSERT_EQ(static_cast<int>(ev.size()), row.events);
        if (row.events > 0) {
            EXPECT_EQ(ev.back().first, row.status);
            // The engine's own status has to agree with the last event, also when a chunk raised
            // several.
            EXPECT_EQ(e.Status(), row.status);
            if (row.text) { EXPECT_EQ(ev.back().second, row.text); }
        }
        // The values are floats, so 8.6 is compared within a small tolerance.
        EXPECT_NEAR(s.Value, row.value, 1e-4);
        EXPECT_NEAR(s.Max, row.max, 1e-4);
        EXPECT_EQ(FFmpegXTestAccess::Fps(e), row.fps);
    }
}
