// The in-place editors' events from injected input: what commits, what
// drops the edit, how keys and mouse actions reach the host as the list's
// events, the small path routines and the About box.
#include "platform/ui/headless_desktop.h"
#include "platform/ui/message_box.h"
#include "tests/list/list_fixture.h"

namespace vyx::controls::testing {
namespace {

using Values = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Feeds clicks, keys and characters through the headless host and checks what reaches the row's
// text and the list's events. Grid builds three rows and connects handlers that record ValueChange
// in values and the key and mouse events in log; ClickValue then opens a row's editor. Tests move
// the focus into the editor before typing, and clear the two records before the step they measure,
// because opening and typing report too. Uncommitted text can end three ways: Enter or a lost
// focus stores it, a double click drops it. The path routines are static and need no fixture.
class EditorEventsTest : public ListTest {
protected:
    ui::HeadlessDesktop desktop;
    // Built on desktop, so it must be declared after it. Members are destroyed in reverse order:
    // the list goes first, then this scope, then the desktop.
    ui::ScopedDesktop scoped{desktop};
    std::unique_ptr<ctlListbox> list;
    Values values;
    std::string log;

    // Rows 20 high with a 64-pixel title column; row 1 is a text row, row 2 a choice row.
    void Grid() {
        // Grid may run several times in one test: the new list is made first, then the assignment
        // destroys the previous one with its handlers. The values and log stay as they were.
        list = MakeList();
        list->SetRefresh(false);
        list->SetItemHeight(20);
        list->SetEditable(true);
        list->AddItem({.ListKey = "name", .Text = "first"});
        list->AddItem({.ListKey = "text", .Text = "abc"});
        list->AddItem({.ListKey = "fmt", .Text = "mp4", .ComboBoxItems = "avi|mp4|mkv", .ModeStyle = item_mode::Choice});
        list->SetRefresh(true);
        // Connected after the rows are added, so building the grid records nothing. The first
        // number is the row; the second equals the row count in the checks below, 3 for this grid.
        list->ValueChange.Connect([this](std::int32_t& i, std::int32_t& c) { values.emplace_back(i, c); });
        list->Click.Connect([this] { log += "C "; });
        list->DblClick.Connect([this] { log += "D "; });
        // KeyDown passes the shift state as a number, written after the slash, while KeyUp passes
        // a bool, written as "s". With Shift held, A gives "KD65/1" and then "KU65s".
        list->KeyDown.Connect([this](int& k, int s) { log += "KD" + std::to_string(k) + "/" + std::to_string(s) + " "; });
        list->KeyUp.Connect([this](int& k, bool s) { log += "KU" + std::to_string(k) + (s ? "s " : " "); });
        list->MouseDown.Connect([this](int b, int, float, float, std::int32_t i) {
            log += "MD" + std::to_string(b) + "@" + std::to_string(i) + " ";
        });
        list->MouseUp.Connect([this](int b, int, float, float, std::int32_t i) {
            log += "MU" + std::to_string(b) + "@" + std::to_string(i) + " ";
        });
    }
    // A real click on a row's value: selects it and opens its editor.
    void ClickValue(int row) {
        // x 120 lies right of the 64-pixel title column and y is the middle of the row: row 2
        // gives 50. This holds only while the list is not scrolled. The host clicks in screen
        // pixels, hence the conversion.
        const ui::Point p = sys.ClientToScreen(list->hWnd(), {120, row * 20 + 10});
        host.Click(p.x, p.y);
        sys.DoEvents();
    }
    void ClickAt(ui::Hwnd h, ui::Point client) {
        const ui::Point p = sys.ClientToScreen(h, client);
        host.Click(p.x, p.y);
        sys.DoEvents();
    }
    // Injects characters only, without key presses or releases, so KeyDown and KeyUp are tested
    // separately. Enter is typed as "\r".
    void Type(const std::string& s) {
        for (char c : s) host.Char(c);
        sys.DoEvents();
    }
    bool TextBoxShown() const { return sys.HasVisibleStyle(list->txtText.hWnd()); }
    bool DropDownShown() const { return sys.HasVisibleStyle(list->cmbCombo.hWnd()); }
};

TEST_F(EditorEventsTest, TypingReportsWithoutTouchingTheValueAndEnterCommits) {
    Grid();
    ClickValue(1);
    ASSERT_TRUE(TextBoxShown());
    ASSERT_EQ(list->ListIndex(), 1);
    sys.SetFocus(list->txtText.hWnd());
    // Drops what opening the editor reported, so that the counts below start at the first typed
    // character.
    values.clear();
    Type("xy");
    EXPECT_EQ(values, (Values{{1, 3}, {1, 3}})) << "one per change";
    EXPECT_EQ(list->List(1), "abc") << "the value waits for the commit";
    Type("\r");
    EXPECT_FALSE(TextBoxShown());
    EXPECT_EQ(list->List(1), "xy") << "the opened text was all selected, so typing replaced it";
    // Two reports from typing and one more from the commit.
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(values.back(), (std::pair<std::int32_t, std::int32_t>{1, 3}));
}

TEST_F(EditorEventsTest, WhenEnterCommits) {
    struct Case {
        const char* name;
        std::int32_t selected;
        bool editable;
        bool commits;
    };
    const Case cases[] = {
        {"a selected row in an editable list", 1, true, true},
        {"no row selected", -1, true, false},
        {"a list that is not editable", 1, false, false},
    };
    for (const Case& c : cases) {
        Grid();
        list->SetListIndex(c.selected);
        // Opens the editor on row 1 whatever row is selected, which makes the case without a
        // selection possible.
        list->ShowEditor(1, false);
        // Switched only after the editor is open, so the last case has Enter arrive in an open box
        // of a list that is no longer editable.
        list->SetEditable(c.editable);
        sys.SetFocus(list->txtText.hWnd());
        Type("z\r");
        EXPECT_EQ(TextBoxShown(), !c.commits) << c.name;
        EXPECT_EQ(list->List(1), c.commits ? "z" : "abc") << c.name;
        // Otherwise the focus loss commits it.
        sys.SetFocus(list->hWnd());
        EXPECT_FALSE(TextBoxShown()) << c.name;
        // The text goes to row 1 even with no row selected: the commit follows the row the editor
        // was opened on, not ListIndex.
        EXPECT_EQ(list->List(1), "z") << c.name;
    }
}

TEST_F(EditorEventsTest, ADoubleClickDropsTheEdit) {
    Grid();
    ClickValue(1);
    sys.SetFocus(list->txtText.hWnd());
    Type("typed");
    log.clear();
    values.clear();
    const ui::Point in{10, 5};
    ClickAt(list->txtText.hWnd(), in);
    // No time passes on the host's clock between the two clicks, so they count as one double
    // click.
    ClickAt(list->txtText.hWnd(), in);
    EXPECT_FALSE(TextBoxShown());
    EXPECT_NE(log.find("D "), std::string::npos) << log;
    sys.SetFocus(list->hWnd());
    EXPECT_EQ(list->List(1), "abc") << "the focus loss found the box hidden";
    EXPECT_EQ(values, Values{});
    // A disabled control drops the edit as well but raises nothing.
    host.Advance(1000);
    // Disabled before the editor opens, because disabling commits and closes an editor that is
    // already open.
    list->SetEnabled(false);
    list->ShowEditor(1, false);
    sys.SetFocus(list->txtText.hWnd());
    log.clear();
    ClickAt(list->txtText.hWnd(), in);
    ClickAt(list->txtText.hWnd(), in);
    EXPECT_FALSE(TextBoxShown());
    EXPECT_EQ(log, "");
}

TEST_F(EditorEventsTest, KeysAndMouseReachTheHostAsTheListsOwn) {
    Grid();
    ClickValue(1);
    sys.SetFocus(list->txtText.hWnd());
    log.clear();
    host.KeyDown('A');
    host.KeyUp('A');
    // The Shift press already counts itself, "KD16/1", but its release no longer does, "KU16"
    // without the "s". Control gives 2 on KeyDown and never sets the KeyUp flag, so B released
    // under Control logs a plain "KU66".
    host.KeyDown(ui::VK_SHIFT);
    host.KeyDown('A');
    host.KeyUp('A');
    host.KeyUp(ui::VK_SHIFT);
    host.KeyDown(ui::VK_CONTROL);
    host.KeyUp('B');
    host.KeyUp(ui::VK_CONTROL);
    sys.DoEvents();
    EXPECT_EQ(log, "KD65/0 KU65 KD16/1 KD65/1 KU65s KU16 KD17/2 KU66s KU17 ");
    log.clear();
    ClickAt(list->txtText.hWnd(), {10, 5});
    EXPECT_EQ(log, "MD1@1 MU1@1 C ") << "relative to the text box, Index the selected row";
    // Disabled: the text box's key and mouse events stay inside it, Change still reports.
    list->SetEnabled(false);
    EXPECT_FALSE(TextBoxShown()) << "disabling commits and closes";
    list->ShowEditor(1, false);
    sys.SetFocus(list->txtText.hWnd());
    log.clear();
    values.clear();
    host.KeyDown('A');
    host.KeyUp('A');
    sys.DoEvents();
    host.Advance(1000);  // not the second half of a double click
    ClickAt(list->txtText.hWnd(), {10, 5});
    Type("q");
    EXPECT_EQ(log, "");
    // Only the typed "q" changes the text; the injected press and release of A carry no character.
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(EditorEventsTest, DropDownChoices) {
    Grid();
    ClickValue(2);
    ASSERT_TRUE(DropDownShown());
    ASSERT_TRUE(list->cmbCombo.DroppedDown());
    EXPECT_EQ(list->cmbCombo.Text(), "mp4");
    // Choosing the entry the value already has hides the box and raises nothing.
    values.clear();
    // Entries count from 0, so 1 is "mp4" and 2 below is "mkv". EntryRect is used in the popup's
    // own client pixels, hence the click on the popup's window.
    ClickAt(list->cmbCombo.PopupHwnd(), {10, list->cmbCombo.EntryRect(1).top + 2});
    EXPECT_FALSE(DropDownShown());
    EXPECT_EQ(values, Values{});
    EXPECT_EQ(list->List(2), "mp4");
    // Another entry: the value and one ValueChange for the selected row.
    ClickValue(2);
    ClickAt(list->cmbCombo.PopupHwnd(), {10, list->cmbCombo.EntryRect(2).top + 2});
    EXPECT_FALSE(DropDownShown());
    EXPECT_EQ(list->List(2), "mkv");
    // The record was last cleared before this second opening, so the single entry also shows that
    // opening the drop-down reports nothing.
    EXPECT_EQ(values, (Values{{2, 3}}));
}

TEST_F(EditorEventsTest, EnterInTheDropDownReportsOnceOrTwice) {
    Grid();
    struct Case {
        const char* typed;
        std::size_t reports;
        const char* value;
    };
    // Enter alone reports once. Typing "x" adds a report for the change, which makes two.
    const Case cases[] = {{"", 1, "mp4"}, {"x", 2, "mp4x"}};
    for (const Case& c : cases) {
        list->SetList(2, "mp4");
        ClickValue(2);
        // Closes only the popup; the box stays open with its edit field, where the typing goes.
        list->cmbCombo.ShowDropDown(false);
        ui::EditBox* edit = list->cmbCombo.Edit();
        ASSERT_NE(edit, nullptr);
        sys.SetFocus(edit->hWnd());
        // Puts the caret behind "mp4", so that "x" makes "mp4x".
        edit->SetSelStart(3);
        values.clear();
        Type(std::string(c.typed) + "\r");
        EXPECT_EQ(list->List(2), c.value) << c.typed;
        EXPECT_EQ(values.size(), c.reports) << c.typed;
        for (const auto& v : values) EXPECT_EQ(v, (std::pair<std::int32_t, std::int32_t>{2, 3}));
        EXPECT_FALSE(DropDownShown());
        sys.SetFocus(list->hWnd());
        host.Advance(1000);  // two clicks on the row would be a double click
    }
}

// Typed into the drop-down and not confirmed: the next press on the list commits it.
TEST_F(EditorEventsTest, APressOnTheListCommitsTheDropDownsText) {
    Grid();
    ClickValue(2);
    list->cmbCombo.ShowDropDown(false);
    list->cmbCombo.SetText("webm");
    values.clear();
    // Presses row 0, not the edited row 2, so text committed to the pressed row would show up as a
    // failure.
    const ui::Point p = sys.ClientToScreen(list->hWnd(), {30, 10});
    host.Click(p.x, p.y);
    sys.DoEvents();
    EXPECT_EQ(list->List(2), "webm");
    EXPECT_EQ(values.front(), (std::pair<std::int32_t, std::int32_t>{2, 3})) << "into the row it was opened on";
    EXPECT_FALSE(DropDownShown());
}

TEST(ListPathRoutines, SlashForms) {
    struct Case {
        const char* path;
        const char* addBackslash;
        const char* cPath;
        const char* before;
    };
    // AddBackslash and cPath agree on each path here: one "/" is added unless the path is empty or
    // already ends in one, with no regard to whether it looks like a file. GetFileString with
    // these arguments returns what stands before the last "/", or the whole text if there is none:
    // "/home/a/" gives "/home/a", "name.txt" stays as it is.
    const Case cases[] = {
        {"/home/a", "/home/a/", "/home/a/", "/home"},
        {"/home/a/", "/home/a/", "/home/a/", "/home/a"},
        {"", "", "", ""},
        {"/", "/", "/", ""},
        {"name.txt", "name.txt/", "name.txt/", "name.txt"},
        {"/a/b.txt", "/a/b.txt/", "/a/b.txt/", "/a"},
        {"/b.txt", "/b.txt/", "/b.txt/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ctlListbox::AddBackslash(c.path), c.addBackslash) << c.path;
        EXPECT_EQ(ctlListbox::cPath(c.path), c.cPath) << c.path;
        EXPECT_EQ(ctlListbox::GetFileString(c.path, "/", 0), c.before) << c.path;
    }
    EXPECT_EQ(ctlListbox::GetSpecialFolder(0, "36"), "") << "no Windows folder here";
}

TEST_F(EditorEventsTest, AboutNamesTheControl) {
    Grid();
    // The answer is scripted before the call, since nobody is there to press the button.
    desktop.AnswerMessageBox(ui::IDOK);
    list->About();
    ASSERT_EQ(desktop.messageBoxesShown.size(), 1u);
    EXPECT_NE(desktop.messageBoxesShown[0].first.find("ctlListbox"), std::string::npos);
    // The flags are split by mask: the second hex digit holds the icon, the lowest one the button
    // set.
    EXPECT_EQ(desktop.messageBoxesShown[0].second & 0xF0u, ui::MB_ICONINFORMATION);
    EXPECT_EQ(desktop.messageBoxesShown[0].second & 0xFu, ui::MB_OK);
}

}  // namespace
}  // namespace vyx::controls::testing
