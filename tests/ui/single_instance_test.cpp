#include <gtest/gtest.h>

#include <sys/socket.h>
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
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    return pid;
}

int ExitCode(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandText, QuotedArgumentsWithRelativePathsMadeAbsolute) {
    vyx::testing::TempDir dir;
    std::ofstream(dir.file("a b.mp4")) << "x";
    EXPECT_EQ(CommandTextFromArgs({}, dir.path()), "");
    EXPECT_EQ(CommandTextFromArgs({"a b.mp4", "-x", "/abs/none.avi", "missing.avi"}, dir.path()),
              "\"" + dir.file("a b.mp4") + "\" \"-x\" \"/abs/none.avi\" \"missing.avi\"");
    EXPECT_EQ(DefaultInstanceId("convert", 3, 5), "convert35");
}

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
        hidden = sys.CreateWindow({"STATIC", "", 0, 0, 0, 0, 0, 0});
        ASSERT_TRUE(s.Attach(sys, hidden));
        MessageId msg = sys.RegisterWindowMessage("PREV_INSTANCE");
        sys.AddHook(hidden, [this, msg](Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) {
            LResult r = next(h, m, w, l);
            if (m == msg) {
                received.push_back(sys.GetWindowText(h));
                sys.SetWindowText(h, "");
            }
            return r;
        });
    }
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
    Listen(first);
    PumpUntil(5);
    for (pid_t k : kids) EXPECT_EQ(ExitCode(k), static_cast<int>(Role::Second));
    std::vector<std::string> texts = received;
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"start 0", "start 1", "start 2", "start 3", "start 4"}));
}

TEST_F(InstanceTest, StaleSocketOfACrashedInstanceIsTakenOver) {
    std::string path = dir.file("vyx10.instance");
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
    SingleInstance next("vyx10", dir.path());
    EXPECT_EQ(next.Claim("x"), Role::First);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "never hangs";
    // And a crash of a real instance process, socket left behind.
    pid_t crashed = Spawn([&] {
        SingleInstance s("vyx11", dir.path());
        if (s.Claim("") != Role::First) return 1;
        ::_exit(3);  // no destructor: the socket stays
    });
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
    SingleInstance tooLong(std::string(200, 'v'), dir.path());
    EXPECT_EQ(tooLong.Claim(""), Role::Alone);
}

}  // namespace
}  // namespace vyx::platform::ui
