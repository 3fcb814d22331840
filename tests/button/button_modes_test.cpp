// What a click does per Mode: check boxes and option groups, ClickIt, the
// pickers with scripted desktop answers, PopupMenu and ShellOpen.
#include <filesystem>
#include <fstream>

#include "button_fixture.h"
#include "controls/button/button_popup_menu.h"
#include "platform/system/shell_launcher.h"

namespace vyx::controls::testing {
namespace {

namespace fs = std::filesystem;
using Log = std::vector<std::string>;

// Adds a temporary folder with a real subfolder and a real file, since the pickers treat an answer
// that does not exist on disk as cancelled. Frame supplies extra containers for the option group
// test.
class ButtonModesTest : public ButtonTest {
protected:
    fs::path dir;
    void SetUp() override {
        ButtonTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("vyx_button_" + std::to_string(::getpid()));
        fs::create_directories(dir / "子目录");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test starts.
        std::ofstream(dir / "片.mp4") << "x";
    }
    void TearDown() override {
        // The base fixture is taken down first, and the folder is removed only after that.
        ButtonTest::TearDown();
        fs::remove_all(dir);
    }
    // Creates a visible child window of the form, 150 pixels wide, to act as a second level of
    // parent for buttons. Frames placed at 0 and 200 therefore do not overlap, and a click reaches
    // the intended one.
    ui::Hwnd Frame(int x) {
        sys->RegisterClass({"TestFrame", 0, {}, 0xFFF0F0F0u});
        ui::CreateParams p;
        p.className = "TestFrame";
        p.style = ui::WS_CHILD | ui::WS_VISIBLE;
        p.parent = form->hWnd();
        p.x = x, p.y = 0, p.width = 150, p.height = 200;
        const ui::Hwnd h = sys->CreateWindow(p);
        sys->SetProp(h, ui::kScaleModeProp, static_cast<std::intptr_t>(ui::ScaleMode::Pixels));
        return h;
    }
};

TEST_F(ButtonModesTest, CheckBoxTogglesAtTheReleaseBeforeMouseUp) {
    ctlButton& b = Add(10, 10);
    b.SetMode(ucModeCheckBox);
    // Checked is sampled inside the MouseUp handler, so the values show that the toggle has
    // already happened when the event is raised: true at the first release, false at the second.
    std::vector<bool> atMouseUp;
    b.MouseUp.Connect([&](std::int16_t, std::int16_t, float, float) { atMouseUp.push_back(b.Checked()); });
    ShowForm();
    ClickOn(b);
    host.SetTick(host.TickCount() + 5000);  // no double-click
    ClickOn(b);
    EXPECT_EQ(atMouseUp, (std::vector<bool>{true, false}));
    const Log l = LogWithoutMoves();
    EXPECT_EQ(std::count(l.begin(), l.end(), "Click"), 0);
    EXPECT_EQ(std::count(l.begin(), l.end(), "ValueChange"), 0);
    EXPECT_TRUE(b.IsPropertyChanged("Checked"));
    int checkedRedraws = 0;
    // The request's own status is copied into the expected value, so that field matches whatever
    // it holds and only the other four are compared.
    for (const RedrawRequest& r : b.RedrawRequests())
        checkedRedraws += r == RedrawRequest{"Checked", r.status, true, 1, true};
    EXPECT_EQ(checkedRedraws, 2);
    // ClickIt does not toggle.
    b.ClickIt();
    // Two clicks have left the box unchecked, so a toggle by ClickIt would show here as true.
    EXPECT_FALSE(b.Checked());
}

TEST_F(ButtonModesTest, OptionButtonClearsItsContainerOnly) {
    const ui::Hwnd left = Frame(0), right = Frame(200);
    ctlButton& opt1 = Add(10, 10, 80, 30, {}, left);
    ctlButton& opt2 = Add(10, 50, 80, 30, {}, left);
    ctlButton& chk = Add(10, 90, 80, 30, {}, left);
    ctlButton& cmd = Add(10, 130, 80, 30, {}, left);
    ctlButton& opt3 = Add(10, 10, 80, 30, {}, right);
    for (ctlButton* b : {&opt1, &opt2, &opt3}) b->SetMode(ucModeOptionButton);
    chk.SetMode(ucModeCheckBox);
    // Everything but opt1 starts checked, so what is still checked after the click on opt1 shows
    // how far the clearing reaches: the same container, and there not the command button.
    opt2.SetChecked(true);
    chk.SetChecked(true);
    opt3.SetChecked(true);
    cmd.SetChecked(true);
    ShowForm();
    ClickOn(opt1);
    EXPECT_TRUE(opt1.Checked());
    EXPECT_FALSE(opt2.Checked());
    EXPECT_FALSE(chk.Checked());  // every non-command button of the container
    EXPECT_TRUE(cmd.Checked());
    EXPECT_TRUE(opt3.Checked());
    // Clicking the checked option again keeps it checked.
    host.SetTick(host.TickCount() + 5000);
    ClickOn(opt1);
    EXPECT_TRUE(opt1.Checked());
}

TEST_F(ButtonModesTest, ClickItAndDisabledControls) {
    ctlButton& b = Add(10, 10);
    ShowForm();
    b.ClickIt();
    EXPECT_EQ(log, (Log{"Click", "Status:Click"}));
    EXPECT_EQ(b.RedrawRequests().back(), (RedrawRequest{"MouseClick_ucModeCommandButton", 0, true, 1, true}));
    b.SetEnabled(false);
    log.clear();
    // A click with the pointer is ignored while the button is disabled, whereas ClickIt below
    // still raises its events.
    ClickOn(b);
    EXPECT_EQ(LogWithoutMoves(), Log{});
    b.ClickIt();
    EXPECT_EQ(LogWithoutMoves(), (Log{"Click", "Status:Click"}));
    // Modes without a click action and unknown modes do nothing.
    b.SetEnabled(true);
    // SetMode takes numbers outside the known modes as well, down to -1 and up to the largest
    // 32-bit value; ClickIt must then raise no event.
    for (std::int32_t m : std::vector<std::int32_t>{ucModeStatusBar, ucModeStatusBarButton, 9, -1, 0x7FFFFFFF}) {
        b.SetMode(m);
        log.clear();
        b.ClickIt();
        EXPECT_TRUE(log.empty()) << m;
    }
}

TEST_F(ButtonModesTest, FolderPickerWritesTheCaptionWithOneSeparator) {
    ctlButton& b = Add(10, 10);
    b.SetMode(ucModeFolder);
    b.SetTitle("选择输出文件夹");
    b.SetCaption("/原来/");
    struct Case {
        std::optional<std::string> answer;
        bool cancelClear;
        std::string caption;
    };
    const std::string sub = (dir / "子目录").string();
    // The rows depend on their order, because each starts with the caption the previous one left.
    // The fourth expects "/" only because the third wrote it. A chosen folder gets a separator if
    // it lacks one, so "/" stays single. A cancelled choice keeps the caption, or empties it when
    // cancelClear is on.
    const Case cases[] = {
        {sub, false, sub + "/"},
        {sub + "/", false, sub + "/"},
        {"/", false, "/"},
        {std::nullopt, false, "/"},              // cancelled: unchanged
        {(dir / "没有").string(), true, ""},      // a missing folder counts as cancelled
        {sub, true, sub + "/"},
        {std::nullopt, true, ""},
    };
    ShowForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("(cancel)"));
        b.SetCancelClear(c.cancelClear);
        // The answer has to be queued before ClickIt, which asks for the folder and finishes
        // within the call.
        desktop.AnswerFolder(c.answer);
        log.clear();
        b.ClearMarkedKeys();
        b.ClickIt();
        EXPECT_EQ(b.Caption(), c.caption);
        // Both events are raised in every row, even when the choice was cancelled and the caption
        // stayed the same.
        EXPECT_EQ(log, (Log{"ValueChange", "SelectedChange"}));
        // A caption written by the picker is not marked as changed, unlike one set through
        // SetCaption.
        EXPECT_TRUE(b.MarkedKeys().empty());
        EXPECT_EQ(b.RedrawRequests().back().reason, "MouseClick_ucModeFolder");
    }
    ASSERT_FALSE(desktop.folderRequests.empty());
    EXPECT_EQ(desktop.folderRequests[0].prompt, "选择输出文件夹");
    EXPECT_EQ(desktop.folderRequests[0].owner, form->hWnd());
}

TEST_F(ButtonModesTest, FilePickerFiltersAndStartsInTheCaptionsFolder) {
    ctlButton& b = Add(10, 10);
    b.SetMode(ucModeFile);
    const std::string file = (dir / "片.mp4").string();
    // This file is never created: the start folder is taken from the text of the caption, not from
    // an existing file.
    b.SetCaption((dir / "旧.avi").string());
    // Descriptions and patterns alternate, so these four parts make two filters; the two parts
    // used further down make one.
    b.SetFileFilter("视频|*.mp4;*.avi|全部|*.*");
    desktop.AnswerOpen(std::vector<std::string>{file});
    ShowForm();
    b.ClickIt();
    EXPECT_EQ(b.Caption(), file);
    EXPECT_EQ(log, (Log{"ValueChange", "SelectedChange"}));
    ASSERT_EQ(desktop.openRequests.size(), 1u);
    EXPECT_EQ(desktop.openRequests[0].initialFolder, dir.string());
    EXPECT_EQ(desktop.openRequests[0].filters.size(), 2u);
    EXPECT_EQ(desktop.openRequests[0].owner, form->hWnd());

    b.SetFileFilter("*.*|*.*");
    b.SetCancelClear(true);
    desktop.AnswerOpen(std::vector<std::string>{(dir / "没有.mp4").string()});  // missing: cancelled
    b.ClickIt();
    EXPECT_EQ(b.Caption(), "");
    EXPECT_EQ(desktop.openRequests[1].filters.size(), 1u);
    b.ClickIt();  // no answer: cancelled, and an empty Caption starts nowhere in particular
    EXPECT_EQ(desktop.openRequests[2].initialFolder, "");
}

TEST_F(ButtonModesTest, PopupMenuBuildsItsEntriesFromTheFlagLists) {
    struct Case {
        const char* items;
        int def;
        const char* checked;
        const char* disabled;
        const char* grayed;
        // per entry: caption, checked, enabled, default ("-" for a separator)
        std::vector<std::tuple<std::string, bool, bool, bool>> entries;
    };
    // Flags belong to entries by position and only "1" switches one on, so "yes" has no effect and
    // a list that is too short leaves the rest off. In the third row A is off through the disabled
    // list and C through the grayed list. Blanks around captions are trimmed, and a default of -1
    // means none.
    const Case cases[] = {
        {"A|-|B", -1, "", "", "", {{"A", false, true, false}, {"-", false, true, false}, {"B", false, true, false}}},
        {" 甲 | 乙 |丙", 1, "0|1|0", "", "", {{"甲", false, true, false}, {"乙", true, true, true}, {"丙", false, true, false}}},
        {"A|B|C", -1, "", "1|0", "0|0|1", {{"A", false, false, false}, {"B", false, true, false}, {"C", false, false, false}}},
        {"A|B|C", -1, "1", "", "", {{"A", true, true, false}, {"B", false, true, false}, {"C", false, true, false}}},
        {"A|B", -1, "yes", "", "", {{"A", false, true, false}, {"B", false, true, false}}},
        {"单", 0, "1", "", "", {{"单", true, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        ui::MenuPtr m = BuildPopupMenu(c.items, c.def, c.checked, c.disabled, c.grayed);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->Count(), c.entries.size());
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const ui::MenuItem& it = m->Item(i);
            const auto& [caption, checked, enabled, isDefault] = c.entries[i];
            EXPECT_EQ(it.caption, caption);
            // For a separator only the caption is compared; its id and flags are left open.
            if (caption == "-") continue;
            // Ids start at 1 and count separators too, so B in "A|-|B" has id 3. That leaves 0
            // free to mean that nothing was chosen.
            EXPECT_EQ(it.id, static_cast<int>(i + 1));
            EXPECT_EQ(it.checked, checked);
            EXPECT_EQ(it.enabled, enabled);
            EXPECT_EQ(it.isDefault, isDefault);
        }
    }
    // Without a single real entry, only blanks and separators, there is no menu at all and the
    // result is null.
    for (const char* nothing : {"", "   ", " - | ", "-|-"})
        EXPECT_EQ(BuildPopupMenu(nothing, -1, "", "", ""), nullptr) << nothing;
    // Nothing can be chosen, yet the greyed entries show.
    for (const auto& [items, off] : {std::pair{"A|B", "1|1"}, {"单", "1"}}) {
        ui::MenuPtr greyed = BuildPopupMenu(items, -1, "", off, off);
        ASSERT_NE(greyed, nullptr) << items;
        for (std::size_t i = 0; i < greyed->Count(); ++i) EXPECT_FALSE(greyed->Item(i).enabled) << items;
    }
}

TEST_F(ButtonModesTest, PopupMenuReturnsTheChosenIndex) {
    ctlButton& b = Add(10, 10);
    ShowForm();
    // The scripted answer is an id, the result an index from 0 that still counts the separator: id
    // 3 becomes 2, and the dismissed menu's 0 becomes -1.
    desktop.AnswerMenu(3);
    EXPECT_EQ(b.PopupMenu("A|-|B"), 2);
    desktop.AnswerMenuCaption("A");
    EXPECT_EQ(b.PopupMenu("A|-|B"), 0);
    desktop.AnswerMenu(0);  // dismissed
    EXPECT_EQ(b.PopupMenu("A|-|B"), -1);
    desktop.AnswerMenu(2);  // a disabled entry cannot be chosen
    EXPECT_EQ(b.PopupMenu("A|B", -1, "", "0|1"), -1);
    desktop.AnswerMenu(1);  // greyed neither
    EXPECT_EQ(b.PopupMenu("A|B", -1, "", "", "1|0"), -1);
    // Both calls below must return before any menu is shown, so the number of menus shown may not
    // grow.
    const std::size_t shown = desktop.menusShown.size();
    EXPECT_EQ(b.PopupMenu("  "), -1);
    EXPECT_EQ(b.PopupMenu("-| "), -1);
    EXPECT_EQ(desktop.menusShown.size(), shown);
}

TEST_F(ButtonModesTest, PopupMenuEscapeOnTheRealMenuReturnsMinusOne) {
    ctlButton& b = Add(10, 10);
    ShowForm();
    const std::size_t windows = sys->TopLevelWindows().size();
    ui::Rect menuRect;
    // PopupMenu does not return until the menu closes, so the look at the menu window and the
    // Escape key are scheduled beforehand to run while it is pumping events.
    host.AtPump(2, [&] {
        // The menu window stands just below the button, left-aligned with it.
        for (ui::Hwnd h : sys->TopLevelWindows())
            if (h != form->hWnd() && sys->IsVisible(h)) menuRect = sys->WindowRect(h);
        host.KeyDown(ui::VK_ESCAPE);
    });
    // A position of 700,700 is passed together with the button's window, and the window decides:
    // the menu opens under the button.
    EXPECT_EQ(b.PopupMenu("A|B", -1, "", "", "", 700, 700, b.hWnd()), -1);
    const ui::Rect br = sys->WindowRect(b.hWnd());
    EXPECT_EQ(menuRect.left, br.left);
    EXPECT_EQ(menuRect.top, br.bottom);
    // Lets pending events run before the windows are counted again, to see that the menu window is
    // gone.
    sys->DoEvents();
    EXPECT_EQ(sys->TopLevelWindows().size(), windows);
}

TEST_F(ButtonModesTest, ShellOpenHandsTheCaptionToTheLauncher) {
    auto launcher = std::make_shared<platform::system::RecordingShellLauncher>();
    platform::system::SetShellLauncher(launcher);
    ctlButton& b = Add(10, 10);
    b.SetCaption("/srv/媒体 文件/");
    b.ShellOpen();
    // With an empty caption nothing is handed over, which is why the recorded list holds just the
    // first path, with its space and closing slash intact.
    b.SetCaption("");
    b.ShellOpen();
    // The launcher is shared by the whole process, so it is taken out again before the check and
    // does not reach later tests.
    platform::system::SetShellLauncher(nullptr);
    EXPECT_EQ(launcher->opened, (std::vector<std::string>{"/srv/媒体 文件/"}));
}

}  // namespace
}  // namespace vyx::controls::testing
