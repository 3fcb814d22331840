// Every built-in profile the program ships, chosen as the user chooses one
// in the real main window (the profiles button, a click on the group row, a
// click on the profile row, 确定) and run with the installed ffmpeg on a
// small generated clip: each group lists at least three profiles, and each
// profile makes a file that holds sound, and a picture unless it is a sound
// format.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/file_routines.h"
#include "app/program_state.h"
#include "app/start_sequence.h"
#include "app/tool_locator.h"
#include "controls/list/ctl_listbox.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/panel/main_window_panel_view.h"
#include "panels/info/info_panel.h"
#include "panels/info/profiles_page.h"
#include "platform/runtime/vb.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/main_window_run.h"
#include "tests/tools/stream_probe.h"

namespace {

namespace fs = std::filesystem;
namespace ui = vyx::platform::ui;
namespace info = vyx::panels::info;

std::string ShippedListPath() {
    return (fs::path(VYX_TEST_DATA) / "../../../app/vyx.pfs").lexically_normal().string();
}

class BuiltInProfilesRun : public vyx::testing::MainWindowFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        auto& p = modMain::Program();
        const modMain::BuiltInProfiles list = modMain::ParseBuiltInProfiles(modMain::ReadTextFile(ShippedListPath()));
        p.BuiltInProfileLines = list.lines;
        p.ProfileNames = list.names;
        p.VariantFeatures.ProfileListEnabled = true;
        p.ToolsFolder = dir.file("tools") + "/";
        fs::create_directories(p.ToolsFolder);
        modMain::LoadToolPaths();
        Store("ConvertFinished", "无");
        Store("ThreadPriority", "2");
    }
    // A real click on row `index` of the panel's left list, scrolled into view.
    void ClickLeftRow(frmMain* f, int index) {
        vyx::controls::ctlListbox& list = *f->ctlListbox4;
        list.SetListIndex(index);
        // A click lands only once the list stands still.
        for (int i = 0; i < 500 && list.tmrTimer.Enabled(); ++i) {
            host.Advance(20);
            sys.DoEvents();
        }
        ASSERT_FALSE(list.tmrTimer.Enabled());
        const int h = list.ItemHeight();
        const ui::Point at = sys.ClientToScreen(list.hWnd(), {40, index * h - list.ScrollOffset() + h / 2});
        host.Advance(1000);  // a second apart: never a double-click
        host.Click(at.x, at.y);
        sys.DoEvents();
    }
    int RowOfKey(frmMain* f, const std::string& key) {
        for (int i = 0; i < f->ctlListbox4->ListCount(); ++i)
            if (f->ctlListbox4->ListKey(i) == key) return i;
        return -1;
    }
};

TEST_P(BuiltInProfilesRun, EveryProfileOfTheGroupConvertsWithSound) {
    if (!vyx::testing::HaveTool("ffmpeg") || !vyx::testing::HaveTool("ffprobe")) GTEST_SKIP() << "ffmpeg missing";
    const info::ProfileGroupChoice& group = info::ProfileGroupTable()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(group.Caption);
    const auto profiles = info::ProfilesOfGroup(modMain::Program().BuiltInProfileLines, group.Index);
    EXPECT_GE(profiles.size(), 3u);

    const std::string clip = dir.file("clip.avi");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, vyx::testing::SizedClip(1.0, 160, 120)));
    frmMain* f = Load();
    ASSERT_NE(f->ctlButton1[7], nullptr);
    int n = 0;
    for (const info::ProfileEntry& profile : profiles) {
        SCOPED_TRACE(profile.Name);
        // The profiles page, the group, the profile, 确定.
        f->ctlButton1[7]->Click();
        ASSERT_EQ(f->InfoPage(), 4);
        const int groupRow = RowOfKey(f, group.Caption);
        ASSERT_GE(groupRow, 0);
        ClickLeftRow(f, groupRow);
        const int profileRow = RowOfKey(f, std::to_string(profile.Line));
        ASSERT_GE(profileRow, 0) << "the group's profiles are listed";
        ClickLeftRow(f, profileRow);
        ASSERT_EQ(f->PanelView->Panel().SelectedProfileIndex, profile.Line) << "the click reached the profile row";
        ASSERT_EQ(f->ctlButton10[0]->Tag(), "profileselected");
        f->ctlButton10[0]->Click();
        ASSERT_EQ(Stored("Profile"), std::to_string(profile.Line));
        const auto fields = vyx::vb::Split(modMain::Program().BuiltInProfileLines[static_cast<std::size_t>(profile.Line)], ",");
        EXPECT_EQ(f->ctlButton5[4]->Caption(), vyx::vb::UCase(fields[8])) << "the profile's format is the output format";

        // The clip as a task, a folder of its own for the result, Start.
        const std::string out = dir.file("out" + std::to_string(n++));
        fs::create_directories(out);
        f->DropFile(0, clip);
        ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
        f->ctlButton5[3]->SetCaption(out + "/");
        vyx::testing::ClickStart(*f);
        std::vector<std::string> made;
        for (const auto& e : fs::directory_iterator(out))
            if (e.is_regular_file() && e.file_size() > 0) made.push_back(e.path().string());
        std::string infoLines;
        for (int i = 0; i < f->ctlListbox1->ListCount(); ++i)
            infoLines += f->ctlListbox1->List(i) + " | " + f->ctlListbox1->ListComment(i) + "\n";
        ASSERT_FALSE(made.empty()) << "nothing made; the info list:\n" << infoLines;
        // The media file is the largest (a player's thumbnail may stand beside it).
        std::sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return fs::file_size(a) > fs::file_size(b); });
        const vyx::testing::Probe probe = vyx::testing::ProbeFile(made[0]);
        EXPECT_FALSE(probe.audio.empty()) << made[0] << " holds no sound";
        const bool soundFormat = group.Index == 1;
        EXPECT_EQ(probe.video.empty(), soundFormat) << made[0];
        if (!soundFormat) {
            EXPECT_GT(probe.duration, 0.5) << made[0];
        }
        while (f->ctlListbox2->ListCount() > 0) f->ctlListbox2->RemoveItem(0);
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, BuiltInProfilesRun, ::testing::Range(0, 16));

}  // namespace
