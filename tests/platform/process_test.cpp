/*
 * Runs real child processes, mostly small shell scripts, to check how they are started, read, fed,
 * prioritized, stopped and reaped. A child's standard output and error arrive through one pipe;
 * the tests read that pipe in bounded chunks and take the exit status separately by waiting. Fifos
 * hold some scripts at a known point, so that waits can be checked against a child that is surely
 * still alive. Other tests cover splitting and joining command lines, the mapping of priority
 * classes to nice values, and the one-call capture of output with its time and size limits.
 */
#include "platform/process/capture.h"
#include "platform/process/child_process.h"
#include "platform/process/command_line.h"
#include "platform/process/priority.h"
#include "tests/support/test_media.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace vyx::platform::process;
using namespace std::chrono_literals;

namespace {

// Collects output until its end, an error or the limit, and returns what has come so far in each
// case, so callers judge by the text. The limit is looked at between reads, and a silent read can
// therefore overrun it by up to 100 ms.
std::string ReadAll(ChildProcess& child, std::chrono::milliseconds limit = 10s) {
    std::string out;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        ReadResult r = child.Read(256, 100ms);
        if (r.state == ReadState::Data) out += r.bytes;
        if (r.state == ReadState::EndOfOutput || r.state == ReadState::Error) break;
    }
    return out;
}

// A private folder of shell scripts for the child processes to run.
struct ScriptDir {
    // Must stay declared before path, which is initialized from it; members are set up in the
    // order of their declaration.
    vyx::testing::TempDir dir;
    const std::string path = dir.path();
    std::string Script(const std::string& name, const std::string& body, bool executable = true) {
        std::string p = path + "/" + name;
        // The temporary stream closes at the end of this statement. Linux refuses to execute a
        // file that is still open for writing, so the script has to be closed before a child runs
        // it.
        std::ofstream(p) << "#!/bin/sh\n" << body;
        chmod(p.c_str(), executable ? 0755 : 0644);
        return p;
    }
    // A fifo a script waits on until the test writes a line to it.
    std::string Gate() {
        // The name is fixed, so a folder holds one gate: a second call finds the fifo there,
        // mkfifo fails, and the empty string tells the caller.
        const std::string p = path + "/gate";
        return ::mkfifo(p.c_str(), 0600) == 0 ? p : std::string();
    }
};

}  // namespace

TEST(CommandLineSplit, WindowsQuotingRules) {
    struct Case {
        const char* line;
        std::vector<std::string> args;
    };
    // Backslashes are special only in a run that meets a quote. Such a run is halved, and an odd
    // one left over makes the quote literal, while an even run leaves the quote to open or close.
    // So three before a quote give one backslash and a quote character.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"a b  c", {"a", "b", "c"}},
        {R"("a b" c)", {"a b", "c"}},
        {R"(ab"c d"e)", {"abc de"}},
        {R"(a\b\c)", {R"(a\b\c)"}},                 // backslashes literal
        {R"(a\\b)", {R"(a\\b)"}},
        {R"(a\"b)", {R"(a"b)"}},                    // 1 backslash + quote: literal quote
        {R"(a\\"b c")", {R"(a\b c)"}},              // 2 backslashes + quote: 1 + toggle
        {R"(a\\\"b)", {R"(a\"b)"}},                 // 3 -> 1 + literal quote
        {R"("C:\out dir\\" x)", {R"(C:\out dir\)", "x"}},
        {R"("" x "")", {"", "x", ""}},              // empty quoted arguments kept
        {R"("a""b")", {R"(a"b)"}},                  // doubled quote inside quotes
        {R"(-i "in file.avi" -y "out|&$.mp4")", {"-i", "in file.avi", "-y", "out|&$.mp4"}},
        {"\"\xE4\xB8\xAD \xE6\x96\x87\"", {"\xE4\xB8\xAD \xE6\x96\x87"}},
        {"\"unterminated arg", {"unterminated arg"}},
        {"a\nb", {"a\nb"}},                         // only blanks and tabs separate
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

TEST(CommandLineSplit, JoinRoundTrips) {
    // These need care when joined: an empty argument must be quoted to survive, and a backslash at
    // the end of a quoted argument must be doubled or it would escape the closing quote. Two
    // backslashes before a literal quote have to become five. Shell characters have no meaning to
    // the splitter.
    std::vector<std::vector<std::string>> samples = {
        {"ffmpeg", "-i", "a b.avi"},
        {"x", "", "tail\\", "q\"uote", "back\\\\\"slash", "end\\ dir\\"},
        {"$HOME", "|", "&", ";", "`id`", "\xE4\xB8\xAD"},
    };
    for (const auto& s : samples) EXPECT_EQ(SplitCommandLine(JoinCommandLine(s)), s);
}

TEST(Priority, ClassesMapToNiceValues) {
    EXPECT_EQ(NiceForPriority(PriorityClass::Idle), 19);
    EXPECT_EQ(NiceForPriority(PriorityClass::BelowNormal), 10);
    EXPECT_EQ(NiceForPriority(PriorityClass::Normal), 0);
    EXPECT_EQ(NiceForPriority(PriorityClass::AboveNormal), -5);
    EXPECT_EQ(NiceForPriority(PriorityClass::High), -10);
    EXPECT_EQ(NiceForPriority(PriorityClass::RealTime), -20);
    // Nice values between the fixed ones still find a class. 15 is 4 away from Idle's 19 and 5
    // away from BelowNormal's 10, and 8 and 1 likewise go to the class with the closer value.
    EXPECT_EQ(PriorityForNice(15), PriorityClass::Idle);
    EXPECT_EQ(PriorityForNice(8), PriorityClass::BelowNormal);
    EXPECT_EQ(PriorityForNice(1), PriorityClass::Normal);
    EXPECT_EQ(PriorityFromNumber(0x4000), PriorityClass::BelowNormal);
    // An unknown number gives no value instead of falling back to Normal.
    EXPECT_FALSE(PriorityFromNumber(7).has_value());
}

TEST(Priority, LowersChildAndSeesOutsideRenice) {
    ChildProcess child;
    SpawnOptions opt;
    opt.nice = 10;
    ASSERT_TRUE(child.Start({"/bin/sleep", "5"}, opt));
    ASSERT_EQ(GetProcessNice(child.Pid()), 10);
    // an outside renice (here: our own call) is visible
    EXPECT_TRUE(SetProcessNice(child.Pid(), 19));
    EXPECT_EQ(PriorityForNice(*GetProcessNice(child.Pid())), PriorityClass::Idle);
    // raising back needs privilege: refused raises are skipped, not fatal
    if (geteuid() != 0) {
        EXPECT_FALSE(SetProcessNice(child.Pid(), -20));
        EXPECT_EQ(GetProcessNice(child.Pid()), 19);
    }
    child.Kill();
    auto st = child.Wait(5s);
    ASSERT_TRUE(st);
    EXPECT_TRUE(st->signaled);
}

// A thread that keeps starting threads: each new one takes the value of its
// starter, so a single pass over the threads misses those started meanwhile.
TEST(Priority, OwnClassReachesThreadsStartedDuringTheChange) {
    // The change is made in a forked child because an ordinary user cannot take it back, and the
    // test process would keep the lowered priority for the rest of its tests.
    const pid_t pid = fork();
    if (pid == 0) {
        std::atomic<bool> stop{false};
        std::thread spawner([&] {
            while (!stop) std::thread([] { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }).detach();
        });
        // The exit code carries the result to the parent: 2 when the class could not be set, 3
        // when a thread was found above the target priority, and 0 when all rounds held.
        int code = 0;
        for (int round = 0; round < 40 && code == 0; ++round) {
            // Even rounds aim at nice 10 and odd ones at 19, so the two rounds an ordinary user
            // runs, 0 and 1, both go downwards.
            const PriorityClass target = round % 2 ? PriorityClass::Idle : PriorityClass::BelowNormal;
            // Root may go back up between rounds; others only down, so they test the lowerings.
            if (geteuid() != 0 && round > 1) break;
            if (!SetOwnPriorityClass(target)) code = 2;
            // A smaller number means a higher priority: a thread still at 0 in a round that aims
            // at 10 was missed by the change.
            for (int n : OwnThreadNices())
                if (code == 0 && n < NiceForPriority(target)) code = 3;
            // Going back to Normal gives the next round something to lower again.
            if (geteuid() == 0 && code == 0) SetOwnPriorityClass(PriorityClass::Normal);
        }
        // The spawner is stopped and joined first so that no new threads appear; the 20 ms then
        // let the detached ones, which sleep for 3 ms, run out before the process ends.
        stop = true;
        spawner.join();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Leaves without exit handlers or static destructors, which belong to the test program
        // this process was forked from.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ChildProcess, EchoOutputAndExitCode) {
    ChildProcess child;
    ASSERT_TRUE(child.Start({"/bin/echo", "hello world"}));
    EXPECT_EQ(ReadAll(child), "hello world\n");
    auto st = child.Wait(5s);
    ASSERT_TRUE(st);
    EXPECT_TRUE(st->exited);
    EXPECT_EQ(st->code, 0);
}

TEST(ChildProcess, StderrSharesThePipeAndExitStatusIsReported) {
    ScriptDir dir;
    auto script = dir.Script("err.sh", "echo out\necho err 1>&2\nexit 3\n");
    ChildProcess child;
    ASSERT_TRUE(child.Start({script}));
    std::string out = ReadAll(child);
    // Only the presence of both lines is checked, not their order.
    EXPECT_NE(out.find("out\n"), std::string::npos);
    EXPECT_NE(out.find("err\n"), std::string::npos);
    auto st = child.Wait(5s);
    ASSERT_TRUE(st);
    EXPECT_EQ(st->code, 3);
    EXPECT_EQ(st->Number(), 3);
}

TEST(ChildProcess, QOnStdinStopsTheTool) {
    ScriptDir dir;
    // The script exits with 0 only for a line that is exactly "q". If its input merely closed, the
    // loop would end and the exit code would be 9.
    auto script = dir.Script("q.sh",
                             "echo ready\nwhile read -r line; do\n"
                             "  if [ \"$line\" = q ]; then echo stopping; exit 0; fi\ndone\nexit 9\n");
    ChildProcess child;
    ASSERT_TRUE(child.Start({script}));
    // Waiting for "ready" proves the script is up before it is written to, and takes that line out
    // of the output, so the later ReadAll sees "stopping" alone.
    ReadResult r = child.Read(256, 5s);
    ASSERT_EQ(r.state, ReadState::Data);
    EXPECT_EQ(r.bytes, "ready\n");
    // The line end is needed: the shell's read waits for a full line.
    EXPECT_TRUE(child.WriteInput("q\n"));
    EXPECT_EQ(ReadAll(child), "stopping\n");
    auto st = child.Wait(5s);
    ASSERT_TRUE(st);
    EXPECT_EQ(st->code, 0);
}

TEST(ChildProcess, ReadTimesOutWhileSilentAndChunksAreBounded) {
    ScriptDir dir;
    // The pause makes the 10 ms read come back empty-handed. The printf then pads a 0 to 600
    // digits in one write.
    auto script = dir.Script("slow.sh", "sleep 0.3\nprintf '%0600d' 0\n");
    ChildProcess child;
    ASSERT_TRUE(child.Start({script}));
    EXPECT_EQ(child.Read(256, 10ms).state, ReadState::Timeout);
    std::size_t total = 0;
    // With at most 256 bytes a read, 600 bytes take three or more, for example 256, 256 and 88.
    // Only the end of the output may stop the loop, not a timeout or an error.
    while (true) {
        ReadResult r = child.Read(256, 5s);
        if (r.state != ReadState::Data) {
            EXPECT_EQ(r.state, ReadState::EndOfOutput);
            break;
        }
        EXPECT_LE(r.bytes.size(), 256u);
        total += r.bytes.size();
    }
    EXPECT_EQ(total, 600u);
}

TEST(ChildProcess, ReadWithoutTimeLimitSleepsUntilOutputOrItsEnd) {
    ScriptDir dir;
    // printf writes no line end, so each read must deliver a single byte without waiting for a
    // full line.
    auto script = dir.Script("pause.sh", "printf a\nsleep 0.3\nprintf b\n");
    ChildProcess child;
    ASSERT_TRUE(child.Start({script}));
    EXPECT_EQ(child.Read(256, 5s).bytes, "a");
    // A timed read still gives up while the tool is silent; it must not sleep
    // on into the next output.
    EXPECT_EQ(child.Read(256, 10ms).state, ReadState::Timeout);
    ReadResult r = child.Read(256, kNoTimeLimit);
    EXPECT_EQ(r.state, ReadState::Data);
    EXPECT_EQ(r.bytes, "b");
    EXPECT_EQ(child.Read(256, kNoTimeLimit).state, ReadState::EndOfOutput);
    EXPECT_EQ(child.Read(256, kNoTimeLimit).state, ReadState::EndOfOutput) << "a closed output stays at its end";
    auto st = child.Wait(5s);
    ASSERT_TRUE(st);
    EXPECT_EQ(st->code, 0);
}

TEST(ChildProcess, AwaitEndSleepsThroughOutputAndWakesAtTheEnd) {
    ScriptDir dir;
    // The gate holds the child between its output and its end.
    const std::string gate = dir.Gate();
    ASSERT_FALSE(gate.empty());
    // Opening the fifo for reading blocks until a writer opens it, so the script stays alive
    // behind its two lines until the test writes to the gate.
    auto script = dir.Script("talk.sh", "echo one\necho two\nread x < '" + gate + "'\nexit 3\n");
    ChildProcess child;
    ASSERT_TRUE(child.Start({script}));
    // Output waiting in the pipe does not end the sleep: only the time does.
    EXPECT_FALSE(child.AwaitEnd(300ms));
    EXPECT_EQ(child.Read(4096, 0ms).bytes, "one\ntwo\n") << "the output gathered meanwhile";
    EXPECT_EQ(child.Read(4096, 0ms).state, ReadState::Timeout) << "an empty pipe does not block a read without time";
    std::ofstream(gate) << "go\n";
    EXPECT_TRUE(child.AwaitEnd(10s)) << "the end wakes the sleep long before its time";
    EXPECT_FALSE(child.Running()) << "and the child is reaped";
    EXPECT_EQ(child.Status()->code, 3);
    EXPECT_EQ(child.Read(4096, 0ms).state, ReadState::EndOfOutput);
    EXPECT_TRUE(child.AwaitEnd(10s)) << "a read-out child ends every wait at once";
}

TEST(ChildProcess, AwaitEndWaitsForWhatTheChildLeftHoldingItsOutput) {
    ScriptDir dir;
    const std::string gate = dir.Gate();
    ASSERT_FALSE(gate.empty());
    // The child ends at once; what it started keeps the output open until let go.
    auto script = dir.Script("leave.sh", "(read x < '" + gate + "'; echo late) &\necho early\n");
    ChildProcess child;
    ASSERT_TRUE(child.Start({script}));
    // This first wait is ended by the child's own end, although the background subshell still
    // holds the output open. Once that end is known, the later waits depend on the output closing.
    ASSERT_TRUE(child.AwaitEnd(10s));
    EXPECT_EQ(child.Read(4096, 0ms).bytes, "early\n");
    EXPECT_FALSE(child.AwaitEnd(200ms)) << "an ended child whose output is still open makes the wait sleep, not spin";
    std::ofstream(gate) << "go\n";
    EXPECT_TRUE(child.AwaitEnd(10s)) << "the output's last close ends it";
    EXPECT_EQ(ReadAll(child), "late\n");
}

TEST(ChildProcess, ALargerOutputPipeHoldsAFloodUntilTheNextLook) {
    // 300 KB is more than the system's pipe holds: with the default the
    // writer would wait for a read, and the child could not end unread.
    for (const std::size_t bytes : {std::size_t{1} << 20, std::size_t{0}}) {
        ChildProcess child;
        SpawnOptions opt;
        // The larger size, 1 << 20 or 1048576 bytes, holds all 300000 at once; 0 stands for the
        // default pipe.
        opt.outputPipeBytes = bytes;
        ASSERT_TRUE(child.Start({"/bin/sh", "-c", "head -c 300000 /dev/zero"}, opt));
        // The roomy pipe lets the child finish well before 10 seconds. With the default one the
        // wait is meant to run out, so it is kept to 300 ms.
        const bool ended = child.AwaitEnd(bytes ? 10s : 300ms);
        EXPECT_EQ(ended, bytes != 0) << "pipe of " << bytes;
        // Reading empties the pipe and frees a writer that was blocked on it, so the full amount
        // arrives in both cases.
        std::size_t total = 0;
        for (;;) {
            ReadResult r = child.Read(16384, 5s);
            if (r.state != ReadState::Data) break;
            total += r.bytes.size();
        }
        EXPECT_EQ(total, 300000u) << "pipe of " << bytes;
    }
}

TEST(ChildProcess, SignalDeathIsReported) {
    ChildProcess child;
    ASSERT_TRUE(child.Start({"/bin/sleep", "30"}));
    EXPECT_TRUE(child.Running());
    EXPECT_TRUE(child.Terminate());
    auto st = child.Wait(5s);
    ASSERT_TRUE(st);
    EXPECT_TRUE(st->signaled);
    EXPECT_EQ(st->signal, SIGTERM);
    EXPECT_FALSE(child.Running());
    EXPECT_FALSE(child.Kill());  // never signals a reaped pid
}

TEST(ChildProcess, WaitGivesUpAtItsTimeOrReturnsAtTheEnd) {
    ChildProcess child;
    ASSERT_TRUE(child.Start({"/bin/sh", "-c", "sleep 0.3; exit 7"}));
    EXPECT_FALSE(child.Wait(20ms)) << "the child runs on past a short wait";
    EXPECT_TRUE(child.Running());
    auto st = child.Wait(10s);  // returns when the child ends, not after the ten seconds
    ASSERT_TRUE(st);
    EXPECT_TRUE(st->exited);
    EXPECT_EQ(st->code, 7);
    EXPECT_EQ(child.Wait(0ms)->code, 7) << "a reaped child keeps its status";
}

TEST(ChildProcess, StartFailures) {
    ScriptDir dir;
    // Written with mode 0644: the file exists but has no execute bit, which gives EACCES where a
    // path that does not exist gives ENOENT.
    auto plain = dir.Script("plain.sh", "echo no\n", false);
    ChildProcess child;
    EXPECT_FALSE(child.Start({plain}));
    EXPECT_EQ(child.LastError(), EACCES);
    EXPECT_FALSE(child.Start({dir.path + "/missing"}));
    EXPECT_EQ(child.LastError(), ENOENT);
    // An empty argument list names no program and is refused like a failed start.
    EXPECT_FALSE(child.Start({}));
    EXPECT_FALSE(child.Start({"no-such-tool-vyx"}));
    EXPECT_FALSE(child.Started());
    // A child that was not started reports an error, which a reader can tell from a tool that has
    // closed its output.
    EXPECT_EQ(child.Read(256, 0ms).state, ReadState::Error);
    EXPECT_FALSE(child.WriteInput("q"));
}

// A tool starts with no signal blocked, the ones it expects at their default,
// and no descriptor of ours past the standard three; a start that cannot
// reach the program says why.
TEST(ChildProcess, TheToolStartsCleanOrTheStartSaysWhy) {
    ScriptDir dir;
    struct sigaction ignore {}, oldTerm {};
    ignore.sa_handler = SIG_IGN;
    // Unlike a handler, an ignored signal stays ignored across exec. Without a reset at the start
    // the tool would not react to a plain SIGTERM.
    ASSERT_EQ(sigaction(SIGTERM, &ignore, &oldTerm), 0);
    sigset_t usr2, oldMask;
    sigemptyset(&usr2);
    sigaddset(&usr2, SIGUSR2);
    // The mask of blocked signals is inherited across exec as well, so SIGUSR2 would show up in
    // the child's SigBlk.
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &usr2, &oldMask), 0);
    const int ours = ::open(dir.path.c_str(), O_RDONLY);  // no close-on-exec
    ASSERT_GE(ours, 0);
    // A second open descriptor, well above the lowest free numbers and also without close-on-exec,
    // shows whether closing reaches past the first few.
    ASSERT_EQ(::dup2(ours, 57), 57);

    // Both starts happen while the altered signal state and the extra descriptors are in place.
    // Their results are kept and asserted only after everything is restored, since a failing
    // ASSERT returns at once and would leave SIGTERM ignored for the tests that follow.
    ChildProcess status, fds;
    const bool statusStarted = status.Start({"cat", "/proc/self/status"});  // found along PATH
    const bool fdsStarted = fds.Start({"/bin/ls", "/proc/self/fd"});
    sigaction(SIGTERM, &oldTerm, nullptr);
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    ::close(57);
    ::close(ours);
    ASSERT_TRUE(statusStarted);
    ASSERT_TRUE(fdsStarted);

    // Reads the 16 hex digits after a field's colon and tab. A field that is not found gives all
    // bits set, so the checks below fail instead of passing on nothing.
    auto mask = [](const std::string& text, const std::string& field) {
        const auto at = text.find(field + ":\t");
        return at == std::string::npos ? ~0ULL : std::stoull(text.substr(at + field.size() + 2, 16), nullptr, 16);
    };
    const std::string text = ReadAll(status);
    EXPECT_EQ(mask(text, "SigBlk"), 0u) << text;
    // Signal n has bit n - 1, so SIGTERM, which is 15, is bit 14. The other bits are left out, as
    // this test sets only SIGTERM to ignored.
    EXPECT_EQ(mask(text, "SigIgn") & (1ULL << (SIGTERM - 1)), 0u) << text;
    // ls itself holds the folder it reads as 3.
    EXPECT_EQ(ReadAll(fds), "0\n1\n2\n3\n");

    ChildProcess child;
    SpawnOptions away;
    // The program itself exists here, so ENOENT can only come from the working folder.
    away.workingFolder = dir.path + "/gone";
    EXPECT_FALSE(child.Start({"/bin/true"}, away));
    EXPECT_EQ(child.LastError(), ENOENT);
    dir.Script("vyx-not-runnable", "echo no\n", false);
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    const char* path = std::getenv("PATH");
    const std::string oldPath = path ? path : "";
    ::setenv("PATH", (dir.path + ":" + oldPath).c_str(), 1);
    EXPECT_FALSE(child.Start({"vyx-not-runnable"}));
    // The search did find a file of that name but could not run it, and that reason is reported in
    // place of a bare "not found". The checks here are EXPECTs, so PATH is put back even if one
    // fails.
    EXPECT_EQ(child.LastError(), EACCES);
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_FALSE(child.Started());
}

TEST(ChildProcess, ArgumentsArriveUnchanged) {
    // Had a shell been involved, it would split, expand or drop several of these; the empty one
    // would vanish altogether.
    std::vector<std::string> weird = {"a b", "\"quoted\"", "&", "|", "$HOME", "`id`", ";rm -rf x", "",
                                      "\xE4\xB8\xAD\xE6\x96\x87", "new\nline", "*"};
    // printf repeats its format for every remaining argument, so each comes back in brackets on a
    // line of its own and the empty one as "[]". The doubled backslash leaves the line end for
    // printf to interpret.
    std::vector<std::string> args = {"/usr/bin/printf", "[%s]\\n"};
    args.insert(args.end(), weird.begin(), weird.end());
    ChildProcess child;
    ASSERT_TRUE(child.Start(args));
    std::string expected;
    for (auto& w : weird) expected += "[" + w + "]\n";
    EXPECT_EQ(ReadAll(child), expected);
    EXPECT_EQ(child.Wait(5s)->code, 0);
}

TEST(ChildProcess, WorkingFolderAndEnvironment) {
    ScriptDir dir;
    SpawnOptions opt;
    opt.workingFolder = dir.path;
    opt.environment = {{"VYX_TEST_VALUE", "x y"}};
    ChildProcess child;
    ASSERT_TRUE(child.Start({"/bin/sh", "-c", "pwd; printf '%s\\n' \"$VYX_TEST_VALUE\""}, opt));
    // The temporary folder may be reached through a symbolic link, so the expected path is
    // resolved before it is compared with the output of pwd.
    char real[4096];
    ASSERT_NE(realpath(dir.path.c_str(), real), nullptr);
    EXPECT_EQ(ReadAll(child), std::string(real) + "\nx y\n");
}

TEST(ChildProcess, WriteToADeadChildFailsQuietly) {
    ChildProcess child;
    ASSERT_TRUE(child.Start({"/bin/true"}));
    // Waiting first makes sure the reader of the input pipe is gone, so the write cannot race with
    // the child's end.
    child.Wait(5s);
    // 131072 bytes are twice the usual Linux pipe of 64 KB, so the write could not succeed just by
    // filling the buffer.
    std::string big(1 << 17, 'x');
    EXPECT_FALSE(child.WriteInput(big));  // EPIPE, and no SIGPIPE ends the test
}

TEST(ChildProcess, DestructorKillsAndReaps) {
    pid_t pid;
    {
        ChildProcess child;
        ASSERT_TRUE(child.Start({"/bin/sleep", "30"}));
        // Copied out because the object is gone by the time the pid is probed.
        pid = child.Pid();
    }
    // Signal 0 only asks whether the process exists. A zombie would still count as existing, so
    // ESRCH shows that the destructor waited for the child as well as killing it.
    EXPECT_EQ(kill(pid, 0), -1);  // gone and reaped: no zombie left
    EXPECT_EQ(errno, ESRCH);
}

TEST(Capture, CollectsOutputAndStatus) {
    CaptureResult r = CaptureOutput({"/bin/sh", "-c", "echo one; echo two >&2; exit 4"});
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status.code, 4);
    EXPECT_NE(r.output.find("one\n"), std::string::npos);
    EXPECT_NE(r.output.find("two\n"), std::string::npos);
}

TEST(Capture, KillsAfterTheTimeout) {
    CaptureOptions opt;
    opt.timeout = 300ms;
    int idles = 0;
    opt.idle = [&] { ++idles; };
    auto start = std::chrono::steady_clock::now();
    // exec replaces the shell with sleep, leaving one process to kill. A separate sleep would
    // outlive the shell and hold the output pipe open.
    CaptureResult r = CaptureOutput({"/bin/sh", "-c", "echo begun; exec sleep 30"}, opt);
    // Far below the 30 seconds of the sleep, yet generous for a slow machine, so only a timeout
    // that does not work exceeds it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_TRUE(r.timedOut);
    EXPECT_TRUE(r.status.signaled);
    // What was written before the kill is kept in the result.
    EXPECT_EQ(r.output, "begun\n");
    EXPECT_GT(idles, 0);
}

TEST(Capture, FloodedOutputIsCappedAndDrained) {
    CaptureOptions opt;
    // The cap is no multiple of the chunk size: 24 full chunks make 98304 bytes, so the last one
    // kept has to be cut to reach exactly 100000.
    opt.maxOutput = 100000;
    opt.chunkSize = 4096;
    CaptureResult r = CaptureOutput({"/bin/sh", "-c", "head -c 3000000 /dev/zero"}, opt);
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut);
    // Exit code 0 with 3000000 bytes written means the surplus was read and dropped; otherwise
    // head would have blocked on a full pipe until the timeout.
    EXPECT_EQ(r.status.code, 0);
    EXPECT_EQ(r.output.size(), 100000u);
}

TEST(Capture, InputIsFedAndMissingToolReported) {
    CaptureOptions opt;
    opt.input = "abc";
    EXPECT_EQ(CaptureOutput({"/bin/cat"}, opt).output, "abc");
    // A program that cannot be started is told apart from one that ran and failed by the started
    // flag, not by a status code.
    EXPECT_FALSE(CaptureOutput({"/nonexistent/tool"}).started);
}

TEST(RealTools, FfmpegStopsOnQAndCaptureReadsItsVersion) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    CaptureResult version = CaptureOutput({"ffmpeg", "-hide_banner", "-version"});
    ASSERT_TRUE(version.started);
    EXPECT_EQ(version.status.code, 0);
    // rfind with position 0 only tries the start of the text, so this demands that the output
    // begin with these words.
    EXPECT_EQ(version.output.rfind("ffmpeg version", 0), 0u);

    ChildProcess child;
    // -re plays the source at its own speed, so the 60 second clip cannot finish before the test
    // asks for the stop.
    ASSERT_TRUE(child.Start({"ffmpeg", "-hide_banner", "-re", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25",
                             "-t", "60", "-f", "null", "-"}));
    std::string out;
    auto deadline = std::chrono::steady_clock::now() + 20s;
    // The whole text so far is searched, because a 256 byte chunk may split the word. Seeing
    // progress proves that ffmpeg is encoding before the key is sent.
    while (out.find("frame=") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        ReadResult r = child.Read(256, 200ms);
        if (r.state == ReadState::Data) out += r.bytes;
        if (r.state == ReadState::EndOfOutput) break;
    }
    ASSERT_NE(out.find("frame="), std::string::npos) << out;
    // No line end here, unlike the shell script above: ffmpeg acts on the single key.
    EXPECT_TRUE(child.WriteInput("q"));
    // The output is drained until it ends, so that ffmpeg cannot block on a full pipe while it
    // finishes.
    ReadAll(child, 15s);
    auto st = child.Wait(15s);
    ASSERT_TRUE(st) << "ffmpeg did not stop on q";
    EXPECT_TRUE(st->exited);
    // Stopping on the key is an ordinary exit with code 0, where a signal would have set signaled
    // instead.
    EXPECT_EQ(st->code, 0);
}
