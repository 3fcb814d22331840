// Showing a file in the file manager: over a private session bus with a
// file manager of the test's own, and the folder opened where none answers;
// waited for, or answered later on the window's loop.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/files/whole_file.h"
#include "platform/gtk/gtk_host.h"
#include "platform/system/shell_launcher.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/loop_watcher.h"
#include "platform/ui/window_system.h"
#include "tests/support/fake_file_manager.h"
#include "tests/support/held_opener.h"
#include "tests/support/loop_answers.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/test_media.h"
#include "tests/support/xvfb_rerun.h"

namespace {

using namespace vyx::platform;

TEST(ShellShowItems, FileManagerOnTheSessionBusShowsTheFile) {
    vyx::testing::TempDir dir;
    vyx::testing::PrivateSessionBus bus(dir);
    if (!bus.Started()) GTEST_SKIP() << "dbus-daemon missing";
    vyx::testing::FakeFileManager manager(bus.Address());
    ASSERT_TRUE(manager.Ready());
    const std::string file = dir.file("a b#c.mp4");
    EXPECT_TRUE(system::ShowItemsOverSessionBus(file));
    ASSERT_EQ(manager.Uris().size(), 1u);
    EXPECT_EQ(manager.Uris()[0], "file://" + dir.path() + "/a%20b%23c.mp4");
}

// How many timer descriptors the process holds.
int OpenTimerDescriptors() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        n += std::filesystem::read_symlink(e.path(), ec).string() == "anon_inode:[timerfd]";
    }
    return n;
}

// Showing a file without waiting: the caller goes on while the file manager
// holds its reply; its reply, or else the folder's opener, answers on the
// loop, once. A manager that does not reply in the wait answers no.
void ShowsOnTheLoop(ui::Host& host) {
    ui::WindowSystem sys(host);
    vyx::testing::TempDir dir;
    vyx::testing::PrivateSessionBus bus(dir);
    if (!bus.Started()) GTEST_SKIP() << "dbus-daemon missing";
    const std::string file = dir.file("clip.mp4");
    struct Case {
        const char* name;
        bool managerShows;
        int openerCode;  // -1: no opener expected
        bool answer;
    };
    for (const Case c : {Case{"the manager shows it", true, -1, true},
                         Case{"the manager fails, the opener hands over", false, 0, true},
                         Case{"the manager fails, no program opens the folder", false, 3, false}}) {
        SCOPED_TRACE(c.name);
        vyx::testing::FakeFileManager manager(bus.Address(), true);
        ASSERT_TRUE(manager.Ready());
        vyx::testing::TempDir openerDir;
        vyx::testing::HeldOpener opener(openerDir);
        system::XdgOpenLauncher launcher(opener.Program(), std::chrono::minutes(1));
        vyx::testing::LoopAnswers answers;
        launcher.ShowItemsThenAnswer(file, ui::LoopWatcher(&sys), answers.Take());
        EXPECT_TRUE(answers.given.empty()) << "the call returns while the bus decides";
        ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] { return !manager.Uris().empty(); }));
        EXPECT_EQ(manager.Uris(), std::vector<std::string>{"file://" + file});
        EXPECT_TRUE(answers.given.empty());
        manager.Release(c.managerShows);
        if (c.openerCode >= 0) {
            ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] { return opener.Pid() > 0; })) << "the folder's opener starts";
            EXPECT_TRUE(answers.given.empty()) << "no answer while the opener decides";
            opener.Release(c.openerCode);
            EXPECT_EQ(opener.Opened(), dir.path());
            ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] { return opener.Reaped(); }));
        }
        ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] { return !answers.given.empty(); }));
        EXPECT_EQ(answers.given, std::vector<bool>{c.answer});
        EXPECT_EQ(opener.Pid() > 0, c.openerCode >= 0);
    }
    // The end of the wait answers while the manager still holds the call;
    // the call's timer is closed once the bus has let go of it.
    vyx::testing::FakeFileManager manager(bus.Address(), true);
    const int timers = OpenTimerDescriptors();
    vyx::testing::LoopAnswers answers;
    system::ShowItemsOverSessionBusThenAnswer(file, ui::LoopWatcher(&sys), answers.Take(), 1);
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] { return !answers.given.empty(); }));
    EXPECT_EQ(answers.given, std::vector<bool>{false});
    EXPECT_TRUE(vyx::testing::PumpUntil(sys, [&] { return OpenTimerDescriptors() == timers; }));
    EXPECT_EQ(answers.given, std::vector<bool>{false}) << "one answer";
}

TEST(ShellShowItems, HeadlessTheLoopAnswersOnce) {
    ui::HeadlessHost host;
    ShowsOnTheLoop(host);
}

TEST(ShellShowItems, OnGtkTheLoopAnswersOnce) {
    VYX_NEED_DISPLAY();
    gtk::GtkHost host;
    ShowsOnTheLoop(host);
}

// What is known at once is answered at once: no bus, a path that cannot be
// shown; with no loop to watch on, the wait of ShowItems.
TEST(ShellShowItems, WhatIsKnownAtOnceIsAnsweredAtOnce) {
    vyx::testing::TempDir dir;
    ui::HeadlessHost host;
    ui::WindowSystem sys(host);
    {
        vyx::testing::ScopedEnv none("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        vyx::testing::LoopAnswers answers;
        system::ShowItemsOverSessionBusThenAnswer(dir.file("a.mp4"), ui::LoopWatcher(&sys), answers.Take());
        EXPECT_EQ(answers.given, std::vector<bool>{false}) << "no bus";
    }
    vyx::testing::PrivateSessionBus bus(dir);
    if (!bus.Started()) GTEST_SKIP() << "dbus-daemon missing";
    vyx::testing::FakeFileManager manager(bus.Address());
    ASSERT_TRUE(manager.Ready());
    system::XdgOpenLauncher launcher(dir.file("no-such-opener"));
    for (const std::string& path : {std::string(), std::string("/tmp/a\0b", 8)}) {
        vyx::testing::LoopAnswers answers;
        launcher.ShowItemsThenAnswer(path, ui::LoopWatcher(&sys), answers.Take());
        EXPECT_EQ(answers.given, std::vector<bool>{false}) << path.size();
    }
    vyx::testing::LoopAnswers answers;
    launcher.ShowItemsThenAnswer(dir.file("a.mp4"), system::DescriptorWatcher{}, answers.Take());
    EXPECT_EQ(answers.given, std::vector<bool>{true}) << "no loop: the manager's reply waited for";
    EXPECT_EQ(manager.Uris().size(), 1u);
}

TEST(ShellShowItems, WithoutAFileManagerTheFolderOpens) {
    vyx::testing::TempDir dir;
    const std::string marker = dir.file("opened");
    const std::string script = dir.file("fake-open");
    files::WriteFileBytes(script, "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
    ::chmod(script.c_str(), 0755);
    vyx::testing::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    system::XdgOpenLauncher launcher(script);
    EXPECT_TRUE(launcher.ShowItems(dir.file("clip.mp4")));
    for (int i = 0; i < 200 && files::ReadFileBytes(marker) != dir.path(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(files::ReadFileBytes(marker), dir.path());
    EXPECT_FALSE(launcher.ShowItems(""));
    EXPECT_EQ(system::ContainingFolder("/a/b.txt"), "/a");
    EXPECT_EQ(system::ContainingFolder("/b.txt"), "/");
    EXPECT_EQ(system::ContainingFolder("b.txt"), ".");
}

}  // namespace
