// A tool that failed is never reported as finished: its write errors, its exit
// status, a full disk for real, and a program stopped by a signal while its
// tool runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "engine/tool_failure.h"
#include "platform/process/command_line.h"
#include "platform/process/end_with_program.h"
#include "tests/support/test_media.h"

using namespace vyx::engine;
using vyx::platform::process::ExitStatus;
using vyx::platform::process::JoinCommandLine;
using vyx::testing::TempDir;

namespace {

const std::string kDiskFull = "磁盘空间不足，输出文件没有完整写入";
const std::string kNotWritable = "输出文件夹无法写入（没有写入权限或为只读）";
const std::string kUnreadable = "无法读取来源文件";
const std::string kWriteFailed = "写入输出文件时出错，输出文件没有完整写入";

std::string MakeTool(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.file(name);
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The statuses of a run, in order, as "Word:text".
void Record(FFmpegX& e, std::vector<std::string>& into) {
    e.StatusChange.Connect([&into](int s, const std::string& t) { into.push_back(GetStatusString(s) + ":" + t); });
}

std::vector<std::string> Only(const std::vector<std::string>& statuses, const std::string& word) {
    std::vector<std::string> out;
    for (const auto& s : statuses)
        if (s.rfind(word + ":", 0) == 0) out.push_back(s.substr(word.size() + 1));
    return out;
}

// Whether a process has ended: gone from the table, or a zombie.
bool Gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return true;
    std::string all((std::istreambuf_iterator<char>(stat)), {});
    const auto paren = all.rfind(')');
    return paren != std::string::npos && paren + 2 < all.size() && all[paren + 2] == 'Z';
}

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

TEST(ToolFailure, ConsoleLinesNameTheirCause) {
    const std::string in = "/v/in.mp4", out = "/o/out.mp4";
    const struct {
        const char* line;
        ToolFailure cause;
    } table[] = {
        // ffmpeg 5.1 into a full disk: it exits 0 after these.
        {"Error writing trailer of /o/out.mp4: No space left on device", ToolFailure::DiskFull},
        {"av_interleaved_write_frame(): No space left on device", ToolFailure::DiskFull},
        {"Error closing file /o/out.mp4: Disk quota exceeded", ToolFailure::DiskFull},
        {"av_interleaved_write_frame(): Input/output error", ToolFailure::WriteFailed},
        {"Error muxing a packet for output file #0", ToolFailure::WriteFailed},
        {"Error writing trailer of /o/out.mp4: Invalid argument", ToolFailure::WriteFailed},
        {"/o/out.mp4: Permission denied", ToolFailure::FolderNotWritable},
        {"/o/out.mp4: Read-only file system", ToolFailure::FolderNotWritable},
        {"/o/out.mp4: No such file or directory", ToolFailure::FolderNotWritable},
        {"/v/in.mp4: Permission denied", ToolFailure::SourceUnreadable},
        {"/v/in.mp4: Input/output error", ToolFailure::SourceUnreadable},
        {"/v/in.mp4: Invalid data found when processing input", ToolFailure::SourceUnreadable},
        // A path that names neither file, and ordinary lines, name nothing.
        {"/home/u/.mplayer/config: No such file or directory", ToolFailure::None},
        {"frame=  111 fps= 92 q=2.0 size=       0kB time=00:00:04.71 bitrate=   0.1kbits/s", ToolFailure::None},
        {"Output #0, mp4, to '/o/out.mp4':", ToolFailure::None},
        {"Invalid data found when processing input", ToolFailure::None},
    };
    for (const auto& row : table) EXPECT_EQ(ClassifyToolLine(row.line, in, out), row.cause) << row.line;
    // The output's name begins with the source's: the longer name decides.
    EXPECT_EQ(ClassifyToolLine("/v/in.mp4.avi: Permission denied", in, "/v/in.mp4.avi"),
              ToolFailure::FolderNotWritable);
}

TEST(ToolFailure, ExitStatusAndTheWatchOverChunks) {
    const auto exited = [](int code) { return std::optional<ExitStatus>(ExitStatus{true, code, false, 0}); };
    EXPECT_EQ(ClassifyToolExit(exited(0), "/usr/bin/ffmpeg"), ToolFailure::None);
    EXPECT_EQ(ClassifyToolExit(exited(1), "/usr/bin/ffmpeg"), ToolFailure::ExitCode);
    EXPECT_EQ(ClassifyToolExit(exited(1), "/usr/bin/mkvmerge"), ToolFailure::None);  // warnings only
    EXPECT_EQ(ClassifyToolExit(exited(2), "/usr/bin/mkvmerge"), ToolFailure::ExitCode);
    EXPECT_EQ(ClassifyToolExit(exited(-1), "/usr/bin/ffmpeg"), ToolFailure::None);  // reaped elsewhere: not known
    EXPECT_EQ(ClassifyToolExit(std::nullopt, "/usr/bin/ffmpeg"), ToolFailure::None);
    const std::optional<ExitStatus> killed = ExitStatus{false, 0, true, 9};
    EXPECT_EQ(ClassifyToolExit(killed, "/usr/bin/ffmpeg"), ToolFailure::ExitCode);
    EXPECT_EQ(ToolFailureText(ToolFailure::ExitCode, exited(3)), "转换程序出错退出，退出代码: 3");
    EXPECT_EQ(ToolFailureText(ToolFailure::ExitCode, killed), "转换程序被中止，信号: 9");

    // The line comes cut at any byte, after a progress line ended by CR alone;
    // a full disk outweighs the failed trailer seen after it.
    const std::string text = "frame=1 size=0kB time=00:00:01.00\rav_interleaved_write_frame(): No space left on device\r\n"
                             "Error muxing a packet for output file #0\r\n";
    for (std::size_t cut = 1; cut < text.size(); cut += 7) {
        ToolFailureWatch watch("/v/in.mp4", "/o/out.mp4");
        watch.Feed(text.substr(0, cut));
        watch.Feed(text.substr(cut));
        EXPECT_EQ(watch.Cause(), ToolFailure::DiskFull) << cut;
    }
    ToolFailureWatch last("/v/in.mp4", "/o/out.mp4");
    last.Feed("/o/out.mp4: Permission denied");  // no line end: the flush takes it
    EXPECT_EQ(last.Cause(), ToolFailure::None);
    last.Flush();
    EXPECT_EQ(last.Cause(), ToolFailure::FolderNotWritable);
}

// The reason is the line that says why, as the tools print it around the
// closing lines that only sum a failure up.
TEST(ToolFailure, TheReasonIsTheLineThatSaysWhy) {
    const struct {
        const char* text;
        const char* reason;
    } rows[] = {
        {"[mp4 @ 0x55a1] Could not find tag for codec mpeg4 in stream #0, codec not currently supported in container\n"
         "Could not write header for output file #0 (incorrect codec parameters ?): Invalid argument\n"
         "Error initializing output stream 0:1 -- \n[aac @ 0x55a2] Qavg: nan\nConversion failed!\n",
         "Could not find tag for codec mpeg4 in stream #0, codec not currently supported in container"},
        // Nested prefixes go too; a summing line alone is the reason.
        {"[swscaler @ 0x1] [swscaler @ 0x2] deprecated pixel format used\n", "deprecated pixel format used"},
        {"Could not write header for output file #0 (incorrect codec parameters ?): Invalid argument\n",
         "Could not write header for output file #0 (incorrect codec parameters ?): Invalid argument"},
        // A later plain line is a reason of its own.
        {"[mp4 @ 0x1] warning one\nnote\n/o/out.mp4: Permission denied\n", "/o/out.mp4: Permission denied"},
        {"[NULL @ 0x55] Unable to find a suitable output format for 'x.jpg'\n", "Unable to find a suitable output format for 'x.jpg'"},
    };
    for (const auto& row : rows) {
        ToolFailureWatch watch("/v/in.mp4", "/o/out.mp4");
        watch.Feed(row.text);
        watch.Flush();
        EXPECT_EQ(watch.LastReason(), row.reason) << row.text;
    }
}

TEST(ToolFailure, AFailedToolEndsInAnErrorAndLeavesNoOutput) {
    // Each stand-in writes its output, prints a line and ends: a failing one
    // 5000 bytes (above the size that counts as a result), a complete one a
    // whole clip (the output check refuses bytes that are no media).
    TempDir dir;
    const std::string source = dir.file("in.mp4");
    std::ofstream(source) << "source bytes";
    const std::string clip = dir.file("clip.mp4");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, vyx::testing::SizedClip(1, 160, 120)));
    const struct {
        const char* name;
        std::string body;  // $1 the source, $2 the output
        std::string error;  // "" for a complete run
    } table[] = {
        {"ffmpeg", "echo \"Error writing trailer of $2: No space left on device\" >&2; exit 0", kDiskFull},
        {"ffmpeg", "echo 'av_interleaved_write_frame(): Input/output error'; exit 0", kWriteFailed},
        {"ffmpeg", "echo \"$2: Permission denied\"; exit 1", kNotWritable},
        {"ffmpeg", "echo \"$1: Input/output error\"; exit 1", kUnreadable},
        {"ffmpeg", "exit 1", "转换程序出错退出，退出代码: 1"},
        // The tool's own reason follows the exit code; progress and closing words are no reason.
        {"ffmpeg", "echo \"Unknown encoder 'libopencore_amrnb'\" >&2; exit 1",
         "转换程序出错退出，退出代码: 1（Unknown encoder 'libopencore_amrnb'）"},
        {"ffmpeg",
         "printf 'frame=1 size=0kB time=00:00:01.00\\r[dv @ 0x1] Cannot initialize DV format!\\n"
         "Error initializing output stream 0:0 -- \\nConversion failed!\\n\\nExiting...\\n' >&2; exit 1",
         "转换程序出错退出，退出代码: 1（Cannot initialize DV format!）"},
        // A component's message before the closing line that only sums it up comes first.
        {"mencoder",
         "printf '[mp2 @ 0x1]Channel layout not supported\\nCould not open codec mp2.\\n\\nExiting...\\n'; exit 1",
         "转换程序出错退出，退出代码: 1（Channel layout not supported；Could not open codec mp2.）"},
        {"ffmpeg", "kill -9 $$", "转换程序被中止，信号: 9"},
        {"mkvmerge", "echo 'Warning: odd timestamps'; exit 1", ""},
        {"ffmpeg", "exit 0", ""},
        // A tool that ends well after writing bytes that are no media.
        {"ffmpeg", "exit 0", "输出文件无法打开：Invalid data found when processing input"},
    };
    int n = 0;
    for (const auto& row : table) {
        const std::string out = dir.file("out" + std::to_string(n) + ".mp4");
        const std::string tool = MakeTool(dir, std::string(row.name) + std::to_string(n++),
                                          (row.error.empty() ? "cp '" + clip + "' \"$2\"\n"
                                                             : std::string("head -c 5000 /dev/zero > \"$2\"\n")) +
                                              row.body);
        FFmpegX e;
        e.SetFilename(source);
        e.SetForceOutputFileName(out);
        e.SetCommandLine(JoinCommandLine({tool, source, out}));
        std::vector<std::string> statuses;
        Record(e, statuses);
        e.StartProcess();
        if (row.error.empty()) {
            EXPECT_EQ(Only(statuses, "Complete"), std::vector<std::string>{out}) << row.body;
            EXPECT_TRUE(Only(statuses, "Error").empty()) << row.body;
            EXPECT_TRUE(FileExists(out));
        } else {
            EXPECT_TRUE(Only(statuses, "Complete").empty()) << row.body;
            EXPECT_EQ(Only(statuses, "Error"), std::vector<std::string>{row.error}) << row.body;
            EXPECT_FALSE(FileExists(out)) << row.body;
        }
        EXPECT_FALSE(e.Processing());
    }
    EXPECT_EQ(Read(source), "source bytes");
}

TEST(ToolFailure, AFileTheFailedToolNeverTouchedStaysAndAUserLineFailsToo) {
    TempDir dir;
    const std::string out = dir.file("earlier.mp4");
    std::ofstream(out) << std::string(4096, 'e');
    const utimbuf old{1'000'000'000, 1'000'000'000};
    ASSERT_EQ(::utime(out.c_str(), &old), 0);
    FFmpegX e;
    e.SetOverwrite(true);
    e.SetForceOutputFileName(out);
    e.SetCommandLine(JoinCommandLine({MakeTool(dir, "ffmpeg", "echo \"$1: Permission denied\"; exit 1"), out}));
    std::vector<std::string> statuses;
    Record(e, statuses);
    e.StartProcess();
    ASSERT_EQ(e.OutputFileName(), out);
    EXPECT_EQ(Only(statuses, "Error"), std::vector<std::string>{kNotWritable});
    EXPECT_EQ(Read(out), std::string(4096, 'e'));

    // The user's own line has no known output, but its failure is no success.
    FFmpegX user;
    user.SetOnlyUseExtCommandLine(true);
    user.SetCommandLine(JoinCommandLine({MakeTool(dir, "full", "echo 'av_interleaved_write_frame(): No space left on device'")}));
    std::vector<std::string> userStatuses;
    Record(user, userStatuses);
    user.StartProcess();
    EXPECT_TRUE(Only(userStatuses, "Complete").empty());
    EXPECT_EQ(Only(userStatuses, "Error"), std::vector<std::string>{kDiskFull});
}

namespace {

// Runs `body` in a child process and returns its lines (written to `report`)
// and its wait status. Exit code 77 means the child could not set up.
struct ChildRun {
    int status = 0;
    std::vector<std::string> lines;
};

ChildRun InChild(const std::function<void(std::ostream& report)>& body, pid_t* childPid = nullptr,
                 const std::function<void(pid_t)>& whileRunning = {}) {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::ostringstream report;
        int code = 0;
        try {
            body(report);
        } catch (int c) {
            code = c;
        }
        const std::string text = report.str();
        (void)!::write(fds[1], text.data(), text.size());
        ::_exit(code);
    }
    ::close(fds[1]);
    if (childPid) *childPid = pid;
    if (whileRunning) whileRunning(pid);
    std::string text;
    char buf[4096];
    for (ssize_t r; (r = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(r));
    ::close(fds[0]);
    ChildRun run;
    ::waitpid(pid, &run.status, 0);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

}  // namespace

TEST(ToolFailure, ARealConversionIntoAFullDiskFails) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    TempDir dir;
    const std::string source = dir.file("in.mp4"), full = dir.file("full");
    const vyx::testing::ClipSpec spec = vyx::testing::SizedClip(4, 320, 240);
    ASSERT_TRUE(vyx::testing::MakeClip(source, spec));
    const std::string before = Read(source);
    ASSERT_EQ(::mkdir(full.c_str(), 0755), 0);
    const std::string out = full + "/out.mp4";
    // A mount namespace of its own, where a disk of 64 KiB is mounted.
    const ChildRun run = InChild([&](std::ostream& report) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0)
            throw 77;
        FFmpegX e;
        e.SetCore("/usr/bin/ffmpeg");
        e.SetFilename(source);
        e.SetForceOutputFileName(out);
        e.SetCommandLine(JoinCommandLine(
            {"/usr/bin/ffmpeg", "-nostdin", "-y", "-i", source, "-c:v", "mpeg4", "-b:v", "4M", "-f", "mp4", out}));
        e.StatusChange.Connect([&](int s, const std::string& t) {
            if (s == Complete || s == Error) report << GetStatusString(s) << ":" << t << "\n";
        });
        e.StartProcess();
        report << "exists:" << (FileExists(out) ? "yes" : "no") << "\n";
        // The program's own binary copy into the same disk.
        const std::string joined = full + "/joined.mp4";
        e.SetForceOutputFileName(joined);
        e.SetCommandLine(JoinCommandLine({"copy", "/b", source, "+", source, "+", source, joined}));
        e.StartProcess();
        report << "exists:" << (FileExists(joined) ? "yes" : "no") << "\n";
    });
    ASSERT_TRUE(WIFEXITED(run.status));
    if (WEXITSTATUS(run.status) == 77) GTEST_SKIP() << "no mount namespace with a small tmpfs here";
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{"Error:" + kDiskFull, "exists:no", "Error:" + kDiskFull, "exists:no"}));
    EXPECT_EQ(Read(source), before);
}

// A subtitle conversion onto a full disk names the disk, as a media job does,
// and leaves no file.
TEST(ToolFailure, ASubtitleConversionIntoAFullDiskNamesTheDisk) {
    TempDir dir;
    const std::string source = dir.file("in.srt"), full = dir.file("full");
    {
        std::ofstream in(source, std::ios::binary);
        // About 200 KiB of SubRip: more than the disk holds.
        for (int i = 0; i < 3000; ++i)
            in << i + 1 << "\r\n00:00:" << (i % 60 < 10 ? "0" : "") << i % 60 << ",000 --> 00:00:" << (i % 60 < 10 ? "0" : "")
               << i % 60 << ",500\r\n第" << i << "行：一段足够长的字幕文字，让输出超过磁盘的大小\r\n\r\n";
    }
    ASSERT_EQ(::mkdir(full.c_str(), 0755), 0);
    const std::string out = full + "/out.srt";
    const ChildRun run = InChild([&](std::ostream& report) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0)
            throw 77;
        FFmpegX e;
        e.SetSubtitleEncodeFormat(1);
        e.StatusChange.Connect([&](int s, const std::string& t) {
            if (s == Complete || s == Error) report << GetStatusString(s) << ":" << t << "\n";
        });
        const bool converted = e.ConvertSubtitle({source}, out);
        report << "result:" << (converted ? "true" : "false") << "\n";
        report << "exists:" << (FileExists(out) ? "yes" : "no") << "\n";
    });
    ASSERT_TRUE(WIFEXITED(run.status));
    if (WEXITSTATUS(run.status) == 77) GTEST_SKIP() << "no mount namespace with a small tmpfs here";
    EXPECT_EQ(run.lines, (std::vector<std::string>{"Error:" + kDiskFull, "result:false", "exists:no"}));
}

namespace {

// A job on `tool` (its arguments `mark` and `out`) in a child process that
// `prepare` sets up first; once the file `started` has text, the child gets
// `sig`. The child's run and the tool's process id (from mark + ".tool").
struct SignalledJob {
    ChildRun run;
    pid_t toolPid = 0;
};
SignalledJob RunJobAndSignal(const std::string& tool, const std::string& mark, const std::string& out,
                             const std::string& started, int sig, const std::function<void()>& prepare = {}) {
    SignalledJob job;
    job.run = InChild(
        [&](std::ostream&) {
            if (prepare) prepare();
            FFmpegX e;
            e.SetForceOutputFileName(out);
            e.SetCommandLine(JoinCommandLine({tool, mark, out}));
            e.StartProcess();
            throw 3;  // the job ended before the signal
        },
        nullptr,
        [&](pid_t child) {
            EXPECT_TRUE(WaitFor([&] { return !Read(started).empty(); }, std::chrono::seconds(20)));
            job.toolPid = std::atoi(Read(mark + ".tool").c_str());
            ::kill(child, sig);
        });
    return job;
}

}  // namespace

// A program killed outright (no handler of its own can run) takes its tool
// with it: the tool started through the process layer ends when its
// starter does.
TEST(ToolFailure, TheToolEndsWithAProgramKilledOutright) {
    TempDir dir;
    const std::string mark = dir.file("mark"), out = dir.file("out.bin");
    const std::string tool = MakeTool(dir, "ffmpeg",
                                      "echo $$ > \"$1.tool\"\n"
                                      "while :; do head -c 100 /dev/zero >> \"$2\"; sleep 0.05; done");
    const SignalledJob job = RunJobAndSignal(tool, mark, out, mark + ".tool", SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(job.run.status)) << job.run.status;
    EXPECT_EQ(WTERMSIG(job.run.status), SIGKILL);
    ASSERT_GT(job.toolPid, 0);
    // The tool was the killed process's child: no one here reaps it; Gone
    // counts a zombie as ended.
    EXPECT_TRUE(WaitFor([&] { return Gone(job.toolPid); }, std::chrono::seconds(10)))
        << "tool " << job.toolPid << " runs on";
}

TEST(ToolFailure, TheToolEndsWithItsProgramAndItsPartialOutputGoes) {
    // The child runs a job on a tool that writes part of its output, starts a
    // process of its own and waits; the child is then stopped by a signal.
    TempDir dir;
    const std::string tool = MakeTool(dir, "ffmpeg",
                                      "echo $$ > \"$1.tool\"\n"
                                      "head -c 5000 /dev/zero > \"$2\"\n"
                                      "sleep 60 &\n"
                                      "echo $! > \"$1.sleeper\"\n"
                                      "echo started\n"
                                      "wait");
    // Processes orphaned by the child come to this one, which reaps them.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        const std::string mark = dir.file("mark" + std::to_string(sig)), out = dir.file("out" + std::to_string(sig));
        const SignalledJob job = RunJobAndSignal(tool, mark, out, mark + ".sleeper", sig, [] {
            // A test started in the background may have SIGINT ignored,
            // which the handlers keep as it is.
            for (const int s : {SIGTERM, SIGINT, SIGHUP}) ::signal(s, SIG_DFL);
            vyx::platform::process::EndWithProgramOnSignals();
        });
        const pid_t toolPid = job.toolPid, sleeperPid = std::atoi(Read(mark + ".sleeper").c_str());
        ASSERT_TRUE(WIFSIGNALED(job.run.status)) << sig << " status " << job.run.status;
        EXPECT_EQ(WTERMSIG(job.run.status), sig);
        ASSERT_GT(toolPid, 0);
        ASSERT_GT(sleeperPid, 0);
        const bool ended = WaitFor(
            [&] {
                while (::waitpid(-1, nullptr, WNOHANG) > 0) {
                }
                return Gone(toolPid) && Gone(sleeperPid);
            },
            std::chrono::seconds(10));
        EXPECT_TRUE(ended) << "tool " << toolPid << " or its child " << sleeperPid << " runs on";
        EXPECT_FALSE(FileExists(out)) << sig;
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}
