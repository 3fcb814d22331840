// The main window's command buttons on a headless host: Start converts a
// dropped clip with the installed ffmpeg; cancel, remove, clear, the segment
// task and the screenshot's refusals and output path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/file_copy_progress.h"
#include "app/file_routines.h"
#include "platform/ui/message_box.h"
#include "app/tool_locator.h"
#include "platform/runtime/vb.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;
namespace fs = std::filesystem;

class CommandButtons : public vyx::testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        auto& p = modMain::Program();
        p.ToolsFolder = dir.file("tools");
        fs::create_directories(p.ToolsFolder);
        modMain::LoadToolPaths();
        Store("ShowTip", "否");
        Store("ConvertFinished", "无");
    }
    // Every info line's text and comment.
    std::vector<std::string> InfoLines(frmMain* f) {
        std::vector<std::string> out;
        for (int i = 0; i < f->ctlListbox1->ListCount(); ++i)
            out.push_back(f->ctlListbox1->List(i) + " " + f->ctlListbox1->ListComment(i));
        return out;
    }
    std::vector<std::string> Files(const std::string& folder) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
        return out;
    }
};

TEST_F(CommandButtons, StartConvertsADroppedClipIntoTheOutputFolder) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string clip = dir.file("clip.avi");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {.seconds = 1.0}));
    const std::string out = dir.file("out");
    fs::create_directories(out);
    Store("OutputFolder", out.c_str());  // no trailing separator
    Store("OutputMode", "MP4");
    frmMain* f = Load();
    ASSERT_TRUE(f->FFmpegX1->Processing() == false);
    f->DropFile(0, clip);
    ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
    f->ctlButton5[2]->SetCaption("1");
    f->ctlButton1_Click(0);
    EXPECT_EQ(f->Run->TaskLoopStop, -1) << "the run is over when the press returns";
    EXPECT_EQ(Stored("OutputFolder"), out);
    EXPECT_EQ(Stored("OutputMode"), "MP4");
    const std::string written = f->FFmpegX1->OutputFileName();
    EXPECT_EQ(vyx::vb::LCase(written), vyx::vb::LCase(out + "/clip.mp4"));
    ASSERT_TRUE(modMain::FileExists(written)) << ::testing::PrintToString(Files(out));
    EXPECT_GT(modMain::GetFileSize64(written), 1024u);
    bool done = false;
    for (const auto& line : InfoLines(f)) done |= line.find(written) != std::string::npos;
    EXPECT_TRUE(done) << "the info list names the output: " << ::testing::PrintToString(InfoLines(f));
}

TEST_F(CommandButtons, StartWithAnEmptyListFailsTheCheckAndClosesThePanel) {
    frmMain* f = Load();
    f->picInfo->SetTag("6");
    f->picInfo->SetVisible(true);
    f->ctlListbox1->AddItem("", "an old line");
    f->ctlButton1_Click(0);
    EXPECT_FALSE(f->picInfo->Visible());
    EXPECT_EQ(f->picInfo->Tag(), "-1");
    ASSERT_GE(f->ctlListbox1->ListCount(), 1);
    EXPECT_EQ(f->ctlListbox1->List(0).rfind("问题", 0), 0u) << "the old lines went first";
}

TEST_F(CommandButtons, CancelAsksAndOnlyYesStopsTheRunAndTheCopy) {
    frmMain* f = Load();
    f->Run->TaskLoopStop = 0;  // a run in progress
    modCopy::CopyPauseRequested = 1;
    modCopy::CopyCancelRequested = 0;
    desktop.AnswerMessageBox(ui::IDNO);
    f->ctlButton1_Click(0);
    EXPECT_EQ(f->Run->TaskLoopStop, 0);
    EXPECT_EQ(modCopy::CopyCancelRequested, 0);
    desktop.AnswerMessageBox(ui::IDYES);
    f->ctlButton1_Click(0);
    EXPECT_EQ(f->Run->TaskLoopStop, -1);
    EXPECT_EQ(modCopy::CopyPauseRequested, 0);
    EXPECT_EQ(modCopy::CopyCancelRequested, 1);
    modCopy::CopyCancelRequested = 0;
}

TEST_F(CommandButtons, RemoveAndClearTasks) {
    frmMain* f = Load();
    for (const char* n : {"a.avi", "b.avi", "c.avi"}) {
        std::ofstream(dir.file(n)) << "x";
        f->DropFile(0, dir.file(n));
    }
    ASSERT_EQ(f->ctlListbox2->ListCount(), 3);
    f->ctlListbox2->SetListIndex(1);
    f->ctlButton6[0]->SetCaption("something");
    f->ctlButton1_Click(3);
    ASSERT_EQ(f->ctlListbox2->ListCount(), 2);
    EXPECT_EQ(f->ctlListbox2->PathFromIndex(1), dir.file("c.avi"));
    EXPECT_EQ(f->ctlButton6[0]->Caption(), "");
    f->ctlListbox2->SetListIndex(-1);
    f->ctlButton1_Click(3);
    EXPECT_EQ(f->ctlListbox2->ListCount(), 2) << "nothing selected";

    desktop.AnswerMessageBox(ui::IDNO);
    f->ctlButton1_Click(4);
    EXPECT_EQ(f->ctlListbox2->ListCount(), 2);
    desktop.AnswerMessageBox(ui::IDYES);
    f->ctlButton1_Click(4);
    EXPECT_EQ(f->ctlListbox2->ListCount(), 0);
}

TEST_F(CommandButtons, SegmentTaskNeedsAnOpenFile) {
    frmMain* f = Load();
    f->ctlButton1_Click(9);
    EXPECT_EQ(f->ctlListbox2->ListCount(), 0);
    ASSERT_FALSE(desktop.messageBoxesShown.empty());
    EXPECT_EQ(desktop.messageBoxesShown.back().first, "请先打开文件");
}

TEST_F(CommandButtons, ScreenshotRefusalsLeaveTheProgressReset) {
    modMain::Program().VariantFeatures.AcceptAudioFiles = true;
    frmMain* f = Load();
    f->ctlButton1_Click(1);
    EXPECT_EQ(f->ctlButton6[0]->Caption(), "  截图保存失败");
    std::ofstream(dir.file("song.mp3")) << "x";
    f->DropFile(0, dir.file("song.mp3"));
    ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
    f->ctlListbox2->SetListIndex(0);
    f->ctlButton6[0]->SetValue(40);
    const bool enabled = f->ctlButton1[1]->Enabled();
    f->ctlButton1_Click(1);
    EXPECT_EQ(f->ctlButton6[0]->Caption(), "  仅支持对视频文件截图。");
    EXPECT_EQ(f->ctlButton6[0]->Value(), 0);
    EXPECT_EQ(f->ctlButton6[0]->Max(), 100);
    EXPECT_EQ(f->ctlButton1[1]->Enabled(), enabled);
    f->ctlButton1_Click(12);  // outside the array: nothing
}

TEST_F(CommandButtons, ThumbnailSheetOfTheSelectedTaskGoesIntoTheOutputFolder) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string clip = dir.file("sheet.avi");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {.seconds = 2.0}));
    const std::string out = dir.file("pictures");
    fs::create_directories(out);
    Store("OutputFolder", out.c_str());
    Store("VistrelFinished", "无");
    Store("VistrelThumbMatrix", "2x2");
    frmMain* f = Load();
    f->DropFile(0, clip);
    f->ctlListbox2->SetListIndex(0);
    f->ctlButton1_Click(1);
    EXPECT_TRUE(modMain::FileExists(out + "/sheet.jpg")) << ::testing::PrintToString(Files(out));
    EXPECT_FALSE(modMain::FileExists(dir.file("picturessheet.jpg"))) << "joined through the separator";
    f->ctlButton5[3]->SetCaption("");
    f->ctlButton1_Click(1);
    EXPECT_TRUE(modMain::FileExists(dir.file("sheet.jpg"))) << "beside the source without a folder";
}

}  // namespace
