// The list as a property grid: what ClickIt does where, where the editors
// open, what a drop-down row offers, and the dialog editors answered by the
// headless desktop's script.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/draw/font.h"
#include "platform/ui/headless_desktop.h"
#include "tests/list/list_fixture.h"
#include "tests/support/test_media.h"

namespace vyx::controls::testing {
namespace {

using Strings = std::vector<std::string>;

// Calls ClickIt directly with a row, a button and client pixels, then checks which editor opened,
// where, with what content, and what ValueChange reported. Grid replaces the list with a fresh
// one, so table tests call it once per case. Since no real click takes place, no row becomes
// selected, and a text box reports its opening for row -1, while check boxes, expanders and
// dialogs report the clicked row. Dialog tests script the desktop's answer first, click, and then
// compare the recorded request with the row's new text. ComboBoxEntries is static and is tested
// without a list.
class EditorsTest : public ListTest {
protected:
    ui::HeadlessDesktop desktop;
    ui::ScopedDesktop scoped{desktop};
    std::unique_ptr<ctlListbox> list;
    std::vector<std::pair<std::int32_t, std::int32_t>> values;

    // A settings-style list: rows 20 high, padding 8, a title column 64
    // wide, check boxes, editable; 200 × 300 pixels.
    void Grid(int rows = 4, std::int32_t mode = item_mode::Text) {
        list = MakeList();
        list->SetRefresh(false);
        list->SetItemHeight(20);
        list->SetExpandItemHeight(20);
        list->SetTitleStyle(1);
        list->SetTitleWidth(64);
        list->Setpadding(8);
        list->SetShowCheckBox(true);
        list->SetEditable(true);
        for (int i = 0; i < rows; ++i)
            list->AddItem({.ListKey = "k" + std::to_string(i), .Text = "v" + std::to_string(i), .ModeStyle = mode});
        list->SetRefresh(true);
        // Needed because tests call Grid in loops: entries left from the previous case would
        // otherwise count in the next one.
        values.clear();
        list->ValueChange.Connect([this](std::int32_t& i, std::int32_t& c) { values.emplace_back(i, c); });
    }
    bool TextBoxShown() const { return sys.HasVisibleStyle(list->txtText.hWnd()); }
    bool DropDownShown() const { return sys.HasVisibleStyle(list->cmbCombo.hWnd()); }
    // An editor's rectangle in the list's client pixels.
    ui::Rect Placed(ui::Hwnd editor) const {
        const ui::Rect r = sys.WindowRect(editor);
        // Only the corner is converted; the size is the same in screen and client pixels and is
        // added to it.
        const ui::Point p = sys.ScreenToClient(list->hWnd(), {r.left, r.top});
        return {p.x, p.y, p.x + r.Width(), p.y + r.Height()};
    }
    Strings ComboEntries() const {
        Strings out;
        for (int i = 0; i < list->cmbCombo.ListCount(); ++i) out.push_back(list->cmbCombo.List(i));
        return out;
    }
};

TEST_F(EditorsTest, ClickItStepTable) {
    struct Case {
        const char* name;
        // Empty where the plain grid will do; the loop tests it before calling.
        std::function<void(ctlListbox&)> setup;
        std::int32_t index;
        int button;
        float x, y;
        // The opens column stands for the text box alone, since the rows are text rows unless a
        // setup changes the mode.
        bool redraws, checks, expands, opens;
    };
    // Row 0: check box x 72..84, y 4..16 (both ends excluded); expander x 182..192, y 8..18.
    auto notEditableExpandable = [](ctlListbox& l) {
        // The expander takes clicks only if the list is not editable and expanded rows are taller
        // than the normal 20. The cases below that meet just one of the two conditions toggle
        // nothing.
        l.SetEditable(false);
        l.SetExpandItemHeight(40);
    };
    // The coordinates probe the edges. The title column of 64 and the padding of 8 put the check
    // box at 72, and its 12 pixels end at 84: x 72 is still outside and opens the editor, while
    // 83, 15 is the last pixel inside. The expander ends at 200 - 8 = 192. With the tip box shown,
    // y 274 still opens the editor and 276 does not. A bad index, a disabled control or a disabled
    // row is handled before the position matters: each only redraws, even on the check box.
    const std::vector<Case> cases = {
        {"index below the list", nullptr, -1, 1, 100, 10, true, false, false, false},
        {"index past the list", nullptr, 4, 1, 100, 10, true, false, false, false},
        {"disabled control", [](ctlListbox& l) { l.SetEnabled(false); }, 0, 1, 78, 10, true, false, false, false},
        {"disabled row, on its check box", [](ctlListbox& l) { l.SetItemEnabled(0, false); }, 0, 1, 78, 10, true,
         false, false, false},
        {"check box, left", nullptr, 0, 1, 78, 10, true, true, false, false},
        {"check box, right", nullptr, 0, 2, 78, 10, true, true, false, false},
        {"check box, middle", nullptr, 0, 4, 83, 15, true, true, false, false},
        {"left of the check box opens the editor", nullptr, 0, 1, 72, 10, false, false, false, true},
        {"expander in a fixed list", notEditableExpandable, 0, 1, 187, 12, true, false, true, false},
        {"expander, right button", notEditableExpandable, 0, 2, 187, 12, true, false, true, false},
        {"expander place in an editable list", [](ctlListbox& l) { l.SetExpandItemHeight(40); }, 0, 1, 187, 12,
         false, false, false, true},
        {"no expander without taller rows", [](ctlListbox& l) { l.SetEditable(false); }, 0, 1, 187, 12, false,
         false, false, false},
        {"right button on the value", nullptr, 0, 2, 120, 10, false, false, false, false},
        {"title column", nullptr, 0, 1, 64, 10, false, false, false, false},
        {"just right of the title column", nullptr, 0, 1, 65, 10, false, false, false, true},
        {"tip box", [](ctlListbox& l) { l.SetShowListTip(true); }, 0, 1, 120, 276, false, false, false, false},
        {"above the tip box", [](ctlListbox& l) { l.SetShowListTip(true); }, 0, 1, 120, 274, false, false, false,
         true},
        {"a mode that opens nothing", [](ctlListbox& l) { l.SetItemMode(0, item_mode::Command); }, 0, 1, 120, 10,
         false, false, false, false},
    };
    for (const Case& c : cases) {
        Grid();
        if (c.setup) c.setup(*list);
        values.clear();
        // Read after the setup, whose own redraws must not count.
        const int before = list->LastRedraw().count;
        list->ClickIt(c.index, c.button, 0, c.x, c.y);
        EXPECT_EQ(list->LastRedraw().count > before, c.redraws) << c.name;
        EXPECT_EQ(list->ListIndexChecked(0), c.checks) << c.name;
        EXPECT_EQ(list->ItemExpanded(0), c.expands) << c.name;
        EXPECT_EQ(TextBoxShown(), c.opens) << c.name;
        // Toggling reports the clicked row 0, opening a text box the selected row, which is -1.
        // The second number is 4 in both, the same as the row count.
        const bool toggled = c.checks || c.expands;
        using Values = decltype(values);
        // An opened text box reports its new text for the selected row (none here).
        EXPECT_EQ(values, (toggled ? Values{{0, 4}} : c.opens ? Values{{-1, 4}} : Values{})) << c.name;
    }
}

// Hit tests count every row ItemHeight high; the editor sits where the row is drawn.
TEST_F(EditorsTest, HitRowAgainstPlacementUnderAnExpandedRow) {
    Grid(4);
    list->SetExpandItemHeight(40);
    // Row 0 is now 40 high and row 1 stays 20, so row 2 is drawn from 60. The hit test still
    // counts 2 × 20 = 40 and adds 4 to reach the check box.
    list->SetItemExpanded(0, true);
    // Row 2's check box by the hit test: y 44..56, though the row is drawn at 60..80.
    list->ClickIt(2, 1, 0, 78, 50);
    EXPECT_TRUE(list->ListIndexChecked(2));
    list->ClickIt(2, 1, 0, 78, 66);
    EXPECT_TRUE(list->ListIndexChecked(2)) << "where row 2's box is drawn the hit test misses it";
    EXPECT_TRUE(TextBoxShown()) << "and the click opens the editor";
    // The list is not shown again after this, yet the next click must still open the box and place
    // it as before.
    list->SetVisible(false);
    list->ClickIt(2, 1, 0, 120, 50);
    ASSERT_TRUE(TextBoxShown());
    const ui::Rect r = Placed(list->txtText.hWnd());
    const int h = r.Height();
    EXPECT_EQ(r.left, 64 + 8 + 12 + 8);
    // The left edge is 64 + 8 + 12 + 8 = 92, where 20 stands for the check box and the gap after
    // it. The right edge keeps the padding of 8, so the width is 200 - 8 - 92 = 100.
    EXPECT_EQ(r.Width(), 200 - 8 - (64 + 8 + 20));
    // The box is centred in its row, and nearbyint rounds halves to the even number in the default
    // mode: a box 17 high gives 1.5 and so 2, one 15 high gives 2.5 and also 2. A change of the
    // rounding in the placement would move it by a pixel.
    EXPECT_EQ(r.top, 60 + static_cast<int>(std::nearbyint((20 - h) / 2.0)) + 1) << "rows above: 40 + 20; border 1";
    EXPECT_EQ(list->txtText.Text(), "v2");
    EXPECT_EQ(list->txtText.SelStart(), 0);
    // All of "v2" is selected, so the first key typed replaces the value.
    EXPECT_EQ(list->txtText.SelLength(), 2);
    EXPECT_EQ(sys.GetFocus(), list->txtText.hWnd()) << "the box takes the focus, so the first keys typed reach it";
    // Scrolled by 10, without a border and without check boxes.
    list->SetVisible(false);
    list->SetShowBorder(false);
    list->SetShowCheckBox(false);
    // Row 1 is drawn at 40, below the expanded row 0, and moves up to 30. Without the border the
    // extra pixel goes, and without check boxes the left edge falls back to 64 + 8 = 72.
    list->SetScrollOffsetForTests(10);
    list->ClickIt(1, 1, 0, 120, 15);
    const ui::Rect s = Placed(list->txtText.hWnd());
    EXPECT_EQ(s.left, 72);
    EXPECT_EQ(s.top, 40 - 10 + static_cast<int>(std::nearbyint((20 - h) / 2.0)));
}

TEST_F(EditorsTest, ComboBoxEntriesTable) {
    struct Case {
        std::int32_t mode;
        const char* items;
        Strings entries;
    };
    // Expected twice below: for a range whose step of 0 counts as 1, and for "#Percent10#".
    Strings zeroToTen;
    for (int i = 0; i <= 10; ++i) zeroToTen.push_back(std::to_string(i));
    // Plain text is split at each bar and empty parts are kept, so "a|b|" has three entries. A
    // single word is an entry for Choice but not for ChoiceWithFolder. Words between # signs are
    // matched with their case, and an unknown one gives nothing. Ranges are first-last-step in
    // whole numbers: a range that runs downwards is empty even with a negative step, and letters
    // read as 0, so "#a-b#" is the single entry "0". Text and Colour rows offer nothing whatever
    // their items say.
    const std::vector<Case> cases = {
        {item_mode::Choice, "a|b|", {"a", "b", ""}},
        {item_mode::Choice, "word", {"word"}},
        {item_mode::ChoiceWithFolder, "word", {}},
        {item_mode::ChoiceWithFolder, "x||y", {"x", "", "y"}},
        {item_mode::Choice, "#x#", {}},
        {item_mode::Choice, "#boolean#", {}},
        {item_mode::Choice, "#Boolean#", {"True", "False"}},
        {item_mode::Choice, "#YesNo#", {"Yes", "No"}},
        {item_mode::Choice, "#0-10-0#", zeroToTen},
        {item_mode::Choice, "#10-0--1#", {}},
        {item_mode::Choice, "#10-30-10#", {"10", "20", "30"}},
        {item_mode::Choice, "#5-1#", {}},
        {item_mode::Choice, "#a-b#", {"0"}},
        {item_mode::Choice, "#1-2.5-0.6#", {"1", "2"}},
        {item_mode::Choice, "#Percent10#", zeroToTen},
        {item_mode::ChoiceWithFolder, "#WINDOWS#", {}},
        {item_mode::Text, "a|b", {}},
        {item_mode::Colour, "a|b", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ctlListbox::ComboBoxEntries(c.mode, c.items), c.entries) << c.mode << " " << c.items;

    const Strings sizes = ctlListbox::ComboBoxEntries(item_mode::Choice, "#FontSize#");
    ASSERT_EQ(sizes.size(), 18u);
    EXPECT_EQ(sizes[7], "14");
    EXPECT_EQ(sizes.back(), "72");
    // The number after A is the step, and both ends are included: 100 / 5 + 1 = 21 entries. With
    // A10 there are 11, and without a step 101.
    const Strings fives = ctlListbox::ComboBoxEntries(item_mode::Choice, "#Percent100A5#");
    ASSERT_EQ(fives.size(), 21u);
    EXPECT_EQ(fives[20], "100");
    EXPECT_EQ(ctlListbox::ComboBoxEntries(item_mode::Choice, "#Percent100#").size(), 101u);
    EXPECT_EQ(ctlListbox::ComboBoxEntries(item_mode::Choice, "#Percent100A10#").size(), 11u);
    // A mistyped range is bounded instead of filling memory.
    EXPECT_EQ(ctlListbox::ComboBoxEntries(item_mode::Choice, "#0-2000000000#").size(), 10000u);
    // After 2147483640 the next step would be 2147483680, above the 32-bit limit of 2147483647, so
    // the loop must end before it adds the step.
    EXPECT_EQ(ctlListbox::ComboBoxEntries(item_mode::Choice, "#2147483600-2147483647-40#"),
              (Strings{"2147483600", "2147483640"})) << "no overflow past the largest number";
}

TEST_F(EditorsTest, FontRowsOfferTheInstalledFamiliesSorted) {
    Strings families = platform::draw::InstalledFontFamilies();
    ASSERT_FALSE(families.empty());
    EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
    // The system's order is not relied on. The drop-down must match this plain std::sort order,
    // which compares bytes and not by language.
    std::sort(families.begin(), families.end());
    // Two ways to the same entries: a FontName row with no items, and a Choice row whose items are
    // "#Font#".
    for (const auto& [mode, items] : std::vector<std::pair<std::int32_t, std::string>>{
             {item_mode::FontName, ""}, {item_mode::Choice, "#Font#"}}) {
        Grid(2);
        list->SetItemMode(1, mode);
        list->SetComboItemFromKey("k1", items);
        list->SetList(1, "DejaVu Sans");
        values.clear();
        // y 30 is the middle of row 1.
        list->ClickIt(1, 1, 0, 120, 30);
        EXPECT_EQ(ComboEntries(), families) << mode;
        EXPECT_TRUE(DropDownShown());
        EXPECT_TRUE(list->cmbCombo.DroppedDown()) << "the list opens at once";
        EXPECT_EQ(list->cmbCombo.Text(), "DejaVu Sans");
        list->SetVisible(false);
        EXPECT_FALSE(list->cmbCombo.DroppedDown());
        EXPECT_EQ(values, decltype(values){}) << "nothing chosen, nothing changed";
    }
}

TEST_F(EditorsTest, LockedAndReadOnly) {
    struct Case {
        std::int32_t mode;
        bool locked;
        bool textBox, readOnly, dropDown;
    };
    // Locking affects the two kinds of editor differently: a text row still opens, read-only, so
    // its value can be selected, while rows with a drop-down open nothing at all. A ReadOnly row
    // behaves like a locked text row even in an unlocked list.
    const Case cases[] = {
        {item_mode::Text, false, true, false, false},     {item_mode::Text, true, true, true, false},
        {item_mode::ReadOnly, false, true, true, false},  {item_mode::Choice, false, false, false, true},
        {item_mode::Choice, true, false, false, false},   {item_mode::FontName, true, false, false, false},
        {item_mode::ChoiceWithFolder, true, false, false, false},
    };
    for (const Case& c : cases) {
        Grid(2, c.mode);
        list->SetComboItemFromKey("k0", "a|b");
        list->SetLocked(c.locked);
        list->ClickIt(0, 1, 0, 120, 10);
        EXPECT_EQ(TextBoxShown(), c.textBox) << c.mode << c.locked;
        // Checked only where a box is expected, since a box that was not opened says nothing about
        // the row.
        if (c.textBox) { EXPECT_EQ(list->txtText.Locked(), c.readOnly) << c.mode << c.locked; }
        EXPECT_EQ(DropDownShown(), c.dropDown) << c.mode << c.locked;
        // A hidden drop-down offers no popup whose choice would change a locked value.
        EXPECT_EQ(list->cmbCombo.DroppedDown(), c.dropDown) << c.mode << c.locked;
        if (c.mode == item_mode::Choice && !c.locked) { EXPECT_EQ(ComboEntries(), (Strings{"a", "b"})); }
    }
}

TEST_F(EditorsTest, EditorColoursFollowTheItemOnlyWithItsOwnBackColour) {
    Grid(3);
    list->SetBackColor(0xEEEEEE);
    list->SetForeColor(0x111111);
    // The three rows added here are 3, 4 and 5, so the clicks below go to y 70, 90 and 110, the
    // middle of each.
    list->AddItem({.ListKey = "own", .Text = "x", .ForeColor = 0x0000FF, .BackColor = 0x00FFFF});
    list->AddItem({.ListKey = "foreOnly", .Text = "y", .ForeColor = 0x00FF00});
    list->AddItem({.ListKey = "noFore", .Text = "z", .ForeColor = -1, .BackColor = 0x123456});
    list->ClickIt(3, 1, 0, 120, 70);
    EXPECT_EQ(list->txtText.BackColor(), 0x00FFFFu);
    EXPECT_EQ(list->txtText.ForeColor(), 0x0000FFu);
    list->SetVisible(false);
    list->ClickIt(4, 1, 0, 120, 90);
    EXPECT_EQ(list->txtText.BackColor(), 0xEEEEEEu) << "a ForeColor alone never counts";
    EXPECT_EQ(list->txtText.ForeColor(), 0x111111u);
    list->SetVisible(false);
    // This check depends on the order of the clicks. Row 5 sets the back colour but its ForeColor
    // of -1 is skipped, so the box keeps 0x111111 from row 4. Opened straight after row 3, it
    // would still have 0x0000FF.
    list->ClickIt(5, 1, 0, 120, 110);
    EXPECT_EQ(list->txtText.BackColor(), 0x123456u);
    EXPECT_EQ(list->txtText.ForeColor(), 0x111111u) << "an invalid colour leaves the one it had";
}

TEST_F(EditorsTest, ColourDialog) {
    Grid(1, item_mode::Colour);
    list->SetList(0, "FF");  // blue-green-red: red
    values.clear();
    // The same colour: no change; another: its hex text and one ValueChange; cancel: nothing.
    desktop.AnswerColor(0x0000FF);
    // Taken again before the cancelled dialog below, so that each click is shown to redraw exactly
    // once.
    int before = list->LastRedraw().count;
    list->ClickIt(0, 1, 0, 120, 10);
    ASSERT_EQ(desktop.colorRequests.size(), 1u);
    EXPECT_EQ(desktop.colorRequests[0].initial, 0x0000FFu);
    EXPECT_EQ(desktop.colorRequests[0].owner, form->hWnd());
    EXPECT_EQ(values, decltype(values){});
    EXPECT_EQ(list->LastRedraw().count, before + 1) << "redrawn in every case";
    desktop.AnswerColor(0x00A000);
    list->ClickIt(0, 1, 0, 120, 10);
    // The colour is stored as hex without leading zeros: 0x00A000 becomes "A000", just as red is
    // "FF".
    EXPECT_EQ(list->List(0), "A000");
    // The dialog reports the clicked row although no row is selected.
    EXPECT_EQ(values, (decltype(values){{0, 1}}));
    desktop.AnswerColor(std::nullopt);
    before = list->LastRedraw().count;
    list->ClickIt(0, 1, 0, 120, 10);
    EXPECT_EQ(list->List(0), "A000");
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(list->LastRedraw().count, before + 1);
}

TEST_F(EditorsTest, FontDialog) {
    Grid(1, item_mode::Font);
    // Only the third and the seventh field are True, and the checks below find bold and underline
    // set, so those are their places. 134 is the charset and the last number the weight.
    const std::string text = "Verdana, 12, True, False, 134, False, True, 700";
    list->SetList(0, text);
    values.clear();
    ui::FontDialogResult same;
    // Answers with the very font the row describes, so the text written back must equal the
    // original field by field.
    same.font = ui::ParseFontSettingText(text);
    desktop.AnswerFont(same);
    list->ClickIt(0, 1, 0, 120, 10);
    ASSERT_EQ(desktop.fontRequests.size(), 1u);
    const ui::FontChoice& asked = desktop.fontRequests[0].initial;
    EXPECT_EQ(asked.name, "Verdana");
    EXPECT_EQ(asked.size, 12);
    EXPECT_TRUE(asked.bold);
    EXPECT_TRUE(asked.underline);
    EXPECT_FALSE(asked.strikethrough);
    EXPECT_EQ(asked.charset, 134);
    EXPECT_EQ(list->List(0), text);
    // Differs from the colour dialog, where confirming the same value reports nothing.
    EXPECT_EQ(values, (decltype(values){{0, 1}})) << "confirmed unchanged still reports";
    // Cancel: nothing. A damaged text leaves the new font's attributes.
    desktop.AnswerFont(std::nullopt);
    list->SetList(0, "Arial, big, maybe");
    values.clear();
    list->ClickIt(0, 1, 0, 120, 10);
    ASSERT_EQ(desktop.fontRequests.size(), 2u);
    EXPECT_EQ(desktop.fontRequests[1].initial.name, "Arial");
    // "big" is no number, so the size stays at the new font's 9; "maybe" is not True, so bold
    // stays off. The name in front of them is still used.
    EXPECT_EQ(desktop.fontRequests[1].initial.size, 9);
    EXPECT_FALSE(desktop.fontRequests[1].initial.bold);
    EXPECT_EQ(list->List(0), "Arial, big, maybe");
    EXPECT_EQ(values, decltype(values){});
    // Bold without a weight keeps the bold weight; a weight after it decides.
    for (const auto& [t, bold, size] : std::vector<std::tuple<std::string, bool, double>>{
             {"Arial, 10, True", true, 10},
             {"Arial, 10, True, False, 0, False, False, 400", false, 10},
             {"Arial, 99999, False, False, 0, False, False, 700", true, 9}}) {
        list->SetList(0, t);
        list->ClickIt(0, 1, 0, 120, 10);
        // The weight wins over the True or False before it: 400 turns bold off and 700 turns it
        // on. A size of 99999 is refused and 9 is used instead.
        EXPECT_EQ(desktop.fontRequests.back().initial.bold, bold) << t;
        EXPECT_EQ(desktop.fontRequests.back().initial.size, size) << t;
    }
}

TEST_F(EditorsTest, FolderDialog) {
    vyx::testing::TempDir dir;
    const std::string sub = dir.file("输出");
    // The folder must really exist, because an answer that is no folder is treated as a cancel.
    std::filesystem::create_directories(sub);
    struct Case {
        const char* name;
        bool fileClear;
        std::optional<std::string> answer;
        std::string text;
        bool reports;
    };
    // A chosen folder is stored with exactly one "/" at its end, so "/" does not become "//". On a
    // cancel FileClear decides: with it the row is emptied and that is reported, without it "old"
    // stays and nothing is raised.
    const std::vector<Case> cases = {
        {"a folder gets one trailing /", false, sub, sub + "/", true},
        {"the root keeps its one /", false, std::string("/"), "/", true},
        {"cancel with FileClear empties", true, std::nullopt, "", true},
        {"cancel without FileClear keeps", false, std::nullopt, "old", false},
        {"an answer that is no folder counts as cancelled", false, dir.file("nothing"), "old", false},
    };
    for (const Case& c : cases) {
        Grid(1, item_mode::Folder);
        list->SetList(0, "old");
        list->SetTitleText(0, "选择输出文件夹");
        list->SetFileClear(0, c.fileClear);
        desktop.AnswerFolder(c.answer);
        values.clear();
        const int before = list->LastRedraw().count;
        list->ClickIt(0, 1, 0, 120, 10);
        // The desktop is shared by the cases and its requests pile up, so the last one belongs to
        // this click. The row's title serves as the prompt.
        EXPECT_EQ(desktop.folderRequests.back().prompt, "选择输出文件夹") << c.name;
        EXPECT_EQ(list->List(0), c.text) << c.name;
        EXPECT_EQ(values.size(), c.reports ? 1u : 0u) << c.name;
        EXPECT_GT(list->LastRedraw().count, before) << c.name;
    }
}

TEST_F(EditorsTest, OpenFileDialog) {
    vyx::testing::TempDir dir;
    const std::string chosen = dir.file("A.MP4");
    // Created on disk, since a chosen file that does not exist counts as a cancel. The capitals in
    // its name must come back unchanged.
    std::ofstream(chosen) << "x";
    struct Case {
        const char* name;
        std::string text;
        bool fileClear;
        std::optional<std::vector<std::string>> answer;
        std::string folderAsked, result;
        bool reports;
    };
    // The dialog starts in the part of the value before its last "/": "/a/b/c.mp4" asks for
    // "/a/b". A value without a separator is passed whole, so "c.mp4" is asked for as if it were a
    // folder.
    const std::vector<Case> cases = {
        {"chosen", "/a/b/c.mp4", false, std::vector<std::string>{chosen}, "/a/b", chosen, true},
        {"no separator: the whole value", "c.mp4", false, std::nullopt, "c.mp4", "c.mp4", false},
        {"cancel with FileClear", "/a/c.mp4", true, std::nullopt, "/a", "", true},
        {"a missing file counts as cancelled", "/a/c.mp4", false,
         std::vector<std::string>{dir.file("gone.mp4")}, "/a", "/a/c.mp4", false},
    };
    for (const Case& c : cases) {
        Grid(1, item_mode::File);
        list->SetList(0, c.text);
        // Labels and patterns alternate between the bars, which makes two filters here, and a
        // semicolon separates the patterns within one.
        list->SetFileFilter(0, "视频|*.mp4;*.avi|All Files|*.*");
        list->SetFileClear(0, c.fileClear);
        desktop.AnswerOpen(c.answer);
        values.clear();
        list->ClickIt(0, 1, 0, 120, 10);
        ASSERT_FALSE(desktop.openRequests.empty());
        const ui::FileDialogRequest& r = desktop.openRequests.back();
        EXPECT_EQ(r.title, "Open") << c.name;
        EXPECT_EQ(r.initialFolder, c.folderAsked) << c.name;
        EXPECT_FALSE(r.multiSelect);
        ASSERT_EQ(r.filters.size(), 2u);
        EXPECT_EQ(r.filters[0].patterns, (Strings{"*.mp4", "*.avi"}));
        EXPECT_EQ(list->List(0), c.result) << c.name;
        EXPECT_EQ(values.size(), c.reports ? 1u : 0u) << c.name;
    }
}

// Handlers that empty the list or destroy the control inside an editor's event.
TEST_F(EditorsTest, HandlersChangingTheListMeanwhile) {
    Grid(2, item_mode::Folder);
    // Runs inside ClickIt, once the chosen folder has been stored. The row is gone when the
    // handler returns, so ClickIt must not use its index or item after the event.
    list->ValueChange.Connect([&](std::int32_t&, std::int32_t&) { list->Clear(); });
    desktop.AnswerFolder(std::string("/"));
    list->ClickIt(1, 1, 0, 120, 30);
    EXPECT_EQ(list->ListCount(), 0);
    const int before = list->LastRedraw().count;
    // Index 1 is now past the end of the empty list, so the click must stop before any dialog.
    list->ClickIt(1, 1, 0, 120, 30);
    EXPECT_EQ(list->LastRedraw().count, before + 1) << "a row no longer there only redraws";
    // The check box's ValueChange handler destroying the control.
    Grid(2);
    // Destroys the control while its own ClickIt is still running. After raising the event, that
    // method must not touch a member, not even to redraw, unless it knows that the control still
    // exists.
    list->ValueChange.Connect([&](std::int32_t&, std::int32_t&) { list.reset(); });
    // Button 2 works here because the check box reacts to each button, and the toggle raises the
    // event.
    list->ClickIt(0, 2, 0, 78, 10);
    EXPECT_EQ(list, nullptr);
}

}  // namespace
}  // namespace vyx::controls::testing
