// Recognition of a tool through its kept answers: an unchanged tool is not
// run again, a changed one is, a damaged answers file is never trusted, and
// a tool that answers too late is reported instead of being misrecognised.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/status/engine_status.h"
#include "engine/ffmpegx.h"
#include "engine/tool_answers.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_media.h"

using namespace vyx::engine;
using vyx::testing::TempDir;
using namespace std::chrono_literals;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int Lines(const std::string& path) {
    const std::string text = ReadAll(path);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A stand-in ffmpeg that notes each run (its first argument, or "banner")
// in `count`, waits `bannerDelay` / `listingDelay` seconds before it answers,
// and prints an old-style banner and listings.
std::string CountingTool(const TempDir& dir, const std::string& name, const std::string& count,
                         const std::string& bannerDelay = "0", const std::string& listingDelay = "0",
                         const std::string& version = "0.8") {
    const std::string path = dir.file(name);
    std::ofstream(path) << "#!/bin/sh\n"
                        << "echo \"${1:-banner}\" >> '" << count << "'\n"
                        << "case \"$1\" in\n"
                        << "-formats) sleep " << listingDelay
                        << "; printf 'File formats:\\n DE avi   AVI\\n  E mp4   MP4\\n';;\n"
                        << "-codecs) sleep " << listingDelay
                        << "; printf 'Codecs:\\n DEVSDT libx264   H.264\\n DEA    aac    AAC\\n';;\n"
                        << "*) sleep " << bannerDelay << "; echo 'FFmpeg version " << version
                        << ", Copyright';;\nesac\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

// A stand-in for a modern ffmpeg: the same notes in `count`, and a
// "-hide_banner -encoders" listing that is given only once the file `gate`
// exists; once its output (stdout and stderr, which share the engine's pipe)
// is closed it notes "encoders listed".
std::string ModernCountingTool(const TempDir& dir, const std::string& name, const std::string& count,
                               const std::string& gate, const std::string& version = "6.0") {
    const std::string path = dir.file(name);
    std::ofstream(path) << "#!/bin/sh\n"
                        << "echo \"${1:-banner}\" >> '" << count << "'\n"
                        << "case \"$1\" in\n"
                        << "-formats) printf 'File formats:\\n --\\n DE avi   AVI\\n  E mp4   MP4\\n';;\n"
                        << "-codecs) printf 'Codecs:\\n -------\\n DEV.LS h264   H.264\\n DEA.L. aac    AAC\\n';;\n"
                        << "-hide_banner) while [ ! -e '" << gate << "' ]; do sleep 0.02; done\n"
                        << "  printf 'Encoders:\\n V..... = Video\\n ------\\n V....D libx264   H.264\\n"
                        << " A....D aac       AAC\\n'\n"
                        << "  exec >&- 2>&-; echo 'encoders listed' >> '" << count << "';;\n"
                        << "*) echo 'ffmpeg version " << version << " Copyright (c) 2000-2023';;\nesac\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

struct AnswersTest : ::testing::Test {
    TempDir dir;
    std::string folder = dir.file("answers");
    std::string count = dir.file("count");

    void UseFolder(FFmpegX& e) const { e.SetToolAnswerFolder(folder); }
    // A start of `tool` whose answers are kept: begun and taken at once.
    void StartWithKeptAnswers(FFmpegX& e, const std::string& tool) const {
        UseFolder(e);
        e.BeginCore(tool);
        EXPECT_TRUE(e.CoreAnswersReady());
        e.SetCore(tool);
    }
    std::vector<std::string> Runs() const {
        std::vector<std::string> out;
        std::istringstream in(ReadAll(count));
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    int RunsOf(const std::string& what) const {
        const auto runs = Runs();
        return static_cast<int>(std::count(runs.begin(), runs.end(), what));
    }
    // Waits (bounded) until the count file holds `n` lines `what`.
    bool WaitForRuns(const std::string& what, int n) const {
        for (int i = 0; i < 1000 && RunsOf(what) < n; ++i) std::this_thread::sleep_for(10ms);
        return RunsOf(what) >= n;
    }
};

TEST_F(AnswersTest, ASecondStartWithTheSameToolRunsNothingAChangedToolIsAskedAgain) {
    const std::string tool = CountingTool(dir, "ffmpeg", count);
    {
        FFmpegX first;
        UseFolder(first);
        first.SetCore(tool);
        EXPECT_EQ(first.CoreStatus(), 1);
        EXPECT_EQ(first.CoreFormats(), "AVI|MP4");
    }
    ASSERT_EQ(Lines(count), 3) << "banner, -formats and -codecs once each";

    // A new engine, as a new start of the program has: nothing is run, the
    // same recognition and lists come from the kept answers.
    FFmpegX second;
    StartWithKeptAnswers(second, tool);
    EXPECT_EQ(Lines(count), 3);
    EXPECT_EQ(second.CoreStatus(), 1);
    EXPECT_EQ(second.CoreVersion(), "0.8");
    EXPECT_EQ(second.CoreFormats(), "AVI|MP4");
    EXPECT_EQ(second.CoreVideoCodec(), "COPY|LIBX264");
    EXPECT_EQ(second.CoreAudioCodec(), "COPY|AAC");
    second.LoadCoreCapabilities("|");
    EXPECT_EQ(Lines(count), 3);

    // The tool is replaced (another size): all three are asked again.
    CountingTool(dir, "ffmpeg", count, "0", "0", "0.10");
    FFmpegX third;
    UseFolder(third);
    third.SetCore(tool);
    EXPECT_EQ(Lines(count), 6);
    EXPECT_EQ(third.CoreVersion(), "0.10");

    // Only a new modification time, same size: asked again too.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, tool.c_str(), times, 0), 0);
    FFmpegX fourth;
    UseFolder(fourth);
    fourth.SetCore(tool);
    EXPECT_EQ(Lines(count), 9);
    EXPECT_EQ(fourth.CoreStatus(), 1);
}

// The encoder listing of a modern ffmpeg: begun by its recognition and not
// waited for by it, read when a command line needs it, kept with the other
// answers (by the first need or by the engine's end), and asked again of a
// changed tool.
TEST_F(AnswersTest, TheEncoderListingIsKeptWithTheAnswersAndAskedAgainOfAChangedTool) {
    const std::string gate = dir.file("gate");
    const std::string tool = ModernCountingTool(dir, "ffmpeg", count, gate);
    {
        FFmpegX first;
        UseFolder(first);
        first.SetToolAnswerLimit(30s);
        // The listing cannot answer yet: the recognition ends without it.
        first.SetCore(tool);
        EXPECT_EQ(first.CoreStatus(), 1);
        EXPECT_EQ(first.CoreVersion(), "6.0");
        ASSERT_TRUE(WaitForRuns("-hide_banner", 1)) << ReadAll(count);
        EXPECT_EQ(RunsOf("encoders listed"), 0);
        const auto kept = LoadToolAnswers(folder, tool, *StampOfFile(tool));
        ASSERT_TRUE(kept);
        EXPECT_FALSE(kept->encoders.answered);
        // A command line needs them: the run begun is read, not a second one.
        std::ofstream(gate).flush();
        const auto& caps = first.CoreEncoders();
        EXPECT_TRUE(caps.known);
        EXPECT_TRUE(caps.HasEncoder("LIBX264"));
        EXPECT_TRUE(caps.HasEncoder("aac"));
        EXPECT_FALSE(caps.HasEncoder("libfaac"));
        EXPECT_EQ(RunsOf("-hide_banner"), 1);
        EXPECT_TRUE(LoadToolAnswers(folder, tool, *StampOfFile(tool))->encoders.answered);
    }
    // The stand-in notes the listing's end after it closed its output, so the
    // engine may have read it all before that note is written.
    ASSERT_TRUE(WaitForRuns("encoders listed", 1)) << ReadAll(count);
    ASSERT_EQ(Lines(count), 5) << "banner, -formats, -codecs, the listing and its end once each";

    // A new start with the same tool: nothing is run, the encoders are known.
    {
        FFmpegX second;
        StartWithKeptAnswers(second, tool);
        EXPECT_EQ(second.CoreStatus(), 1);
        EXPECT_TRUE(second.CoreEncoders().HasEncoder("libx264"));
        EXPECT_FALSE(second.CoreEncoders().HasEncoder("libfaac"));
    }
    EXPECT_EQ(Lines(count), 5);

    // A changed tool is asked again, its listing among the rest; one whose
    // encoders nothing needed keeps the finished listing at the engine's end.
    ModernCountingTool(dir, "ffmpeg", count, gate, "6.1");
    {
        FFmpegX third;
        UseFolder(third);
        third.SetCore(tool);
        EXPECT_EQ(third.CoreVersion(), "6.1");
        ASSERT_TRUE(WaitForRuns("encoders listed", 2)) << ReadAll(count);
    }
    EXPECT_EQ(RunsOf("banner"), 2);
    EXPECT_EQ(RunsOf("-hide_banner"), 2);
    const int afterThird = Lines(count);
    {
        FFmpegX fourth;
        UseFolder(fourth);
        fourth.SetCore(tool);
        EXPECT_TRUE(fourth.CoreEncoders().HasEncoder("aac"));
    }
    EXPECT_EQ(Lines(count), afterThird);

    // An old ffmpeg lists no encoders: its command lines are not translated.
    const std::string old = CountingTool(dir, "ffmpeg-old", dir.file("count-old"));
    FFmpegX fifth;
    UseFolder(fifth);
    fifth.SetCore(old);
    EXPECT_EQ(fifth.CoreStatus(), 1);
    EXPECT_EQ(ReadAll(dir.file("count-old")).find("-hide_banner"), std::string::npos);
}

// A program that pumps keeps the listing as soon as it has ended, whatever
// needs it later and however the program ends.
TEST_F(AnswersTest, APumpingWindowThreadKeepsTheEncoderListingWhenItEnds) {
    vyx::platform::ui::HeadlessHost host;
    vyx::platform::ui::WindowSystem sys(host);
    const std::string gate = dir.file("gate");
    std::ofstream(gate).flush();
    const std::string tool = ModernCountingTool(dir, "ffmpeg", count, gate);
    FFmpegX e;
    UseFolder(e);
    e.SetCore(tool);
    ASSERT_EQ(e.CoreStatus(), 1);
    const auto keptEncoders = [&] {
        const auto kept = LoadToolAnswers(folder, tool, *StampOfFile(tool));
        return kept && kept->encoders.answered;
    };
    for (int i = 0; i < 500 && !keptEncoders(); ++i) {
        sys.RunFor(60);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(keptEncoders());
    EXPECT_FALSE(sys.NextTimerDue()) << "the timer ends with the listing";
    EXPECT_TRUE(e.CoreEncoders().HasEncoder("libx264"));
    EXPECT_EQ(RunsOf("-hide_banner"), 1);
}

TEST_F(AnswersTest, BegunRunsAreTakenBySetCoreAndNotRunTwice) {
    const std::string tool = CountingTool(dir, "ffmpeg", count);
    FFmpegX e;
    UseFolder(e);
    e.BeginCore(tool);
    e.BeginCore(tool);  // already going: nothing more is started
    e.SetCore(tool);
    EXPECT_EQ(e.CoreStatus(), 1);
    EXPECT_EQ(e.CoreFormats(), "AVI|MP4");
    std::vector<std::string> runs = Runs();
    std::sort(runs.begin(), runs.end());
    EXPECT_EQ(runs, (std::vector<std::string>{"-codecs", "-formats", "banner"}));
}

// The answers file as LoadToolAnswers must take it or leave it.
TEST_F(AnswersTest, ADamagedOrForeignAnswersFileIsIgnored) {
    const std::string tool = CountingTool(dir, "ffmpeg", count);
    const std::string other = CountingTool(dir, "ffmpeg-other", dir.file("count-other"));
    const ProbeStamp stamp = *StampOfFile(tool);
    ToolAnswers a;
    a.banner = {"FFmpeg version 0.8, x\n", true, false};
    a.formats = {"File formats:\n DE avi  AVI\n", true, false};
    a.codecs = {"Codecs:\n DEA aac  AAC\n", true, false};
    a.encoders = {"Encoders:\n ------\n A....D aac  AAC\n", true, false};
    ASSERT_TRUE(StoreToolAnswers(folder, tool, stamp, a));
    const std::string path = ToolAnswersPath(folder, tool);
    const std::string good = ReadAll(path);
    {
        auto back = LoadToolAnswers(folder, tool, stamp);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->banner, a.banner);
        EXPECT_EQ(back->formats, a.formats);
        EXPECT_EQ(back->codecs, a.codecs);
        EXPECT_EQ(back->encoders, a.encoders);
    }
    // Written beside and renamed: nothing else is left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);

    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const auto at = s.find(from);
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    const struct {
        const char* what;
        std::string bytes;
    } table[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 5)},
        {"one byte more", good + "x"},
        {"another layout", replaced("answers 2", "answers 9")},
        {"another tool's path", replaced(tool + "\n", other + "\n")},
        {"another size", replaced(std::to_string(stamp.size) + " ", std::to_string(stamp.size + 1) + " ")},
        {"a length past the end", replaced("banner 22", "banner 999")},
        {"a negative length", replaced("formats ", "formats -7")},
        {"no banner", replaced("banner 22\n" + a.banner.output + "\n", "banner -1\n\n")},
        {"binary noise", std::string("\0\xff\x01VYX", 6)},
    };
    for (const auto& row : table) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << row.bytes;
        EXPECT_FALSE(LoadToolAnswers(folder, tool, stamp)) << row.what;
    }
    // A stamp other than the tool's own is never the tool's.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << good;
    EXPECT_FALSE(LoadToolAnswers(folder, tool, ProbeStamp{stamp.size, stamp.modifiedNs + 1}));
    // Another tool whose file name collides reads nothing of this one.
    std::filesystem::copy_file(path, ToolAnswersPath(folder, other),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_FALSE(LoadToolAnswers(folder, other, *StampOfFile(other)));

    // Through the engine: a damaged file is run past and replaced by a good one.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << good.substr(0, 40);
    FFmpegX e;
    UseFolder(e);
    e.SetCore(tool);
    EXPECT_EQ(e.CoreStatus(), 1);
    EXPECT_EQ(e.CoreFormats(), "AVI|MP4");
    EXPECT_EQ(Lines(count), 3);
    EXPECT_TRUE(LoadToolAnswers(folder, tool, *StampOfFile(tool)));
}

TEST_F(AnswersTest, AToolThatAnswersLateIsReportedNeverMisrecognised) {
    const struct {
        const char* what;
        const char* bannerDelay;
        const char* listingDelay;
        int kind;
        bool timedOut;
        const char* formats;
        const char* video;
    } table[] = {
        {"in time", "0.2", "0.2", 1, false, "AVI|MP4", "COPY|LIBX264"},
        {"banner too late", "30", "0", 0, true, "", ""},
        {"listings too late", "0", "30", 1, true, "", "COPY|"},
    };
    int n = 0;
    for (const auto& row : table) {
        const std::string tool = CountingTool(dir, "ffmpeg" + std::to_string(n++), count, row.bannerDelay,
                                              row.listingDelay);
        FFmpegX e;
        UseFolder(e);
        e.SetToolAnswerLimit(1500ms);
        e.SetCore(tool);
        EXPECT_EQ(e.Core(), tool) << row.what;
        EXPECT_EQ(e.CoreStatus(), row.kind) << row.what;
        EXPECT_EQ(e.CoreTimedOut(), row.timedOut) << row.what;
        EXPECT_EQ(e.CoreFormats(), row.formats) << row.what;
        EXPECT_EQ(e.CoreVideoCodec(), row.video) << row.what;
        if (row.kind == 0) {
            EXPECT_EQ(e.CoreName(), "") << row.what;
            EXPECT_EQ(e.CoreVersion(), "") << row.what;
        }
        // Late answers are never kept: the next start asks again.
        EXPECT_EQ(LoadToolAnswers(folder, tool, *StampOfFile(tool)).has_value(), !row.timedOut) << row.what;
    }
    EXPECT_NE(CoreNoAnswerText("/opt/ff", 15s).find("15 秒内没有应答"), std::string::npos);
}

TEST_F(AnswersTest, AJobOfAToolThatDidNotAnswerSaysSoAndRunsNothing) {
    const std::string tool = CountingTool(dir, "ffmpeg", count, "30");
    const std::string source = dir.file("in.avi");
    std::ofstream(source) << "x";
    FFmpegX e;
    UseFolder(e);
    e.SetToolAnswerLimit(800ms);
    e.SetCore(tool);
    ASSERT_TRUE(e.CoreTimedOut());
    std::vector<std::string> errors;
    e.StatusChange.Connect([&](std::int32_t s, const std::string& t) {
        if (s == 3) errors.push_back(t);
    });
    e.SetFilename(source);
    std::filesystem::create_directories(dir.file("out"));
    e.SetOutputDir(dir.file("out"));
    const int before = Lines(count);
    e.StartProcess();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], CoreNoAnswerText(tool, 800ms));
    EXPECT_EQ(Lines(count), before) << "no conversion was started";
}

// The runs the user waits on have the normal class, not the jobs' idle one.
TEST_F(AnswersTest, RecognitionAndProbeRunAtNormalPriority) {
    const std::string nices = dir.file("nices");
    const std::string tool = dir.file("ffmpeg");
    // The nice value is set just after the start: the tool looks a moment later.
    std::ofstream(tool) << "#!/bin/sh\nsleep 0.3\n"
                        << "echo \"${1:-banner} $(cut -d' ' -f19 /proc/$$/stat)\" >> '" << nices << "'\n"
                        << "echo 'FFmpeg version 0.8, Copyright'\n";
    ::chmod(tool.c_str(), 0755);
    const std::string source = dir.file("in.avi");
    std::ofstream(source) << "x";
    FFmpegX e;
    UseFolder(e);
    e.SetCore(tool);
    e.SetFilename(source);
    const std::string own = std::to_string(::nice(0));
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(nices));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 4u) << ReadAll(nices);
    for (const std::string& l : lines) EXPECT_EQ(l.substr(l.rfind(' ') + 1), own) << l;
}

}  // namespace
