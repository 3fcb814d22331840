/*
 * Drives the engine through its public build and start calls instead of writing a script directly.
 * One test builds twice with the same engine and temp base, so files left by the first build would
 * be seen in the second. The other records the status events of a start that ends for lack of
 * AviSynth.
 */
#include "avisynth_test_support.h"
#include "engine/status/engine_status.h"
#include "tests/support/test_media.h"

using namespace vyx::engine;
using namespace vyx::testing::avs;
using vyx::testing::TempDir;

namespace {

struct Events {
    std::vector<std::pair<int, std::string>> list;
    void Attach(FFmpegX& e) {
        // The handler holds a pointer to this object, so an Events must stay in place while its
        // engine can still report.
        e.StatusChange.Connect([this](std::int32_t s, const std::string& t) { list.emplace_back(s, t); });
    }
};

}  // namespace

TEST(AviSynthFrameStep, BuildWritesTheScriptBesideTheTempBaseAndClearsTheLastBuild) {
    TempDir dir;
    FFmpegX engine;
    EngineSettings& s = FFmpegXTestAccess::Settings(engine);
    WriteBytes(dir.file("a.mp4"), "x");
    WriteBytes(dir.file("a.srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\nHi\r\n\r\n");
    // One byte is enough here, as the plug-in only has to exist to be named in the script.
    WriteBytes(dir.file("VSFilter.dll"), "x");
    FFmpegXTestAccess::SetSource(engine, dir.file("a.mp4"));
    s.AVSEnabled = true;
    s.AVSVSFilterPath = dir.file("VSFilter.dll");
    s.AVSEnableSubtitle = true;
    s.AVSEnableSubtitleFormat = true;
    s.SubtitleEncodeFormat = 1;
    s.OutputDir = dir.path() + "/";

    const std::string base = FFmpegXTestAccess::Base(engine);
    engine.BuildCommandLine(0);
    EXPECT_EQ(engine.ToolInputFile(), base + ".avs");
    std::vector<std::string> lines = WrittenLines(base + ".avs");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TextSub(\"" + base + "1.ssa\")"), lines.end());
    EXPECT_TRUE(Exists(base + "1.ssa"));

    // the next build starts from nothing: the converted subtitle of the last one is gone
    s.AVSEnableSubtitle = false;
    // Same engine, same base: only the clearing at the start of a build can remove the 1.ssa made
    // above.
    engine.BuildCommandLine(0);
    EXPECT_FALSE(Exists(base + "1.ssa"));
    ExpectSameLines(GoldenLines("plain_source.avs", dir.path(), base), WrittenLines(base + ".avs"));
}

TEST(AviSynthFrameStep, StartWithoutAviSynthEndsWithItsMessage) {
    TempDir dir;
    FFmpegX engine;
    Events events;
    events.Attach(engine);
    EngineSettings& s = FFmpegXTestAccess::Settings(engine);
    WriteBytes(dir.file("a.mp4"), "x");
    WriteBytes(dir.file("tool"), "x");
    FFmpegXTestAccess::SetSource(engine, dir.file("a.mp4"));
    // The tool is a file that exists, so the missing AviSynth is what ends the start.
    s.Core = dir.file("tool");
    s.AVSEnabled = true;
    engine.StartProcess();
    ASSERT_FALSE(events.list.empty());
    EXPECT_EQ(events.list.back().first, Error);
    EXPECT_EQ(events.list.back().second, MessageText(EngineMessage::NoAviSynth));
    EXPECT_FALSE(engine.Processing());
    EXPECT_FALSE(Exists(FFmpegXTestAccess::Base(engine) + ".avs"));
}
