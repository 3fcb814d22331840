/*
 * Checks how a later start of the program gives its command text to the instance already running.
 * Arguments become one quoted or encoded text, which is cut into parts when it exceeds a limit.
 * Claim then either takes the socket for its id, folder and display, or passes the text to the
 * holder, whose hidden window gets it with a PREV_INSTANCE message. Rival starts are forked child
 * processes that report back through their exit codes, while the first instance mostly lives in
 * the test process and has to be pumped to receive anything.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/ui/headless_host.h"
#include "platform/ui/single_instance.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_media.h"

namespace vyx::platform::ui {
namespace {

using Role = SingleInstance::Role;

// Runs `body` in a child process; returns the pid.
template <typename F>
pid_t Spawn(F body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        // A body that throws leaves 99 in place. The child ends through _exit in either case, so
        // it neither runs on into the parent's remaining tests nor destroys its copies of the
        // fixture's objects.
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    return pid;
}

// Blocks until the child ends and gives -1 if a signal ended it. Call it once for each pid, since
// waitpid reaps the child, and pump first where the child needs an answer from this process.
int ExitCode(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandText, QuotedArgumentsWithRelativeNamesMadeAbsolute) {
    vyx::testing::TempDir dir;
    std::ofstream(dir.file("a b.mp4")) << "x";
    // This file exists, so its name is made absolute although it starts with a dash; "-x" names no
    // file and stays a word.
    std::ofstream(dir.file("-dash.mp4")) << "x";
    EXPECT_EQ(CommandTextFromArgs({}, dir.path()), "");
    // A name that is missing here must not be looked up in the receiver's
    // folder; an option stays a word unless a file of that name exists.
    EXPECT_EQ(CommandTextFromArgs({"a b.mp4", "-x", "/abs/none.avi", "missing.avi", "./a b.mp4", "-dash.mp4"},
                                  dir.path()),
              "\"" + dir.file("a b.mp4") + "\" \"-x\" \"/abs/none.avi\" \"" + dir.file("missing.avi") + "\" \"" +
                  dir.file("a b.mp4") + "\" \"" + dir.file("-dash.mp4") + "\"");
    // An empty folder leaves nothing to make the name absolute with, so only the quotes are added.
    EXPECT_EQ(CommandTextFromArgs({"a b.mp4"}, ""), "\"a b.mp4\"") << "no folder known: as given";
    EXPECT_EQ(DefaultInstanceId("convert", 3, 5), "convert35");
}

TEST(CommandText, LongTextsAreCutBetweenArgumentsIntoCommandTexts) {
    std::vector<std::string> args;
    // Length and letter cycle at different rates (i = 8 gives "/clips/ii.mp4"), so all 40 names
    // differ and a lost, doubled or swapped one shows in the comparison.
    for (int i = 0; i < 40; ++i) args.push_back("/clips/" + std::string(i % 7 + 1, 'a' + i % 26) + ".mp4");
    const std::string text = CommandTextFromArgs(args, "/");
    // The limit is inclusive: a text of exactly that size stays in one part.
    EXPECT_EQ(HandOverParts(text, text.size()), std::vector<std::string>{text});
    // The longest name has 7 + 7 + 4 = 18 characters, 20 with its quotes, so the smallest limit
    // just holds one argument.
    for (std::size_t limit : {std::size_t{20}, std::size_t{64}, std::size_t{300}}) {
        std::vector<std::string> again;
        for (const std::string& part : HandOverParts(text, limit)) {
            EXPECT_LE(part.size(), limit);
            ASSERT_GE(part.size(), 2u);
            EXPECT_EQ(part.front(), '"');
            EXPECT_EQ(part.back(), '"');
            // Each part splits as the receiver splits a command text.
            std::string inner = part.substr(1, part.size() - 2);
            // With the outer quotes gone, the three characters quote, blank, quote separate the
            // names: a" "b gives a, then b from three places further on. The last name has no
            // separator after it and ends the loop.
            for (std::size_t at = 0;;) {
                const std::size_t next = inner.find("\" \"", at);
                again.push_back(inner.substr(at, next == std::string::npos ? std::string::npos : next - at));
                if (next == std::string::npos) break;
                at = next + 3;
            }
        }
        EXPECT_EQ(again, args) << "limit " << limit;
    }
}

// Names the quoted form would cut or trim take the encoded form, which gives
// every name back as it was, also when a long text goes over in parts.
TEST(CommandText, NamesTheQuotedFormWouldBreakAreEncoded) {
    // The form is chosen for the whole list. A percent sign alone does not call for encoding, but
    // in an encoded text it has to survive: "%41" must come back as written and not as "A".
    struct Case {
        std::vector<std::string> args;
        bool encoded;
    } cases[] = {
        {{"/a/plain.mp4", "/b/100% sure.mkv"}, false},
        {{"/a/q\" \"uote.mkv"}, true},
        {{"/a/x\""}, true},
        {{"/a/tail blank "}, true},
        {{"/a/line\nbreak.mkv", "/a/tab\there"}, true},
        {{"/a/%41 stays.mkv", "/a/\"%\".mkv"}, true},
    };
    for (const Case& c : cases) {
        const std::string text = CommandTextFromArgs(c.args, "/");
        // A plain quoted text gives no value here, which is how a reader tells the two forms
        // apart.
        EXPECT_EQ(EncodedCommandArgs(text).has_value(), c.encoded) << text;
        if (c.encoded) {
            EXPECT_EQ(EncodedCommandArgs(text), c.args) << text;
        }
    }
    std::vector<std::string> args;
    // Each name holds quotes and a blank, so the whole text takes the encoded form.
    for (int i = 0; i < 40; ++i) args.push_back("/clips/\"" + std::string(i % 7 + 1, 'a' + i % 26) + " \".mp4");
    const std::string text = CommandTextFromArgs(args, "/");
    for (std::size_t limit : {std::size_t{40}, std::size_t{100}, std::size_t{300}}) {
        std::vector<std::string> again;
        for (const std::string& part : HandOverParts(text, limit)) {
            EXPECT_LE(part.size(), limit);
            // Every part must decode by itself, as the receiver gets the parts one at a time;
            // joined in order they give the full list.
            const auto back = EncodedCommandArgs(part);
            ASSERT_TRUE(back.has_value()) << part;
            again.insert(again.end(), back->begin(), back->end());
        }
        EXPECT_EQ(again, args) << "limit " << limit;
    }
}

TEST(InstanceName, DisplayTags) {
    // The screen number after the dot is dropped, so ":1" and ":1.0" share a tag and thus an
    // instance. Colons, slashes, blanks and semicolons turn into underscores.
    const struct {
        const char* display;
        const char* tag;
    } table[] = {
        {"", ""},
        {":1", "_1"},
        {":1.0", "_1"},
        {"host:12.3", "host_12"},
        {"wayland-0", "wayland-0"},
        {"/run/user/1000/wayland-1", "_run_user_1000_wayland-1"},
        {"a b;c", "a_b_c"},
    };
    for (const auto& row : table) EXPECT_EQ(DisplayFileTag(row.display), row.tag) << row.display;
    // The two names share their first 78 characters and their ending, so a plain cut to 40
    // characters could not tell them apart.
    const std::string longA = "/very/long/folder/" + std::string(60, 'x') + "/a/wayland-0";
    const std::string longB = "/very/long/folder/" + std::string(60, 'x') + "/b/wayland-0";
    EXPECT_LE(DisplayFileTag(longA).size(), 40u);
    EXPECT_NE(DisplayFileTag(longA), DisplayFileTag(longB)) << "a long name keeps a hash of the whole";
}

TEST(InstanceName, SocketPathHoldsTheDisplay) {
    vyx::testing::TempDir dir;
    // The tag follows the id after a dash, here "_3" for ":3"; with no display the dash goes too.
    // Display() keeps the string as given.
    EXPECT_EQ(SingleInstance("vyx10", dir.path(), ":3").SocketPath(), dir.file("vyx10-_3.instance"));
    EXPECT_EQ(SingleInstance("vyx10", dir.path(), "").SocketPath(), dir.file("vyx10.instance"));
    EXPECT_EQ(SingleInstance("vyx10", dir.path(), ":3").Display(), ":3");
}

TEST(InstanceName, ARuntimeFolderOpenToOthersIsNotUsed) {
    vyx::testing::TempDir dir;
    const std::string open = dir.file("open"), closed = dir.file("closed");
    ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(closed.c_str(), 0700), 0);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied because the setenv calls below may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    ::setenv("XDG_RUNTIME_DIR", closed.c_str(), 1);
    EXPECT_EQ(InstanceRuntimeFolder(), closed);
    ::setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
    const std::string fallback = InstanceRuntimeFolder();
    EXPECT_NE(fallback, open);
    // No folder at all is an accepted answer. One that is named must be a real directory, since
    // lstat does not follow links, owned by this user and with no permission bits for group or
    // others.
    if (!fallback.empty()) {
        struct stat st {};
        ASSERT_EQ(::lstat(fallback.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, ::getuid());
        EXPECT_EQ(st.st_mode & 0077, 0u);
    }
    // The environment belongs to the whole test process, so later tests need the old state back,
    // including a variable that was not set.
    if (old) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
}

// Instances meet through the socket in `dir`, which forked children share by its path. `sys` is
// built from `host` and so has to stay declared after it.
class InstanceTest : public ::testing::Test {
protected:
    vyx::testing::TempDir dir;
    HeadlessHost host;
    WindowSystem sys{host};
    std::vector<std::string> received;
    Hwnd hidden = 0;

    // The receiving side as the program builds it: a hidden "STATIC" window
    // whose text is read and emptied after its PREV_INSTANCE message.
    void Listen(SingleInstance& s) {
        hidden = sys.CreateWindow({"STATIC", "", 0, 0, 0, 0, 0, 0, 0, 0, {}});
        ASSERT_TRUE(s.Attach(sys, hidden));
        MessageId msg = sys.RegisterWindowMessage("PREV_INSTANCE");
        sys.AddHook(hidden, [this, msg](Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) {
            // The window's own handling runs first, then the text is read and emptied so that the
            // next hand-over starts from an empty window.
            LResult r = next(h, m, w, l);
            if (m == msg) {
                received.push_back(sys.GetWindowText(h));
                sys.SetWindowText(h, "");
            }
            return r;
        });
    }
    // Returns when `n` texts have arrived or when the real time is up, so callers check the count
    // themselves. RunFor moves the host's virtual clock; the sleep gives the child processes real
    // time to work.
    void PumpUntil(std::size_t n, int seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (received.size() < n && std::chrono::steady_clock::now() < end) {
            sys.RunFor(60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST_F(InstanceTest, SecondProcessHandsItsCommandTextOver) {
    SingleInstance first("vyx10", dir.path());
    ASSERT_EQ(first.Claim("own"), Role::First);
    Listen(first);
    pid_t child = Spawn([&] {
        SingleInstance second("vyx10", dir.path());
        return static_cast<int>(second.Claim("\"/clips/a.mp4\" \"-x\""));
    });
    // Pump before waiting for the child: ExitCode blocks this process, and the hand-over is only
    // taken in while it pumps.
    PumpUntil(1);
    EXPECT_EQ(ExitCode(child), static_cast<int>(Role::Second));
    // Only hand-overs come through the socket; the own command text stays with the program.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], "\"/clips/a.mp4\" \"-x\"");
    EXPECT_EQ(sys.GetWindowText(hidden), "");
}

TEST_F(InstanceTest, QuickSuccessiveStartsLoseNothing) {
    SingleInstance first("vyx10", dir.path());
    ASSERT_EQ(first.Claim(""), Role::First);
    std::vector<pid_t> kids;
    for (int i = 0; i < 5; ++i)
        kids.push_back(Spawn([&, i] {
            SingleInstance s("vyx10", dir.path());
            return static_cast<int>(s.Claim("start " + std::to_string(i)));
        }));
    // Let them all connect before the first instance even looks.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Listening starts only now, so the five texts must have waited with the first instance or its
    // socket until it looked.
    Listen(first);
    PumpUntil(5);
    for (pid_t k : kids) EXPECT_EQ(ExitCode(k), static_cast<int>(Role::Second));
    std::vector<std::string> texts = received;
    // The children run in no fixed order, so only the set of texts is compared.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"start 0", "start 1", "start 2", "start 3", "start 4"}));
}

TEST_F(InstanceTest, OneInstancePerDisplay) {
    SingleInstance one("vyx10", dir.path(), ":1");
    SingleInstance two("vyx10", dir.path(), ":2");
    ASSERT_EQ(one.Claim(""), Role::First);
    EXPECT_EQ(two.Claim(""), Role::First) << "another display of the same user is an instance of its own";
    Listen(one);
    pid_t child = Spawn([&] {
        // ":1.0" has the same tag as ":1", so this start meets `one` and not `two`.
        SingleInstance again("vyx10", dir.path(), ":1.0");
        const Role r = again.Claim("\"/clips/a.mp4\"");
        return r == Role::Second && again.Received() ? 0 : 1;
    });
    PumpUntil(1);
    EXPECT_EQ(ExitCode(child), 0);
    EXPECT_EQ(received, std::vector<std::string>{"\"/clips/a.mp4\""});
    EXPECT_EQ(two.Queued(), 0u) << "nothing reached the other display's instance";
}

TEST_F(InstanceTest, ATextTooLongForOneFrameGoesOverWholeInParts) {
    SingleInstance first("vyx10", dir.path(), ":1");
    ASSERT_EQ(first.Claim(""), Role::First);
    Listen(first);
    std::vector<std::string> args;
    // Makes about 1.25 million bytes. The test expects exactly two parts, so a change to
    // kMaxHandOver may need another number of arguments here.
    for (int i = 0; i < 3000; ++i) args.push_back("/clips/" + std::to_string(i) + std::string(400, 'n') + ".mp4");
    const std::string text = CommandTextFromArgs(args, "/");
    ASSERT_GT(text.size(), kMaxHandOver);
    pid_t child = Spawn([&] {
        SingleInstance second("vyx10", dir.path(), ":1");
        return second.Claim(text) == Role::Second && second.Received() ? 0 : 1;
    });
    PumpUntil(2);
    EXPECT_EQ(ExitCode(child), 0);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].substr(0, 8), "\"/clips/");
    // The cut falls between two arguments and each part has its own outer quotes. Dropping the
    // inner pair and putting the separator back must restore the text byte for byte.
    EXPECT_EQ(received[0].substr(0, received[0].size() - 1) + "\" \"" + received[1].substr(1), text);
}

TEST_F(InstanceTest, AHandOverWithoutReceiptIsReportedSo) {
    // A listener that reads and hangs up: an instance that went away mid-way.
    SingleInstance probe("vyx10", dir.path(), ":1");
    // `probe` never claims; it only supplies the path. The plain socket is bound and listening
    // before the fork, so the child is sure to find a holder there.
    int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strcpy(a.sun_path, probe.SocketPath().c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(s, 4), 0);
    pid_t child = Spawn([&] {
        SingleInstance second("vyx10", dir.path(), ":1");
        const Role r = second.Claim("\"/clips/a.mp4\"");
        return r == Role::Second && !second.Received() ? 0 : 1;
    });
    int c = ::accept(s, nullptr, nullptr);
    ASSERT_GE(c, 0);
    char head[4];
    // Four bytes are read so that the hand-over has begun, then the connection closes with no
    // answer. The child must still be Second, but with Received() false.
    EXPECT_EQ(::recv(c, head, 4, MSG_WAITALL), 4);
    ::close(c);
    EXPECT_EQ(ExitCode(child), 0);
    ::close(s);
}

TEST_F(InstanceTest, StaleSocketOfACrashedInstanceIsTakenOver) {
    SingleInstance next("vyx10", dir.path());
    std::string path = next.SocketPath();
    {
        // What a crashed first instance leaves: a bound socket file nobody listens on.
        int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strcpy(a.sun_path, path.c_str());
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ::close(s);
    }
    auto start = std::chrono::steady_clock::now();
    // A connection to the leftover file is refused, yet the file still keeps a new socket from
    // binding to that path, so Claim has to clear it away to become First.
    EXPECT_EQ(next.Claim("x"), Role::First);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "never hangs";
    // And a crash of a real instance process, socket left behind.
    pid_t crashed = Spawn([&] {
        // An id of its own, because `next` still holds "vyx10".
        SingleInstance s("vyx11", dir.path());
        if (s.Claim("") != Role::First) return 1;
        ::_exit(3);  // no destructor: the socket stays
    });
    // Code 3 shows that the child did become First before it died; 1 would mean it did not.
    // Waiting here also makes sure it is gone before `after` claims.
    EXPECT_EQ(ExitCode(crashed), 3);
    SingleInstance after("vyx11", dir.path());
    EXPECT_EQ(after.Claim(""), Role::First);
}

TEST_F(InstanceTest, SimultaneousStartsLeaveExactlyOneInstance) {
    std::vector<pid_t> kids;
    for (int i = 0; i < 4; ++i)
        kids.push_back(Spawn([&] {
            SingleInstance s("vyx12", dir.path());
            Role r = s.Claim("go");
            if (r == Role::First) {
                // Keep taking hand-overs for a while.
                auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
                // The winner has to outlast the other starts and answer them; if it left early, a
                // late one would find no instance and become First too. It has no window, so it
                // calls Poll itself.
                while (std::chrono::steady_clock::now() < end) {
                    s.Poll();
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            return static_cast<int>(r);
        }));
    int firsts = 0, seconds = 0;
    for (pid_t k : kids) {
        int c = ExitCode(k);
        // Any other role is counted in neither sum, so 1 and 3 together account for all four
        // children.
        firsts += c == static_cast<int>(Role::First);
        seconds += c == static_cast<int>(Role::Second);
    }
    EXPECT_EQ(firsts, 1);
    EXPECT_EQ(seconds, 3);
}

TEST_F(InstanceTest, DifferentVersionsDoNotMeet) {
    SingleInstance a("vyx10", dir.path()), b("vyx20", dir.path());
    EXPECT_EQ(a.Claim(""), Role::First);
    EXPECT_EQ(b.Claim(""), Role::First);
    // A 200 character id does not fit the socket address, whose path field has 108 bytes on Linux.
    // Such a start can neither hold nor find an instance and runs alone.
    SingleInstance tooLong(std::string(200, 'v'), dir.path());
    EXPECT_EQ(tooLong.Claim(""), Role::Alone);
}

}  // namespace
}  // namespace vyx::platform::ui
