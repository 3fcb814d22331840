/*
 * Checks the file copy with progress: the bytes written, the progress calls made, and what pause,
 * cancel and failure leave behind. The copy takes its view, block size, message pump and sleep
 * from one shared environment, which the fixture fills with recorders. A test acts in the middle
 * of a copy through a hook at a chosen pump or sleep, setting the shared pause and cancel flags as
 * a click would. A copy that is cancelled or fails must leave the destination as it was before.
 */
#include "app/file_copy_progress.h"
#include "tests/support/test_media.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Keeps the calls in order and the last number of each kind apart. The -1 start values differ from
// every size, so an untouched button can be told from one set to 0.
struct RecordingButton : modCopy::CopyProgressButton {
    std::vector<std::string> calls;
    double value = -1, min = -1, max = -1;
    void SetRefresh(bool v) override { calls.push_back(v ? "refresh on" : "refresh off"); }
    void SetValue(double v) override { value = v; calls.push_back("value " + std::to_string(std::uint64_t(v))); }
    void SetMin(double v) override { min = v; calls.push_back("min " + std::to_string(std::uint64_t(v))); }
    void SetMax(double v) override { max = v; calls.push_back("max " + std::to_string(std::uint64_t(v))); }
};

struct View : modCopy::CopyProgressView {
    RecordingButton status, target;
    // The copy asks for this while it runs, so a test can change it midway and move the progress
    // from one button to the other.
    bool pageShown = false;
    bool FinishedFilesPageShown() override { return pageShown; }
    modCopy::CopyProgressButton& TargetFolderButton() override { return target; }
    modCopy::CopyProgressButton& StatusBarButton() override { return status; }
};

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CopyTest : public ::testing::Test {
protected:
    static constexpr std::size_t kBlock = 4096;
    void SetUp() override {
        source = dir.file("source.bin");
        target = dir.file("target.bin");
        // Ten full blocks and a short one, so the copy needs eleven rounds and must handle a last
        // block that is not full.
        data.resize(10 * kBlock + 123);
        // 26 does not divide 4096, so each of the eleven blocks starts at a different letter, and
        // a lost, repeated or swapped block changes the contents.
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = char('a' + i % 26);
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before a copy opens it.
        std::ofstream(source, std::ios::binary) << data;
        // The flags are shared by the whole process; one left over from an earlier test would stop
        // or stall this copy.
        modCopy::CopyCancelRequested = 0;
        modCopy::CopyPauseRequested = 0;
        Install();
    }
    void TearDown() override {
        // The environment points to this fixture's view and counters, so it must be emptied before
        // they are destroyed.
        modCopy::SetCopyEnvironment({});
        modCopy::CopyCancelRequested = 0;
        modCopy::CopyPauseRequested = 0;
    }
    void Install() {
        modCopy::CopyEnvironment env;
        env.view = &view;
        env.blockSize = kBlock;
        env.pumpMessages = [this] {
            ++pumps;
            if (onPump) onPump(pumps);
        };
        // Only counts and does not wait, so a paused copy runs through its waiting loop at once.
        env.sleep = [this](int ms) {
            sleptMs += ms;
            ++sleeps;
            if (onSleep) onSleep(sleeps);
        };
        modCopy::SetCopyEnvironment(env);
    }
    // Only the source and what the test expects remain: no temporary leftovers.
    std::vector<std::string> Folder() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    vyx::testing::TempDir dir;
    std::string source, target, data;
    View view;
    int pumps = 0, sleeps = 0, sleptMs = 0;
    std::function<void(int)> onPump, onSleep;
};

TEST_F(CopyTest, CopiesAndDrawsProgressOnTheStatusBar) {
    ASSERT_TRUE(modCopy::CopyFileWithProgress(source, target, true));
    EXPECT_EQ(Read(target), data);
    const auto& c = view.status.calls;
    ASSERT_GE(c.size(), 5u);
    // Refreshing is off while value and limits are set, so the button is not drawn with half of
    // them changed.
    const std::vector<std::string> start = {"refresh off", "value 0", "min 0",
                                            "max " + std::to_string(data.size()), "refresh on"};
    EXPECT_EQ(std::vector<std::string>(c.begin(), c.begin() + 5), start);
    EXPECT_EQ(view.status.value, double(data.size()));
    EXPECT_TRUE(view.target.calls.empty());
    // Messages run after every block, not only while paused.
    EXPECT_GE(pumps, 11);
    EXPECT_EQ(Folder(), (std::vector<std::string>{"source.bin", "target.bin"}));
}

TEST_F(CopyTest, FinishedFilesPageGetsTheProgressWhileShown) {
    // The page appears at the fourth pump, with several blocks still to come.
    onPump = [this](int n) { view.pageShown = n >= 4; };
    ASSERT_TRUE(modCopy::CopyFileWithProgress(source, target, true));
    EXPECT_FALSE(view.status.calls.empty());
    EXPECT_FALSE(view.target.calls.empty());
    EXPECT_EQ(view.target.value, double(data.size()));
    // Once the page is shown the status bar gets no more values, so its last one stays below the
    // file size.
    EXPECT_LT(view.status.value, double(data.size()));
}

TEST_F(CopyTest, PauseThenResumeFinishesTheCopy) {
    onPump = [](int n) {
        // -1 stands for true in both flags.
        if (n == 3) modCopy::CopyPauseRequested = -1;
    };
    onSleep = [](int n) {
        if (n == 5) modCopy::CopyPauseRequested = 0;
    };
    ASSERT_TRUE(modCopy::CopyFileWithProgress(source, target, true));
    EXPECT_EQ(sleeps, 5);
    // Five sleeps of 100 ms: the flag is looked at again after each one.
    EXPECT_EQ(sleptMs, 500);
    EXPECT_EQ(Read(target), data);
}

TEST_F(CopyTest, PauseThenCancelRemovesThePartialCopy) {
    onPump = [](int n) {
        if (n == 4) modCopy::CopyPauseRequested = -1;
    };
    onSleep = [](int n) {
        if (n == 2) {
            // Both flags change within one sleep, so the copy leaves its waiting loop and must
            // still see the cancel before it writes on.
            modCopy::CopyPauseRequested = 0;
            modCopy::CopyCancelRequested = -1;
        }
    };
    EXPECT_FALSE(modCopy::CopyFileWithProgress(source, target, true));
    EXPECT_EQ(modCopy::CopyCancelRequested, -1);  // stays set for the caller's loop
    EXPECT_EQ(Folder(), (std::vector<std::string>{"source.bin"}));
}

TEST_F(CopyTest, CancelDuringOneLongFileKeepsTheOldDestination) {
    std::ofstream(target, std::ios::binary) << "old contents";
    onPump = [](int n) {
        // The sixth pump comes about halfway through the eleven blocks. The old file survives only
        // if the new data goes elsewhere until the copy is complete.
        if (n == 6) modCopy::CopyCancelRequested = -1;
    };
    EXPECT_FALSE(modCopy::CopyFileWithProgress(source, target, true));
    EXPECT_EQ(Read(target), "old contents");
    EXPECT_EQ(Folder(), (std::vector<std::string>{"source.bin", "target.bin"}));
}

TEST_F(CopyTest, CancelAfterTheLastBlockStillCancels) {
    onPump = [this](int) {
        // The value reaches the full size only with the last block, so the cancel flag has to be
        // checked once more after that block's pump.
        if (view.status.value == double(data.size())) modCopy::CopyCancelRequested = -1;
    };
    EXPECT_FALSE(modCopy::CopyFileWithProgress(source, target, true));
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(CopyTest, WithoutProgressPauseIsIgnoredButCancelApplies) {
    // Without progress no messages are pumped, so nothing could clear the pause during the copy,
    // and waiting for it would never end.
    modCopy::CopyPauseRequested = -1;
    ASSERT_TRUE(modCopy::CopyFileWithProgress(source, target, false));
    EXPECT_EQ(Read(target), data);
    EXPECT_TRUE(view.status.calls.empty());
    EXPECT_EQ(pumps, 0);
    EXPECT_EQ(sleeps, 0);
    fs::remove(target);
    modCopy::CopyCancelRequested = -1;
    EXPECT_FALSE(modCopy::CopyFileWithProgress(source, target, false));
    EXPECT_EQ(Folder(), (std::vector<std::string>{"source.bin"}));
}

TEST_F(CopyTest, ExistingDestinationIsReplaced) {
    std::ofstream(target, std::ios::binary) << "old";
    ASSERT_TRUE(modCopy::CopyFileWithProgress(source, target, true));
    EXPECT_EQ(Read(target), data);
}

TEST_F(CopyTest, RefusesBadSourcesAndTargets) {
    // onto itself, also through another spelling of the path
    EXPECT_FALSE(modCopy::CopyFileWithProgress(source, source, true));
    // The path text differs but the file is the same, so comparing the two strings would not be
    // enough. Opening the target for writing would empty the source.
    EXPECT_FALSE(modCopy::CopyFileWithProgress(source, dir.path() + "/./source.bin", true));
    EXPECT_EQ(Read(source), data);
    EXPECT_FALSE(modCopy::CopyFileWithProgress(dir.file("missing"), target, true));
    EXPECT_FALSE(modCopy::CopyFileWithProgress(source, dir.file("no/such/folder/x"), true));
    fs::create_directory(dir.file("folder"));
    EXPECT_FALSE(modCopy::CopyFileWithProgress(source, dir.file("folder"), true));
    EXPECT_FALSE(modCopy::CopyFileWithProgress(dir.file("folder"), target, true));
    EXPECT_EQ(Folder(), (std::vector<std::string>{"folder", "source.bin"}));
}

TEST_F(CopyTest, FullDiskFailsAndRemovesThePartialFile) {
    // A file-size limit makes writes fail as a full disk does.
    std::ofstream(target, std::ios::binary) << "previous";
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. When it is ignored, the write past the limit
    // returns an error that the copy can handle.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Three of the eleven blocks fit, so the failure comes after part of the data is written.
    small.rlim_cur = 3 * kBlock;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = modCopy::CopyFileWithProgress(source, target, true);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler are put back before the checks, since the limit applies to every file this
    // process writes, and a failing check should not leave it in place.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Read(target), "previous");
    EXPECT_EQ(Folder(), (std::vector<std::string>{"source.bin", "target.bin"}));
}

}  // namespace

#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"

namespace {

// Without a pump of its own the copy runs the window system's pump, so a
// click handled there (here: the N-th pump) pauses and cancels the copy.
TEST_F(CopyTest, WindowSystemPumpActsDuringTheCopy) {
    // Replaces the environment made by SetUp; pumpMessages is left empty on purpose here.
    modCopy::CopyEnvironment env;
    env.view = &view;
    env.blockSize = kBlock;
    env.sleep = [this](int) { ++sleeps; };
    modCopy::SetCopyEnvironment(env);
    vyx::platform::ui::HeadlessHost host;
    vyx::platform::ui::WindowSystem windows(host);
    // The pause begins at pump 3 and is lifted only at pump 6, so a paused copy must go on pumping
    // between its sleeps or this test would never end.
    host.AtPump(3, [] { modCopy::CopyPauseRequested = -1; });
    host.AtPump(6, [] {
        modCopy::CopyPauseRequested = 0;
        modCopy::CopyCancelRequested = -1;
    });
    EXPECT_FALSE(modCopy::CopyFileWithProgress(source, target, true));
    EXPECT_GE(sleeps, 2);
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
