// Opening without waiting: the window's loop watches the opener, the caller
// goes on at once, and the answer comes later, as Open would have given it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "platform/files/whole_file.h"
#include "platform/gtk/gtk_host.h"
#include "platform/system/shell_launcher.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/loop_watcher.h"
#include "platform/ui/window_system.h"
#include "tests/support/held_opener.h"
#include "tests/support/loop_answers.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/test_media.h"
#include "tests/support/xvfb_rerun.h"

namespace {

using namespace vyx::platform;
using std::chrono::milliseconds;

// An opener still deciding leaves the caller free; its end, or the end of
// the wait for it, gives the answer on the loop, once; an opener that ended
// is reaped there.
void AnswersOnTheLoop(ui::Host& host) {
    ui::WindowSystem sys(host);
    struct Case {
        const char* name;
        int code;
        milliseconds answerWait;
        bool answeredWhileHeld, answer;
    };
    for (const Case c : {Case{"hands over", 0, std::chrono::minutes(1), false, true},
                         Case{"no program for the path", 3, std::chrono::minutes(1), false, false},
                         Case{"still running when the wait ends", 3, milliseconds(1), true, true}}) {
        SCOPED_TRACE(c.name);
        vyx::testing::TempDir dir;
        vyx::testing::HeldOpener opener(dir);
        system::XdgOpenLauncher launcher(opener.Program(), c.answerWait);
        vyx::testing::LoopAnswers answers;
        launcher.OpenThenAnswer("/tmp/a b", ui::LoopWatcher(&sys), answers.Take());
        EXPECT_TRUE(answers.given.empty()) << "the call returns while the opener decides";
        if (c.answeredWhileHeld) {
            EXPECT_TRUE(vyx::testing::PumpUntil(sys, [&] { return !answers.given.empty(); }));
        }
        opener.Release(c.code);
        EXPECT_EQ(opener.Opened(), "/tmp/a b");
        ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] { return !answers.given.empty() && opener.Reaped(); }))
            << "answered and reaped by the loop";
        EXPECT_EQ(answers.given, std::vector<bool>{c.answer});
    }
}

TEST(ShellOpenAnswer, HeadlessTheLoopAnswersOnce) {
    ui::HeadlessHost host;
    AnswersOnTheLoop(host);
}

TEST(ShellOpenAnswer, OnGtkTheLoopAnswersOnce) {
    VYX_NEED_DISPLAY();
    gtk::GtkHost host;
    AnswersOnTheLoop(host);
}

// What is known at once is answered at once: an opener that cannot start,
// a path it must not get, and with no loop to watch on, the wait of Open.
TEST(ShellOpenAnswer, WhatIsKnownAtOnceIsAnsweredAtOnce) {
    vyx::testing::TempDir dir;
    const std::string failing = dir.file("no-handler");
    files::WriteFileBytes(failing, "#!/bin/sh\nexit 3\n");
    ::chmod(failing.c_str(), 0755);
    ui::HeadlessHost host;
    ui::WindowSystem sys(host);
    struct Case {
        const char* name;
        std::string program, path;
        std::optional<ui::WindowSystem*> loop;  // none: no watcher
    };
    for (const Case& c : {Case{"missing opener", dir.file("no-such-opener"), "/tmp", &sys},
                          Case{"empty path", failing, "", &sys},
                          Case{"a NUL in the path", failing, std::string("/tmp\0x", 6), &sys},
                          Case{"no loop", failing, "/tmp", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        system::XdgOpenLauncher launcher(c.program, std::chrono::minutes(1));
        vyx::testing::LoopAnswers answers;
        launcher.OpenThenAnswer(c.path, c.loop ? ui::LoopWatcher(*c.loop) : system::DescriptorWatcher{}, answers.Take());
        EXPECT_EQ(answers.given, std::vector<bool>{false});
    }
    // A launcher that only opens answers with what Open gives.
    system::RecordingShellLauncher recording;
    recording.answer = false;
    vyx::testing::LoopAnswers answers;
    recording.OpenThenAnswer("/tmp", ui::LoopWatcher(&sys), answers.Take());
    EXPECT_EQ(answers.given, std::vector<bool>{false});
    EXPECT_EQ(recording.opened, std::vector<std::string>{"/tmp"});
}

}  // namespace
