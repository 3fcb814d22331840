// The cut and output row on a headless main window with a scripted player:
// fields and cut points follow each other in both cut modes, the small
// buttons, the refused key, the format menu and the folder field's menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/media/fake_media_player.h"
#include "platform/system/shell_launcher.h"
#include "platform/ui/message_box.h"
#include "tests/mainwindow/main_window_fixture.h"

namespace {

namespace ui = vyx::platform::ui;
namespace media = vyx::platform::media;
namespace fs = std::filesystem;

using RecordingLauncher = vyx::platform::system::RecordingShellLauncher;

// Drives the row of cut and output fields and checks that it stays in step with the player, the
// stored settings and the task list. Fields 0 and 1 are the start and end times, 2 the number of
// parts, 3 the output folder and 4 the format. A new caption is saved and, with a file open, moves
// the player's cut point; a cut point set in the player writes its field in turn. Each test sets f
// by Load before it uses Field or OpenClip, and stores a setting beforehand when the window must
// start with it.
class CutRow : public vyx::testing::MainWindowFixture {
protected:
    std::string clip;
    frmMain* f = nullptr;

    void SetUp() override {
        MainWindowFixture::SetUp();
        // The clip is scripted before any window is loaded. Its 600 seconds are the base for the
        // times counted from the end.
        clip = UseScriptedClip(media::FakeMedia{.duration = 600.0});
    }
    void OpenClip() {
        ASSERT_TRUE(f->ctlDSPlayer1->OpenFile(clip));
        ASSERT_TRUE(f->PlayerRuns());
    }
    frmMain::Button* Field(int i) { return f->ctlButton5[i]; }
    std::vector<std::string> InfoLines() {
        std::vector<std::string> out;
        for (int i = 0; i < f->ctlListbox1->ListCount(); ++i)
            out.push_back(f->ctlListbox1->List(i));
        return out;
    }
};

TEST_F(CutRow, TypedTimesMoveTheCutPointsAndPointsWriteTheFields) {
    f = Load();
    Field(0)->SetCaption("00:00:05,000");
    EXPECT_EQ(Stored("SplitTimeStart"), "00:00:05,000") << "saved without a file";
    EXPECT_DOUBLE_EQ(f->ctlDSPlayer1->SetTagStart(), 0.0) << "no file: the cut point stays";

    OpenClip();
    Field(0)->SetCaption("00:01:30,500");
    // One minute and 30.5 seconds make 90.5 seconds.
    EXPECT_DOUBLE_EQ(f->ctlDSPlayer1->SetTagStart(), 90.5);
    EXPECT_EQ(Stored("SplitTimeStart"), "00:01:30,500");

    // The other direction: 123.25 seconds are 2 minutes and 3.25 seconds, written as 00:02:03,250
    // and saved as if typed.
    f->ctlDSPlayer1->SetSetTagEnd(123.25);
    EXPECT_EQ(Field(1)->Caption(), "00:02:03,250");
    EXPECT_EQ(Stored("SplitTimeEnd"), "00:02:03,250");
    EXPECT_DOUBLE_EQ(f->ctlDSPlayer1->SetTagEnd(), 123.25) << "the exchange ends once both agree";
}

TEST_F(CutRow, TrimModeCountsTheEndFromTheDuration) {
    // "去头尾" trims the head and the tail: the end field then holds how much to cut off the end and
    // not a position.
    Store("SplitMode", "去头尾");
    f = Load();
    EXPECT_EQ(Field(1)->Title(), "去结束");
    OpenClip();
    Field(1)->SetCaption("00:00:10,000");
    // 600 seconds less the 10 typed give 590; the way back below is 600 less 570, shown as 30
    // seconds.
    EXPECT_DOUBLE_EQ(f->ctlDSPlayer1->SetTagEnd(), 590.0);
    f->ctlDSPlayer1->SetSetTagEnd(570.0);
    EXPECT_EQ(Field(1)->Caption(), "00:00:30,000");
    EXPECT_EQ(Stored("SplitTimeEnd"), "00:00:30,000");
}

TEST_F(CutRow, SmallButtonsTakeThePositionOrReset) {
    f = Load();
    Field(0)->SetCaption("00:00:07,000");
    Field(1)->SetCaption("00:00:09,000");
    Field(2)->SetCaption("3");
    // Changed behind the field's back, so the later check shows that the press itself saved the
    // field's value over it.
    Store("SplitTimeStart", "stale");
    f->ctlButton2_Click(0);
    ASSERT_FALSE(InfoLines().empty());
    EXPECT_EQ(InfoLines().back(), "问题 | 请先播放媒体文件") << "without a file only the problem line";
    EXPECT_EQ(Field(0)->Caption(), "00:00:07,000");
    EXPECT_EQ(Stored("SplitTimeStart"), "00:00:07,000") << "the three split settings are saved anyway";
    EXPECT_EQ(Stored("SplitPart"), "3");

    // Buttons 1 and 3 reset the start and the end; 0 and 2 take the player's position for them.
    f->ctlButton2_Click(1);
    f->ctlButton2_Click(3);
    EXPECT_EQ(Field(0)->Caption(), "00:00:00,000") << "reset needs no file";
    EXPECT_EQ(Field(1)->Caption(), "00:00:00,000");
    EXPECT_EQ(Stored("SplitTimeEnd"), "00:00:00,000");

    OpenClip();
    f->ctlDSPlayer1->SetPosition(42.0);
    f->ctlButton2_Click(2);
    // Compared with the position that the player reports and not with 42, so a position that has
    // moved on slightly does not fail the test.
    EXPECT_NEAR(f->ctlDSPlayer1->SetTagEnd(), f->ctlDSPlayer1->Position(), 1e-9);
    // Only the hours, minutes and seconds are compared; the milliseconds depend on the exact
    // position.
    EXPECT_EQ(Field(1)->Caption().substr(0, 8), "00:00:42");
}

TEST_F(CutRow, RefusedKeyShowsItsCharacter) {
    f = Load();
    // Boxes shown before this point are dropped, so the single box counted below is the one for
    // the refused key.
    desktop.messageBoxesShown.clear();
    Field(0)->InputError(static_cast<std::int16_t>('x'));
    ASSERT_EQ(desktop.messageBoxesShown.size(), 1u);
    EXPECT_EQ(desktop.messageBoxesShown[0].first, "错误的输入数值: x");
    EXPECT_NE(desktop.messageBoxesShown[0].second & ui::MB_ICONERROR, 0u);
}

TEST_F(CutRow, FormatMenuSetsTheFormatAndResetsOnlyForMediaFormats) {
    f = Load();
    std::vector<bool> resets;
    // Stands in for the reset and records its argument, so one entry of true means it was called
    // exactly once and told to ask.
    f->ResetSettingOverride = [&](bool ask) { resets.push_back(ask); };
    // The bar separates the menu's entries, so the slash in DIVX/ME is part of that format's name.
    modMain::Program().FormatList = "MP4|MP3|JPG|DIVX/ME|-|更多格式";
    // MP3 and MP4 reset the settings, while JPG and DIVX/ME only change the field. MP4 comes last
    // and is the caption that the checks after the loop expect to find unchanged.
    struct Case {
        const char* choice;
        const char* caption;
        bool reset;
    } const cases[] = {
        {"MP3", "MP3", true},
        {"JPG", "JPG", false},
        {"DIVX/ME", "DIVX/ME", false},
        {"MP4", "MP4", true},
    };
    for (const Case& c : cases) {
        resets.clear();
        desktop.AnswerMenuCaption(c.choice);
        f->ctlButton5_Click(4);
        EXPECT_EQ(Field(4)->Caption(), c.caption);
        EXPECT_EQ(Stored("OutputMode"), c.caption);
        EXPECT_EQ(resets, c.reset ? std::vector<bool>{true} : std::vector<bool>{}) << c.choice;
    }
    resets.clear();
    desktop.AnswerMenuCaption("更多格式");
    f->ctlButton5_Click(4);
    EXPECT_EQ(Field(4)->Caption(), "MP4") << "the page sets the field itself";
    EXPECT_EQ(Stored("OutputMode"), "MP4") << "saved unchanged";
    EXPECT_TRUE(resets.empty());

    desktop.AnswerMenu(0);  // dismissed
    f->ctlButton5_Click(4);
    EXPECT_EQ(Field(4)->Caption(), "MP4");
}

TEST_F(CutRow, FolderFieldPicksResetsAndOpens) {
    f = Load();
    auto shared = std::make_shared<RecordingLauncher>();
    // The test keeps its own reference to the launcher, so it can read what was opened after
    // handing it over.
    RecordingLauncher& launcher = *shared;
    vyx::platform::system::SetShellLauncher(shared);
    const std::string out = dir.file("out");
    fs::create_directories(out);

    desktop.AnswerFolder(std::nullopt);
    Field(3)->SetCaption("");
    f->ctlButton5_Click(3);
    EXPECT_EQ(Field(3)->Caption(), "") << "cancelled: nothing changes";
    desktop.AnswerFolder(out);
    f->ctlButton5_Click(3);
    // The picked folder gets a trailing slash in both the field and the setting.
    EXPECT_EQ(Field(3)->Caption(), out + "/");
    EXPECT_EQ(Stored("OutputFolder"), out + "/");
    EXPECT_EQ(Field(3)->Tooltip().rfind(out + "/\n\n", 0), 0u);
    EXPECT_NE(Field(3)->Tooltip().find("点击鼠标右键可以显示快捷菜单。"), std::string::npos);
    EXPECT_TRUE(f->Menus.mnuOpenOutputFolder->enabled);

    desktop.AnswerMenuCaption("打开保存目录");
    // The second argument is the mouse button: 2, the right one, brings up the menu.
    f->ctlButton5_MouseUp(3, 2, 0, 0, 0);
    EXPECT_EQ(launcher.opened, std::vector<std::string>{out + "/"});

    desktop.AnswerMenuCaption("输出到来源目录");
    f->ctlButton5_MouseUp(3, 2, 0, 0, 0);
    EXPECT_EQ(Field(3)->Caption(), "");
    EXPECT_EQ(Stored("OutputFolder"), "");
    // Without a folder the tooltip starts with the text for output to the source folder, where the
    // path stood before.
    EXPECT_EQ(Field(3)->Tooltip().rfind("输出到来源目录\n\n请注意：", 0), 0u);
    EXPECT_FALSE(f->Menus.mnuOpenOutputFolder->enabled);

    // Empty: the menu shows with every item greyed, and none can be chosen.
    const std::size_t menus = desktop.menusShown.size();
    desktop.AnswerMenuCaption("输出到来源目录");
    f->ctlButton5_MouseUp(3, 2, 0, 0, 0);
    // The menu was shown once more, so the unchanged setting is due to the greyed item and not to
    // a missing menu.
    EXPECT_EQ(desktop.menusShown.size(), menus + 1);
    EXPECT_EQ(Stored("OutputFolder"), "");
    // A folder that does not exist: opening it is greyed.
    Field(3)->SetCaption(dir.file("gone") + "/");
    desktop.AnswerMenuCaption("打开保存目录");
    f->ctlButton5_MouseUp(3, 2, 0, 0, 0);
    // Still the one opening from before; the greyed item added none.
    EXPECT_EQ(launcher.opened.size(), 1u);
    f->ctlButton5_MouseUp(3, 1, 0, 0, 0);  // the left button: nothing
    vyx::platform::system::SetShellLauncher(nullptr);
}

TEST_F(CutRow, TailoredBuildRewritesTheSelectedTaskInThePlayer) {
    f = Load();
    f->DropFile(0, clip);
    ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
    f->ctlListbox2->SetListIndex(0);
    OpenClip();
    const std::string before = f->ctlListbox2->ListOther(0);
    Field(2)->SetCaption("2");
    // The same edit is tried with the switch off first, so the rewriting below can be put down to
    // the switch.
    EXPECT_EQ(f->ctlListbox2->ListOther(0), before) << "only the tailored build rewrites a task";

    modMain::Program().VariantFeatures.TailoredBuildMode = true;
    Field(0)->SetCaption("00:01:00,000");
    Field(1)->SetCaption("00:02:00,000");
    // The task's data is start, end and parts, each closed by a bar. The 2 was typed before the
    // switch was on and is still included, so the whole row is written and not just the changed
    // field.
    EXPECT_EQ(f->ctlListbox2->ListOther(0), "00:01:00,000|00:02:00,000|2|");
    EXPECT_EQ(f->ctlListbox2->ListComment(0), "[ 开始点 00:01:00,000 ] - [ 结束点 00:02:00,000 ] / 分段数 [ 2 ]");
}

}  // namespace

namespace {

// Uses the row's fixture as it is; its test presses command button 9 with a file open.
class SegmentTask : public CutRow {};

TEST_F(SegmentTask, TheRowBecomesTheNewTasksSplitData) {
    f = Load();
    OpenClip();
    // Text that is not a number counts as 0 parts: "abc" and "0" give the same data.
    struct Case {
        const char* parts;
        const char* split;
        const char* count;
    } const cases[] = {
        {"2", "00:01:00,000|00:02:00,000|2|", "2"},
        {"abc", "00:01:00,000|00:02:00,000|0|", "0"},
        {"0", "00:01:00,000|00:02:00,000|0|", "0"},
    };
    for (const Case& c : cases) {
        // All three fields are set again in each pass, so a case does not depend on what the press
        // before left in them.
        Field(0)->SetCaption("00:01:00,000");
        Field(1)->SetCaption("00:02:00,000");
        Field(2)->SetCaption(c.parts);
        f->ctlButton1_Click(9);
        // Tasks pile up over the passes, so the new one is at index 0, 1 and then 2.
        const int last = f->ctlListbox2->ListCount() - 1;
        ASSERT_GE(last, 0);
        EXPECT_EQ(f->ctlListbox2->ListIndex(), last) << "the new task is selected";
        EXPECT_EQ(f->ctlListbox2->ListOther(last), c.split) << c.parts;
        EXPECT_EQ(f->ctlListbox2->ListComment(last),
                  std::string("[ 开始点 00:01:00,000 ] - [ 结束点 00:02:00,000 ] / 分段数 [ ") + c.count + " ]");
        EXPECT_EQ(f->ctlListbox2->List(last), "clip.avi");
        EXPECT_EQ(f->ctlListbox2->PathFromIndex(last), clip);
    }
}

}  // namespace
