// The main window's menu commands, palette squares, tray icon and status
// bar on a headless host: what each stores and sets, the flash order, the
// window capture and the menus chosen through the menu bar itself.
#include <gtest/gtest.h>

#include <regex>

#include "app/file_copy_progress.h"
#include "mainwindow/handlers/menu_rows.h"
#include "platform/draw/update_lock.h"
#include "platform/ui/message_box.h"
#include "tests/handlers/handlers_fixture.h"
#include "subtitlecreation/frm_create_subtitle.h"
#include "tests/support/engine_test_access.h"
#include "tests/support/calendar_time.h"
#include "tests/support/fake_file_manager.h"
#include "tests/support/held_opener.h"
#include "tests/support/real_time_pump.h"

namespace {

namespace ui = vyx::platform::ui;
namespace media = vyx::platform::media;
namespace mw = vyx::mainwindow;

// Runs the main window's commands and reads their effects from stored settings, program state,
// recorded dialogs and the panel pages asked for. Some tests call a handler directly; others queue
// a caption and open the menu, which also proves that the item is wired to its command. Answers
// are queued before the call that asks for them. Tests with a held opener keep an outside program
// undecided, to check that the command returns first and a failure is told later. The engine's
// processing flag is set by hand to see what a conversion blocks.
class MenuCommands : public vyx::testing::HandlersFixture {
protected:
    // Gives the index of the checked item, or -1 when none is checked. A second checked item fails
    // the test, because the first one found is still in n at that point.
    static int Checked(const std::vector<ui::MenuItem*>& items) {
        int n = -1;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->checked) {
                EXPECT_EQ(n, -1) << "one item checked";
                n = static_cast<int>(i);
            }
        return n;
    }
    // The real launcher with `opener` as its program; no box shown yet.
    void UseHeldOpener(const vyx::testing::HeldOpener& opener) {
        // Replaces the recording shell, so `shell` sees no more calls from here on. The fixture's
        // TearDown puts the launcher back.
        vyx::platform::system::SetShellLauncher(
            std::make_shared<vyx::platform::system::XdgOpenLauncher>(opener.Program(), std::chrono::minutes(1)));
        // Boxes of an earlier round are dropped, since EndTheOpener compares the whole list with a
        // single text.
        desktop.messageBoxesShown.clear();
        desktop.AnswerMessageBox(ui::IDOK);
    }
    // Lets the opener, asked for `folder` and still deciding, end with
    // `code`: once the loop has reaped it, a failing one's box says so, once;
    // one that handed over says nothing.
    void EndTheOpener(vyx::testing::HeldOpener& opener, int code, const std::string& folder) {
        // Checked before the release, as a box at this point would mean that the command had not
        // waited for the opener's result.
        EXPECT_TRUE(desktop.messageBoxesShown.empty()) << "no answer yet";
        opener.Release(code);
        EXPECT_EQ(opener.Opened(), folder);
        // The opener's end is noticed by the window's loop, so the loop has to run until then;
        // checking straight after the release would be too early.
        ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] { return opener.Reaped(); })) << "the loop reaps the opener and answers";
        if (code == 0) {
            EXPECT_TRUE(desktop.messageBoxesShown.empty());
        } else {
            // Comparing the whole list also catches a second box for the same failure.
            EXPECT_EQ(Boxes(), std::vector<std::string>{"没有文件管理器响应，未能打开文件夹：\n" + folder});
        }
    }
};

TEST_F(MenuCommands, PriorityItemsGiveTheClassAndStoreTheIndex) {
    frmMain* f = Open();
    const struct {
        int index;
        std::int32_t cls;
    } rows[] = {{0, 0x40}, {1, 0x4000}, {2, 0x20}, {3, 0x8000}, {4, 0x80}, {5, 0x100}};
    for (const auto& r : rows) {
        // The setting keeps the menu index, not the priority class: item 3 sets 0x8000 but stores
        // "3". The classes are not in numeric order, so one cannot be worked out from the other.
        f->mnuThreadPriority_Click(r.index);
        EXPECT_EQ(f->FFmpegX1->Priority(), r.cls);
        EXPECT_EQ(Stored("ThreadPriority"), std::to_string(r.index));
        EXPECT_EQ(Checked(f->Menus.mnuThreadPriority), r.index);
    }
    // An index beyond the table falls back to the class of item 0.
    EXPECT_EQ(mw::PriorityClassOfItem(7), 0x40);
}

TEST_F(MenuCommands, AfterRunWordsAndThemeStyles) {
    frmMain* f = Open();
    f->mnuScheduledTasks_Click(7);
    EXPECT_EQ(Stored("ConvertFinished"), "气泡");
    EXPECT_EQ(Checked(f->Menus.mnuScheduledTasks), 7);
    // Item 0 stores a word of its own rather than removing the setting.
    f->mnuScheduledTasks_Click(0);
    EXPECT_EQ(Stored("ConvertFinished"), "无");
    // An index outside the list gives the same word as item 0.
    EXPECT_EQ(mw::AfterRunWord(12), "无");
    modMain::Program().VariantFeatures.ThemeColorSetting = true;
    // Index 9 is outside the menu: it takes style 27 like item 3, but there is no item for it to
    // check.
    const struct {
        int index, style;
    } rows[] = {{0, 15}, {1, 26}, {2, 10}, {3, 27}, {9, 27}};
    for (const auto& r : rows) {
        // The pages are recorded over the whole test, so they are emptied to see those of this
        // round alone.
        pages.clear();
        f->mnuTheme_Click(r.index);
        EXPECT_EQ(modMain::Program().ThemeStyle, r.style);
        EXPECT_EQ(Stored("ThemeStyle"), std::to_string(r.style));
        // Page 10 is asked for before the change and page 0 after it.
        EXPECT_EQ(pages, (std::vector<int>{10, 0})) << "the theme card shows while it applies";
    }
    EXPECT_EQ(Checked(f->Menus.mnuTheme), -1) << "an index outside the menu checks nothing";
}

TEST_F(MenuCommands, ToolBarButtonsMoveForTheFlatStyles) {
    frmMain* f = Open();
    auto& p = modMain::Program();
    // The style is set by hand and a colour is applied, because the buttons are placed while a
    // colour is applied.
    p.ThemeStyle = 26;
    f->ApplyThemeColor(0xA29192);
    // These tool bar buttons sit at 180 with style 26 and go back to 120 with style 15, so
    // switching must work in both directions.
    for (int i : {0, 5, 7, 8}) EXPECT_FLOAT_EQ(f->ctlButton1[i]->Top(), 180) << i;
    EXPECT_FLOAT_EQ(f->ctlButton5[4]->Top(), 180);
    EXPECT_EQ(p.ThemeColors.ThemeBaseColor, 0xA29192);
    // Colours are stored as decimal text: 0xA29192 becomes "10654098".
    EXPECT_EQ(Stored("ThemeColor"), std::to_string(0xA29192));
    p.ThemeStyle = 15;
    f->ApplyThemeColor(0xA29192);
    EXPECT_FLOAT_EQ(f->ctlButton1[0]->Top(), 120);
    EXPECT_FLOAT_EQ(f->ctlButton5[4]->Top(), 120);
}

TEST_F(MenuCommands, PlayerStyleSwitch) {
    const std::string clip = dir.file("v.mp4");
    Write(clip, "x");
    // Scripted before Open, because the player factory copies the script into a player at the
    // moment it makes one.
    script.push_back({clip, {}});
    frmMain* f = Open();
    // The fixture starts with style 2, so this asks for the style already set and must return
    // before doing anything.
    f->mnuPlayerStyle_Click(2);
    EXPECT_TRUE(pages.empty()) << "the style in force: not even the wait card";
    ASSERT_TRUE(f->ctlDSPlayer1->OpenFile(clip));
    f->mnuPlayerStyle_Click(1);
    EXPECT_EQ(Stored("PlayerStyle"), "1");
    EXPECT_EQ(f->ctlListbox2->ItemHeight(), 45);
    // Status 0 means that no medium is open. Going from style 2 to 1 must not close the clip,
    // while going to 0 must.
    EXPECT_NE(f->ctlDSPlayer1->Status(), 0) << "the compact player keeps its medium";
    f->mnuPlayerStyle_Click(0);
    EXPECT_EQ(modMain::Program().PlayerStyle, 0);
    EXPECT_EQ(f->ctlListbox2->ItemHeight(), 65);
    EXPECT_EQ(f->ctlDSPlayer1->Status(), 0) << "the list style closes the video";
    // Two real switches give two pairs of pages; the first call, which changed nothing, adds none.
    EXPECT_EQ(pages, (std::vector<int>{10, 0, 10, 0}));
    // The switch must release its drawing lock, or the window would stay frozen after it.
    EXPECT_EQ(vyx::platform::draw::LockedWindow(), 0u);
}

TEST_F(MenuCommands, PaletteSquaresWithTheColourDialog) {
    frmMain* f = Open();
    auto* square = f->ctlButton4[1];
    // The hover colour is the square's own colour: it is what the dialog starts from and what a
    // choice replaces.
    square->SetBackColorHover(0x112233);
    // An empty answer stands for a cancelled dialog.
    desktop.AnswerColor(std::nullopt);
    f->ctlButton4_MouseUp(1, 2);
    EXPECT_TRUE(pages.empty()) << "cancelled: nothing applied";
    // The keys count from 1, so square 1 stores under "ThemeColorPalette2".
    EXPECT_EQ(Stored("ThemeColorPalette2"), "<none>");
    EXPECT_EQ(square->BackColorHover(), 0x112233u);
    ASSERT_EQ(desktop.colorRequests.size(), 1u);
    EXPECT_EQ(desktop.colorRequests[0].initial, 0x112233u);
    ASSERT_TRUE(f->ColorDialogCustomColors);
    // Custom colours that nobody has picked yet hold this one filler value.
    for (std::uint32_t c : *f->ColorDialogCustomColors) EXPECT_EQ(c, 0xFEFEFEu);
    desktop.AnswerColor(0x445566);
    // The right button asks for a colour, stores it and applies it in one go; 0x445566 is stored
    // as "4478310".
    f->ctlButton4_MouseUp(1, 2);
    EXPECT_EQ(square->BackColorHover(), 0x445566u);
    EXPECT_EQ(Stored("ThemeColorPalette2"), std::to_string(0x445566));
    EXPECT_EQ(modMain::Program().ThemeColors.ThemeBaseColor, 0x445566);
    f->ctlButton4[4]->SetBackColorHover(0x010203);
    // The left button applies the square's colour as it is, so the number of dialogs stays at 2.
    f->ctlButton4_MouseUp(4, 1);
    EXPECT_EQ(desktop.colorRequests.size(), 2u) << "a left click needs no dialog";
    EXPECT_EQ(modMain::Program().ThemeColors.ThemeBaseColor, 0x010203);
    pages.clear();
    // With another product variant the same click is ignored, which the emptied page list shows.
    modMain::Program().ProductVariant = modMain::TailoredVariant;
    f->ctlButton4_MouseUp(4, 1);
    EXPECT_TRUE(pages.empty()) << "the squares work in the main variant only";
}

TEST_F(MenuCommands, PaletteFlashRunsThereAndBackOnTheWindowTimer) {
    frmMain* f = Open();
    std::vector<int> flashed;
    std::vector<std::uint32_t> intervals;
    // Starts the flash from its rest state by hand, so the ticks can be stepped one at a time
    // without the clock.
    f->PaletteFlashIndex = 0;
    f->PaletteFlashPhase = 0;
    f->tmrTimer.SetInterval(1);
    f->tmrTimer.SetEnabled(true);
    // The guard ends the loop after 20 ticks if the timer does not switch itself off; a full run
    // needs 12.
    for (int guard = 0; guard < 20 && f->tmrTimer.Enabled(); ++guard) {
        // Noted before the tick, because the tick moves the index on to the next square.
        flashed.push_back(f->PaletteFlashIndex);
        f->tmrTimer_Timer();
        // A stopped timer is noted as 0, which marks the end of the run in the list.
        intervals.push_back(f->tmrTimer.Enabled() ? f->tmrTimer.Interval() : 0);
    }
    // The last square comes up twice, once at the end of the way there and once at the start of
    // the way back.
    EXPECT_EQ(flashed, (std::vector<int>{0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0}));
    // The sixth tick, at square 5, sets the long pause of 600 before the way back; the twelfth, at
    // square 0, stops the timer.
    EXPECT_EQ(intervals, (std::vector<std::uint32_t>{50, 50, 50, 50, 50, 600, 50, 50, 50, 50, 50, 0}));
    // Index and phase are back at their start values, so the next flash begins from the first
    // square again.
    EXPECT_EQ(f->PaletteFlashIndex, 0);
    EXPECT_EQ(f->PaletteFlashPhase, 0);

    // A theme change starts it; the host's clock runs it to its end.
    f->ApplyThemeColor(0x808080);
    EXPECT_TRUE(f->tmrTimer.Enabled());
    // The intervals above add up to 1100 ms, so 3000 ms leaves ample room for a whole run.
    sys.RunFor(3000);
    EXPECT_FALSE(f->tmrTimer.Enabled());
    EXPECT_EQ(f->PaletteFlashIndex, 0);

    // A conversion stops it at its first tick.
    f->ApplyThemeColor(0x808080);
    // The flag is set after the flash has started, so the tick itself has to notice the
    // conversion.
    vyx::engine::FFmpegXTestAccess::SetProcessing(*f->FFmpegX1, true);
    f->tmrTimer_Timer();
    EXPECT_FALSE(f->tmrTimer.Enabled());
    vyx::engine::FFmpegXTestAccess::SetProcessing(*f->FFmpegX1, false);
}

TEST_F(MenuCommands, WindowCaptureIsSavedAsAPngOfTheProposedName) {
    // The proposed file name begins with this display name, so it is fixed for the pattern below.
    modMain::Program().DisplayName = "VYX";
    frmMain* f = Open();
    // The first dialog is cancelled; its request is recorded all the same and shows the proposal.
    desktop.AnswerSave(std::nullopt);
    f->mnuCapture_Click();
    ASSERT_EQ(desktop.saveRequests.size(), 1u);
    const ui::FileDialogRequest& r = desktop.saveRequests[0];
    // The time in the name comes from the real clock, so a pattern is matched here; the exact text
    // is checked at the end with a fixed time.
    EXPECT_TRUE(std::regex_match(r.fileName, std::regex(R"(VYX\.1\.0\.Build\.100\., UI, \d{4}-\d\d-\d\d, \d\d-\d\d-\d\d\.png)")))
        << r.fileName;
    EXPECT_EQ(r.defaultExtension, "png");
    ASSERT_EQ(r.filters.size(), 1u);
    EXPECT_EQ(r.filters[0].description, "*.png");
    EXPECT_FALSE(r.overwritePrompt);
    const std::string out = dir.file("shot.png");
    desktop.AnswerSave(out);
    // The second request is answered with a path, and now the file is written there.
    f->mnuCapture_Click();
    const std::string png = Read(out);
    // A PNG file opens with an 8-byte signature whose second to fourth bytes spell "PNG", so a
    // longer file has content after it.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Single digits test the padding: the 5th at 7:08:09 must give "05" and "07-08-09".
    const std::tm t = vyx::testing::CalendarTime(2026, 12, 5, 7, 8, 9);
    EXPECT_EQ(mw::CaptureFileName("X", t), "X.1.0.Build.100., UI, 2026-12-05, 07-08-09.png");
}

TEST_F(MenuCommands, SimpleMenuCommandsOpenTheirPages) {
    frmMain* f = Open();
    f->mnuOption_Click();
    f->mnuAbout_Click();
    f->mnuReset_Click();
    f->mnuVideoCompare_Click();
    // One page for each command, in the order of the calls.
    EXPECT_EQ(pages, (std::vector<int>{6, 1, 3, 15}));
    // Reset and compare are refused during a conversion, so the list keeps its four entries.
    vyx::engine::FFmpegXTestAccess::SetProcessing(*f->FFmpegX1, true);
    f->mnuReset_Click();
    f->mnuVideoCompare_Click();
    vyx::engine::FFmpegXTestAccess::SetProcessing(*f->FFmpegX1, false);
    EXPECT_EQ(pages.size(), 4u) << "nothing during a conversion";
    // The folder is taken from the button's caption. One that does not exist must not reach the
    // shell.
    f->ctlButton5[3]->SetCaption(dir.file("no-such-folder"));
    f->mnuOpenOutputFolder_Click();
    EXPECT_TRUE(shell->opened.empty());
    f->ctlButton5[3]->SetCaption(dir.path());
    f->mnuOpenOutputFolder_Click();
    EXPECT_EQ(shell->opened, std::vector<std::string>{dir.path()});
}

// The bar's menus reach their commands when chosen: every item has an id.
TEST_F(MenuCommands, ItemsChosenThroughTheMenuBarRunTheirCommands) {
    frmMain* f = Open();
    int priorityEntry = -1;
    // The entry is looked up by its caption, so the test does not depend on the order of the bar's
    // menus.
    for (std::size_t i = 0; i < f->Menus.bar.size(); ++i)
        if (f->Menus.bar[i]->caption == "优先级(&P)") priorityEntry = static_cast<int>(i);
    ASSERT_GE(priorityEntry, 0);
    desktop.AnswerMenuCaption("高于标准(A)");
    f->MenuBar.OpenMenu(priorityEntry);
    // The same class and index as row 3 of the direct test, this time reached through the menu
    // item.
    EXPECT_EQ(f->FFmpegX1->Priority(), 0x8000);
    EXPECT_EQ(Stored("ThreadPriority"), "3");
    desktop.AnswerMenuCaption("设置(O)");
    f->MenuBar.OpenMenu(0);
    EXPECT_EQ(pages, std::vector<int>{6});
}

// 打开保存目录 from the file menu and 打开文件所在文件夹 from the task list's
// right-click menu: with no file manager answering, a box says so.
TEST_F(MenuCommands, NoFileManagerAnsweringIsSaid) {
    frmMain* f = Open();
    f->ctlButton5[3]->SetCaption(dir.path());
    desktop.AnswerMenuCaption("打开保存目录(F)");
    f->MenuBar.OpenMenu(0);
    // The recording shell answers that the request worked, so no box may follow.
    ASSERT_EQ(shell->opened, std::vector<std::string>{dir.path()});
    EXPECT_TRUE(desktop.messageBoxesShown.empty()) << "an answered request says nothing";

    // From here on the recording shell reports failure, and the command has to tell the user.
    shell->answer = false;
    desktop.AnswerMessageBox(ui::IDOK);
    desktop.AnswerMenuCaption("打开保存目录(F)");
    f->MenuBar.OpenMenu(0);
    ASSERT_EQ(Boxes(), std::vector<std::string>{"没有文件管理器响应，未能打开文件夹：\n" + dir.path()});

    const std::string clip = dir.file("clip.mp4");
    Write(clip, "x");
    AddTask(f, clip);
    desktop.AnswerMessageBox(ui::IDOK);
    desktop.AnswerMenuCaption("打开文件所在文件夹");
    // The click is sent to the host in screen coordinates, so the row's point is converted from
    // the list's own.
    const ui::Point at = sys.ClientToScreen(f->ctlListbox2->hWnd(), FirstRow(f));
    host.Advance(2000);
    host.Click(at.x, at.y, ui::MouseButton::Right);
    sys.DoEvents();
    // The task list's command asks for the file to be shown, not for its folder to be opened; the
    // folder appears in the box alone.
    EXPECT_EQ(shell->shown, std::vector<std::string>{clip});
    // The first box is still in the record, so the new one is the second.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1], "没有文件管理器响应，未能打开文件夹：\n" + dir.path());
}

// 打开保存目录 with the real opener: the menu returns while the opener
// decides, and once it has ended the window says what a failing one means;
// one that hands over says nothing.
TEST_F(MenuCommands, TheOutputFolderOpensWhileTheWindowGoesOn) {
    frmMain* f = Open();
    f->ctlButton5[3]->SetCaption(dir.path());
    // Code 0 stands for an opener that handed over, 3 for one that failed.
    for (const int code : {0, 3}) {
        SCOPED_TRACE(code);
        // A fresh folder and opener for each round, so nothing of the first run can pass for the
        // second.
        vyx::testing::TempDir openerDir;
        vyx::testing::HeldOpener opener(openerDir);
        UseHeldOpener(opener);
        desktop.AnswerMenuCaption("打开保存目录(F)");
        f->MenuBar.OpenMenu(0);
        // Reaching this line at all shows that the menu returned while the opener was still held.
        EndTheOpener(opener, code, dir.path());
    }
}

// 打开文件所在文件夹 from the task list's menu with the real file manager
// call and opener: the click returns while the manager holds its reply;
// when it cannot show the file, the folder's opener is asked, and once that
// has ended the window says what a failing one means, once.
TEST_F(MenuCommands, TheFilesFolderOpensWhileTheWindowGoesOn) {
    // A private bus keeps the request away from a file manager running on the user's own session.
    vyx::testing::PrivateSessionBus bus(dir);
    if (!bus.Started()) GTEST_SKIP() << "dbus-daemon missing";
    frmMain* f = Open();
    const std::string clip = dir.file("clip.mp4");
    Write(clip, "x");
    AddTask(f, clip);
    for (const int code : {0, 3}) {
        SCOPED_TRACE(code);
        // Made anew in each round, so its list of requests starts empty and the wait below sees
        // this round's click.
        vyx::testing::FakeFileManager manager(bus.Address(), true);
        ASSERT_TRUE(manager.Ready());
        vyx::testing::TempDir openerDir;
        vyx::testing::HeldOpener opener(openerDir);
        UseHeldOpener(opener);
        desktop.AnswerMenuCaption("打开文件所在文件夹");
        // The task stays in the list through both rounds, so the same first row is clicked each
        // time.
        const ui::Point at = sys.ClientToScreen(f->ctlListbox2->hWnd(), FirstRow(f));
        host.Advance(2000);
        host.Click(at.x, at.y, ui::MouseButton::Right);
        sys.DoEvents();
        ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] { return !manager.Uris().empty(); })) << "the manager is asked";
        // The manager is asked with the file's URI, while the fallback opener gets the plain
        // folder path.
        EXPECT_EQ(manager.Uris(), std::vector<std::string>{"file://" + clip});
        EXPECT_TRUE(desktop.messageBoxesShown.empty()) << "no answer while the manager decides";
        // The manager reports that it could not show the file, which is what starts the fallback.
        manager.Release(false);
        // A process id above 0 shows that the opener has started; releasing it earlier would test
        // nothing.
        ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] { return opener.Pid() > 0; })) << "then the folder's opener";
        EndTheOpener(opener, code, dir.path());
    }
}

TEST_F(MenuCommands, TrayIconTogglesTheWindowAndOpensTheFileMenu) {
    frmMain* f = Open();
    f->SetWindowState(ui::WindowState::Normal);
    // With the window in its normal state a click minimizes it; the next click brings it back.
    f->ctlSysTrayBalloon1_Click();
    EXPECT_EQ(f->GetWindowState(), ui::WindowState::Minimized);
    // Puts the window far outside the screen, so that coming back has to centre it again.
    f->Move(-90000, 90000, f->Width(), f->Height());
    f->ctlSysTrayBalloon1_Click();
    EXPECT_EQ(f->GetWindowState(), ui::WindowState::Normal);
    const auto r = f->Views.WindowBounds();
    // Centring may be off by the rounding to whole pixels, hence the tolerance.
    EXPECT_NEAR(r.left, (f->Views.ScreenWidth() - r.width) / 2, 15);  // a pixel
    EXPECT_NEAR(r.top, (f->Views.ScreenHeight() - r.height) / 2, 15);
    // A visible panel page blocks the tray menu, so both states of the panel are tried.
    f->picInfo->SetVisible(true);
    f->ctlSysTrayBalloon1_MouseUp(2);
    EXPECT_TRUE(desktop.menusShown.empty()) << "no menu over a panel page";
    f->picInfo->SetVisible(false);
    // Button 1 opens no menu even with the panel hidden; button 2 does.
    f->ctlSysTrayBalloon1_MouseUp(1);
    EXPECT_TRUE(desktop.menusShown.empty());
    desktop.AnswerMenu(0);
    f->ctlSysTrayBalloon1_MouseUp(2);
    ASSERT_EQ(desktop.menusShown.size(), 1u);
}

TEST_F(MenuCommands, StatusBarButtonPausesACopyOrStopsASearch) {
    frmMain* f = Open();
    // This is a global that other tests may have left set, so it starts from a known value.
    modCopy::CopyPauseRequested = 0;
    // The button serves several jobs, and its tag says which one is running.
    f->ctlButton8->SetTag("filecopy");
    f->ctlButton8_Click();
    EXPECT_EQ(modCopy::CopyPauseRequested, 1);
    EXPECT_EQ(f->ctlButton8->Caption(), "恢复");
    // The second click takes the request back, so the caption names what the next click would do.
    f->ctlButton8_Click();
    EXPECT_EQ(modCopy::CopyPauseRequested, 0);
    EXPECT_EQ(f->ctlButton8->Caption(), "暂停");
    auto& p = modMain::Program();
    p.bSearchFileCanceled = false;
    // With an unknown tag the click must not cancel the search.
    f->ctlButton8->SetTag("other");
    f->ctlButton8_Click();
    EXPECT_FALSE(p.bSearchFileCanceled);
    f->ctlButton8->SetTag("searchfile");
    f->ctlButton8_Click();
    EXPECT_TRUE(p.bSearchFileCanceled);
}

TEST_F(MenuCommands, LogPageButtonMirrorsTheStatusBarProgress) {
    frmMain* f = Open();
    auto* bar = f->ctlButton6[0];
    auto* mirror = f->ctlButton10[0];
    mirror->SetCaption("page");
    // A value of 1 out of 3 gives 33.33 percent, which also shows the rounding to two decimals.
    bar->SetMax(3);
    bar->SetValue(1);
    // Tag "11" marks the log page as the one shown in the panel.
    f->picInfo->SetTag("11");
    modMain::Program().LoadOver = true;
    // Index 1 is the other progress bar; its change must leave the mirror's caption alone.
    f->ctlButton6_ValueChange(1);
    EXPECT_EQ(mirror->Caption(), "page") << "the top bar is not mirrored";
    f->ctlButton6_ValueChange(0);
    EXPECT_EQ(mirror->Caption(), "33.33%");
    EXPECT_DOUBLE_EQ(mirror->Max(), 3);
    EXPECT_DOUBLE_EQ(mirror->Value(), 1);
    // With another page shown the bar moves on to 2 of 3, but the mirror keeps its last text.
    f->picInfo->SetTag("6");
    bar->SetValue(2);
    f->ctlButton6_ValueChange(0);
    EXPECT_EQ(mirror->Caption(), "33.33%") << "only while the log page shows";
}

TEST_F(MenuCommands, SubtitleEditorOpensOnlyAfterThePreviewLetsGoOfItsFile) {
    const std::string clip = dir.file("clip.mp4");
    Write(clip, "x");
    // An empty script entry is enough for the fake player to open and play this path.
    script.push_back({clip, media::FakeMedia{}});
    frmMain* f = Open();
    modMain::Program().VariantFeatures.SubtitleCreationMenu = true;
    ASSERT_TRUE(f->ctlDSPlayer1->OpenFile(clip));
    f->ctlDSPlayer1->Play();
    // Confirms that the clip is playing, so the status 0 seen later must come from the command.
    ASSERT_EQ(f->ctlDSPlayer1->Status(), 1);
    int statusWhileEditing = -1;
    bool editorShown = false;
    // Inside the editor's modal loop: look at the preview, then close the editor.
    std::function<void()> look = [&] {
        auto* editor = frmCreateSubtitle::Current();
        // The editor may not be up yet at the first look, so the check puts itself on the next
        // pump until the editor is visible.
        if (!editor || !editor->Loaded() || !sys.IsVisible(editor->hWnd())) return host.AtPump(1, look);
        editorShown = true;
        statusWhileEditing = f->ctlDSPlayer1->Status();
        // Closing the editor asks for confirmation, so the answer must be ready before Unload.
        desktop.AnswerMessageBox(ui::IDYES);  // "exit the editor?"
        editor->Unload(ui::UnloadMode::FormCode);
    };
    // Scheduled before the click, which comes back only once the editor has been closed from
    // inside its loop.
    host.AtPump(1, look);
    f->Menus.mnuSubtitleEdit->Click();
    EXPECT_TRUE(editorShown);
    EXPECT_EQ(statusWhileEditing, 0) << "the preview still held its file under the editor";
    // Makes sure the editor is gone, so that the second half starts clean.
    ASSERT_FALSE(frmCreateSubtitle::Current() && frmCreateSubtitle::Current()->Loaded());

    // A running conversion keeps both the preview and the menu as they are.
    ASSERT_TRUE(f->ctlDSPlayer1->OpenFile(clip));
    // The status is noted rather than assumed, because it is compared for no change at all.
    const int before = f->ctlDSPlayer1->Status();
    ASSERT_NE(before, 0);
    vyx::engine::FFmpegXTestAccess::Settings(*f->FFmpegX1).Processing = true;
    editorShown = false;
    // No look is scheduled this time, so an editor that opened by mistake would have nobody to
    // close it.
    f->Menus.mnuSubtitleEdit->Click();
    EXPECT_FALSE(frmCreateSubtitle::Current() && frmCreateSubtitle::Current()->Loaded());
    EXPECT_EQ(f->ctlDSPlayer1->Status(), before);
    // Cleared so that the window is not torn down as if a conversion were still running.
    vyx::engine::FFmpegXTestAccess::Settings(*f->FFmpegX1).Processing = false;
}

}  // namespace
