// Jobs whose lines come from the engine's own builder, run for real on the
// installed ffmpeg through the translator; the subtitle conversion through
// the engine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/diagnostics_log.h"
#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "tests/support/engine_test_access.h"
#include "tests/support/test_media.h"

using namespace vyx::engine;
using vyx::testing::TempDir;

namespace {

// Events as one line each; PipeChange and timer progress only counted where
// they fall between Processing and the verdict.
struct Journal {
    std::vector<std::string> lines;
    // Whether the engine was processing at each StatusChange, read inside the handler because the
    // state is already cleared when the call returns.
    std::vector<bool> busyAtStatus;
    int pipes = 0;
    int timerReports = 0;
    // The handlers capture this object's address, so a Journal has to stay where it was made for
    // as long as its engine raises events.
    explicit Journal(FFmpegX& e) {
        e.FileInfoChange.Connect([this] { lines.push_back("FileInfoChange"); });
        e.StatusChange.Connect([this, &e](int s, const std::string& t) {
            // Status name and text are joined by a colon, which is the form that Index and Only
            // are asked for, such as "Complete:" plus the output path.
            lines.push_back(GetStatusString(s) + ":" + t);
            busyAtStatus.push_back(e.Processing());
        });
        e.ProgressChange.Connect([this](int v, int m, int, const std::string&, const std::string&, bool last) {
            if (!last) ++timerReports;
            // The closing report drops its numbers, so tests can look for the fixed line
            // "Progress:last"; the others read like "45/100".
            lines.push_back(std::string("Progress:") + (last ? "last" : std::to_string(v) + "/" + std::to_string(m)));
        });
        e.PipeChange.Connect([this](const std::string&) {
            // Only the first chunk makes a line. How many follow depends on how the tool's output
            // is split up, which no test could predict.
            if (pipes++ == 0) lines.push_back("Pipe");
        });
    }
    // Keeps the lines that start with the prefix, in the order they came. The prefix "Progress:"
    // also takes in "Progress:last".
    std::vector<std::string> Only(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    // Looks for the whole line and returns its first position, or -1. Since -1 is also smaller
    // than any real position, a test has to rule it out before comparing order.
    std::ptrdiff_t Index(const std::string& line) const {
        const auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : it - lines.begin();
    }
};

// An engine on the installed ffmpeg with a small output picture.
void Prepare(FFmpegX& e, const std::string& source, const std::string& folder, const std::string& format) {
    e.SetCore("/usr/bin/ffmpeg");
    e.SetFilename(source);
    e.SetOutputDir(folder);
    e.SetForceFormat(format);
    // Size and sample rate differ from those of the test clips, so finding them in the output
    // shows that the options went through the command line.
    e.SetVideoSize("176x144");
    e.SetFrameRate(25);
    e.SetVideoBitRate(200);
    e.SetAudioSampleRate(22050);
    e.SetStatusRefreshInterval(1);
}

// Without the tool the tests that convert for real are skipped, not failed.
bool Ready() { return vyx::testing::HaveTool("ffmpeg"); }

}  // namespace

TEST(BuiltJob, FormatRowsConvertForRealWithTheEventsInOrder) {
    if (!Ready()) GTEST_SKIP() << "ffmpeg not installed";
    TempDir dir;
    const std::string in = dir.file("src.avi");
    const vyx::testing::ClipSpec spec = vyx::testing::SizedClip(2, 320, 240);
    ASSERT_TRUE(vyx::testing::MakeClip(in, spec));
    // The output takes the source's name with the format in capitals as its extension. The mp3 row
    // expects the video to be left out.
    const struct { const char* format; const char* output; int videoStreams; } rows[] = {
        {"mp4", "src.MP4", 1},
        {"avi", "src.AVI", 1},
        {"mp3", "src.MP3", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.format);
        FFmpegX e;
        Prepare(e, in, dir.path(), row.format);
        // Connected after Prepare, so the journal begins with what StartProcess raises and not
        // with events from the setters.
        Journal j(e);
        // The checks follow directly, so they rely on this call returning only when the job has
        // ended.
        e.StartProcess();
        const std::string out = dir.file(row.output);
        EXPECT_EQ(e.OutputFileName(), out);
        const auto starting = j.Index("Starting:" + in), processing = j.Index("Processing:" + in);
        const auto pipe = j.Index("Pipe"), complete = j.Index("Complete:" + out);
        EXPECT_EQ(j.lines.front(), "FileInfoChange");
        ASSERT_GE(starting, 0);
        EXPECT_EQ(processing, starting + 1);
        EXPECT_GT(pipe, processing);
        ASSERT_GT(complete, pipe) << ::testing::PrintToString(j.lines);
        EXPECT_EQ(j.lines.back(), "Progress:last");
        // Complete is the last line but one: only the closing progress report comes after the
        // verdict.
        EXPECT_EQ(complete, static_cast<std::ptrdiff_t>(j.lines.size()) - 2);
        EXPECT_TRUE(j.Only("Error").empty()) << ::testing::PrintToString(j.Only("Error"));
        // The tool's progress lines were parsed between the first chunk and the verdict.
        const auto progress = std::find_if(j.lines.begin(), j.lines.end(), [](const std::string& l) {
            // The start of the job and the tool's parsed progress lines share the Processing
            // status; "time=" occurs only in the latter.
            return l.rfind("Processing:", 0) == 0 && l.find("time=") != std::string::npos;
        });
        ASSERT_NE(progress, j.lines.end());
        EXPECT_GT(progress - j.lines.begin(), pipe);
        EXPECT_LT(progress - j.lines.begin(), complete);
        EXPECT_FALSE(e.Processing());

        FFmpegX probe;  // what was written, read through the engine's own probe
        probe.SetCore("/usr/bin/ffmpeg");
        probe.SetFilename(out);
        // Encoders pad the ends of a stream, so the 2 seconds are not met exactly.
        EXPECT_NEAR(probe.Duration(), 2.0, 0.3);
        EXPECT_EQ(probe.VideoStreamCount(), row.videoStreams);
        EXPECT_EQ(probe.AudioStreamCount(), 1);
        if (row.videoStreams) {
            EXPECT_EQ(probe.VideoWidth(), 176);
            EXPECT_EQ(probe.VideoHeight(), 144);
        }
        EXPECT_EQ(probe.AudioSampleRate(), 22050);
    }
}

// The two-pass statistics files of the engine's job, by name.
std::vector<std::string> PassStatistics(const FFmpegX& e) {
    // The base is a path without an extension, used as a name prefix: what counts is a file beside
    // it whose name goes on with ".2pass".
    const std::filesystem::path base(e.TempFileBase());
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(base.parent_path()))
        if (f.path().filename().string().starts_with(base.filename().string() + ".2pass"))
            names.push_back(f.path().filename().string());
    return names;
}

TEST(BuiltJob, TwoPassesReportPassOneThenComplete) {
    if (!Ready()) GTEST_SKIP() << "ffmpeg not installed";
    TempDir dir;
    const std::string in = dir.file("two.avi");
    ASSERT_TRUE(vyx::testing::MakeClip(in));
    // The pass statistics belong in the engine's temporary folder, never in
    // whatever folder the program was started from.
    TempDir elsewhere;
    const auto cwd = std::filesystem::current_path();
    // The working directory belongs to the whole process. It is an empty folder during the run, so
    // a statistics file written to a relative path would be found there.
    std::filesystem::current_path(elsewhere.path());
    FFmpegX e;
    Prepare(e, in, dir.path(), "avi");
    e.SetTwopass(true);
    e.SetFileNameAddStringAfter("-2p");
    Journal j(e);
    auto statistics = [&] { return PassStatistics(e); };
    std::vector<std::string> passes, beforePass2;
    // Runs inside StartProcess, at the start of each pass. The statistics have to be listed when
    // pass 2 starts, since they are gone by the time the call returns.
    e.StatusChange.Connect([&](int s, const std::string&) {
        if (s != Starting) return;
        passes.push_back(e.TwoPassStatus());
        if (e.TwoPassStatus() == "2") beforePass2 = statistics();
    });
    e.StartProcess();
    // Restored before the checks, because a failing ASSERT leaves the test and the later ones
    // would run in a folder that no longer exists.
    std::filesystem::current_path(cwd);
    EXPECT_FALSE(beforePass2.empty()) << "pass 1 left no statistics beside " << e.TempFileBase();
    EXPECT_TRUE(statistics().empty()) << ::testing::PrintToString(statistics());
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    const std::string out = dir.file("two-2p.AVI");
    EXPECT_EQ(passes, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(j.Only("Starting"), (std::vector<std::string>{"Starting:" + in, "Starting:" + in}));
    const auto pass1 = j.Index("InfoString:Pass 1 OK"), complete = j.Index("Complete:" + out);
    ASSERT_GE(pass1, 0) << ::testing::PrintToString(j.lines);
    EXPECT_GT(complete, pass1);
    // Each pass closes with its own last report, so two are expected from one StartProcess.
    EXPECT_EQ(j.Only("Progress:last").size(), 2u);
    EXPECT_TRUE(j.Only("Error").empty()) << ::testing::PrintToString(j.Only("Error"));
    EXPECT_GT(GetFileSizeBytes(out), 1024u);
    EXPECT_FALSE(e.Processing());
    // The pass number returns to "0", the state outside a two-pass job.
    EXPECT_EQ(e.TwoPassStatus(), "0");
    // The output folder holds the source and the output, nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(BuiltJob, CancelDuringARealConversion) {
    if (!Ready()) GTEST_SKIP() << "ffmpeg not installed";
    TempDir dir;
    const std::string in = dir.file("long.avi");
    // Twenty seconds at this size keep the tool busy long enough that it is still running when the
    // first chunk arrives; a short clip could finish before the cancel.
    const vyx::testing::ClipSpec spec = vyx::testing::SizedClip(20, 640, 480);
    ASSERT_TRUE(vyx::testing::MakeClip(in, spec));
    FFmpegX e;
    Prepare(e, in, dir.path(), "mp4");
    // Replaces the small size from Prepare, which would encode too quickly.
    e.SetVideoSize("640x480");
    Journal j(e);
    e.PipeChange.Connect([&](const std::string&) {
        // The counter is 1 during a single chunk, so the cancel is requested once, from within the
        // engine's own event.
        if (j.pipes == 1) e.CancelProcess();
    });
    e.StartProcess();
    // Canceled carries the source path, unlike Complete, which carries the output.
    EXPECT_EQ(j.Only("Canceled"), std::vector<std::string>{"Canceled:" + in});
    EXPECT_TRUE(j.Only("Complete").empty());
    EXPECT_TRUE(j.Only("Error").empty()) << ::testing::PrintToString(j.Only("Error"));
    EXPECT_EQ(j.lines.back(), "Progress:last");
    EXPECT_FALSE(FileExists(dir.file("long.MP4")));  // RemoveFileAfterCanceled
    EXPECT_FALSE(e.Processing());
    // The request is cleared with the job; left set, it would cancel the next one.
    EXPECT_FALSE(e.CancelRequested());
}

TEST(BuiltJob, CancelInPassOneRemovesTheStatistics) {
    if (!Ready()) GTEST_SKIP() << "ffmpeg not installed";
    TempDir dir;
    const std::string in = dir.file("long.avi");
    vyx::testing::ClipSpec spec;
    spec.seconds = 20;
    ASSERT_TRUE(vyx::testing::MakeClip(in, spec));
    FFmpegX e;
    Prepare(e, in, dir.path(), "avi");
    e.SetTwopass(true);
    Journal j(e);
    std::vector<std::string> whileRunning;
    e.PipeChange.Connect([&](const std::string& chunk) {
        // Waits for "frame=", which shows that encoding has begun and the statistics file can
        // exist. The files are listed before the cancel, as proof that there was something to
        // remove.
        if (!whileRunning.empty() || chunk.find("frame=") == std::string::npos) return;
        whileRunning = PassStatistics(e);
        e.CancelProcess();
    });
    e.StartProcess();
    EXPECT_FALSE(whileRunning.empty());
    EXPECT_EQ(j.Only("Starting").size(), 1u);  // pass 2 never started
    EXPECT_TRUE(PassStatistics(e).empty()) << ::testing::PrintToString(PassStatistics(e));
}

TEST(BuiltJob, HostileFileNameStaysOneArgumentThroughBuilderAndTranslator) {
    if (!Ready()) GTEST_SKIP() << "ffmpeg not installed";
    TempDir dir;
    // Quotes, an ampersand, a double blank, variables in two notations and Chinese text: a shell
    // or a naive split would expand, cut or shorten this name.
    const std::string name = "a \"q\" & b  $HOME 'x' %PATH% 中文";
    const std::string in = dir.file(name + ".mp4");
    ASSERT_TRUE(vyx::testing::MakeClip(in));
    FFmpegX e;
    Prepare(e, in, dir.path(), "avi");
    Journal j(e);
    e.StartProcess();
    const std::string out = dir.file(name + ".AVI");
    EXPECT_EQ(j.Only("Complete"), std::vector<std::string>{"Complete:" + out}) << ::testing::PrintToString(j.lines);
    EXPECT_GT(GetFileSizeBytes(out), 1024u);
    const auto& args = e.CommandLineArguments();
    // The path has to be one element, equal byte for byte, with the output as the last argument.
    EXPECT_NE(std::find(args.begin(), args.end(), in), args.end());
    EXPECT_EQ(args.back(), out);
}

TEST(BuiltJob, UserCommandLineFilledPerArgumentAndRunThroughTheTranslator) {
    if (!Ready()) GTEST_SKIP() << "ffmpeg not installed";
    TempDir dir;
    // The name contains the same double quote that encloses the placeholder in the command line
    // below. Put in before the line is split, it would end the argument early; put into the
    // finished argument, it is just a character.
    const std::string in = dir.file("it's \"mine\".mp4");
    ASSERT_TRUE(vyx::testing::MakeClip(in));
    FFmpegX e;
    Prepare(e, in, dir.path(), "avi");
    // Old option words (-vcodec, -acodec, -ab) that the installed tool spells differently.
    e.SetCommandLine("\"/usr/bin/ffmpeg\" -y -i \"#InputFileName#\" -vcodec mpeg4 -acodec mp2 -ab 64k "
                     "\"#OutputFileName#\"");
    // The translator's changes are written to the diagnostics log while it exists.
    const std::string logPath = modMain::DiagnosticsLogPath();
    const bool hadLog = FileExists(logPath);
    // An empty file is enough to turn logging on. One that was there already is kept, and only a
    // file made here is removed again.
    if (!hadLog) std::ofstream(logPath) << "";
    Journal j(e);
    e.StartProcess();
    // Read before the file is removed below.
    const std::string logText = ReadText(logPath);
    if (!hadLog) ::unlink(logPath.c_str());
    EXPECT_NE(logText.find("ffmpeg command line translated"), std::string::npos) << logText;
    const std::string out = dir.file("it's \"mine\".AVI");
    EXPECT_EQ(j.Only("Complete"), std::vector<std::string>{"Complete:" + out}) << ::testing::PrintToString(j.lines);
    EXPECT_GT(GetFileSizeBytes(out), 1024u);
}

TEST(BuiltJob, ADiscThatCannotBeReadEndsAsAnErrorOfThePipe) {
    if (!Ready()) GTEST_SKIP() << "ffmpeg not installed";
    TempDir dir;
    FFmpegX e;
    e.SetCore("/usr/bin/ffmpeg");
    // A drive letter instead of a file makes the engine build a line of two programs, one reading
    // the disc and one encoding.
    e.SetFilename("E:");
    e.SetOutputDir(dir.path());
    e.SetForceFormat("mpeg");
    Journal j(e);
    e.StartProcess();
    const auto& args = e.CommandLineArguments();
    // The pipe is an argument of its own. This is an ASSERT because the checks below mean nothing
    // if only one program was started.
    ASSERT_NE(std::find(args.begin(), args.end(), "|"), args.end());
    // Both programs ran (or the first could not start): no output, an error, no hang.
    EXPECT_FALSE(j.Only("Error").empty()) << ::testing::PrintToString(j.lines);
    EXPECT_TRUE(j.Only("Complete").empty());
    EXPECT_EQ(j.lines.back(), "Progress:last");
    EXPECT_FALSE(e.Processing());
}

// There is no Ready() guard here, so this test also runs where ffmpeg is not installed.
TEST(EngineSubtitles, ConvertSubtitleThroughTheEngine) {
    TempDir dir;
    const std::string src = dir.file("in.srt");
    std::ofstream(src) << "1\r\n00:00:01,000 --> 00:00:02,000\r\n第一行\r\n\r\n"
                          "2\r\n00:00:03,000 --> 00:00:04,500\r\nsecond\r\n\r\n";
    FFmpegX e;
    e.SetSubtitleEncodeFormat(1);  // UTF-8
    // The suffix decides both the format and the name: "out.srt" is requested and "out.ssa" is
    // written.
    e.SetFileNameSuffix("ssa");
    Journal j(e);
    std::vector<bool> busyInProgress;
    // The journal notes the busy state only for status events, so progress events need a handler
    // of their own.
    e.ProgressChange.Connect([&](int, int, int, const std::string&, const std::string&, bool) {
        busyInProgress.push_back(e.Processing());
    });
    EXPECT_TRUE(e.ConvertSubtitle({src}, dir.file("out.srt")));
    const std::string out = dir.file("out.ssa");
    EXPECT_TRUE(FileExists(out));
    ASSERT_FALSE(j.lines.empty());
    EXPECT_EQ(j.lines.front().rfind("Starting:", 0), 0u) << j.lines.front();
    EXPECT_EQ(j.Only("Complete"), std::vector<std::string>{"Complete:" + out}) << ::testing::PrintToString(j.lines);
    EXPECT_GE(j.Only("Progress:").size(), 2u);  // at least one per entry
    // A subtitle conversion sends no closing report, unlike a job run by StartProcess.
    EXPECT_TRUE(j.Only("Progress:last").empty());
    EXPECT_EQ(e.Status(), Complete);
    // all_of is also true for an empty list; the Starting, Complete and progress lines checked
    // above make sure that neither list is empty.
    EXPECT_TRUE(std::all_of(j.busyAtStatus.begin(), j.busyAtStatus.end(), [](bool b) { return b; }));
    EXPECT_TRUE(std::all_of(busyInProgress.begin(), busyInProgress.end(), [](bool b) { return b; }));
    EXPECT_FALSE(e.Processing());
    EXPECT_FALSE(e.EndTime().empty());

    // A file without entries fails, and busy is cleared on that way out too.
    const std::string empty = dir.file("empty.srt");
    std::ofstream(empty) << "";
    // Drops the lines of the first conversion, whose Complete would otherwise fail the check
    // below.
    j.lines.clear();
    EXPECT_FALSE(e.ConvertSubtitle({empty}, dir.file("e.srt")));
    EXPECT_TRUE(j.Only("Complete").empty()) << ::testing::PrintToString(j.lines);
    EXPECT_FALSE(e.Processing());

    // Inside a busy engine the busy state stays with the engine's job.
    FFmpegXTestAccess::SetProcessing(e, true);
    EXPECT_TRUE(e.ConvertSubtitle({src}, dir.file("again.srt")));
    EXPECT_TRUE(e.Processing());
}
