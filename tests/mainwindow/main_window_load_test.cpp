// The main window loaded on a headless host: placement from the settings,
// the set-up values, a drop reaching the task list, the close decision.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "mainwindow/frm_main.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/single_instance.h"
#include "platform/ui/window_system.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;

// Loads the complete main window on the headless host and checks what the load, the settings store
// and later messages do to it. Settings go in through Store before Load, since the load reads
// them, and the results are read from the controls or back through Stored. The store and the flags
// in modMain::Program() outlive the window, so a test that loads twice releases the first window
// and resets ExitNow, and mostly LoadOver, before the next Load. Input is sent through the host or
// as messages, and DoEvents runs before a drop's effect is checked.
class MainWindowLoad : public vyx::testing::MainWindowFixture {};

TEST_F(MainWindowLoad, DefaultPlacementCentredAndShown) {
    frmMain* f = Load();
    ASSERT_TRUE(f->Loaded());
    EXPECT_TRUE(modMain::Program().LoadOver);
    EXPECT_TRUE(sys.IsVisible(f->hWnd()));
    EXPECT_TRUE(f->PicBack->Visible());
    EXPECT_FALSE(f->picInfo->Visible());
    EXPECT_EQ(f->picInfo->Tag(), "-1");
    EXPECT_FLOAT_EQ(f->Width(), 11490);
    EXPECT_FLOAT_EQ(f->Height(), 8415);
    // Positions are in twips at 15 per pixel: the screen is 1920 * 15 = 28800 wide, so the centred
    // left edge is (28800 - 11490) / 2 = 8655, give or take one pixel.
    EXPECT_NEAR(f->Left(), (1920 * 15 - 11490) / 2, 15);
    // The caption carries a NUL right after the name. The expected text is built with + '\0'
    // because a plain literal compared as a C string would end before it.
    EXPECT_EQ(f->Caption().substr(0, 4), std::string("VYX") + '\0');
}

TEST_F(MainWindowLoad, StoredPlacementOffScreenIsClampedAndMaximisedSkipsIt) {
    // 99999 twips is 6666 pixels, far beyond the right edge of the 1920 pixel screen, and the top
    // lies above it.
    Store("WindowPosX", "99999");
    Store("WindowPosY", "-5000");
    Store("WindowWidth", "abc");  // no number: 0, then the area keeps it in range
    frmMain* f = Load();
    EXPECT_GE(f->Left(), 0);
    EXPECT_LE(f->Left() + f->Width(), 1920 * 15);
    EXPECT_GE(f->Top(), 0);
    frmMain::Release();
    modMain::Program().ExitNow = false;
    Store("WindowState", "2");
    f = Load();
    EXPECT_EQ(f->GetWindowState(), ui::WindowState::Maximized);
}

// Nothing but ShowTip is stored beforehand, so the values found here are defaults which the load
// itself wrote into the store.
TEST_F(MainWindowLoad, ButtonsWriteTheirFiveSettingsBack) {
    frmMain* f = Load();
    EXPECT_EQ(Stored("SplitTimeStart"), "00:00:00,000");
    EXPECT_EQ(Stored("SplitTimeEnd"), "00:00:00,000");
    EXPECT_EQ(Stored("SplitPart"), "1");
    EXPECT_EQ(Stored("OutputMode"), "MP4");
    // An empty folder is a legitimate stored value, as the videos folder test shows, so this does
    // not compare with an empty string.
    EXPECT_NE(Stored("OutputFolder"), "<none>");
    EXPECT_EQ(f->ctlButton5[0]->Title(), "开始点");
    EXPECT_EQ(f->ctlButton1[2]->Caption(), "添加");
    EXPECT_FALSE(f->ctlButton1[9]->Visible());
    // 766 pixels is also the default width, 11490 / 15; the default height of 561 pixels stands
    // just above the minimum of 555.
    EXPECT_EQ(f->ctlButton6[0]->WindowSizeMinWidth(), 766);
    EXPECT_EQ(f->ctlButton6[0]->WindowSizeMinHeight(), 555);
    EXPECT_EQ(f->ctlListbox1->ItemHeight(), 45);
    EXPECT_EQ(f->ctlListbox2->TitleWidth(), 80);
}

// The side list is filled by the load itself: a window that opens with an
// empty side list has lost its quick settings and start steps.
TEST_F(MainWindowLoad, SideListHoldsTheQuickPanelAfterTheLoad) {
    frmMain* f = Load();
    ASSERT_TRUE(f->ctlListbox3);
    EXPECT_GT(f->ctlListbox3->ListCount(), 0);
    EXPECT_TRUE(f->ctlListbox3->Refresh()) << "the load's suspension ends with the load";
}

// A fresh desktop often has no videos folder: the first run must not be sent
// into a folder the engine refuses as missing, so the outputs go beside their
// sources until the folder exists.
TEST_F(MainWindowLoad, DefaultOutputFolderIsTheVideosFolderOnlyWhenItExists) {
    // The pointer tells an unset variable from an empty one, while the text is copied because
    // setenv may invalidate what getenv returned.
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    const char* oldVideos = std::getenv("XDG_VIDEOS_DIR");
    const std::string savedVideos = oldVideos ? oldVideos : "";
    const char* oldConf = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConf = oldConf ? oldConf : "";
    ::setenv("HOME", dir.file("home").c_str(), 1);
    ::unsetenv("XDG_VIDEOS_DIR");
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::create_directories(dir.file("home"));

    frmMain* f = Load();
    EXPECT_EQ(f->ctlButton5[3]->Caption(), "");
    EXPECT_EQ(Stored("OutputFolder"), "");
    // With ExitNow set the window unloads without first showing the exit page.
    modMain::Program().ExitNow = true;
    frmMain::Release();

    std::filesystem::create_directories(dir.file("home/Videos"));
    // The first load stored an empty OutputFolder. Deleting the key makes the next load a first
    // run again, so the default is worked out anew with the folder in place.
    modRegistry::DeleteSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath);
    modMain::Program().ExitNow = false;
    modMain::Program().LoadOver = false;
    f = Load();
    EXPECT_EQ(f->ctlButton5[3]->Caption(), dir.file("home/Videos") + "/");

    ::setenv("HOME", savedHome.c_str(), 1);
    // Both variables were unset above, so one that was absent before needs nothing. The checks are
    // EXPECTs, not ASSERTs, so that a failed one still reaches this restore.
    if (oldVideos) ::setenv("XDG_VIDEOS_DIR", savedVideos.c_str(), 1);
    if (oldConf) ::setenv("XDG_CONFIG_HOME", savedConf.c_str(), 1);
}

TEST_F(MainWindowLoad, SplitPartOutsideTheListIsKeptAndCutBarOffResets) {
    Store("SplitPart", "200");
    frmMain* f = Load();
    EXPECT_EQ(f->ctlButton5[2]->Caption(), "200");
    frmMain::Release();
    modMain::Program().ExitNow = false;
    modMain::Program().LoadOver = false;
    // The features have to change between the two loads. With the second one off, the stored start
    // of one minute is not merely ignored: the load overwrites it with zero.
    modMain::Program().VariantFeatures.PlayerFeatures = {true, false};
    Store("SplitTimeStart", "00:01:00,000");
    f = Load();
    EXPECT_EQ(f->ctlButton5[0]->Caption(), "00:00:00,000");
    EXPECT_EQ(Stored("SplitTimeStart"), "00:00:00,000");
}

TEST_F(MainWindowLoad, MenusFollowTheSettings) {
    Store("ConvertFinished", "nothing of the list");
    Store("ThreadPriority", "9");
    // Unlike the two settings above, which fall back to their first item, a theme style without a
    // menu entry leaves every entry unchecked.
    modMain::Program().ThemeStyle = 24;
    frmMain* f = Load();
    EXPECT_TRUE(f->Menus.mnuScheduledTasks[0]->checked);
    EXPECT_TRUE(f->Menus.mnuThreadPriority[0]->checked);
    for (auto* it : f->Menus.mnuTheme) EXPECT_FALSE(it->checked);
    EXPECT_FALSE(f->Menus.mnuTask[0]->visible);
    EXPECT_TRUE(f->Menus.mnuAbout->visible);
}

// The priority menu's check mark at load and the class the next job runs at
// read the stored text alike: the same row of the menu stands for both.
TEST_F(MainWindowLoad, PriorityCheckMarkAndJobPriorityAgree) {
    // Surrounding blanks, trailing letters, a whole "5.0" and hexadecimal "&H2" are accepted. A
    // fraction, a negative number, plain text or a number past the last item, such as 7, gives
    // item 0.
    const struct {
        const char* stored;
        int item;
    } rows[] = {
        {"3", 3},   {"3abc", 3}, {" 3", 3}, {"3 ", 3},  {"\t4\n", 4}, {"1 ", 1},   {"5.0", 5}, {"&H2", 2},
        {"0", 0},   {"", 0},     {"7", 0},  {"2.5", 0}, {"abc", 0},     {"-1", 0},   {"1 2", 0},
    };
    // Indexed by menu item and not in numeric order: "3abc" checks item 3 and must give 32768,
    // while "7" falls to item 0 and gives 64.
    const std::int32_t classes[] = {64, 16384, 32, 32768, 128, 256};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.stored + "\"");
        modMain::Program().ExitNow = false;
        modMain::Program().LoadOver = false;
        Store("ThreadPriority", row.stored);
        frmMain* f = Load();
        // Marks are counted apart from the last checked index, so two checked items cannot pass as
        // one.
        int checked = -1, marks = 0;
        for (std::size_t i = 0; i < f->Menus.mnuThreadPriority.size(); ++i)
            if (f->Menus.mnuThreadPriority[i]->checked) checked = static_cast<int>(i), ++marks;
        EXPECT_EQ(marks, 1);
        EXPECT_EQ(checked, row.item);
        // No job runs and none.mp4 is not created; handing the settings to the engine is enough to
        // set its priority.
        f->Run->TransferEngineSettings({0, "mp4", dir.file("none.mp4"), ""});
        EXPECT_EQ(f->FFmpegX1->Priority(), classes[row.item]);
        vyx::testing::ReleaseMainWindow();
    }
}

TEST_F(MainWindowLoad, CloseAsksFirstThenStepsBackThenGoesWithExitNow) {
    frmMain* f = Load();
    EXPECT_FALSE(f->Unload(ui::UnloadMode::FormControlMenu));
    EXPECT_TRUE(f->picInfo->Visible()) << "the exit page";
    EXPECT_FALSE(f->Unload(ui::UnloadMode::FormControlMenu));
    EXPECT_FALSE(f->picInfo->Visible()) << "a step back";
    // Tag "10" marks a theme being applied and blocks the close even with ExitNow set; "-1", the
    // value after a load, means no page is open.
    f->picInfo->SetTag("10");
    modMain::Program().ExitNow = true;
    EXPECT_FALSE(f->Unload(ui::UnloadMode::FormControlMenu)) << "never while a theme is applied";
    f->picInfo->SetTag("-1");
    // Cleared first, so that finding it true afterwards proves the unload cancelled the file
    // search.
    modMain::Program().bSearchFileCanceled = false;
    EXPECT_TRUE(f->Unload(ui::UnloadMode::FormControlMenu));
    EXPECT_TRUE(modMain::Program().bSearchFileCanceled);
    EXPECT_FALSE(f->MainWindowHooked());
}

TEST_F(MainWindowLoad, MovesStoreOnlyAfterTheLoadAndSnap) {
    frmMain* f = Load();
    // 300 twips is 20 pixels from the left edge, near enough to snap to 0, while the top at 200
    // pixels stays. The place is stored on WM_EXITSIZEMOVE, which ends a move by the user.
    f->Move(300, 3000, 11490, 8415);
    sys.SendMessage(f->hWnd(), ui::WM_EXITSIZEMOVE, 0, 0);
    EXPECT_FLOAT_EQ(f->Left(), 0);
    EXPECT_EQ(Stored("WindowPosX"), "0");
    EXPECT_EQ(Stored("WindowPosY"), "3000");
    EXPECT_EQ(Stored("WindowWidth"), "11490");
    modMain::Program().LoadOver = false;
    f->Move(600, 3000, 11490, 8415);
    EXPECT_EQ(sys.SendMessage(f->hWnd(), ui::WM_EXITSIZEMOVE, 0, 0), 0);
    EXPECT_EQ(Stored("WindowPosX"), "0") << "swallowed before the load is over";
}

TEST_F(MainWindowLoad, ADroppedFileReachesTheTaskList) {
    frmMain* f = Load();
    const std::string clip = dir.file("clip.mp4");
    std::ofstream(clip) << "not really a clip";
    const ui::Rect r = sys.WindowRect(f->hWnd());
    host.DropFiles({clip}, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    sys.DoEvents();
    EXPECT_EQ(f->ctlListbox2->ListCount(), 1);
}

// More files than the task cap, by the start arguments, a drop of the files
// and a drop of their folder: the cap's line comes once and the intake stops
// there, so the window pumps a few times, not once per refused file.
TEST_F(MainWindowLoad, AnIntakeStopsAtTheTaskCapWithOneLine) {
    namespace fs = std::filesystem;
    constexpr int kFiles = 300;
    fs::create_directories(dir.file("many"));
    std::vector<std::string> files;
    for (int i = 0; i < kFiles; ++i) {
        files.push_back(dir.file("many/f" + std::to_string(i) + ".mp4"));
        std::ofstream(files.back()) << "x";
    }
    auto& p = modMain::Program();
    // Clears the start arguments too, or the next round's load would take the files in again.
    const auto release = [&] {
        p.CommandText.clear();
        p.ExitNow = true;
        frmMain::Release();
        p.ExitNow = p.LoadOver = false;
    };
    // The pumps of a load without arguments, the measure of the load's own.
    int plainLoad = 0;
    const std::uint32_t plain = sys.AddPumpTask([&] { ++plainLoad; });
    Load();
    sys.RemovePumpTask(plain);
    release();
    enum class How { StartArguments, DropOfFiles, DropOfFolder };
    for (How how : {How::StartArguments, How::DropOfFiles, How::DropOfFolder}) {
        SCOPED_TRACE(static_cast<int>(how));
        p.TaskListCap = 5;
        p.CommandText = how == How::StartArguments ? ui::CommandTextFromArgs(files, dir.path()) : "";
        int pumps = 0;
        const std::uint32_t counter = sys.AddPumpTask([&] { ++pumps; });
        frmMain* f = Load();
        // Start arguments are taken in during Load, so the plain load's count is the one to
        // subtract. A drop comes after Load, so the pumps counted up to here are the load's own.
        const int loadPumps = how == How::StartArguments ? plainLoad : pumps;
        if (how != How::StartArguments) {
            const ui::Rect r = sys.WindowRect(f->hWnd());
            host.DropFiles(how == How::DropOfFiles ? files : std::vector<std::string>{dir.file("many")},
                           (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            sys.DoEvents();
        }
        sys.RemovePumpTask(counter);
        EXPECT_EQ(f->ctlListbox2->ListCount(), 5);
        int capLines = 0;
        // The text may stand in the row or in its comment, so both are joined before the search;
        // each match adds one.
        for (int i = 0; i < f->ctlListbox1->ListCount(); ++i)
            capLines += (f->ctlListbox1->List(i) + f->ctlListbox1->ListComment(i)).find("已经达到当前版本最大任务限制") !=
                        std::string::npos;
        EXPECT_EQ(capLines, 1);
        // The limit is 300 / 3 = 100 pumps, whereas one pump for each of the 295 refused files
        // would go far past it.
        EXPECT_LT(pumps - loadPumps, kFiles / 3) << "the refused files are not looked at one by one";
        release();
    }
}

TEST_F(MainWindowLoad, ADropWhileAModalBoxHoldsTheWindowAddsNothing) {
    frmMain* f = Load();
    const std::string clip = dir.file("clip.mp4");
    std::ofstream(clip) << "not really a clip";
    const ui::Rect r = sys.WindowRect(f->hWnd());
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    // Dropped on the window beside the box, twice, while the box waits.
    host.AtPump(1, [&] { host.DropFiles({clip}, r.left + 20, r.bottom - 20); });
    host.AtPump(2, [&] { host.DropFiles({clip}, r.right - 20, r.top + 60); });
    // MessageBox blocks until it is answered, so the drops and the key are scheduled beforehand
    // and run from its pumps. Return comes at the fourth, after both drops.
    host.AtPump(4, [&] { host.KeyDown(ui::VK_RETURN); });
    EXPECT_EQ(ui::MessageBox(f->hWnd(), "文本", "VYX", ui::MB_OK), ui::IDOK);
    // A drop that was only queued behind the box would be delivered here and show in the count.
    sys.DoEvents();
    EXPECT_EQ(f->ctlListbox2->ListCount(), 0);
    // Free again, the window takes the next drop.
    host.DropFiles({clip}, x, y);
    sys.DoEvents();
    EXPECT_EQ(f->ctlListbox2->ListCount(), 1);
}

}  // namespace

namespace {

TEST_F(MainWindowLoad, SettingsRowsGoToThePanelListWhileTheWindowLives) {
    frmMain* f = Load();
    ASSERT_NE(modCore::SettingsListSink(), nullptr);
    // The load may already have put rows in the list; emptying it makes the count of one below
    // exact.
    modCore::SettingsListSink()->Clear();
    modCore::SettingRow row;
    row.ListKey = "VideoCodec";
    modCore::SettingsListSink()->AddRow(row);
    EXPECT_EQ(f->ctlListbox5->ListCount(), 1);
    frmMain::Release();
    EXPECT_EQ(modCore::SettingsListSink(), nullptr) << "no row may reach a list that is gone";
}

}  // namespace
