// The list control's rows: the item store, access by index and by key,
// removal, and the value editors' services.
#include <functional>

#include "platform/ui/headless_desktop.h"
#include "tests/list/list_fixture.h"

namespace vyx::controls::testing {
namespace {

using platform::draw::Dib;
using platform::draw::Picture;

// Records events with their arguments. The handlers keep the address of this object, so it must
// stay in place while connected; assigning Counter{} clears the counts but leaves the connections
// working.
struct Counter {
    int itemChanges = 0, valueChanges = 0, indexChanges = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> items, values;
    void Watch(ctlListbox& l) {
        l.ItemChange.Connect([this](std::int32_t& i, std::int32_t& c) {
            ++itemChanges;
            items.emplace_back(i, c);
        });
        l.ValueChange.Connect([this](std::int32_t& i, std::int32_t& c) {
            ++valueChanges;
            values.emplace_back(i, c);
        });
        l.IndexChange.Connect([this] { ++indexChanges; });
    }
};

// The base row of the duplicate test. Key and text are filled so that a change to either is a
// change from one real value to another.
AddItemArgs Full() {
    AddItemArgs a;
    a.ListKey = "k";
    a.Text = "t";
    return a;
}

// A plain AddItem never compares with existing rows, and it leaves the selection alone.
TEST_F(ListTest, AddItemDefaultsAndEvents) {
    auto list = MakeList();
    Counter c;
    c.Watch(*list);
    list->AddItem("k", "a");
    list->AddItem("k", "a");  // no check: two rows with the same key
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->ListIndex(), -1) << "the new row is not selected";
    // The first argument is -1 and not the new row's index; the second is the count after the row
    // was added.
    EXPECT_EQ(c.items, (std::vector<std::pair<std::int32_t, std::int32_t>>{{-1, 1}, {-1, 2}}));
    EXPECT_EQ(list->LastRedraw().cause, "AddItem");
    EXPECT_EQ(list->ValueMax(0), 100);
    EXPECT_TRUE(list->ItemEnabled(0));
    EXPECT_EQ(list->FileFilter(0), "All Files|*.*");
    EXPECT_EQ(list->Tag1Color(0), -1);
    EXPECT_EQ(list->Value(0), "0");
    EXPECT_EQ(list->ListComment(0), "");
    EXPECT_FALSE(list->ItemExpanded(0));
    EXPECT_EQ(list->ItemMode(0), 0);
    // Designated initialisers fill a leading run.
    list->AddItem({.ListKey = "p", .Text = "视频.mp4", .TextComment = "摘要", .TextOther = "|||", .TextPath = "/v.mp4"});
    EXPECT_EQ(list->PathFromKey("p"), "/v.mp4");
    EXPECT_EQ(list->OtherTextFromKey("p"), "|||");
}

// A row counts as a duplicate only if every compared value is equal, so each entry changes exactly
// one field of the base row and must lead to a second row.
TEST_F(ListTest, DuplicateCheckOverThirtyFourValues) {
    using Mutate = std::function<void(AddItemArgs&)>;
    // The key differs only in case and the text only in a trailing space, so the comparison must
    // neither fold case nor trim.
    const std::vector<std::pair<const char*, Mutate>> differing = {
        {"Key", [](AddItemArgs& a) { a.ListKey = "K"; }},
        {"Text", [](AddItemArgs& a) { a.Text = "t "; }},
        {"Comment", [](AddItemArgs& a) { a.TextComment = "c"; }},
        {"Other", [](AddItemArgs& a) { a.TextOther = "o"; }},
        {"Path", [](AddItemArgs& a) { a.TextPath = "p"; }},
        {"ShowProgressBar", [](AddItemArgs& a) { a.ProgressBar = true; }},
        {"ShowComment", [](AddItemArgs& a) { a.ShowTextComment = true; }},
        {"ThumbPictureType", [](AddItemArgs& a) { a.SelectThumbPictureType = 5; }},
        {"Checked", [](AddItemArgs& a) { a.ItemChecked = true; }},
        {"ValueStartPoint", [](AddItemArgs& a) { a.PBStartPoint = 1; }},
        {"ValueEndPoint", [](AddItemArgs& a) { a.PBEndPoint = 1; }},
        {"ValueMax", [](AddItemArgs& a) { a.PBMax = 50; }},
        {"ShowProgressBarPoint", [](AddItemArgs& a) { a.ProgressBarPoint = true; }},
        {"TitleText", [](AddItemArgs& a) { a.Title = "x"; }},
        {"TitleComment", [](AddItemArgs& a) { a.TitleComment = "x"; }},
        {"ComboBoxItems", [](AddItemArgs& a) { a.ComboBoxItems = "A|B"; }},
        {"ItemEnabled", [](AddItemArgs& a) { a.Enable = false; }},
        {"ItemMode", [](AddItemArgs& a) { a.ModeStyle = 2; }},
        {"FileFilter", [](AddItemArgs& a) { a.SelectFileFilter = "x|*.x"; }},
        {"FileClear", [](AddItemArgs& a) { a.SelectFileClear = true; }},
        {"ForeColor", [](AddItemArgs& a) { a.ForeColor = 0; }},
        {"BackColor", [](AddItemArgs& a) { a.BackColor = 0; }},
        {"ItemExpanded", [](AddItemArgs& a) { a.ItemExpand = true; }},
        {"AddString", [](AddItemArgs& a) { a.AddString = " MB"; }},
        {"Tag1Text", [](AddItemArgs& a) { a.Tag1Text = "x"; }},
        {"Tag1Comment", [](AddItemArgs& a) { a.Tag1Comment = "x"; }},
        {"Tag1Color", [](AddItemArgs& a) { a.Tag1Color = 1; }},
        {"Tag2Text", [](AddItemArgs& a) { a.Tag2Text = "x"; }},
        {"Tag2Comment", [](AddItemArgs& a) { a.Tag2Comment = "x"; }},
        {"Tag2Color", [](AddItemArgs& a) { a.Tag2Color = 1; }},
        {"Tag3Text", [](AddItemArgs& a) { a.Tag3Text = "x"; }},
        {"Tag3Comment", [](AddItemArgs& a) { a.Tag3Comment = "x"; }},
        {"Tag3Color", [](AddItemArgs& a) { a.Tag3Color = 1; }},
    };
    // Catches an entry dropped from the table; a new compared field needs a new entry and a new
    // number here.
    EXPECT_EQ(differing.size(), 33u) << "with the existing row's Value, 34 values";
    // A fresh list for each entry keeps rows added by earlier entries from taking part in the
    // comparison.
    for (const auto& [what, mutate] : differing) {
        auto list = MakeList();
        list->AddItem(Full());
        AddItemArgs b = Full();
        mutate(b);
        // The check belongs to the single call: the first row was added without it and is still
        // compared against.
        b.checkduplicate = true;
        list->AddItem(b);
        EXPECT_EQ(list->ListCount(), 2) << what << " differs: added";
    }
    auto list = MakeList();
    Counter c;
    list->AddItem(Full());
    c.Watch(*list);
    // Taken after the first row is in, so that any later difference comes from the rejected
    // duplicate alone.
    const int redraws = list->LastRedraw().count;
    AddItemArgs same = Full();
    same.checkduplicate = true;
    same.Image = Picture::FromDib(Dib::Create(2, 2));  // the picture is not compared
    list->AddItem(same);
    EXPECT_EQ(list->ListCount(), 1);
    EXPECT_EQ(c.itemChanges, 0);
    EXPECT_EQ(list->LastRedraw().count, redraws) << "nothing painted";
    // The arguments are the same ones that were refused just above; only the stored row has
    // changed, and that is enough for the row to be added.
    list->SetValue(0, "5");  // an existing row with a Value is never equal
    list->AddItem(same);
    EXPECT_EQ(list->ListCount(), 2);
}

// Clear does not return early when there are no rows: it raises IndexChange and ItemChange with
// count 0 and redraws with a fade, so handlers can rely on hearing from every call.
TEST_F(ListTest, ClearOnAnEmptyListStillReports) {
    auto list = MakeList();
    Counter c;
    c.Watch(*list);
    list->Clear();
    EXPECT_EQ(c.indexChanges, 1);
    EXPECT_EQ(c.items, (std::vector<std::pair<std::int32_t, std::int32_t>>{{-1, 0}}));
    EXPECT_EQ(list->LastRedraw().cause, "Clear");
    EXPECT_TRUE(list->LastRedraw().fade);
    for (int i = 0; i < 5; ++i) list->AddItem("k" + std::to_string(i), "t");
    list->SetListIndex(2);
    // Selection and an open editor are set up so that Clear has state to reset besides the rows.
    list->ShowEditor(1, false);
    list->txtText.SetText("dropped");
    c = Counter{};
    list->Clear();
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(list->ScrollOffset(), 0);
    // The editor is a window of its own, so it has to be hidden explicitly; otherwise it would
    // stay over a row that is gone.
    EXPECT_FALSE(sys.HasVisibleStyle(list->txtText.hWnd()));
}

// Bad indexes and unknown keys are ignored quietly: reads give an empty text, 0, False or null,
// and writes neither raise an event nor repaint.
TEST_F(ListTest, OutOfRangeIndexesAndKeysReadDefaultsAndWriteNothing) {
    auto list = MakeList();
    for (const char* k : {"A", "b", "A"}) list->AddItem(k, std::string("text ") + k);
    Counter c;
    c.Watch(*list);
    const int redraws = list->LastRedraw().count;
    // With three rows, 3 is the first index past the end. The extreme values catch arithmetic on
    // the index before it is checked.
    for (std::int32_t i : {-1, -2, 3, 1000000, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(list->List(i), "") << i;
        EXPECT_EQ(list->Value(i), "") << i;
        // 0 here, and not the 100 that a real row starts with, so the default of a new row must
        // not be used for a row that does not exist.
        EXPECT_EQ(list->ValueMax(i), 0) << i;
        EXPECT_FALSE(list->ItemEnabled(i)) << i;
        EXPECT_EQ(list->ListImage(i), nullptr) << i;
        list->SetList(i, "x");
        list->SetValue(i, "5");
        list->SetItemMode(i, 3);
        list->SetListIndexChecked(i, true);
        list->SetListKey(i, "z");
        list->RemoveItem(i);
    }
    // Lower case, upper case and a trailing space each make a different key.
    for (const std::string k : {"", "missing", "a", "B", "A "}) {
        EXPECT_EQ(list->TextFromKey(k), "") << k;
        EXPECT_FALSE(list->ItemEnabledFromKey(k)) << k;
        EXPECT_EQ(list->Tag1ColorFromKey(k), 0) << k;
        // An unknown key gives 0, which is also the index of the first row, so the result alone
        // cannot show whether the key exists.
        EXPECT_EQ(list->ListIndexFromKey(k), 0) << k;
        list->SetTextFromKey(k, "x");
        list->SetListFromKey(k, "x");
        list->SetComboListIndexFromKey(k, 0);
    }
    // One comparison after both loops is enough, because a repaint by any of the calls would have
    // raised the count.
    EXPECT_EQ(list->LastRedraw().count, redraws);
    EXPECT_EQ(c.valueChanges + c.itemChanges + c.indexChanges, 0);
    EXPECT_EQ(list->List(0), "text A");
    EXPECT_EQ(list->ListIndexFromKey("b"), 1);
}

// Setters differ in three ways: whether an equal value is skipped, whether ValueChange is raised,
// and which cause the repaint reports. Callers may depend on each, so the table fixes them one by
// one.
TEST_F(ListTest, WritesWithAndWithoutTheChangeTest) {
    auto list = MakeList();
    for (const char* k : {"A", "b", "c", "A"}) list->AddItem(k, k);
    Counter c;
    c.Watch(*list);
    int redraws = list->LastRedraw().count;
    list->SetList(1, "b");  // the same text: nothing
    EXPECT_EQ(list->LastRedraw().count, redraws);
    EXPECT_EQ(c.valueChanges, 0);
    list->SetItemMode(1, 0);  // the same value still repaints
    EXPECT_EQ(list->LastRedraw().count, redraws + 1);
    EXPECT_EQ(list->LastRedraw().cause, "ItemMode");
    struct Row {
        const char* what;
        std::function<void()> write;
        int valueChanges;
        const char* cause;
    };
    // The entries run in order on the same row, index 2 with key c, and the checks after the loop
    // read what they left. SetList raises ValueChange, while SetTextFromKey writes the same text
    // without it.
    const std::vector<Row> rows = {
        {"List", [&] { list->SetList(2, "new"); }, 1, "List"},
        {"ListComment", [&] { list->SetListComment(2, "c"); }, 1, "ListComment"},
        {"ListOther", [&] { list->SetListOther(2, "o"); }, 1, "ListOther"},
        {"PathFromIndex", [&] { list->SetPathFromIndex(2, "/p"); }, 1, "PathFromIndex"},
        {"SelectedPath", [&] { list->SetSelectedPath(2, "/q"); }, 0, "SelectedPath"},
        {"ListIndexChecked", [&] { list->SetListIndexChecked(2, true); }, 1, "ListIndexChecked"},
        {"ListTitleComment", [&] { list->SetListTitleComment(2, "tc"); }, 1, "ListTitleComment"},
        {"Tag2Color", [&] { list->SetTag2Color(2, 0xFF); }, 0, "Tag2Color"},
        {"TextFromKey", [&] { list->SetTextFromKey("c", "viaKey"); }, 0, "TextFromKey"},
        {"ItemExpandedFromKey", [&] { list->SetItemExpandedFromKey("c", true); }, 0, "ItemExpandedFromKey"},
    };
    // The counter is already connected from above; without this, each write in the loop would be
    // counted twice.
    list->ItemChange.DisconnectAll();
    list->ValueChange.DisconnectAll();
    list->IndexChange.DisconnectAll();
    for (const Row& r : rows) {
        // Cleared before connecting, so that each entry is judged only on its own events.
        c = Counter{};
        c.Watch(*list);
        r.write();
        EXPECT_EQ(c.valueChanges, r.valueChanges) << r.what;
        EXPECT_EQ(list->LastRedraw().cause, r.cause) << r.what;
        list->ItemChange.DisconnectAll();
        list->ValueChange.DisconnectAll();
        list->IndexChange.DisconnectAll();
    }
    EXPECT_EQ(list->TextFromKey("c"), "viaKey");
    EXPECT_EQ(list->ListComment(2), "c");
    EXPECT_TRUE(list->ItemExpanded(2));
    // Keys: the first row with the key; ListFromKey passes over a row that holds the text.
    list->SetTextFromKey("A", "v");
    EXPECT_EQ(list->List(0), "v");
    list->SetListFromKey("A", "v");
    EXPECT_EQ(list->List(3), "v") << "row 0 already holds it: row 3 is written";
    EXPECT_EQ(list->TextFromKey("a"), "") << "keys are case-sensitive";
    // An empty key is refused and the row keeps its old one.
    list->SetListKey(1, "");
    EXPECT_EQ(list->ListKey(1), "b");
    // A picture is stored by reference.
    auto pic = Picture::FromDib(Dib::Create(2, 2));
    list->SetListImage(0, pic);
    EXPECT_EQ(list->ListImage(0).get(), pic.get());
}

// Only texts that read as a whole number in the 32-bit range after rounding are stored; anything
// else leaves the previous value. All entries share one row, so their order matters: abc expects
// the 7 stored just before it.
TEST_F(ListTest, ValueTexts) {
    auto list = MakeList();
    list->AddItem("k", "t");
    // Halves round to even: 12.5 gives 12 and 13.5 gives 14. One past either end of the range is
    // refused and not clamped; -2147483649 still reads 2147483647.
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"12.5", "12"}, {"13.5", "14"}, {" 7 ", "7"}, {"abc", "7"}, {"", "7"}, {"12,5", "7"},
        {"1e99", "7"}, {"-5", "-5"}, {"2147483647", "2147483647"}, {"2147483648", "2147483647"},
        {"-2147483649", "2147483647"}, {"0x10", "2147483647"}, {"nan", "2147483647"}, {"100", "100"},
    };
    for (const auto& [text, want] : rows) {
        list->SetValue(0, text);
        EXPECT_EQ(list->Value(0), want) << '"' << text << '"';
    }
}

// Index and count are worked out from the stored text and item list, with no editor open. Of the
// modes tried, only mode 1 has choices; the others give -1 and 0.
TEST_F(ListTest, ChoicePropertiesOnTheStoredText) {
    struct Row {
        std::int32_t mode;
        const char* items;
        const char* text;
        std::int32_t index, count;
    };
    // An empty part between two bars counts as an item and matches an empty text, but an empty
    // list has no items. A name between # signs is not expanded here: it counts as one item, so
    // Yes is not found in it.
    const std::vector<Row> rows = {
        {1, "A|B|C", "B", 1, 3},  {11, "A|B|C", "B", -1, 0}, {0, "A|B|C", "B", -1, 0},
        {1, "#YesNo#", "Yes", -1, 1}, {1, "", "B", -1, 0},   {1, "A||C", "", 1, 3},
        {1, "A|B|C", "D", -1, 3}, {1, "#Percent100#", "5", -1, 1},
    };
    for (const Row& r : rows) {
        auto list = MakeList();
        AddItemArgs a;
        a.ListKey = "k";
        a.Text = r.text;
        a.ComboBoxItems = r.items;
        a.ModeStyle = r.mode;
        list->AddItem(a);
        EXPECT_EQ(list->ComboListIndexFromKey("k"), r.index) << r.items << " mode " << r.mode;
        EXPECT_EQ(list->ComboListCountFromKey("k"), r.count) << r.items << " mode " << r.mode;
    }
    auto list = MakeList();
    AddItemArgs a;
    a.ListKey = "k";
    a.Text = "B";
    a.ComboBoxItems = "A|B|C";
    a.ModeStyle = 1;
    list->AddItem(a);
    Counter c;
    c.Watch(*list);
    // Choosing by index stores the item's text, here C, and raises ValueChange once. The three
    // calls after it change nothing: the same item again, then an index past the end and a
    // negative one.
    list->SetComboListIndexFromKey("k", 2);
    EXPECT_EQ(list->List(0), "C");
    EXPECT_EQ(c.valueChanges, 1);
    list->SetComboListIndexFromKey("k", 2);  // already C
    list->SetComboListIndexFromKey("k", 7);
    list->SetComboListIndexFromKey("k", -1);
    EXPECT_EQ(c.valueChanges, 1);
    // The two failures differ: an empty key gives 0, an unknown one -1.
    EXPECT_EQ(list->ComboListIndexFromKey(""), 0);
    EXPECT_EQ(list->ComboListIndexFromKey("missing"), -1);
    EXPECT_EQ(list->ComboListCountFromKey(""), 0);
}

// Writing to a row while its editor is open: the text typed by the user ends up in the row, not
// the text passed to SetList, and the editor closes.
TEST_F(ListTest, TheTypedRace) {
    auto list = MakeList();
    for (int i = 0; i < 4; ++i) list->AddItem("k" + std::to_string(i), "row");
    list->ShowEditor(2, false);
    list->txtText.SetText("typed");
    Counter c;
    c.Watch(*list);
    list->SetList(2, "new");
    EXPECT_EQ(list->List(2), "typed");
    // Two events for one call, both for row 2 of 4: the write and the editor's commit each report.
    EXPECT_EQ(c.values, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 4}, {2, 4}}));
    EXPECT_FALSE(sys.HasVisibleStyle(list->txtText.hWnd()));
    // AddItem while the editor is open commits first.
    list->ShowEditor(1, false);
    list->txtText.SetText("edited");
    // The old handlers go before the counter is connected again, or every event would be counted
    // twice.
    list->ValueChange.DisconnectAll();
    list->ItemChange.DisconnectAll();
    list->IndexChange.DisconnectAll();
    c = Counter{};
    c.Watch(*list);
    list->AddItem("k4", "row");
    EXPECT_EQ(list->List(1), "edited");
    // The index is the edited row's, and the count is already 5, so a handler sees the number that
    // includes the added row.
    EXPECT_EQ(c.values, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 5}}));
    // SetVisible with no editor open: nothing.
    const int redraws = list->LastRedraw().count;
    list->SetVisible(false);
    EXPECT_EQ(list->LastRedraw().count, redraws);
}

// Handlers run in the middle of a write and may change the list, so a setter must not go on using
// a row, or an index it checked earlier, after raising an event.
TEST_F(ListTest, AValueChangeHandlerRemovingRowsDuringAWrite) {
    auto list = MakeList();
    for (int i = 0; i < 6; ++i) list->AddItem("k" + std::to_string(i), "row");
    list->ShowEditor(4, false);
    list->txtText.SetText("typed");
    // Empties the list from inside the event, the hardest case for the caller: row 4, which is
    // being written, no longer exists when the handler returns.
    list->ValueChange.Connect([&](std::int32_t& i, std::int32_t&) {
        while (list->ListCount() > 0) list->RemoveItem(0);
        (void)i;
    });
    list->SetList(4, "new");  // the commit's ValueChange empties the list
    EXPECT_EQ(list->ListCount(), 0);
    // Index 0 is out of range by now, so this must do nothing.
    list->SetListComment(0, "x");
    EXPECT_EQ(list->ListCount(), 0);
}

// Removing a row takes one row height of 64 off the scroll offset and stops at 0, wherever the row
// was: 100 - 64 = 36 for row 0 and for row 9 alike, and 10 - 64 gives 0.
TEST_F(ListTest, RemoveItemOffsetsAndSelection) {
    struct Row {
        std::int32_t offset, removed, offsetAfter;
    };
    for (const Row& r : std::vector<Row>{{10, 5, 0}, {100, 0, 36}, {100, 9, 36}, {0, 3, 0}}) {
        auto list = MakeList();
        list->SetRefresh(false);  // keep the offset as set (no range clamp)
        for (int i = 0; i < 10; ++i) list->AddItem("k" + std::to_string(i), "row");
        list->SetScrollOffsetForTests(r.offset);
        list->RemoveItem(r.removed);
        EXPECT_EQ(list->ScrollOffset(), r.offsetAfter) << r.offset << " " << r.removed;
        EXPECT_EQ(list->ListCount(), 9);
    }
    auto list = MakeList();
    for (int i = 0; i < 3; ++i) list->AddItem("k" + std::to_string(i), std::to_string(i));
    list->SetListIndex(2);
    Counter c;
    c.Watch(*list);
    list->RemoveItem(0);
    EXPECT_EQ(list->ListCount(), 2);
    // The selection is cleared, not moved along with its row: the row that was selected still
    // exists, now at index 1.
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(list->List(0), "1");
    EXPECT_EQ(c.indexChanges, 1);
    EXPECT_EQ(c.items, (std::vector<std::pair<std::int32_t, std::int32_t>>{{-1, 2}}));
    EXPECT_EQ(list->LastRedraw().cause, "RemoveItem");
    EXPECT_TRUE(list->LastRedraw().fade);
    // With two rows left, -1 and 2 both lie outside the list, so neither call raises an event.
    list->RemoveItem(-1);
    list->RemoveItem(2);
    EXPECT_EQ(c.indexChanges, 1);
    // Removes from the end so that both indexes are valid when used; the last removal reports
    // count 0.
    list->RemoveItem(1);
    list->RemoveItem(0);
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(c.items.back(), (std::pair<std::int32_t, std::int32_t>{-1, 0}));
}

// The text is read as hex from its last six characters, in pairs from the right, and a pair that
// is not hex counts as 0. In 12X4 the pair X4 gives 0 and 12 lands in the second byte, 0x001200.
TEST(ListColours, TextsBothWays) {
    const std::vector<std::pair<const char*, std::uint32_t>> rows = {
        {"FF", 0x0000FF}, {"", 0}, {"80FF", 0x0080FF}, {"8000000F", 0x00000F}, {"00FF00", 0x00FF00},
        {"FFFFFF", 0xFFFFFF}, {"1234567890", 0x567890}, {"zz00FF", 0x0000FF}, {"GG", 0}, {"12X4", 0x000000 | 0x12 << 8},
    };
    for (const auto& [text, colour] : rows) EXPECT_EQ(ctlListbox::TextToColor(text), colour) << text;
    // Leading zeros are not written, so a text may come back shorter than it went in, though it
    // reads as the same colour.
    EXPECT_EQ(ctlListbox::ColorToText(ctlListbox::TextToColor("00FF00")), "FF00");
    EXPECT_EQ(ctlListbox::ColorToText(0), "0");
    EXPECT_EQ(ctlListbox::ColorToText(0xFFFFFF), "FFFFFF");
    EXPECT_EQ(ctlListbox::ColorToText(0xFF), "FF");
}

// Answers are queued before each call, and the desktop records what the dialog was asked for, so
// both directions can be checked without a real window.
TEST_F(ListTest, DialogsThroughTheHeadlessScript) {
    ui::HeadlessDesktop desktop;
    // Puts the scripted desktop in place for this scope, so it has to exist before the first
    // dialog call.
    ui::ScopedDesktop scoped(desktop);
    auto list = MakeList();
    for (std::uint32_t c : list->CustomColors()) EXPECT_EQ(c, 0xFEFEFEu);
    ui::CustomColors given{};
    given[3] = 0x123456;
    desktop.AnswerColor(0x00FF00, given);
    auto [colour, cancelled] = list->ShowColorDialog(form->hWnd(), 0xFF);
    EXPECT_EQ(colour, 0x00FF00u);
    EXPECT_FALSE(cancelled);
    // The dialog's custom colours are written back to the list, to be there when it is next
    // opened.
    EXPECT_EQ(list->CustomColors()[3], 0x123456u) << "kept as the dialog left them";
    ASSERT_EQ(desktop.colorRequests.size(), 1u);
    EXPECT_EQ(desktop.colorRequests[0].initial, 0xFFu);
    desktop.AnswerColor(std::nullopt);
    // Cancelling returns colour 0 and not the initial 0xFF, so callers must look at the flag
    // before using the colour.
    EXPECT_EQ(list->ShowColorDialog(form->hWnd(), 0xFF), (std::pair<std::uint32_t, bool>{0, true}));

    ui::FontObject f;
    // Forty characters, longer than the face name the dialog accepts, so that the cut shows in the
    // recorded request.
    f.Name = std::string(40, 'x');
    f.Size = 10.5f;
    ui::FontDialogResult answer;
    answer.font.name = "黑体";
    answer.font.size = 10.5;
    answer.font.weight = 600;
    answer.font.bold = true;  // not 700: written False
    answer.font.charset = 134;
    desktop.AnswerFont(answer);
    // The text ends with the weight, and the third part is True only at weight 700: here 600 gives
    // False although the answer says bold.
    EXPECT_EQ(list->ShowFontDialog(f, 0), "黑体, 10.5, False, False, 134, False, False, 600");
    ASSERT_EQ(desktop.fontRequests.size(), 1u);
    EXPECT_EQ(desktop.fontRequests[0].initial.name.size(), 31u) << "the face name is cut to 31 bytes";
    // Only the size handed to the dialog is rounded, 10.5 to 10; the size it returns keeps its
    // fraction in the text above.
    EXPECT_EQ(desktop.fontRequests[0].initial.size, 10.0) << "the size rounds halves to even";
    answer.font.weight = 700;
    answer.font.size = 12;
    desktop.AnswerFont(answer);
    EXPECT_EQ(list->ShowFontDialog(f, 0), "黑体, 12, True, False, 134, False, False, 700");
    desktop.AnswerFont(std::nullopt);
    // An empty text is the only sign of a cancelled font dialog.
    EXPECT_EQ(list->ShowFontDialog(f, 0), "");
}

TEST_F(ListTest, SortComboItemsAndRowGeometry) {
    auto list = MakeList();
    for (const char* t : {"Verdana", "Arial", "黑体", "arial", "Arial", "DejaVu Sans"}) list->cmbCombo.AddItem(t);
    ctlListbox::SortComboItems(list->cmbCombo);
    std::vector<std::string> got;
    for (int i = 0; i < list->cmbCombo.ListCount(); ++i) got.push_back(list->cmbCombo.List(i));
    // The order goes by bytes: capitals before small letters, and the Chinese name last because
    // its UTF-8 bytes lie above all ASCII. Equal names are both kept.
    EXPECT_EQ(got, (std::vector<std::string>{"Arial", "Arial", "DejaVu Sans", "Verdana", "arial", "黑体"}));

    // -2 asks for the bottom of the whole list and -1 for the top, so both are 0 without rows.
    EXPECT_EQ(list->ItemRowBottom(-2), 0) << "an empty list";
    EXPECT_EQ(list->ItemRowBottom(-1), 0);
    // -1 stands for no particular row and gives the general row height, 64 until it is set.
    EXPECT_EQ(list->ItemRowHeight(-1), 64);
    list->SetItemHeight(20);
    list->SetExpandItemHeight(50);
    for (int i = 0; i < 4; ++i) list->AddItem("k" + std::to_string(i), "t");
    list->SetItemExpanded(1, true);
    EXPECT_EQ(list->ItemRowBottom(0), 20);
    EXPECT_EQ(list->ItemRowBottom(1), 70);
    // Row 1 is expanded, so the sum is 20 + 50 + 20 + 20 = 110.
    EXPECT_EQ(list->ItemRowBottom(-2), 110);
    EXPECT_EQ(list->ItemRowHeight(1), 50);
    list->SetItemHeight(0);
    // A row height of 0 makes the total 0, even though row 1 is still expanded with a height of
    // 50.
    EXPECT_EQ(list->ItemRowBottom(-2), 0);
    list->SetListIndex(3);  // no division by a zero height
}

// The scale is the smaller of the two ratios of box to picture, so the whole picture fits: 50 /
// 200 = 0.25 against 50 / 100 = 0.5. It may enlarge. A picture of width 0 gives 1, which avoids a
// division by zero, while a box of width 0 gives 0.
TEST(ListThumbs, FitScale) {
    EXPECT_EQ(ctlListbox::FitScale(0, 10, 5, 5), 1.0);
    EXPECT_EQ(ctlListbox::FitScale(200, 100, 50, 50), 0.25);
    EXPECT_EQ(ctlListbox::FitScale(100, 200, 50, 50), 0.25);
    EXPECT_EQ(ctlListbox::FitScale(10, 10, 40, 20), 2.0);
    EXPECT_EQ(ctlListbox::FitScale(10, 10, 0, 20), 0.0);
}

TEST_F(ListTest, RenderThumbByPixels) {
    auto list = MakeList();
    // Builds a picture of one colour, so a single pixel tells whether the picture or the
    // background is at a point.
    auto make = [](int w, int h, std::uint32_t colour) {
        auto dib = Dib::Create(w, -h);
        platform::draw::DeviceContext dc(dib);
        dc.FillRect({0, 0, w, h}, platform::draw::Brush::Solid(colour));
        return Picture::FromDib(dib);
    };
    struct Row {
        const char* what;
        platform::draw::PicturePtr pic;
        bool black;
        ui::Point inside, outside;  // relative to the box at (10, 10) of 40 x 40
    };
    // An 80 × 40 picture is halved to 40 × 20 and covers y 10 to 29 of the box, so (20, 5) lies
    // above it; 40 × 80 is the same case turned on its side. An inside of -1 means there is no
    // picture pixel to check.
    const std::vector<Row> rows = {
        {"wider: centred vertically", make(80, 40, 0x0000FF), false, {20, 20}, {20, 5}},
        {"taller: centred across", make(40, 80, 0x0000FF), false, {20, 20}, {5, 20}},
        {"wider on black", make(80, 40, 0x0000FF), true, {20, 20}, {20, 5}},
        {"no bitmap: only the black box", Picture::FromDib(nullptr), true, {-1, -1}, {20, 20}},
    };
    for (const Row& r : rows) {
        auto target = Dib::Create(60, -60);
        platform::draw::DeviceContext dc(target);
        // White differs from both the picture and the black box, so untouched pixels can be told
        // apart.
        dc.FillRect({0, 0, 60, 60}, platform::draw::Brush::Solid(0xFFFFFF));
        // The setting stays on the shared list, so each entry has to set it again.
        list->SetThumbBlack(r.black);
        list->RenderThumb(dc, r.pic, 10, 10, 40, 40);
        auto px = [&](ui::Point p) { return platform::draw::FromPixel(target->PixelAt(10 + p.x, 10 + p.y)); };
        if (r.inside.x >= 0) {
            EXPECT_EQ(px(r.inside), 0x0000FFu) << r.what;
        }
        EXPECT_EQ(px(r.outside), r.black ? 0u : 0xFFFFFFu) << r.what;
        // The box starts at (10, 10), so this pixel shows whether the black fill or the picture
        // spills over the edge.
        EXPECT_EQ(platform::draw::FromPixel(target->PixelAt(5, 5)), 0xFFFFFFu) << r.what << ": outside the box";
    }
    // A box of width 0 and a 0 x 0 picture draw nothing.
    auto target = Dib::Create(20, -20);
    platform::draw::DeviceContext dc(target);
    list->SetThumbBlack(false);
    // No pixels are checked here: the two calls only have to return, without dividing by zero or
    // failing on an empty bitmap.
    list->RenderThumb(dc, make(10, 10, 0xFF), 0, 0, 0, 10);
    list->RenderThumb(dc, Picture::FromDib(Dib::Create(0, 0)), 0, 0, 10, 10);
}

}  // namespace
}  // namespace vyx::controls::testing
