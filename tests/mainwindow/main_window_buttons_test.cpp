// The main window's editing buttons end to end on a headless host: the split
// time fields edit time codes in place, the part count drops its list.
#include <gtest/gtest.h>

#include <optional>

#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "mainwindow/frm_main.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_system.h"
#include "tests/support/headless_desktop_test.h"
#include "tests/support/main_window_load.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;

class MainWindowButtons : public vyx::testing::HeadlessDesktopTest {
protected:
    // Held in an optional so that the scope starts in SetUp and ends in TearDown, after the window
    // is released, instead of lasting until the fixture is destroyed.
    std::optional<vyx::testing::ProgramStateScope> program;

    void SetUp() override {
        program.emplace(dir.file("config"), "VYX_MainWindow_Buttons_Test");
        vyx::testing::UseMainWindowVariant(program->State());
    }
    // Reverse order of SetUp and Load: the window goes first, while the program state it was
    // loaded under still exists.
    void TearDown() override {
        vyx::testing::ReleaseMainWindow();
        program.reset();
    }
    frmMain* Load() { return vyx::testing::LoadMainWindow(dir.path()); }
    // One int serves as both key code and character, which holds for digits and Enter (13) but not
    // for arrow keys: VK_UP is also the code of '&', so arrows go through host.KeyDown alone.
    void Type(int ch) {
        host.KeyDown(ch);
        host.Char(ch);
        host.KeyUp(ch);
        sys.DoEvents();
    }
};

TEST_F(MainWindowButtons, SplitTimeFieldEditsItsTimeCodeInPlace) {
    frmMain* f = Load();
    ASSERT_TRUE(f->Loaded());
    auto* start = f->ctlButton5[0];
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->TextFormat(), 1);
    start->ClickIt();
    ASSERT_TRUE(start->TextBoxVisible());
    ui::EditBox& e = *start->txtText();
    // Offset 7 in "00:00:00,000" is just before the last seconds digit. The typed 5 replaces that
    // digit, so the text keeps its twelve characters.
    e.SetSelStart(7);
    Type('5');
    EXPECT_EQ(start->Caption(), "00:00:05,000");
    // The caret went on to the milliseconds: Up steps them.
    host.KeyDown(ui::VK_UP);
    sys.DoEvents();
    EXPECT_EQ(start->Caption(), "00:00:05,001");
    Type(13);
    EXPECT_FALSE(start->TextBoxVisible());
}

TEST_F(MainWindowButtons, PartCountDropsItsListAndTakesAChoice) {
    frmMain* f = Load();
    ASSERT_TRUE(f->Loaded());
    auto* parts = f->ctlButton5[2];
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->ListCount(), 150);
    parts->ClickIt();
    ui::ComboBox& c = *parts->cmbCombo();
    ASSERT_TRUE(c.DroppedDown());
    // The list opens on the current choice, so one Down moves from index 0 to index 1, whose entry
    // reads "2"; Enter takes it and closes the list.
    EXPECT_EQ(c.ListIndex(), parts->ListIndex());
    host.KeyDown(ui::VK_DOWN);
    host.KeyDown(0x0D);
    sys.DoEvents();
    EXPECT_FALSE(c.DroppedDown());
    EXPECT_EQ(parts->Caption(), "2");
    EXPECT_EQ(parts->ListIndex(), 1);
}

}  // namespace
