// The single-instance object: command texts split into files, folders and
// words; the queue and its replay; a hand-over between two objects of one
// window system; and real second processes through the transport.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "controls/small/prev_instance.h"
#include "platform/ui/single_instance.h"
#include "platform/ui/headless_host.h"
#include "tests/support/test_media.h"

// POSIX leaves this declaration to the program. SpawnSelf copies the list so that a child starts
// with its parent's environment plus the test's own entries.
extern char** environ;

namespace vyx::controls {
namespace {

using List = std::vector<std::string>;

// One PrevInstance event as the handler saw it. The event passes its values by reference, so they
// are copied here to outlive the call.
struct Reported {
    std::string command;
    bool ready;
    List files, folders, parameters;
};

// Gives the tests a window system, a private folder for the starts to meet in, and the list of
// events received so far.
class PrevInstanceTest : public ::testing::Test {
protected:
    ui::HeadlessHost host;
    // Built on `host`, so it is declared after it and goes first. The clsPrevInstance objects are
    // not handed it, yet their windows live in it, so it must exist before the first of them is
    // made.
    std::unique_ptr<ui::WindowSystem> sys = std::make_unique<ui::WindowSystem>(host);
    vyx::testing::TempDir dir;
    std::vector<Reported> seen;

    // Appends to `seen` and does not clear it; a test that counts reports clears the list itself.
    // The handler refers to the fixture, so `p` must not outlive it.
    void Watch(clsPrevInstance& p) {
        p.PrevInstance.Connect([this](std::string& c, bool& r, List& f, List& d, List& w) {
            seen.push_back({c, r, f, d, w});
        });
    }
    std::string Touch(const std::string& name) {
        // The stream is a temporary that closes at the end of this statement, so the file is on
        // disk before its path goes into a command text.
        std::ofstream(dir.file(name)) << "x";
        return dir.file(name);
    }
    std::string Folder(const std::string& name) {
        std::string p = dir.file(name);
        ::mkdir(p.c_str(), 0700);
        // Returned without a separator at the end. The parser reports a folder with one, which is
        // why the expectations add "/".
        return p;
    }
};

// The first row shows the way through: the quote-blank-quote marks cut the text into three pieces.
// Clips exists as a folder and a.mp4 as a file; "-x 2" names nothing on disk, so it breaks at its
// blank into the words "-x" and "2".
TEST_F(PrevInstanceTest, CommandTextsSplitIntoFilesFoldersAndWords) {
    const std::string clips = Folder("Clips"), spaced = Folder("my clips"), a = Touch("a.mp4"), b = Touch("b c.mkv");
    const std::string quoted = Touch("say \"hi\".mkv");
    struct Case {
        std::string text;
        List files, folders, parameters;
    } cases[] = {
        {"\"" + clips + "\" \"" + a + "\" \"-x 2\"", {a}, {clips + "/"}, {"-x", "2"}},
        {"\"" + clips + "/\"", {}, {clips + "/"}, {}},                 // one separator, not two
        {b, {b}, {}, {}},                                              // one unquoted path with blanks
        {spaced, {}, {spaced + "/"}, {}},
        {a + " " + a, {}, {}, {a, a}},                                 // two unquoted paths name nothing
        {"\"" + a + "\" -x", {}, {}, {a, "-x"}},                       // no quote-blank-quote: one piece
        {"\" \"\"\"  \"" + a + "\"", {a}, {}, {}},                    // empty pieces skipped
        {"\"/gone/file.mp4\" \"" + a + "\"", {a}, {}, {"/gone/file.mp4"}},
        {"   ", {}, {}, {}},                                           // blanks only
        {"\"" + a + "\"\"\" \"x\"", {a}, {}, {"x"}},                   // every quotation mark goes
        // a name with a quotation mark of its own keeps it when only that names a file
        {"\"" + a + "\" \"" + quoted + "\"", {a, quoted}, {}, {}},
    };
    // One object takes the whole table, so no result may carry over from one text to the next.
    // ParseCommandText reports at once although SetReady was not called; only queued commands wait
    // for that.
    clsPrevInstance p;
    Watch(p);
    for (const Case& c : cases) {
        seen.clear();
        p.ParseCommandText(c.text);
        ASSERT_EQ(seen.size(), 1u) << c.text;
        EXPECT_EQ(seen[0].command, c.text);
        EXPECT_EQ(seen[0].files, c.files) << c.text;
        EXPECT_EQ(seen[0].folders, c.folders) << c.text;
        EXPECT_EQ(seen[0].parameters, c.parameters) << c.text;
    }
    seen.clear();
    // An empty text still raises the event once, with empty lists: a start without arguments must
    // be noticed too.
    p.ParseCommandText("");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].command.empty() && seen[0].files.empty() && seen[0].parameters.empty());
}

TEST(HandOverNotice, SaysWhereTheItemsWentOrThatTheyDidNot) {
    EXPECT_EQ(CommandTextItems(""), 0u);
    // Three quoted pieces, the middle one empty and not counted, leave 2. The blank inside the
    // first piece does not divide it.
    EXPECT_EQ(CommandTextItems("\"/a/b c.mp4\" \"\" \"-x\""), 2u);
    // The line depends on three things: an empty display name turns into "this session", 0 items
    // turn the hand-over into a request to show the window, and `received` false reports that no
    // answer came.
    const struct {
        std::string display;
        std::size_t items;
        bool received;
        std::string line;
    } table[] = {
        {":1", 2, true, "VYX 已在显示 :1 上运行：本次启动的 2 项已交给它。"},
        {"wayland-0", 0, true, "VYX 已在显示 wayland-0 上运行：已请它显示窗口。"},
        {":1", 3, false, "显示 :1 上运行的 VYX 没有应答：本次启动的 3 项未能确认交给它。"},
        {"", 1, true, "VYX 已在本会话上运行：本次启动的 1 项已交给它。"},
    };
    for (const auto& row : table) EXPECT_EQ(HandOverNotice("VYX", row.display, row.items, row.received), row.line);
    // Without a program name the line falls back to VYX.
    EXPECT_EQ(HandOverNotice("", ":1", 0, true), "VYX 已在显示 :1 上运行：已请它显示窗口。");
}

TEST_F(PrevInstanceTest, BadBytesAndHugeTextsAreWords) {
    clsPrevInstance p;
    Watch(p);
    // The first piece names no file and breaks at its blank into the two stray bytes and "name".
    // The second stays whole however long it is, so it is word number three, at index 2.
    std::string bad = "\"\xff\xfe name\" \"" + std::string(100000, 'z') + "\"";
    p.ParseCommandText(bad);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].parameters.size(), 3u);
    EXPECT_EQ(seen[0].parameters[2].size(), 100000u);
}

// Until SetReady the instance only announces that something came and keeps the text in its queue;
// afterwards the queue is replayed as full reports.
TEST_F(PrevInstanceTest, EarlyNoticeThenReplayAfterReady) {
    const std::string a = Touch("a.mp4"), own = Touch("own.mp4");
    // The constructor queues the object's own command text. Objects given the same folder and the
    // same name in PrevInstanceCheck find one another.
    clsPrevInstance first("\"" + own + "\"", dir.path());
    Watch(first);
    EXPECT_EQ(first.PrevInstanceCheck("vyxtest10"), 0) << "no instance in this window system yet";
    EXPECT_EQ(first.PendingCommands(), List{"\"" + own + "\""});

    {
        clsPrevInstance second("  \"" + a + "\"  ", dir.path());
        EXPECT_EQ(second.PrevInstanceCheck("vyxtest10"), first.InstanceWindow()) << "found, never itself";
    }
    {
        clsPrevInstance quiet("", dir.path());
        EXPECT_EQ(quiet.PrevInstanceCheck("vyxtest10"), first.InstanceWindow());
        clsPrevInstance otherVersion("\"x\"", dir.path());
        EXPECT_EQ(otherVersion.PrevInstanceCheck("vyxtest11", "\"x\""), 0) << "another version is no instance";
    }
    // Hand-overs reach the handler only when messages are pumped. `second` and `quiet` account for
    // the two notices; `otherVersion` asked under another name and sent nothing here.
    sys->DoEvents();
    ASSERT_EQ(seen.size(), 2u) << "two early notices";
    for (const Reported& r : seen) {
        EXPECT_TRUE(r.command.empty());
        EXPECT_FALSE(r.ready);
        EXPECT_TRUE(r.files.empty());
    }
    EXPECT_EQ(first.PendingCommands(), (List{"\"" + own + "\"", "\"" + a + "\""})) << "trimmed; an empty one not queued";
    EXPECT_EQ(sys->GetWindowText(first.InstanceWindow()), "") << "the slot is emptied";

    seen.clear();
    // The replay runs inside this call, one event per queued command in queue order, so no
    // DoEvents is needed before looking at `seen`.
    first.SetReady(true);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].files, List{own}) << "its own command line first";
    EXPECT_EQ(seen[1].files, List{a});
    EXPECT_TRUE(seen[1].ready);
    EXPECT_TRUE(first.PendingCommands().empty());

    // Ready: at once, an empty hand-over included.
    seen.clear();
    clsPrevInstance late("", dir.path());
    EXPECT_NE(late.PrevInstanceCheck("vyxtest10", "   "), 0);
    sys->DoEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].command.empty()) << "blanks only count as empty";
    EXPECT_TRUE(seen[0].ready);
}

TEST_F(PrevInstanceTest, TerminationEndsTheHookAndTheWindow) {
    ui::Hwnd hidden = 0;
    {
        clsPrevInstance p("", dir.path());
        // The hidden window exists from construction on, before any PrevInstanceCheck. Its handle
        // is kept so that it can be asked about after the object is gone.
        hidden = p.InstanceWindow();
        EXPECT_EQ(sys->HookCount(hidden), 1u);
        EXPECT_EQ(sys->ClassName(hidden), "STATIC");
        EXPECT_FALSE(sys->HasVisibleStyle(hidden));
    }
    EXPECT_FALSE(sys->IsWindow(hidden));
    clsPrevInstance after("", dir.path());
    EXPECT_EQ(after.PrevInstanceCheck("vyxtest10"), 0) << "a released instance is found no more";
}

// ---- real second processes

// `args` follow a "--" on the child's command line, as a start's own
// arguments.
int SpawnSelf(const std::string& filter, const std::vector<std::string>& env, pid_t* pid,
              std::vector<std::string> args = {}) {
    char self[4096];
    // readlink writes no terminating zero; one byte of the buffer is held back for it.
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;
    self[n] = 0;
    // Named variables, because argv keeps bare pointers into them until posix_spawn has returned.
    std::string f = "--gtest_filter=" + filter, dashes = "--";
    std::vector<char*> argv = {self, f.data()};
    if (!args.empty()) argv.push_back(dashes.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) envs.emplace_back(*e);
    // The additions come after the inherited entries. glibc's getenv takes the first match, so the
    // VYX_PREV_CHILD names must not be set in the parent already.
    envs.insert(envs.end(), env.begin(), env.end());
    std::vector<char*> envp;
    // Pointers are taken only once `envs` is complete; a later insertion could move the strings
    // and leave them dangling.
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Gives 0 on success and an error number otherwise, so callers need only compare with 0.
    return posix_spawn(pid, self, nullptr, nullptr, argv.data(), envp.data());
}

// Blocks until the child ends. A normal exit gives its own code; death by a signal gives 100 plus
// the signal, so SIGKILL (9) reads as 109 and cannot be mistaken for the codes 1 and 2 of a second
// start.
int WaitExit(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// The second start: hands its text over (exit 2) or becomes the instance (exit 1);
// with VYX_PREV_CHILD_DIE it dies as an instance without cleaning up.
TEST(PrevInstanceChild, Start) {
    // Marks the process as a child. In an ordinary run the variable is absent and the test is
    // skipped; going on would reach _exit and end the whole test program.
    const char* folder = std::getenv("VYX_PREV_CHILD_DIR");
    if (!folder) GTEST_SKIP() << "run by PrevInstanceProcesses";
    ui::HeadlessHost host;
    ui::WindowSystem sys(host);
    const char* given = std::getenv("VYX_PREV_CHILD_TEXT");
    std::string text = given ? given : "";
    if (std::getenv("VYX_PREV_CHILD_ARGS")) {
        // The start's own arguments, after "--", made into its command text
        // as the program's start makes it.
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::string> args;
        bool after = false;
        // Arguments in this file are separated by zero bytes. For "prog", "--", "a" the loop
        // collects only "a"; two zero bytes in a row give an empty argument, which is kept.
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find('\0', at);
            const std::string a = all.substr(at, end - at);
            if (after) args.push_back(a);
            // Set after the push, so the first "--" itself is left out, while a later one counts
            // as an ordinary argument.
            after = after || a == "--";
            at = end == std::string::npos ? all.size() : end + 1;
        }
        char cwd[4096];
        text = ui::CommandTextFromArgs(args, ::getcwd(cwd, sizeof cwd) ? cwd : "");
    }
    clsPrevInstance me(text, folder);
    ui::Hwnd found = me.PrevInstanceCheck("vyxtest10");
    // SIGKILL runs no destructors, so the socket stays behind in the folder for the next start to
    // deal with.
    if (found == 0 && std::getenv("VYX_PREV_CHILD_DIE")) ::kill(::getpid(), SIGKILL);
    if (const char* siblings = std::getenv("VYX_PREV_CHILD_LINGER"); found == 0 && siblings) {
        // Stay the instance until every sibling has handed its text over: a
        // sibling that started late would otherwise find nobody. The bound
        // only ends a run whose siblings became instances of their own.
        int handed = 0;
        // SetReady replays this child's own text through the same event; comparing with `text`
        // keeps it out of the count. That works because the siblings' texts differ.
        me.PrevInstance.Connect([&](std::string& c, bool&, List&, List&, List&) { handed += c != text; });
        me.SetReady(true);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (handed < std::atoi(siblings) && std::chrono::steady_clock::now() < end) {
            sys.RunFor(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ::_exit(found != 0 ? 2 : 1);
}

class PrevInstanceProcesses : public PrevInstanceTest {
protected:
    // Handles messages until `done` holds or `ms` of real time have passed. Children wait for the
    // instance to take their text, so tests pump here before they call WaitExit.
    bool PumpUntil(const std::function<bool()>& done, int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < end) {
            sys->RunFor(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // A second start with these arguments of its own.
    pid_t StartWith(const List& args) {
        pid_t pid = 0;
        // VYX_PREV_CHILD_ARGS makes the child build its text from its own command line, so the
        // arguments pass through CommandTextFromArgs there.
        EXPECT_EQ(SpawnSelf("PrevInstanceChild.Start", {"VYX_PREV_CHILD_DIR=" + dir.path(), "VYX_PREV_CHILD_ARGS=1"},
                            &pid, args),
                  0);
        return pid;
    }
    // `siblings`: as the instance, stay until that many hand-overs came.
    pid_t Start(const std::string& text, bool die = false, int siblings = 0) {
        pid_t pid = 0;
        std::vector<std::string> env = {"VYX_PREV_CHILD_DIR=" + dir.path(), "VYX_PREV_CHILD_TEXT=" + text};
        if (die) env.push_back("VYX_PREV_CHILD_DIE=1");
        if (siblings > 0) env.push_back("VYX_PREV_CHILD_LINGER=" + std::to_string(siblings));
        EXPECT_EQ(SpawnSelf("PrevInstanceChild.Start", env, &pid), 0);
        return pid;
    }
};

TEST_F(PrevInstanceProcesses, HandOversFromFiveSimultaneousStarts) {
    clsPrevInstance first("", dir.path());
    Watch(first);
    // The name must be claimed before the first child starts, or a child would become the
    // instance.
    ASSERT_EQ(first.PrevInstanceCheck("vyxtest10"), 0);
    first.SetReady(true);
    List files;
    for (int i = 0; i < 5; ++i) files.push_back(Touch("clip" + std::to_string(i) + ".mp4"));
    std::vector<pid_t> kids;
    for (const std::string& f : files) kids.push_back(Start("\"" + f + "\""));
    EXPECT_TRUE(PumpUntil([&] { return seen.size() >= 5; }, 20000));
    for (pid_t k : kids) EXPECT_EQ(WaitExit(k), 2) << "each second start ends";
    List got;
    for (const Reported& r : seen) got.insert(got.end(), r.files.begin(), r.files.end());
    // The five starts may arrive in any order. `files` runs from clip0 to clip4 and is sorted as
    // it stands, so sorting `got` is enough to compare them.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, files) << "nothing lost";
}

// Names with quotation marks, blanks at either end and the separator of
// the quoted form inside go over whole: a second start with 100 of them, and
// the first start's own.
TEST_F(PrevInstanceProcesses, NamesWithQuotesAndBlanksArriveWholeOnce) {
    const char* shapes[] = {"q\" \"uote", "x\"", "\"lead", " blank", "tail ", "a\"\" \"\"b", "100% \"x\"", "plain name"};
    List names;
    // The index keeps the names distinct, and every third name ends in a quotation mark: number 0
    // is q" "uote0" and number 1 is x"1.mkv.
    for (int i = 0; i < 100; ++i)
        names.push_back(Touch(std::string(shapes[i % 8]) + std::to_string(i) + (i % 3 ? ".mkv" : "\"")));
    // The sender counts what it hands over.
    EXPECT_EQ(CommandTextItems(ui::CommandTextFromArgs(names, "/")), names.size());

    const List own = {names[0], names[1]};
    clsPrevInstance first(ui::CommandTextFromArgs(own, "/"), dir.path());
    Watch(first);
    ASSERT_EQ(first.PrevInstanceCheck("vyxtest10"), 0);
    first.SetReady(true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].files, own) << "the first start's own names";
    EXPECT_TRUE(seen[0].parameters.empty());

    seen.clear();
    const pid_t second = StartWith(names);
    // Words count as well as files: a name that broke apart then ends the wait early and shows up
    // in `words`, instead of running into the time limit.
    EXPECT_TRUE(PumpUntil(
        [&] {
            std::size_t n = 0;
            for (const Reported& r : seen) n += r.files.size() + r.parameters.size();
            return n >= names.size();
        },
        20000));
    EXPECT_EQ(WaitExit(second), 2) << "the second start handed over and ended";
    List files, words;
    for (const Reported& r : seen) {
        files.insert(files.end(), r.files.begin(), r.files.end());
        words.insert(words.end(), r.parameters.begin(), r.parameters.end());
    }
    EXPECT_EQ(files, names) << "every name once, in order";
    EXPECT_TRUE(words.empty()) << ::testing::PrintToString(words);
}

TEST_F(PrevInstanceProcesses, FiftyQuickHandOversInOrder) {
    clsPrevInstance first("", dir.path());
    Watch(first);
    ASSERT_EQ(first.PrevInstanceCheck("vyxtest10"), 0);
    first.SetReady(true);
    // Raised on the sender thread; the final value is read after join.
    std::atomic<int> handed{0};
    // The senders block until the instance took each text, so they run beside the pump.
    std::thread senders([&] {
        for (int i = 0; i < 50; ++i) {
            // A new object for each text. Claim returns only after the hand-over, so the next text
            // cannot overtake this one and the order can be checked.
            ui::SingleInstance second("vyxtest10", dir.path());
            if (second.Claim("\"w" + std::to_string(i) + "\"") == ui::SingleInstance::Role::Second) ++handed;
        }
    });
    EXPECT_TRUE(PumpUntil([&] { return seen.size() >= 50; }, 60000));
    senders.join();
    EXPECT_EQ(handed.load(), 50);
    ASSERT_EQ(seen.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(seen[i].parameters, List{"w" + std::to_string(i)}) << "in order, none lost";
}

TEST_F(PrevInstanceProcesses, SimultaneousStartsLeaveOneInstance) {
    std::vector<pid_t> kids;
    // Any of the five may become the instance, so each is told to wait for the other 4. The parent
    // holds no instance here and need not pump.
    for (int i = 0; i < 5; ++i) kids.push_back(Start("\"x" + std::to_string(i) + "\"", false, 4));
    int instances = 0, seconds = 0;
    for (pid_t k : kids) {
        int rc = WaitExit(k);
        // A child that crashed or was skipped gives neither 1 nor 2 and is missing from both sums.
        instances += rc == 1;
        seconds += rc == 2;
    }
    EXPECT_EQ(instances, 1) << "exactly one instance, never none";
    EXPECT_EQ(seconds, 4);
}

TEST_F(PrevInstanceProcesses, AKilledInstancesSocketIsTakenOver) {
    pid_t dead = Start("", true);
    // Waiting first makes certain that the process is gone before its name is claimed again.
    EXPECT_EQ(WaitExit(dead), 100 + SIGKILL);
    clsPrevInstance me("", dir.path());
    EXPECT_EQ(me.PrevInstanceCheck("vyxtest10"), 0) << "the stale socket is no instance";
    Watch(me);
    me.SetReady(true);
    std::string a = Touch("late.mp4");
    // A real second start shows that the taken-over place can be reached, not merely that the
    // claim succeeded.
    pid_t second = Start("\"" + a + "\"");
    EXPECT_TRUE(PumpUntil([&] { return !seen.empty(); }, 20000));
    EXPECT_EQ(WaitExit(second), 2);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].files, List{a});
}

}  // namespace
}  // namespace vyx::controls
