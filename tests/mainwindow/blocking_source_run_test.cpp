// A source that would block whoever opens it (a named pipe with no writer)
// in a real run of the main window: the task fails with a text that names
// the cause, and the window goes on pumping; nothing waits on the pipe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/status/engine_status.h"
#include "mainwindow/frm_main.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/main_window_load.h"
#include "tests/support/main_window_run.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;

// Opens and closes the pipe's writing end once a second after `grace`,
// until Stop: an open() blocked on the pipe then returns. A run that needed
// it had blocked on the pipe.
class PipeRescue {
public:
    PipeRescue(std::string pipe, std::chrono::seconds grace)
        : pipe_(std::move(pipe)), thread_([this, grace] { Serve(grace); }) {}
    ~PipeRescue() { Stop(); }
    PipeRescue(const PipeRescue&) = delete;
    PipeRescue& operator=(const PipeRescue&) = delete;
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    bool Needed() const { return needed_; }

private:
    void Serve(std::chrono::seconds grace) {
        std::unique_lock<std::mutex> lock(m_);
        if (cv_.wait_for(lock, grace, [&] { return stop_; })) return;
        while (!cv_.wait_for(lock, std::chrono::seconds(1), [&] { return stop_; })) {
            const int fd = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                needed_ = true;
                ::close(fd);
            }
        }
    }

    std::string pipe_;
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::atomic<bool> needed_{false};
    std::thread thread_;
};

TEST(BlockingSource, APipeSourceFailsItsTaskAndTheWindowKeepsPumping) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    vyx::testing::TempDir dir;
    const std::string pipe = dir.file("pipe.mkv");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    vyx::testing::RunWindowOn<ui::HeadlessHost> app(dir, "VYX_BlockingSource_Test");
    ui::HeadlessHost& host = app.host;
    ui::WindowSystem& sys = app.sys;
    frmMain* f = app.main;
    ASSERT_TRUE(vyx::testing::AddRunTask(*f, pipe, dir.file("out")));
    frmMain::Button* start = f->ctlButton1[0];
    ASSERT_NE(start, nullptr);
    const std::string idleCaption = start->Caption();
    f->Show();
    sys.DoEvents();

    std::vector<std::string> errors;
    f->FFmpegX1->StatusChange.Connect([&](std::int32_t status, const std::string& text) {
        if (status == vyx::engine::Error) errors.push_back(text);
    });
    int pumps = 0;
    const std::uint32_t task = sys.AddPumpTask([&] { ++pumps; });
    PipeRescue rescue(pipe, std::chrono::seconds(20));
    // The user's click on Start: it returns when the run is over.
    const ui::Rect r = sys.ClientRect(start->hWnd());
    const ui::Point at = sys.ClientToScreen(start->hWnd(), {r.right / 2, r.bottom / 2});
    host.MoveMouse(at.x, at.y);
    sys.DoEvents();
    host.Press();
    sys.DoEvents();
    const int pumpsBefore = pumps;
    host.Release();
    sys.DoEvents();
    rescue.Stop();
    sys.RemovePumpTask(task);

    EXPECT_FALSE(rescue.Needed()) << "the run waited on the pipe";
    const std::string text = vyx::engine::MessageText(vyx::engine::EngineMessage::SourceNotRegular);
    EXPECT_EQ(errors, std::vector<std::string>{text});
    bool shown = false;
    for (int i = 0; i < f->ctlListbox1->ListCount(); ++i) shown = shown || f->ctlListbox1->ListComment(i) == text;
    EXPECT_TRUE(shown) << "the info list names the cause";
    EXPECT_GT(pumps, pumpsBefore) << "the window pumped during the run";
    EXPECT_EQ(start->Caption(), idleCaption) << "the run is over";

    vyx::testing::ReleaseMainWindow();
}

}  // namespace
