// The main window's keys on the headless host: each key acts on release,
// modifiers are compared exactly where a key names one, a bar with the
// focus swallows the key, and stepping through tasks wraps or stops.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/message_box.h"
#include "tests/mainwindow/main_window_fixture.h"

namespace {

namespace ui = vyx::platform::ui;

class KeyboardShortcuts : public vyx::testing::MainWindowFixture {
protected:
    frmMain* f = nullptr;
    void LoadWithTasks(int n) {
        f = Load();
        for (int i = 0; i < n; ++i) {
            const std::string path = dir.file("t" + std::to_string(i) + ".avi");
            std::ofstream(path) << "x";
            f->DropFile(0, path);
        }
        sys.SetFocus(f->ctlListbox2->hWnd());
    }
    // A release of `vk` with the modifiers held down around it.
    void Key(int vk, const std::vector<int>& modifiers = {}) {
        for (int m : modifiers) host.KeyDown(m);
        host.KeyDown(vk);
        sys.DoEvents();
        host.KeyUp(vk);
        sys.DoEvents();
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) host.KeyUp(*it);
        sys.DoEvents();
    }
};

constexpr int kShift = 16, kCtrl = 17;

TEST_F(KeyboardShortcuts, SteppingThroughTasksWithAndWithoutWrap) {
    LoadWithTasks(3);
    struct Case {
        int start;
        int vk;
        std::vector<int> modifiers;
        int expected;
        const char* what;
    };
    const Case cases[] = {
        {2, 'N', {}, 0, "N on the last wraps to the first"},
        {2, 'M', {}, 2, "M on the last stops"},
        {0, 'B', {}, 2, "B on the first wraps to the last"},
        {0, 'V', {}, 0, "V on the first stops"},
        {1, 33, {kShift}, 0, "Shift+PageUp as V"},
        {0, 33, {kShift}, 0, "Shift+PageUp stops at the first"},
        {0, 33, {kCtrl}, 2, "Ctrl+PageUp as B: wraps"},
        {2, 34, {kShift}, 2, "Shift+PageDown as M: stops"},
        {2, 34, {}, 0, "PageDown as N: wraps"},
        {1, 36, {}, 0, "Home: the first"},
        {0, 35, {}, 2, "End: the last"},
        {-1, 'N', {}, -1, "nothing selected: nothing"},
    };
    for (const Case& c : cases) {
        f->ctlListbox2->SetListIndex(c.start);
        Key(c.vk, c.modifiers);
        EXPECT_EQ(f->ctlListbox2->ListIndex(), c.expected) << c.what;
    }
}

TEST_F(KeyboardShortcuts, CtrlOAloneOpensTheAddDialog) {
    LoadWithTasks(0);
    desktop.AnswerOpen(std::nullopt);
    Key('O', {kCtrl, kShift});
    Key('O');
    EXPECT_TRUE(desktop.openRequests.empty()) << "O alone or Ctrl+Shift+O: nothing";
    Key('O', {kCtrl});
    EXPECT_EQ(desktop.openRequests.size(), 1u);
}

TEST_F(KeyboardShortcuts, AFocusedBarSwallowsTheKeyAndHandsTheFocusToThePlayer) {
    LoadWithTasks(2);
    f->ctlListbox2->SetListIndex(0);
    sys.SetFocus(f->ctlButton6[0]->hWnd());
    ASSERT_FALSE(f->ctlDSPlayer1->Visible()) << "the list style hides the player";
    Key(35);  // End: swallowed; the hidden player takes no focus for the keys 33 to 40
    EXPECT_EQ(f->ctlListbox2->ListIndex(), 0);
    EXPECT_EQ(sys.GetFocus(), f->ctlButton6[0]->hWnd());
    Key(112);  // F1: swallowed, the focus goes to the player
    EXPECT_EQ(sys.GetFocus(), f->ctlDSPlayer1->hWnd());
}

TEST_F(KeyboardShortcuts, EscWithoutAFileAsksToCloseOrToCancel) {
    LoadWithTasks(0);
    Key(27);
    EXPECT_TRUE(f->picInfo->Visible()) << "the close's exit page";
    f->picInfo->SetVisible(false);
    f->picInfo->SetTag("-1");
    Key(122);  // F11, the engine idle: the reset page (the panel shows none yet)
    Key(187);  // plus without a picture: nothing
    EXPECT_EQ(f->ctlSlider1->Value(), 100);
}

}  // namespace
