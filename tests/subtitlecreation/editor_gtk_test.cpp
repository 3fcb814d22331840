// The editor end to end on the real GTK host: a clip plays, two lines are
// marked while it plays, saved as SRT, read back and reopened; the screen
// shows the video in the player area and the line rows.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <array>
#include <chrono>

#include "app/msgbox_ex.h"
#include "app/msgbox_platform.h"
#include "app/program_state.h"
#include "app/theme_colors.h"
#include "app/settings/registry.h"
#include "platform/gtk/gtk_host.h"
#include "platform/media/media_player.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/window_system.h"
#include "subtitlecreation/frm_create_subtitle.h"
#include "subtitlecreation/line_edits.h"
#include "subtitlecreation/subtitle_handover.h"
#include "tests/support/test_media.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;
namespace se = vyx::subtitleedit;

TEST(GtkEditor, MarkTwoLinesWhilePlayingSaveAndReopen) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    ::setenv("VYX_CONFIG_HOME", dir.file("config").c_str(), 1);
    modMain::Program().SettingsKeyPath = modRegistry::BuildSettingsKeyPath("VYX_SubtitleEditor_Gtk");
    modMain::Program().DisplayName = "VYX";
    modMain::Program().ProductVariant = 10;  // the caption-timing product
    modMain::BuildThemeColors(0xD7C5C6, 0.1f);
    const std::string clip = dir.file("clip.mp4");
    ASSERT_EQ(vyx::testing::RunQuiet({"ffmpeg", "-v", "quiet", "-y", "-f", "lavfi", "-i",
                                      "color=c=0x30B040:s=160x120:r=25:d=5", "-c:v", "libx264", "-pix_fmt",
                                      "yuv420p", clip}),
              0);
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    ui::HeadlessDesktop desktop;
    ui::ScopedDesktop scopedDesktop(desktop);
    modMsgBoxEx::UseWindowLayerMessageBox();

    vyx::controls::player::PlayerServices services;
    services.makeMediaPlayer = [] {
        vyx::platform::media::MpvOptions o;
        o.audioOutput = "null";
        return vyx::platform::media::CreateMpvPlayer(o);
    };
    frmCreateSubtitle* f = frmCreateSubtitle::Make(services);
    ASSERT_TRUE(f->LoadEditor());
    f->Show();
    desktop.AnswerOpen(std::vector<std::string>{clip});
    f->ToolbarClick(1);
    ASSERT_EQ(f->EditorMediaFile(), clip);
    auto waitFor = [&](double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (f->ctlDSPlayer1->Position() < seconds && std::chrono::steady_clock::now() < end) sys.RunFor(20);
        return f->ctlDSPlayer1->Position() >= seconds;
    };
    const std::pair<double, double> marks[] = {{0.6, 1.4}, {2.0, 2.8}};
    const char* texts[] = {"第一句", "second"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(waitFor(marks[i].first));
        f->EditClick(0);
        ASSERT_TRUE(waitFor(marks[i].second));
        f->EditClick(1);
        f->ctlButton3[2]->SetCaption(texts[i]);
        f->ctlListbox1->SetListIndex(-1);  // following may have selected the first line
        f->EditClick(11);
    }
    ASSERT_EQ(f->ctlListbox1->ListCount(), 2);
    f->ctlDSPlayer1->SetPause(true);

    const std::string out = dir.file("out.srt");
    desktop.AnswerSave(out);
    f->ToolbarClick(6);
    auto back = se::LoadSubtitleLines(*f->FFmpegX1, out);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    double previousStart = -1;
    for (const se::SubtitleLine& l : *back) {
        const double start = se::PieceSeconds(se::StartPiece(l.TitleText));
        const double end = se::PieceSeconds(se::EndPiece(l.TitleText));
        EXPECT_LT(start, end) << l.TitleText;
        EXPECT_GT(start, previousStart) << l.TitleText;
        previousStart = start;
    }
    EXPECT_EQ((*back)[0].Text, "第一句");

    desktop.AnswerOpen(std::vector<std::string>{out});
    f->ToolbarClick(2);
    EXPECT_EQ(f->ctlListbox1->ListCount(), 2);
    for (int i = 0; i < 30; ++i) sys.RunFor(20);

    const ui::Rect formRect = sys.WindowRect(f->hWnd());
    const ui::Rect face = sys.WindowRect(f->ctlDSPlayer1->hWnd());
    const ui::Rect list = sys.WindowRect(f->ctlListbox1->hWnd());
    const vyx::testing::ScreenPixels shot(formRect);
    ASSERT_TRUE(shot.Ok());
    auto px = [&](int screenX, int screenY) {
        const int x = screenX - formRect.left, y = screenY - formRect.top;
        return shot.Channels(x, y);
    };
    const auto v = f->ctlDSPlayer1->State().VideoRect;
    const auto centre = px(face.left + v.left + v.width / 2, face.top + v.top + v.height / 2);
    EXPECT_TRUE(std::abs(centre[0] - 0x30) < 14 && std::abs(centre[1] - 0xB0) < 14 && std::abs(centre[2] - 0x40) < 14)
        << centre[0] << "," << centre[1] << "," << centre[2];
    // Each row carries drawn text: some pixels in it differ from its own background.
    const int row = f->ctlListbox1->ItemHeight();
    for (int r = 0; r < 2; ++r) {
        const int y0 = list.top + r * row, y1 = y0 + row;
        const auto bg = px(list.left + 2, y0 + row / 2);
        int differing = 0;
        for (int y = y0 + 2; y < y1 - 2; ++y)
            for (int x = list.left + 4; x < list.left + 300 && x < list.right; ++x) {
                const auto p = px(x, y);
                if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 90) ++differing;
            }
        EXPECT_GT(differing, 20) << "row " << r;
    }
    if (::testing::Test::HasFailure()) shot.SavePng("/tmp/vyx-editor-failed.png");
    frmCreateSubtitle::Release();
    modMsgBoxEx::SetPlatformMessageBox({});
}

}  // namespace
