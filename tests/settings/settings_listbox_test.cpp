// The settings rows in a real list control on the headless host: every row
// one item with the list's defaults elsewhere, one redraw per build, and a
// rebuild from inside the list's own value-change event.
#include <memory>

#include "panels/settings/listbox_row_sink.h"
#include "panels/settings/shortcut_files.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "settings_fixture.h"

namespace {

namespace ui = vyx::platform::ui;
using vyx::controls::ctlListbox;

// Puts a real list control on a form of the headless host, under the settings home of the base
// fixture. The members are built in the order written, since sys needs host, and are destroyed in
// reverse.
class SettingsListboxTest : public settings_test::SettingsTest {
protected:
    ui::HeadlessHost host;
    ui::WindowSystem sys{host};
    std::unique_ptr<ui::Form> form = std::make_unique<ui::Form>();
    std::unique_ptr<ctlListbox> list = std::make_unique<ctlListbox>();

    void SetUp() override {
        SettingsTest::SetUp();
        ASSERT_TRUE(form->Create("设置", 100, 100, 600, 400));
        form->SetScaleMode(ui::ScaleMode::Pixels);
        form->Show();
        list->Ambient().UserMode = true;
        ASSERT_TRUE(list->Create(form->hWnd(), form.get(), "ctlListbox5", 10, 10, 400, 300));
        list->Load({});
    }
    void TearDown() override {
        // The list goes before the form that is its parent, and both go before the base fixture
        // restores the environment.
        list.reset();
        form.reset();
        SettingsTest::TearDown();
    }
};

TEST_F(SettingsListboxTest, EveryRowBecomesOneItem) {
    modCore::ListboxRowSink sink(*list);
    // Stored before the loop, so group 10 comes with its full set of rows and not just the header
    // and the switch.
    Store("AVSEnable", "是");
    for (int group : {99, 10, 0, 5, 12}) {
        SCOPED_TRACE(group);
        // The redraw count runs on over the whole life of the list, so the difference is what one
        // build adds.
        const int before = list->LastRedraw().count;
        modCore::BuildSettingsList(group, sink, context_);
        EXPECT_EQ(list->LastRedraw().count - before, 1) << "one redraw per build";
        EXPECT_TRUE(list->Refresh());
        EXPECT_EQ(list->ListIndex(), -1);
        const auto rows = Rows(group);
        ASSERT_EQ(list->ListCount(), static_cast<int>(rows.size()));
        for (int i = 0; i < list->ListCount(); ++i) {
            const auto& r = rows[static_cast<std::size_t>(i)];
            EXPECT_EQ(list->ListKey(i), r.ListKey);
            EXPECT_EQ(list->List(i), r.Text);
            EXPECT_EQ(list->TitleText(i), r.Title);
            EXPECT_EQ(list->ItemMode(i), static_cast<int>(r.ModeStyle));
            // A row without a filter of its own must leave the list's default filter in place.
            EXPECT_EQ(list->FileFilter(i), r.SelectFileFilter.empty() ? "All Files|*.*" : r.SelectFileFilter);
            EXPECT_EQ(list->FileClear(i), r.SelectFileClear);
            EXPECT_TRUE(list->ItemEnabled(i));
            EXPECT_EQ(list->Value(i), "0");
            // Headers have an empty key and cannot be looked up by it.
            if (!r.ListKey.empty()) {
                EXPECT_EQ(list->ComboItemFromKey(r.ListKey), r.ComboBoxItems);
            }
        }
    }
    const auto args = modCore::AddItemArgsOf(Row(99, "InitialNewSetting"));
    // The text carries its own leading blank, because it is shown straight after the value.
    EXPECT_EQ(args.AddString, " (谨慎修改，推荐默认值: 是)");
    EXPECT_EQ(args.ForeColor, -1);
    EXPECT_FALSE(args.checkduplicate);
}

TEST_F(SettingsListboxTest, RebuildFromInsideTheListsValueChange) {
    modCore::ListboxRowSink sink(*list);
    int rebuilds = 0;
    // As the edit handler: save the edited row, rebuild the group on AVSEnable.
    list->ValueChange.Connect([&](std::int32_t& index, std::int32_t&) {
        // The key is copied out first: after the rebuild below, index no longer stands for the
        // edited row.
        const std::string key = list->ListKey(index);
        if (key.empty()) return;
        // Saved before the rebuild, which reads AVSEnable from the store to decide which rows to
        // show. Stored later, the group would be built from the old value.
        Store(key, list->List(index));
        if (key == "AVSEnable") {
            ++rebuilds;
            modCore::BuildSettingsList(modMain::Program().CurrentSettingsGroup, sink, context_);
        }
    });
    modCore::BuildSettingsList(10, sink, context_);
    ASSERT_EQ(list->ListCount(), 2);
    const int before = list->LastRedraw().count;
    // One call runs the whole chain: the text changes, the handler stores "是" and rebuilds, and 2
    // items become 45. Setting "否" further down takes the same way back to 2.
    list->SetListFromKey("AVSEnable", "是");
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(list->ListCount(), 45);
    EXPECT_EQ(list->ListFromKey("AVSEnable"), "是");
    EXPECT_EQ(list->ListIndex(), -1);
    // The value change's own redraw, then one for the rebuild.
    EXPECT_LE(list->LastRedraw().count - before, 2);
    list->SetListFromKey("AVSEnable", "否");
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(list->ListCount(), 2);
}

TEST_F(SettingsListboxTest, ShortcutCaptionsRefreshedInTheList) {
    bool present = false;
    context_.ShortcutPresent = [&](int folder) { return present && folder == modCore::SendToFolderId; };
    modCore::ListboxRowSink sink(*list);
    int changes = 0;
    // Connected before the build, so the single change counted at the end also shows that adding
    // rows raises no value change.
    list->ValueChange.Connect([&](std::int32_t&, std::int32_t&) { ++changes; });
    modCore::BuildSettingsList(12, sink, context_);
    present = true;
    modCore::RefreshShortcutItems(sink, context_);
    // The desktop folder still answers false, so this caption keeps its text and raises no event.
    EXPECT_EQ(list->ListFromKey("CreateShortcut1"), "在桌面创建快捷方式");
    EXPECT_EQ(list->ListFromKey("CreateShortcut2"), "移除发送到菜单快捷方式");
    EXPECT_EQ(changes, 1);
}

}  // namespace
