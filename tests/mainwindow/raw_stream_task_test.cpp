// A raw H.264 stream added as a task: the tool says "Duration: N/A", and the
// main window still knows its length once the user clicks its row.
#include <gtest/gtest.h>

#include "tests/mainwindow/main_window_fixture.h"

namespace {


class RawStreamTask : public vyx::testing::MainWindowFixture {};

TEST_F(RawStreamTask, TheClickedRowShowsTheCountedLength) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string raw = dir.file("stream.264");
    ASSERT_EQ(vyx::testing::RunQuiet({"ffmpeg", "-v", "quiet", "-y", "-f", "lavfi", "-i",
                                      "testsrc=size=160x120:rate=25:duration=3", "-c:v", "libx264", "-f", "h264", raw}),
              0);
    modMain::Program().ToolPaths.FFmpegPath = "/usr/bin/ffmpeg";
    players = vyx::testing::FakePlayerServices();
    Store("MediaPlayNow", "否");
    frmMain* f = Load();
    f->DropFile(0, raw);
    ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
    ClickAt(f->ctlListbox2->hWnd(), FirstRow(f));
    ASSERT_EQ(f->FFmpegX1->Filename(), raw);
    EXPECT_NEAR(f->FFmpegX1->Duration(), 3.0, 0.05);
    EXPECT_NE(f->FFmpegX1->FileInfo().find(", 00:00:03.000, H264, h264"), std::string::npos) << f->FFmpegX1->FileInfo();
}

}  // namespace
