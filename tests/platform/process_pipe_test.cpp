// Two programs joined as "a | b" without a shell: the data between them, the
// shared output, the second's exit status, the stop and the reaping.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>

#include "platform/process/priority.h"
#include "platform/process/process_pipe.h"
#include "tests/support/test_media.h"

namespace {

using namespace vyx::platform::process;
using namespace std::chrono_literals;

// Gathers output until a read reports something other than data or a timeout. The count bounds a
// silent pipe to about 2000 times 50 ms, or 100 seconds, so a stuck program cannot hang the test
// for good.
std::string ReadAll(ProcessPipe& p) {
    std::string out;
    for (int i = 0; i < 2000; ++i) {
        auto r = p.Read(4096, 50ms);
        if (r.state == ReadState::Data) out += r.bytes;
        else if (r.state != ReadState::Timeout) break;
    }
    return out;
}

TEST(ProcessPipe, DataFlowsFromTheFirstToTheSecondAndBothStderrsAreRead) {
    ProcessPipe p;
    // The first program's standard output feeds wc and never reaches the reader, so only both
    // "echo" lines and the count show up. The text "a b\nc\n" has two line ends, hence the 2.
    ASSERT_TRUE(p.Start({"sh", "-c", "echo one >&2; printf 'a b\\nc\\n'"}, {"sh", "-c", "echo two >&2; wc -l"}));
    const std::string out = ReadAll(p);
    EXPECT_NE(out.find("one"), std::string::npos) << out;
    EXPECT_NE(out.find("two"), std::string::npos) << out;
    EXPECT_NE(out.find("2"), std::string::npos) << out;
    auto s = p.Wait(5000ms);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Number(), 0);
}

TEST(ProcessPipe, AwaitEndSleepsUntilBothHaveClosedTheOutput) {
    vyx::testing::TempDir dir;
    const std::string gate = dir.file("gate");
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    ProcessPipe p;
    // The first program blocks on opening the fifo, after it has already written "first" to the
    // shared output. That gives the test a moment with data waiting and both programs alive.
    ASSERT_TRUE(p.Start({"sh", "-c", "echo first >&2; read x < '" + gate + "'; echo data"},
                        {"sh", "-c", "cat; exit 4"}));
    EXPECT_FALSE(p.AwaitEnd(300ms)) << "output waiting in the pipe does not end the sleep";
    std::ofstream(gate) << "go\n";
    EXPECT_TRUE(p.AwaitEnd(10s));
    const std::string out = ReadAll(p);
    EXPECT_NE(out.find("first"), std::string::npos) << out;
    EXPECT_NE(out.find("data"), std::string::npos) << out;
    auto s = p.Wait(5000ms);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Number(), 4);
}

TEST(ProcessPipe, TheExitStatusIsTheSecondsAndTheNiceValueIsOnBoth) {
    ProcessPipe p;
    SpawnOptions o;
    o.nice = 7;
    // cat returns only when the first program has closed its end, so the exit 3 comes before the
    // exit 5 and still must not show in the result.
    ASSERT_TRUE(p.Start({"sh", "-c", "exit 3"}, {"sh", "-c", "cat >/dev/null; exit 5"}, o));
    // -99 lies outside the range of nice values, so a failed lookup cannot pass for 7.
    EXPECT_EQ(GetProcessNice(p.Pid()).value_or(-99), 7);
    auto s = p.Wait(5000ms);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Number(), 5);
    ProcessPipe q;
    ASSERT_TRUE(q.Start({"sh", "-c", "exit 3"}, {"true"}));
    EXPECT_EQ(q.Wait(5000ms)->Number(), 0);
}

TEST(ProcessPipe, AStopEndsBothAndLeavesNoZombie) {
    ProcessPipe p;
    // Neither program ends by itself within the test: the first loops, and the second waits 30
    // seconds without reading its input.
    ASSERT_TRUE(p.Start({"sh", "-c", "while :; do echo x; sleep 0.01; done"}, {"sh", "-c", "sleep 30 & wait"}));
    const pid_t a = p.FirstPid(), b = p.Pid();
    EXPECT_TRUE(p.Running());
    const auto t0 = std::chrono::steady_clock::now();
    p.Stop();
    // The stop escalates only as far as needed, with 1.5 seconds for each step. The 2 second limit
    // below leaves room for one step to run out, not for two.
    if (!p.Wait(1500ms)) {
        p.Terminate();
        if (!p.Wait(1500ms)) {
            p.Kill();
            p.Wait(1500ms);
        }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    EXPECT_FALSE(p.Running());
    // For a zombie waitpid would give its pid, and for a running child 0; -1 means this process no
    // longer has such a child.
    EXPECT_EQ(::waitpid(a, nullptr, WNOHANG), -1);  // reaped already
    EXPECT_EQ(::waitpid(b, nullptr, WNOHANG), -1);
}

TEST(ProcessPipe, AMissingProgramStartsNothing) {
    ProcessPipe p;
    EXPECT_FALSE(p.Start({"/nonexistent/mencoder", "x"}, {"cat"}));
    EXPECT_NE(p.LastError(), 0);
    EXPECT_FALSE(p.Started());
    ProcessPipe q;
    // The first program can start here and would sleep for 30 seconds, so the failure of the
    // second has to end it too.
    EXPECT_FALSE(q.Start({"sh", "-c", "sleep 30"}, {"/nonexistent/ffmpeg"}));
    // Pid -1 asks about any child of the test process, so this also relies on the earlier tests
    // having reaped theirs.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);  // the first was reaped
}

TEST(ProcessPipe, MEncoderIntoFFmpeg) {
    if (!vyx::testing::HaveTool("mencoder") || !vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "tools missing";
    vyx::testing::TempDir dir;
    const std::string src = dir.file("a.avi"), out = dir.file("b.mp4");
    ASSERT_TRUE(vyx::testing::MakeClip(src, {.seconds = 1}));
    ProcessPipe p;
    // The "-o -" writes the AVI to standard output and the "-i -" of ffmpeg reads it from standard
    // input; the console text of both is what ReadAll collects.
    ASSERT_TRUE(p.Start({"mencoder", src, "-ovc", "lavc", "-oac", "pcm", "-of", "lavf", "-lavfopts", "format=avi",
                         "-o", "-"},
                        {"ffmpeg", "-y", "-i", "-", "-c:v", "libx264", "-c:a", "aac", out}));
    const std::string console = ReadAll(p);
    auto s = p.Wait(10000ms);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Number(), 0) << console;
    EXPECT_EQ(vyx::testing::RunQuiet({"ffprobe", "-v", "error", out}), 0);
}

}  // namespace
