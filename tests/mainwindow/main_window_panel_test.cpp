// The information panel on the loaded main window (headless): every opener's
// ShowInfo shows its page on picInfo with the real page buttons at the
// page's places, freezes the window and hides the menus, and the hide gives
// all of it back; the page buttons' clicks, the folder button and the
// settings list reach their handlers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/program_state.h"
#include "app/tool_locator.h"
#include "platform/system/shell_launcher.h"
#include "controls/list/ctl_listbox.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/handlers/list_tooltips.h"
#include "mainwindow/panel/main_window_panel_view.h"
#include "platform/draw/device_context.h"
#include "platform/draw/update_lock.h"
#include "platform/runtime/vb.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/messages.h"
#include "platform/ui/tooltip_window.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;
namespace draw = vyx::platform::draw;

class MainWindowPanel : public vyx::testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        auto& p = modMain::Program();
        p.ThemeStyle = 10;
        p.UiFontName = "Trebuchet MS";
        p.UiFontSize = 9;
        p.VariantFeatures.ProfileListEnabled = true;
        p.VariantFeatures.ThemeColorSetting = true;
        Store("ShowTip", "否");
    }
    frmMain* Open() {
        frmMain* f = Load();
        // The load's theme pass made its own colours; the pages read these:
        // a plain veil of the light back colour under black texts.
        auto& p = modMain::Program();
        p.ThemeColors.ThemeBaseColor = 0x804020;
        p.ThemeColors.ThemeBackColor = 0xF0F0F0;
        p.ThemeColors.ThemeTextColor = 0x000000;
        p.ThemeColors.ThemeTagColor = 0x2080FF;
        W = f->ScaleWidth();
        H = f->ScaleHeight() - ui::MenuBar::kHeight;
        return f;
    }
    ui::Rect Place(ui::Hwnd h) { return sys.RectInParent(h); }
    // A clip the installed ffmpeg probes; "" when it could not be made.
    std::string ProbedClip() {
        auto& p = modMain::Program();
        p.ToolsFolder = dir.file("tools");
        std::filesystem::create_directories(p.ToolsFolder);
        modMain::LoadToolPaths();
        const std::string clip = dir.file("clip.avi");
        return vyx::testing::MakeClip(clip, {.seconds = 1.0}) ? clip : std::string();
    }
    // A list's scrolling comes to rest: a click lands only then.
    void StandStill(vyx::controls::ctlListbox& list) {
        for (int i = 0; i < 500 && list.tmrTimer.Enabled(); ++i) {
            host.Advance(20);
            sys.DoEvents();
        }
    }
    int VisibleButtons(frmMain* f) {
        int n = 0;
        for (int i = 0; i < 6; ++i) n += f->ctlButton10[i]->Visible() ? 1 : 0;
        return n;
    }
    bool MenusShown(frmMain* f) {
        for (std::size_t i = 0; i < 5; ++i)
            if (!f->Menus.bar[i]->visible) return false;
        return true;
    }
    // Pixels of the panel's picture darker than every channel 90 (the black
    // texts over the light veil) inside r.
    int DarkPixels(frmMain* f, const ui::Rect& r) {
        draw::DeviceContext* dc = f->picInfo->CanvasDC();
        if (!dc) return -1;
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const draw::ColorRef c = dc->GetPixel(x, y);
                n += ((c & 0xFF) < 90 && ((c >> 8) & 0xFF) < 90 && ((c >> 16) & 0xFF) < 90) ? 1 : 0;
            }
        return n;
    }
    int W = 0, H = 0;
};

TEST_F(MainWindowPanel, PagesOpenThroughShowInfoAndTheHideGivesTheWindowBack) {
    frmMain* f = Open();
    const int minWidth = vyx::vb::CLng(11490 / 15.0), minHeight = vyx::vb::CLng(8325 / 15.0);
    const int winW = vyx::vb::CLng(f->Width() / 15), winH = vyx::vb::CLng(f->Height() / 15);
    const std::uint32_t style = sys.GetWindowLong(f->hWnd(), ui::GWL_STYLE);
    ASSERT_TRUE(style & ui::WS_MAXIMIZEBOX);
    ASSERT_TRUE(style & ui::WS_SYSMENU) << "a window with caption buttons";
    frmMain::Button* status = f->ctlButton6[0];

    struct Case {
        int page;
        int buttons;      // visible page buttons
        bool systemMenu;  // kept while the page is open
        bool title;       // a title drawn at the bottom right
    } const cases[] = {
        {1, 1, false, true}, {2, 6, false, true}, {3, 2, true, true},
        {10, 0, true, false}, {13, 2, true, true}, {14, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        f->Views.ShowInfo(c.page, -1, true, 1);
        ASSERT_TRUE(f->picInfo->Visible());
        EXPECT_EQ(f->picInfo->Tag(), std::to_string(c.page));
        EXPECT_EQ(f->InfoPage(), c.page);
        EXPECT_EQ(Place(f->picInfo->hWnd()), (ui::Rect{0, ui::MenuBar::kHeight, W, ui::MenuBar::kHeight + H}));
        EXPECT_EQ(VisibleButtons(f), c.buttons);
        EXPECT_FALSE(MenusShown(f));
        EXPECT_TRUE(f->Menus.bar[5]->visible) << "the help menu stays";
        const std::uint32_t now = sys.GetWindowLong(f->hWnd(), ui::GWL_STYLE);
        EXPECT_FALSE(now & ui::WS_MAXIMIZEBOX);
        EXPECT_EQ((now & ui::WS_SYSMENU) != 0, c.systemMenu);
        EXPECT_EQ(status->WindowSizeMinWidth(), winW);
        EXPECT_EQ(status->WindowSizeMaxWidth(), winW);
        EXPECT_EQ(status->WindowSizeMinHeight(), winH);
        EXPECT_EQ(status->WindowSizeMaxHeight(), winH);
        EXPECT_EQ(draw::LockedWindow(), 0u) << "the show ends unlocked";
        // The page's texts are on the panel: the title at the bottom right,
        // the theme card's words on page 10.
        if (c.title) { EXPECT_GT(DarkPixels(f, {W - 30 - 60, H - 15 - 30, W - 30, H - 15}), 40); }
        if (c.page == 10) {
            const int l = vyx::vb::CLng(W * 0.2), t = vyx::vb::CLng(H * 0.5 - 60);
            EXPECT_GT(DarkPixels(f, {l, t, vyx::vb::CLng(W * 0.8), t + 120}), 100);
        }
        // Under the veil, far from every drawing (page 10 has no veil).
        if (c.page != 10) { EXPECT_EQ(DarkPixels(f, {W / 2 - 20, 10, W / 2 + 20, 30}), 0); }

        f->Views.ShowInfo(0, -1, true, 1);
        EXPECT_FALSE(f->picInfo->Visible());
        EXPECT_EQ(f->picInfo->Tag(), "-1");
        EXPECT_EQ(VisibleButtons(f), 0);
        EXPECT_TRUE(MenusShown(f));
        EXPECT_EQ(sys.GetWindowLong(f->hWnd(), ui::GWL_STYLE), style);
        EXPECT_EQ(status->WindowSizeMinWidth(), minWidth);
        EXPECT_EQ(status->WindowSizeMinHeight(), minHeight);
        EXPECT_EQ(status->WindowSizeMaxWidth(), 1920);
        EXPECT_TRUE(status->WindowSizeLimit());
    }
}

// The About item of the window menu is WM_SYSCOMMAND with wParam 0: it opens
// the About page; every other system command passes on and opens none.
TEST_F(MainWindowPanel, SystemCommandZeroOpensTheAboutPage) {
    frmMain* f = Open();
    sys.SendMessage(f->hWnd(), ui::WM_SYSCOMMAND, ui::SC_RESTORE, 0);
    EXPECT_FALSE(f->picInfo->Visible());
    EXPECT_EQ(sys.SendMessage(f->hWnd(), ui::WM_SYSCOMMAND, 0, 0), 0);
    ASSERT_TRUE(f->picInfo->Visible());
    EXPECT_EQ(f->InfoPage(), 1);
    f->Views.ShowInfo(0, -1, true, 1);

    // The stand-in for the window menu: the tool bar's right-click menu.
    desktop.AnswerMenuCaption("关于");
    frmMain::Button* bar = f->ctlButton6[1];
    bar->MouseUp(2, 0, 5, 5);
    ASSERT_FALSE(desktop.menusShown.empty());
    EXPECT_EQ(f->InfoPage(), 1);
}

TEST_F(MainWindowPanel, PageButtonsStandAtTheirPlacesAndSwitchWithoutAHide) {
    Store("ShowSystemEffect", "否");
    frmMain* f = Open();
    f->Views.ShowInfo(2, -1, true, 1);
    const int bw = vyx::vb::CLng((W - 102) / 3.0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        frmMain::Button* b = f->ctlButton10[i];
        const int left = (bw + 6) * (i % 3) + 45, top = i < 3 ? H + 36 - 345 : H + 36 * 2 + 6 - 345;
        EXPECT_EQ(Place(b->hWnd()), (ui::Rect{left, top, left + bw, top + 36}));
        EXPECT_EQ(b->Transparent(), 90) << "the instant form's resting look";
    }
    EXPECT_EQ(f->ctlButton10[3]->Caption(), "预置转换方案");
    EXPECT_EQ(f->ctlButton10[3]->Tag(), "profiles");
    // Another page straight from this one: the reset page's column of two.
    f->Views.ShowInfo(3, -1, true, 1);
    EXPECT_EQ(f->picInfo->Tag(), "3");
    EXPECT_EQ(VisibleButtons(f), 2);
    const int left = vyx::vb::CLng((W - 420) / 2.0);
    EXPECT_EQ(Place(f->ctlButton10[1]->hWnd()), (ui::Rect{left, H + 44 - 300, left + 420, H + 44 - 300 + 32}));
    EXPECT_FALSE(f->Menus.bar[0]->visible);
}

TEST_F(MainWindowPanel, PageButtonClicksCarryOutTheirWords) {
    frmMain* f = Open();
    f->Views.ShowInfo(2, -1, true, 1);
    ASSERT_EQ(f->ctlButton10[4]->Tag(), "dontshow");
    Store("ShowTip", "是");
    f->ctlButton10[4]->Click();
    EXPECT_EQ(Stored("ShowTip"), "否");
    EXPECT_FALSE(f->picInfo->Visible());

    // The close asks on the exit page; its cancel button steps back.
    EXPECT_FALSE(f->Unload(ui::UnloadMode::FormControlMenu));
    ASSERT_EQ(f->InfoPage(), 13);
    EXPECT_EQ(f->ctlButton10[1]->Tag(), "cancel");
    f->ctlButton10[1]->Click();
    EXPECT_FALSE(f->picInfo->Visible());
    EXPECT_TRUE(f->Loaded());
    // Its OK button ends the program.
    EXPECT_FALSE(f->Unload(ui::UnloadMode::FormControlMenu));
    ASSERT_EQ(f->ctlButton10[0]->Tag(), "exit");
    f->ctlButton10[0]->Click();
    EXPECT_FALSE(f->Loaded());
}

// The dressed background under the page by ThemeStyle: the main player's
// blur, the veil, the generated pictures; none leaves the printed view as
// it was where no page control lies (the top band of the panel).
TEST_F(MainWindowPanel, BackgroundIsDressedByTheThemeStyle) {
    Store("ShowSystemEffect", "否");
    for (int style : {0, 15, 10, 25, 27}) {
        SCOPED_TRACE(style);
        modMain::Program().ThemeStyle = style;
        modMain::Program().ExitNow = false;
        frmMain* f = Open();
        const ui::Surface view = sys.Compose(f->PicBack->hWnd());
        f->Views.ShowInfo(3, -1, true, 1);
        ASSERT_TRUE(f->picInfo->Visible());
        draw::DeviceContext* dc = f->picInfo->CanvasDC();
        ASSERT_NE(dc, nullptr);
        int changed = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < W; ++x) changed += (dc->GetPixel(x, y) & 0xFFFFFF) != ui::ColorRefFromPixel(view.At(x, y));
        EXPECT_GT(changed, W * 80 / 20);
        f->Views.ShowInfo(0, -1, true, 1);
        modMain::Program().ExitNow = true;
        frmMain::Release();
    }
}

TEST_F(MainWindowPanel, FolderButtonAndSettingsListReachTheirHandlers) {
    frmMain* f = Open();
    // The finished-file page of a run that made a file: its transfer folder
    // is a folder picker whose chosen folder is stored at once.
    const std::string made = dir.file("made.mp4");
    { std::ofstream(made) << "data"; }
    f->Run->RunOutputList = {"", made};
    f->Views.ShowInfo(12, -1, true, 1);
    ASSERT_EQ(f->InfoPage(), 12);
    frmMain::Button* folder = f->ctlButton10[4];
    EXPECT_EQ(folder->Mode(), 6);
    EXPECT_EQ(f->ctlListbox4->ListCount(), 1);
    desktop.AnswerFolder(dir.path());
    folder->ClickIt();
    ASSERT_EQ(desktop.folderRequests.size(), 1u);
    const std::string chosen = dir.path() + "/";
    EXPECT_EQ(folder->Caption(), chosen);
    EXPECT_EQ(Stored("TransferFilesPath"), chosen);
    EXPECT_EQ(f->PanelView->Panel().Button(4).Caption, chosen) << "the copy command reads the model";

    // The settings page: an edit of a row is saved under its key at once.
    f->Views.ShowInfo(6, -1, true, 1);
    ASSERT_EQ(f->InfoPage(), 6);
    vyx::controls::ctlListbox* rows = f->ctlListbox5.get();
    ASSERT_GT(rows->ListCount(), 1);
    int row = -1;
    for (int i = 0; i < rows->ListCount() && row < 0; ++i)
        if (!rows->ListKey(i).empty()) row = i;
    ASSERT_GE(row, 0);
    const std::string key = rows->ListKey(row);
    rows->SetListFromKey(key, "12345");
    EXPECT_EQ(Stored(key.c_str()), "12345");
    EXPECT_TRUE(f->ctlListbox4->Visible()) << "the group list";
}

// Esc in a drop-down of the settings page closes the drop-down; the page
// stays until the next Esc.
TEST_F(MainWindowPanel, EscInADropDownOfTheSettingsPageClosesOnlyTheDropDown) {
    frmMain* f = Open();
    Store("ShowSystemEffect", "否");
    modMain::Program().CurrentSettingsGroup = 6;
    f->Views.ShowInfo(6, -1, true, 1);
    ASSERT_EQ(f->InfoPage(), 6);
    vyx::controls::ctlListbox& rows = *f->ctlListbox5;
    const int row = rows.ListIndexFromKey("VistrelThumbMatrix");
    ASSERT_GT(row, 0);
    const int y = row * rows.ItemHeight() - rows.ScrollOffset() + rows.ItemHeight() / 2;
    ClickAt(rows.hWnd(), {rows.TitleWidth() + 40, y});
    ASSERT_TRUE(rows.cmbCombo.DroppedDown()) << "the row's drop-down is open";
    auto esc = [&] {
        host.KeyDown(ui::VK_ESCAPE);
        sys.DoEvents();
        host.KeyUp(ui::VK_ESCAPE);
        sys.DoEvents();
    };
    esc();
    EXPECT_FALSE(rows.cmbCombo.DroppedDown());
    EXPECT_EQ(f->InfoPage(), 6) << "the settings page stays";
    EXPECT_TRUE(f->picInfo->Visible());
    esc();
    EXPECT_NE(f->InfoPage(), 6) << "the next Esc closes the page";
}

// The pointer's shape as the user moves it: the hand over a shortcut row of
// the settings page and the sizing shape over the status bar's grip last
// only while the pointer is there; every other part of the window shows the
// arrow again.
TEST_F(MainWindowPanel, PointerShapesLastOnlyOverTheirPlaces) {
    modMain::Program().CurrentSettingsGroup = 12;
    frmMain* f = Open();
    f->Views.ShowInfo(6, -1, true, 1);
    ASSERT_EQ(f->InfoPage(), 6);
    vyx::controls::ctlListbox& rows = *f->ctlListbox5;
    StandStill(rows);
    int hand = -1, plain = -1;
    for (int i = 0; i < rows.ListCount(); ++i) {
        if (rows.ListKey(i) == "CreateShortcut1" && hand < 0) hand = i;
        else if (plain < 0) plain = i;
    }
    ASSERT_GE(hand, 0);
    ASSERT_GE(plain, 0);
    const int h = rows.ItemHeight(), x = static_cast<int>(rows.TitleWidth()) + 10;
    auto rowAt = [&](int i) { return sys.ClientToScreen(rows.hWnd(), {x, i * h - rows.ScrollOffset() + h / 2}); };
    auto moveTo = [&](ui::Point p) {
        host.MoveMouse(p.x, p.y);
        sys.DoEvents();
        return host.Cursor();
    };
    const ui::Rect window = sys.WindowRect(f->hWnd());
    const ui::Point plainPart{window.left + 40, window.top + window.Height() / 2};
    ASSERT_EQ(sys.WindowFromPoint(plainPart) == rows.hWnd(), false) << "a part beside the settings list";
    EXPECT_EQ(moveTo(rowAt(hand)), ui::IDC_HAND);
    EXPECT_EQ(moveTo(rowAt(plain)), ui::IDC_ARROW) << "another row of the list";
    EXPECT_EQ(moveTo(rowAt(hand)), ui::IDC_HAND);
    EXPECT_EQ(moveTo(plainPart), ui::IDC_ARROW) << "another part of the window";

    f->Views.ShowInfo(0, -1, true, 1);
    for (int i = 0; i < 200 && f->picInfo->Visible(); ++i) {
        host.Advance(20);
        sys.DoEvents();
    }
    const ui::Rect bar = sys.WindowRect(f->ctlButton6[0]->hWnd());
    EXPECT_EQ(moveTo({bar.right - 3, bar.bottom - 3}), ui::IDC_SIZENWSE) << "the grip";
    EXPECT_EQ(moveTo(plainPart), ui::IDC_ARROW);
}

// A tip shown over the task list goes when the list's own menu opens and no
// rest brings it back while the menu is open; the exit page that Esc opens
// hides it too.
TEST_F(MainWindowPanel, TheTaskListsTipGivesWayToItsMenuAndToAPage) {
    frmMain* f = Open();
    const std::string task = dir.file("任务.avi");
    { std::ofstream(task) << "x"; }
    f->DropFile(0, task);
    vyx::controls::ctlListbox& list = *f->ctlListbox2;
    ASSERT_EQ(list.ListCount(), 1);
    const ui::Point at = sys.ClientToScreen(list.hWnd(), {40, list.ItemHeight() / 2});
    auto tipShown = [&] {
        const ui::TooltipWindow* tip = f->ListTips->TipOf(list.hWnd());
        return tip && tip->Shown();
    };
    auto restOnTheRow = [&] {
        host.MoveMouse(at.x, at.y);
        sys.DoEvents();
        host.Advance(sys.DoubleClickTime() + 1);
        sys.DoEvents();
        return tipShown();
    };
    ASSERT_TRUE(restOnTheRow()) << "the tip shows";

    // The real menu: each pump while it is open lets time pass, then Esc.
    int menuPumps = 0;
    bool tipOverMenu = false;
    const std::uint32_t watch = sys.AddPumpTask([&] {
        bool menu = false;
        for (ui::Hwnd h : sys.TopLevelWindows()) menu = menu || (sys.IsVisible(h) && sys.ClassName(h) == "#32768");
        if (!menu) return;
        tipOverMenu = tipOverMenu || tipShown();
        if (++menuPumps % 20 == 0) host.KeyDown(ui::VK_ESCAPE);
        else host.Advance(100);
    });
    host.Click(at.x, at.y, ui::MouseButton::Right);
    sys.DoEvents();
    sys.RemovePumpTask(watch);
    EXPECT_GE(menuPumps, 20) << "the menu was open";
    EXPECT_FALSE(tipOverMenu);
    EXPECT_FALSE(tipShown());

    ASSERT_TRUE(restOnTheRow()) << "the tip shows again";
    sys.SetFocus(list.hWnd());
    host.KeyDown(ui::VK_ESCAPE);
    host.KeyUp(ui::VK_ESCAPE);
    sys.DoEvents();
    ASSERT_TRUE(f->picInfo->Visible()) << "the exit page";
    EXPECT_FALSE(tipShown());
}

// The media page of a probed clip: a right click on its file row offers the
// add button's popup menu, and the first item opens the file.
TEST_F(MainWindowPanel, MediaRowsTakeTheirMenuFromTheAddButton) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string clip = ProbedClip();
    ASSERT_FALSE(clip.empty());
    auto shell = std::make_shared<vyx::platform::system::RecordingShellLauncher>();
    vyx::platform::system::SetShellLauncher(shell);
    frmMain* f = Open();
    f->FFmpegX1->SetFilename(clip);
    ASSERT_FALSE(f->FFmpegX1->StreamInfo().empty());
    f->Views.ShowInfo(5, -1, true, 1);
    ASSERT_EQ(f->InfoPage(), 5);
    ASSERT_GE(f->ctlListbox4->ListCount(), 2);
    ASSERT_EQ(f->ctlListbox4->ListKey(0), "filepath");
    desktop.AnswerMenuCaption("系统方式打开文件");
    f->ctlListbox4->MouseUp(2, 0, 10.0f, 10.0f, 0);
    ASSERT_EQ(desktop.menusShown.size(), 1u);
    EXPECT_EQ(desktop.menusShown[0].size(), 2u);
    EXPECT_EQ(shell->opened, std::vector<std::string>{clip});
    f->ctlListbox4->MouseUp(1, 0, 10.0f, 10.0f, 0);
    EXPECT_EQ(desktop.menusShown.size(), 1u) << "only the right button";
    vyx::platform::system::SetShellLauncher(nullptr);
}

// A user's right click on the only video stream of a clip: the menu shows
// its one entry greyed, and choosing it changes nothing.
TEST_F(MainWindowPanel, TheOnlyStreamOfItsKindShowsItsMenuGreyed) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string clip = ProbedClip();
    ASSERT_FALSE(clip.empty());
    frmMain* f = Open();
    f->DropFile(0, clip);
    ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
    f->ctlListbox2->SetListIndex(0);
    const std::string tags = f->ctlListbox2->Tag1Text(0);
    f->FFmpegX1->SetFilename(clip);
    f->Views.ShowInfo(5, -1, true, 1);
    ASSERT_EQ(f->InfoPage(), 5);
    vyx::controls::ctlListbox& list = *f->ctlListbox4;
    int row = -1;
    for (int i = 0; i < list.ListCount() && row < 0; ++i)
        if (list.ListKey(i) == "mediainfo1") row = i;
    ASSERT_GE(row, 0) << "a video stream row in " << f->FFmpegX1->StreamInfo();
    StandStill(list);
    const int h = list.ItemHeight();
    const ui::Point at = sys.ClientToScreen(list.hWnd(), {40, row * h - list.ScrollOffset() + h / 2});
    desktop.AnswerMenuCaption("设置为默认视频流");
    host.Click(at.x, at.y, ui::MouseButton::Right);
    sys.DoEvents();
    ASSERT_EQ(desktop.menusShown.size(), 1u) << "the menu shows";
    ASSERT_EQ(desktop.menusShown[0].size(), 1u);
    EXPECT_EQ(desktop.menusShown[0][0].second, "设置为默认视频流");
    EXPECT_EQ(f->ctlListbox2->Tag1Text(0), tags) << "a greyed entry cannot be chosen";
}

// The crop and compare pages on the window's own players and frame: the crop
// page shows the selected task in player 2 under the frame, and a drag over
// the picture sets the four sides; a video dropped on a compare player opens
// there.
TEST_F(MainWindowPanel, CropAndComparePagesUseTheWindowsPlayersAndFrame) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string clip = UseVideoClip();
    ASSERT_FALSE(clip.empty());
    frmMain* f = Open();
    f->DropFile(0, clip);
    ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
    f->ctlListbox2->SetListIndex(0);
    f->ctlButton1[6]->SetEnabled(true);
    f->ctlButton1_Click(6);
    ASSERT_EQ(f->InfoPage(), 17);
    EXPECT_TRUE(f->ctlDSPlayer2->Visible());
    EXPECT_TRUE(f->ctlCustomFrame2->Visible());
    EXPECT_EQ(f->ctlDSPlayer2->Filename(), clip);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f->ctlButton10[i]->Mode(), 4) << i;
    const ui::Rect player = Place(f->ctlDSPlayer2->hWnd());
    const float w = static_cast<float>(player.Width()), h = static_cast<float>(player.Height());
    f->ctlDSPlayer2->MouseDown(1, 0, w * 0.25f, h * 0.25f);
    f->ctlDSPlayer2->MouseMove(1, 0, w * 0.5f, h * 0.5f);
    f->ctlDSPlayer2->MouseUp(1, 0, w * 0.5f, h * 0.5f);
    for (int i = 0; i < 4; ++i) EXPECT_NE(f->ctlButton10[i]->Caption(), "0") << "side " << i;

    f->Views.ShowInfo(15, -1, true, 1);
    ASSERT_EQ(f->InfoPage(), 15);
    ASSERT_TRUE(f->ctlDSPlayer3->Visible());
    vyx::controls::player::DataObject drop{{clip}};
    std::int32_t effect = 0;
    f->ctlDSPlayer3->OLEDragDrop(drop, effect, 1, 0, 10.0f, 10.0f);
    EXPECT_EQ(f->ctlDSPlayer3->Filename(), clip);
    f->Views.ShowInfo(0, -1, true, 1);
    EXPECT_EQ(f->ctlDSPlayer3->Status(), 0) << "the hide closes the panel players";
}

// A start without a command line ends its load on the start chooser, whose
// last button leaves it; a start with one never shows it.
TEST_F(MainWindowPanel, TheStartChooserEndsAStartWithoutCommandLine) {
    Store("ShowTip", "是");
    frmMain* f = Open();
    ASSERT_EQ(f->InfoPage(), 2);
    EXPECT_EQ(VisibleButtons(f), 6);
    EXPECT_FALSE(sys.GetWindowLong(f->hWnd(), ui::GWL_STYLE) & ui::WS_SYSMENU) << "no caption buttons";
    EXPECT_EQ(f->ctlButton10[5]->Tag(), "cancel");
    f->ctlButton10[5]->Click();
    EXPECT_FALSE(f->picInfo->Visible());
    EXPECT_TRUE(sys.GetWindowLong(f->hWnd(), ui::GWL_STYLE) & ui::WS_SYSMENU);
    modMain::Program().ExitNow = true;
    frmMain::Release();

    modMain::Program().ExitNow = false;
    modMain::Program().CommandText = dir.file("missing.avi");
    f = Open();
    EXPECT_FALSE(f->picInfo->Visible());
    modMain::Program().CommandText.clear();
}

}  // namespace
