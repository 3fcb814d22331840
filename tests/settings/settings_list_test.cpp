// Filling a list through the row sink: drawing off, cleared, one row per
// call, drawing on; a rebuild from inside the list's own change event; the
// shortcut captions refreshed by key.
#include "panels/settings/settings_list.h"
#include "panels/settings/shortcut_files.h"
#include "settings_fixture.h"

namespace {

using settings_test::SettingsTest;

// A list that records what it is asked and raises a change event when a
// row's text changes, as the list control does.
class RecordingList : public modCore::SettingsRowSink {
public:
    std::vector<std::string> calls;
    std::vector<modCore::SettingRow> rows;
    bool refresh = true;
    int redraws = 0;
    std::function<void(const std::string& key)> onValueChange;

    void SetRefresh(bool on) override {
        calls.push_back(on ? "Refresh True" : "Refresh False");
        // Counts just the change from off to on, so switching drawing on twice in a row is one
        // redraw, and a build that forgot to switch it off would show none.
        if (on && !refresh) ++redraws;
        refresh = on;
    }
    void Clear() override {
        calls.push_back("Clear");
        rows.clear();
    }
    void AddRow(const modCore::SettingRow& row) override {
        calls.push_back("AddItem " + row.ListKey);
        rows.push_back(row);
    }
    void SetTextOfKey(std::string_view key, const std::string& text) override {
        // Logged before the search, so a key without a row still leaves a trace in calls.
        calls.push_back("ListFromKey " + std::string(key));
        for (auto& r : rows) {
            if (r.ListKey != key) continue;
            if (r.Text == text) return;
            // The new text is in place before the event, so a handler reads the edited value.
            r.Text = text;
            const std::string k = r.ListKey;  // the handler may clear the rows
            if (onValueChange) onValueChange(k);
            // The handler may have cleared and refilled rows, which leaves r and the loop's
            // position dangling; the loop must not take another step.
            return;
        }
    }
};

TEST_F(SettingsTest, BuildFillsTheListWithDrawingOff) {
    RecordingList list;
    // Set to a group other than the one built, so the check for 13 below proves that the build
    // wrote it.
    modMain::Program().CurrentSettingsGroup = 99;
    modCore::BuildSettingsList(13, list, context_);
    // The header row has an empty key, hence the first "AddItem " with nothing after the blank.
    EXPECT_EQ(list.calls, (std::vector<std::string>{"Refresh False", "Clear", "AddItem ",
                                                    "AddItem CompareWindowVerticalLayout", "Refresh True"}));
    EXPECT_EQ(list.rows, Rows(13));
    EXPECT_EQ(list.redraws, 1);
    EXPECT_EQ(modMain::Program().CurrentSettingsGroup, 13);

    list.calls.clear();
    modCore::BuildSettingsList(42, list, context_);
    EXPECT_EQ(list.calls, (std::vector<std::string>{"Refresh False", "Clear", "Refresh True"}));
    EXPECT_TRUE(list.rows.empty());
    EXPECT_EQ(modMain::Program().CurrentSettingsGroup, 42) << "kept also for a number that is no group";
}

TEST_F(SettingsTest, ARowThatFailsToAddIsSkippedAndDrawingComesBack) {
    struct Failing : RecordingList {
        void AddRow(const modCore::SettingRow& row) override {
            // One row in the middle throws; the builder has to catch it per row, because the rows
            // after it and the closing "Refresh True" are still expected.
            if (row.ListKey == "ShowItemFocus") throw std::runtime_error("no room");
            RecordingList::AddRow(row);
        }
    } list;
    modCore::BuildSettingsList(99, list, context_);
    EXPECT_EQ(list.rows.size(), Rows(99).size() - 1);
    EXPECT_EQ(list.calls.back(), "Refresh True");
    EXPECT_TRUE(list.refresh);
}

TEST_F(SettingsTest, RebuildingFromInsideTheListsOwnChangeEvent) {
    RecordingList list;
    int rebuilds = 0;
    // The edit handler rebuilds the current group on AVSEnable, as a value change does.
    list.onValueChange = [&](const std::string& key) {
        // Other keys leave the counter alone. For AVSEnable the values 0 to 3 pass, so at most
        // four rebuilds run and a build that raised the event again could not recurse without end.
        if (key != "AVSEnable" || rebuilds++ > 3) return;
        Store("AVSEnable", list.rows.empty() ? "否" : "是");
        modCore::BuildSettingsList(modMain::Program().CurrentSettingsGroup, list, context_);
    };
    modCore::BuildSettingsList(10, list, context_);
    ASSERT_EQ(list.rows.size(), 2u);
    // Forgets the first build's redraw, so the 1 below belongs to the nested rebuild.
    list.redraws = 0;
    // The row takes the new text, the handler stores "是" and rebuilds group 10, and the list grows
    // from 2 rows to 45 before this call returns.
    list.SetTextOfKey("AVSEnable", "是");
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(list.rows.size(), 45u);
    EXPECT_EQ(list.rows[1].Text, "是");
    EXPECT_EQ(list.redraws, 1) << "one redraw per build";
}

TEST_F(SettingsTest, RefreshShortcutItemsRecaptionsByKey) {
    bool desktop = false;
    // The flag is captured by reference, so flipping it later changes the answer without a new
    // context.
    context_.ShortcutPresent = [&](int folder) { return folder == modCore::DesktopFolderId && desktop; };
    RecordingList list;
    int changes = 0;
    list.onValueChange = [&](const std::string&) { ++changes; };
    modCore::BuildSettingsList(12, list, context_);
    EXPECT_EQ(list.rows[1].Text, "在桌面创建快捷方式");
    desktop = true;
    modCore::RefreshShortcutItems(list, context_);
    EXPECT_EQ(list.rows[1].Text, "移除桌面快捷方式");
    EXPECT_EQ(list.rows[2].Text, "增加快捷方式到发送到菜单");
    EXPECT_EQ(changes, 1) << "an unchanged text raises nothing";
    // The second shortcut is looked up as well, though its text was already right and raised no
    // event.
    EXPECT_EQ(list.calls.back(), "ListFromKey CreateShortcut2");

    // A list showing another group has no shortcut rows: nothing changes.
    modCore::BuildSettingsList(13, list, context_);
    const auto before = list.rows;
    desktop = false;
    modCore::RefreshShortcutItems(list, context_);
    EXPECT_EQ(list.rows, before);
}

TEST_F(SettingsTest, ProgramWideBuildUsesTheInstalledList) {
    modCore::SetSettingsListSink(nullptr);
    // With no list installed there is nothing to fill, yet the group number is still recorded.
    modCore::BuildSettingsList(7);
    EXPECT_EQ(modMain::Program().CurrentSettingsGroup, 7);
    RecordingList list;
    modCore::SetSettingsListSink(&list);
    modCore::BuildSettingsList(12);
    EXPECT_EQ(list.rows.size(), 3u);
    // The list is a local, so it is taken out before it goes out of scope; otherwise the program
    // would keep a pointer to a dead object.
    modCore::SetSettingsListSink(nullptr);
    modMain::Program().CurrentSettingsGroup = 99;
}

}  // namespace
