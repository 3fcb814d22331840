// Real runs of the installed ffmpeg and of small stand-in tools.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "platform/process/command_line.h"
#include "tests/support/test_media.h"

using namespace vyx::engine;
using vyx::testing::TempDir;

namespace {

std::string Ffmpeg() { return "/usr/bin/ffmpeg"; }

// A stand-in tool: a script that prints `text` and runs `body`.
std::string MakeTool(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.file(name);
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

struct Log {
    std::vector<std::string> lines;
    int pipes = 0;
    explicit Log(FFmpegX& e) {
        e.FileInfoChange.Connect([this] { lines.push_back("FileInfoChange"); });
        e.StatusChange.Connect([this](int s, const std::string& t) {
            lines.push_back(GetStatusString(s) + ":" + t);
        });
        e.ProgressChange.Connect([this](int v, int m, int f, const std::string& r, const std::string& o, bool last) {
            lines.push_back("Progress:" + std::to_string(v) + "," + std::to_string(m) + "," + std::to_string(f) +
                            "," + r + "," + o + "," + (last ? "T" : "F"));
        });
        e.PipeChange.Connect([this](const std::string&) { ++pipes; });
    }
    std::vector<std::string> Statuses(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

std::string Conversion(const std::string& in, const std::string& out, bool realtime = false) {
    std::vector<std::string> args{Ffmpeg(), "-nostdin"};
    if (realtime) args = {Ffmpeg(), "-re"};
    for (const char* a : {"-y", "-i"}) args.push_back(a);
    args.push_back(in);
    for (const char* a : {"-c:v", "mpeg4", "-c:a", "mp2"}) args.push_back(a);
    args.push_back(out);
    return vyx::platform::process::JoinCommandLine(args);
}

}  // namespace

TEST(ToolRecognition, BannersOfStandInTools) {
    TempDir dir;
    const struct { const char* banner; int kind; const char* name; const char* version; } table[] = {
        {"ffmpeg version 0.8, Copyright (c) 2000-2011", 1, "FFmpeg", "0.8"},
        {"MEncoder SVN-r33251-4.5.2 (C) 2000-2011 MPlayer Team", 2, "MEncoder", "SVN-r33251-4.5.2"},
        {"mkvmerge v4.8.0 ('I Got The...') built on Jun  5 2011", 5, "mkvmerge", "4.8.0"},
        {"  MEncoder SVN-r1 (C)", 0, "", ""},
        {"something else", 0, "", ""},
    };
    int n = 0;
    for (const auto& row : table) {
        FFmpegX e;
        const std::string tool = MakeTool(dir, "tool" + std::to_string(n++), std::string("echo \"") + row.banner + "\"");
        e.SetCore(tool);
        EXPECT_EQ(e.Core(), tool);
        EXPECT_EQ(e.CoreStatus(), row.kind) << row.banner;
        EXPECT_EQ(e.CoreName(), row.name);
        EXPECT_EQ(e.CoreVersion(), row.version);
    }
    FFmpegX e;
    e.SetCore(dir.file("tool0"));
    e.SetCore(dir.file("missing"));
    EXPECT_EQ(e.Core(), dir.file("tool0"));  // a missing file leaves the path
    EXPECT_EQ(e.CoreStatus(), 0);
}

TEST(ToolRecognition, FormatAndCodecListsFromListings) {
    TempDir dir;
    const std::string tool = MakeTool(dir, "ff",
        "case \"$1\" in\n"
        "-formats) printf 'File formats:\\n D. = Demuxing supported\\n .E = Muxing supported\\n --\\n"
        " DE avi             AVI\\n  E mp4             MP4\\n DE image2pipe       piped\\n D  aac   raw\\n';;\n"
        "-codecs) printf 'Codecs:\\n DEVSDT libx264   H.264\\n DEA    aac    AAC\\n D A    mp3  MP3\\n"
        " DES    ass    ASS\\nBitstream filters:\\n DEV    late  x\\n';;\n"
        "*) echo 'FFmpeg version 0.8, Copyright';;\nesac");
    FFmpegX e;
    e.SetCore(tool);
    EXPECT_EQ(e.CoreStatus(), 1);
    EXPECT_EQ(e.CoreFormats(), "AVI|MP4");
    EXPECT_EQ(e.CoreVideoCodec(), "COPY|LIBX264");
    EXPECT_EQ(e.CoreAudioCodec(), "COPY|AAC");
    EXPECT_EQ(e.CoreSubtitleCodec(), "COPY|ASS");
    // Another tool leaves the lists of the last FFmpeg.
    e.SetCore(MakeTool(dir, "me", "echo 'MEncoder 1.0 (x)'"));
    EXPECT_EQ(e.CoreStatus(), 2);
    EXPECT_EQ(e.CoreFormats(), "AVI|MP4");
}

TEST(ToolRecognition, InstalledFfmpeg) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    FFmpegX e;
    e.SetCore(Ffmpeg());
    EXPECT_EQ(e.CoreStatus(), 1);
    EXPECT_EQ(e.CoreName(), "FFmpeg");
    // The translated banner ends the version with a comma, as the old tool did.
    EXPECT_FALSE(e.CoreVersion().empty());
    EXPECT_EQ(e.CoreVersion().find(' '), std::string::npos) << e.CoreVersion();
    EXPECT_NE(e.CoreFormats().find("MP4"), std::string::npos);
    EXPECT_EQ(e.CoreFormats().find("PIPE"), std::string::npos);
    EXPECT_NE(e.CoreVideoCodec().find("|LIBX264"), std::string::npos) << e.CoreVideoCodec();
    EXPECT_EQ(e.CoreVideoCodec().rfind("COPY|", 0), 0u);
}

TEST(MediaProbe, GeneratedClipsAndANonMediaFile) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    TempDir dir;
    FFmpegX e;
    e.SetCore(Ffmpeg());
    int infoEvents = 0;
    e.FileInfoChange.Connect([&] { ++infoEvents; });

    const std::string both = dir.file("both.mp4");
    vyx::testing::ClipSpec spec;
    spec.audioStreams = 2;
    ASSERT_TRUE(vyx::testing::MakeClip(both, spec));
    e.SetFilename(both);
    EXPECT_EQ(infoEvents, 1);
    EXPECT_NEAR(e.Duration(), 2.0, 0.1);
    EXPECT_EQ(e.SourceFormat(), "mp4");
    EXPECT_EQ(e.SourceSuffix(), "mp4");
    EXPECT_EQ(e.VideoWidth(), 160);
    EXPECT_EQ(e.VideoHeight(), 120);
    EXPECT_FLOAT_EQ(e.FrameRate(), 25.0f);
    EXPECT_EQ(e.VideoStreamCount(), 1);
    EXPECT_EQ(e.AudioStreamCount(), 2);
    EXPECT_EQ(e.DefaultVideoStream(), "0.0");
    EXPECT_EQ(e.DefaultAudioStream(), "0.1");
    EXPECT_EQ(e.AudioSampleRate(), 44100);
    EXPECT_FLOAT_EQ(e.AudioChannels(), 2.0f);
    EXPECT_NE(e.FileInfo().find(", 00:00:02.0"), std::string::npos) << e.FileInfo();
    EXPECT_NE(e.FileInfo().find("160x120"), std::string::npos);
    EXPECT_NE(e.StreamInfo().find("\r\n\r\nStream#0.0"), std::string::npos) << e.StreamInfo();
    EXPECT_NEAR(e.Max(), 2.0, 0.1);

    const std::string mono = dir.file("mono.mkv");
    spec = {};
    spec.audioChannels = 1;
    ASSERT_TRUE(vyx::testing::MakeClip(mono, spec));
    e.SetFilename(mono);
    EXPECT_EQ(e.SourceFormat(), "mkv");
    EXPECT_FLOAT_EQ(e.AudioChannels(), 1.0f);  // mono is one channel

    const std::string silent = dir.file("silent.avi");
    spec = {};
    spec.audioStreams = 0;
    ASSERT_TRUE(vyx::testing::MakeClip(silent, spec));
    e.SetFilename(silent);
    EXPECT_EQ(e.AudioStreamCount(), 0);
    EXPECT_EQ(e.AudioCodec(), "");
    EXPECT_EQ(e.DefaultAudioStream(), "");
    EXPECT_EQ(e.SourceFormat(), "avi");

    const std::string text = dir.file("notes.txt");
    WriteText("not media", text, false);
    e.SetFilename(text);
    EXPECT_EQ(e.VideoStreamCount(), 0);
    EXPECT_FLOAT_EQ(e.Duration(), 0.0f);
    EXPECT_EQ(e.FileInfo(), "11B");
}

TEST(EngineRun, RealConversionEventOrder) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    TempDir dir;
    const std::string in = dir.file("in.mp4"), out = dir.file("out.avi");
    ASSERT_TRUE(vyx::testing::MakeClip(in));
    FFmpegX e;
    e.SetCore(Ffmpeg());
    e.SetFilename(in);
    e.SetOutputDir(dir.path());
    e.SetForceOutputFileName(out);
    e.SetCommandLine(Conversion(in, out));
    e.SetStatusRefreshInterval(1);
    Log log(e);
    e.StartProcess();
    ASSERT_GE(log.lines.size(), 5u);
    EXPECT_EQ(log.lines[0], "FileInfoChange");  // the build probes what the tool reads
    EXPECT_EQ(log.lines[1], "Starting:" + in);
    EXPECT_EQ(log.lines[2], "Processing:" + in);
    EXPECT_GT(log.pipes, 0);
    EXPECT_EQ(log.lines[log.lines.size() - 2], "Complete:" + out);
    EXPECT_EQ(log.lines.back(), "Progress:0,0,0,,,T");
    EXPECT_GT(GetFileSizeBytes(out), 1024u);
    EXPECT_FALSE(e.Processing());
    EXPECT_EQ(e.EndTime().size(), 8u);
    EXPECT_EQ(e.TwoPassStatus(), "0");
}

TEST(EngineRun, UserCommandLineVerdicts) {
    TempDir dir;
    FFmpegX e;
    e.SetOnlyUseExtCommandLine(true);
    Log log(e);
    e.SetCommandLine(vyx::platform::process::JoinCommandLine({dir.file("no-such-tool")}));
    e.StartProcess();
    EXPECT_EQ(log.Statuses("Complete"), std::vector<std::string>{});
    EXPECT_EQ(log.Statuses("Error"), std::vector<std::string>{"Error:无法创建进程"});
    EXPECT_EQ(log.lines.back(), "Progress:0,0,0,,,T");

    log.lines.clear();
    e.SetCommandLine(vyx::platform::process::JoinCommandLine({MakeTool(dir, "ok", "echo done")}));
    e.StartProcess();
    EXPECT_EQ(log.Statuses("Complete"), std::vector<std::string>{"Complete:"});
}

TEST(EngineRun, SilentToolWithoutWindowsAndAnOutsidePriorityChange) {
    // No windows and no host pump: the read sleeps through the tool's quiet
    // stretches. The tool lowers its own priority in the middle; the engine
    // follows it once and tells the host. The tool goes on only once the
    // host was told (or, should it never be, after a guard's long wait): a
    // tool that has ended is no longer looked at.
    TempDir dir;
    FFmpegX e;
    e.SetOnlyUseExtCommandLine(true);
    e.SetPriority(32);
    Log log(e);
    const std::string seen = dir.file("seen");
    std::vector<std::int32_t> changes;
    e.PriorityChanged.Connect([&](std::int32_t cls) {
        changes.push_back(cls);
        std::ofstream(seen) << cls;
    });
    std::string console;
    e.PipeChange.Connect([&](const std::string& text) { console += text; });
    e.SetCommandLine(vyx::platform::process::JoinCommandLine({MakeTool(
        dir, "renicer",
        "echo one\nsleep 0.3\nrenice -n 10 $$ >/dev/null\necho two\n"
        "i=0; while [ ! -e '" + seen + "' ] && [ $i -lt 1500 ]; do sleep 0.02; i=$((i+1)); done\n"
        "echo three\necho four")}));
    e.StartProcess();
    EXPECT_EQ(log.Statuses("Complete"), std::vector<std::string>{"Complete:"});
    // Every line reaches the host, in order, however the reads cut them.
    std::size_t at = 0;
    for (const char* line : {"one", "two", "three", "four"}) {
        at = console.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in " << console;
    }
    EXPECT_EQ(changes, std::vector<std::int32_t>{16384});
    EXPECT_EQ(e.Priority(), 16384);
}

TEST(EngineRun, WithoutWindowsOutputGathersUntilALookAndTheEndIsSeenAtOnce) {
    // The next progress report is due long after the tool has ended: its
    // lines wait in the pipe, and its end wakes the job at once.
    TempDir dir;
    FFmpegX e;
    e.SetOnlyUseExtCommandLine(true);
    e.SetStatusRefreshInterval(20000);
    Log log(e);
    std::string console;
    e.PipeChange.Connect([&](const std::string& text) { console += text; });
    e.SetCommandLine(vyx::platform::process::JoinCommandLine(
        {MakeTool(dir, "steady", "for i in 1 2 3 4 5 6; do echo line$i; sleep 0.05; done")}));
    const auto t0 = std::chrono::steady_clock::now();
    e.StartProcess();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10)) << "the end did not cut the sleep short";
    EXPECT_EQ(log.Statuses("Complete"), std::vector<std::string>{"Complete:"});
    std::size_t at = 0;
    for (const char* line : {"line1", "line2", "line3", "line4", "line5", "line6"}) {
        at = console.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in " << console;
    }
    EXPECT_LE(log.pipes, 2) << "six lines 50 ms apart came one wake-up each";
}

TEST(EngineRun, WithoutWindowsOrListenersTheJobLooksOnlyWhenTheToolEnds) {
    // A line the tool prints and then waits: with a listener to the progress
    // it is read at the next report, with no one to hear the reports it waits
    // in the pipe until the job's long look two seconds on. The tool goes on
    // only once the line has come, so neither case waits for a clock of its
    // own. The line comes after the job's first look, which takes what is
    // there before any sleep. The tool notes when it printed the line: on a
    // loaded machine its start alone may take longer than the long look.
    TempDir dir;
    const std::string gate = dir.file("gate"), printed = dir.file("printed");
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    // Should no one read the line, the guard opens the gate late: the test
    // fails instead of hanging. It goes with the tool.
    const std::string tool = MakeTool(dir, "pause",
                                      "(sleep 8; echo late > \"$1\") >/dev/null 2>&1 &\n"
                                      "guard=$!\n"
                                      "trap 'kill $guard 2>/dev/null' EXIT\n"
                                      "sleep 0.5; date +%s%N > \"$2\"; echo first; read go < \"$1\"; echo second");
    for (const bool listening : {true, false}) {
        std::remove(printed.c_str());
        FFmpegX e;
        e.SetOnlyUseExtCommandLine(true);
        e.SetStatusRefreshInterval(100);
        if (listening) e.ProgressChange.Connect([](int, int, int, const std::string&, const std::string&, bool) {});
        const auto t0 = std::chrono::steady_clock::now();
        std::chrono::steady_clock::duration firstAt{};
        std::chrono::system_clock::time_point readAt{};
        e.StatusChange.Connect([&](int status, const std::string& text) {
            if (status != InfoString || text.rfind("first", 0) != 0 || firstAt.count() != 0) return;
            firstAt = std::chrono::steady_clock::now() - t0;
            readAt = std::chrono::system_clock::now();
            // Lets the tool go on: it is waiting to read the gate, or about to.
            for (int tries = 0; tries < 500; ++tries) {
                const int fd = ::open(gate.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    (void)!::write(fd, "go\n", 3);
                    ::close(fd);
                    break;
                }
                ::usleep(10'000);
            }
        });
        e.SetCommandLine(vyx::platform::process::JoinCommandLine({tool, gate, printed}));
        e.StartProcess();
        ASSERT_GT(firstAt.count(), 0) << "the line came as no status";
        long long printedNs = 0;
        std::ifstream(printed) >> printedNs;
        ASSERT_GT(printedNs, 0) << "the tool noted no time";
        const auto waited = readAt - std::chrono::system_clock::time_point(std::chrono::nanoseconds(printedNs));
        // Without a listener the job's first look comes 2 s after the start:
        // a line read well within a second of its printing, or before that
        // look could have come (a loaded machine stalls the job now and
        // then), was read by a report's look.
        if (listening)
            EXPECT_TRUE(waited < std::chrono::milliseconds(1000) || firstAt < std::chrono::milliseconds(1900))
                << "the report's look did not read the line: read "
                << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() << " ms after its printing, "
                << std::chrono::duration_cast<std::chrono::milliseconds>(firstAt).count() << " ms after the start";
        else
            EXPECT_GE(firstAt, std::chrono::milliseconds(1900)) << "the job woke while no one listened";
    }
}

TEST(EngineRun, AProgressLineFollowedBySilenceIsReportedAtTheNextTick) {
    // The tool states its position once and then stays quiet for longer than
    // the report period: a tick that falls in the quiet stretch, when the
    // parser has long emptied its chunk, still reports that position.
    TempDir dir;
    FFmpegX e;
    e.SetOnlyUseExtCommandLine(true);
    e.SetStatusRefreshInterval(300);
    const std::string stated = dir.file("stated");
    std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> reports;
    e.ProgressChange.Connect([&](int v, int m, int f, const std::string&, const std::string&, bool last) {
        reports.emplace_back(std::to_string(v) + "," + std::to_string(m) + "," + std::to_string(f) + "," +
                                 (last ? "T" : "F"),
                             std::chrono::steady_clock::now());
    });
    e.SetCommandLine(vyx::platform::process::JoinCommandLine({MakeTool(
        dir, "onestatus",
        "printf 'frame=   25 fps= 25 q=2.0 size=     100kB time=00:00:01.00 bitrate= 800.0kbits/s\\r'\n"
        "sleep 2\necho done")}));
    e.StartProcess();
    const auto end = std::chrono::steady_clock::now();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().first, "0,0,0,T") << "the end of the run resets the figures";
    // The quiet stretch: from the line (at the start) until "done", two
    // seconds later, then the end; a report there came from a tick between
    // chunks.
    bool inQuiet = false;
    for (const auto& [text, at] : reports)
        if (text == "1,0,25,F" && end - at > std::chrono::milliseconds(300))
            inQuiet = true;
    EXPECT_TRUE(inQuiet) << "no report while the tool was quiet; " << reports.size() << " in all";
}

TEST(EngineRun, HostPumpRunsWhileTheToolIsSilent) {
    // The windows stay alive through a quiet stretch of the tool: the host's
    // pump keeps being called while nothing is printed.
    TempDir dir;
    FFmpegX e;
    e.SetOnlyUseExtCommandLine(true);
    int pumps = 0;
    e.SetMessagePump([&] { ++pumps; });
    Log log(e);
    e.SetCommandLine(vyx::platform::process::JoinCommandLine({MakeTool(dir, "quiet", "sleep 0.4; echo done")}));
    e.StartProcess();
    EXPECT_EQ(log.Statuses("Complete"), std::vector<std::string>{"Complete:"});
    EXPECT_GE(pumps, 4);
}

TEST(EngineRun, OutputSizeRule) {
    TempDir dir;
    const std::string tool = MakeTool(dir, "writer", "head -c \"$1\" /dev/zero > \"$2\"");
    const struct { int bytes; const char* status; } table[] = {
        {1024, "Complete"}, {1023, "Error:已创建文件存在问题"}, {0, "Error:已创建文件存在问题"}};
    for (const auto& row : table) {
        FFmpegX e;
        const std::string out = dir.file("o" + std::to_string(row.bytes) + ".bin");
        e.SetForceOutputFileName(out);
        e.SetCommandLine(vyx::platform::process::JoinCommandLine({tool, std::to_string(row.bytes), out}));
        Log log(e);
        e.StartProcess();
        ASSERT_GE(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[log.lines.size() - 2].rfind(row.status, 0), 0u) << log.lines[log.lines.size() - 2];
    }
    FFmpegX e;  // nothing written at all
    e.SetForceOutputFileName(dir.file("never.bin"));
    e.SetCommandLine(vyx::platform::process::JoinCommandLine({MakeTool(dir, "idle", "true")}));
    Log log(e);
    e.StartProcess();
    EXPECT_EQ(log.Statuses("Error"), std::vector<std::string>{"Error:无法正确创建文件"});
}

TEST(EngineRun, BusyRefusalAndCancelDuringARealConversion) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    TempDir dir;
    const std::string in = dir.file("in.mp4"), out = dir.file("out.avi");
    vyx::testing::ClipSpec spec;
    spec.seconds = 6;
    ASSERT_TRUE(vyx::testing::MakeClip(in, spec));
    FFmpegX e;
    e.SetFilename(in);
    e.SetOutputDir(dir.path());
    e.SetForceOutputFileName(out);
    e.SetCommandLine(Conversion(in, out, true));
    Log log(e);
    int pipes = 0;
    e.PipeChange.Connect([&](const std::string&) {
        if (++pipes == 3) {
            e.StartProcess();  // refused: the running job goes on
            e.CancelProcess();
        }
    });
    e.StartProcess();
    EXPECT_EQ(log.Statuses("Error"), std::vector<std::string>{"Error:正在执行任务"});
    EXPECT_EQ(log.Statuses("Canceled"), std::vector<std::string>{"Canceled:" + in});
    EXPECT_TRUE(log.Statuses("Complete").empty());
    EXPECT_EQ(log.lines.back(), "Progress:0,0,0,,,T");
    EXPECT_FALSE(FileExists(out));  // RemoveFileAfterCanceled
    EXPECT_FALSE(e.Processing());
    EXPECT_FALSE(e.CancelRequested());
}

TEST(EngineRun, HostileFileNameConvertedForReal) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    TempDir dir;
    const std::string name = "a \"q\" & b | $HOME 'x' 中文";
    const std::string in = dir.file(name + ".mp4"), out = dir.file(name + ".avi");
    ASSERT_TRUE(vyx::testing::MakeClip(in));
    FFmpegX e;
    e.SetCore(Ffmpeg());
    e.SetFilename(in);
    // "|" joins several sources in Filename: only the part before it is probed.
    EXPECT_EQ(e.StreamInfo(), "");
    e.SetOutputDir(dir.path());
    e.SetForceOutputFileName(out);
    e.SetCommandLine(Conversion(in, out));
    Log log(e);
    e.StartProcess();
    EXPECT_EQ(log.Statuses("Complete"), std::vector<std::string>{"Complete:" + out});
    EXPECT_GT(GetFileSizeBytes(out), 1024u);
}
