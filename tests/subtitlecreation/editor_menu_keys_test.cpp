// The editor's File menu from the keyboard on the headless host: Alt+F opens
// it wherever the focus is in the window.
#include <gtest/gtest.h>

#include <optional>

#include "app/msgbox_platform.h"
#include "platform/media/fake_media_player.h"
#include "subtitlecreation/frm_create_subtitle.h"
#include "tests/support/headless_desktop_test.h"
#include "tests/support/program_state_scope.h"

namespace {

// Sends key events through the headless host to an editor built over a fake media player, then
// reads the menus that the desktop recorded. SetUp puts the program state and the window-layer
// message box in place before a form exists. TearDown goes the other way: the form is released
// first and the program state is dropped last.
class EditorMenuKeys : public vyx::testing::HeadlessDesktopTest {
protected:
    std::optional<vyx::testing::ProgramStateScope> program;
    void SetUp() override {
        program.emplace(dir.file("config"), "VYX_SubtitleEditor_Keys_Test");
        modMsgBoxEx::UseWindowLayerMessageBox();
    }
    void TearDown() override {
        frmCreateSubtitle::Release();
        modMsgBoxEx::SetPlatformMessageBox({});
        program.reset();
    }
};

TEST_F(EditorMenuKeys, AltFOpensTheFileMenu) {
    vyx::controls::player::PlayerServices s;
    s.makeMediaPlayer = [] { return std::make_unique<vyx::platform::media::FakeMediaPlayer>(); };
    frmCreateSubtitle* f = frmCreateSubtitle::Make(s);
    ASSERT_TRUE(f->LoadEditor());
    f->Show();
    sys.SetActiveWindow(f->hWnd());
    // The focus sits in a child control, so the key has to work from there and not just from the
    // form itself.
    sys.SetFocus(f->ctlListbox1->hWnd());
    sys.DoEvents();
    // 0x12 is the Alt key and 27 is Escape. The keys come up in the reverse order of their
    // presses, so Alt is held throughout.
    host.KeyDown(0x12);
    host.KeyDown('F');
    host.KeyDown(27);  // closes the drop-down from inside
    host.KeyUp(27);
    host.KeyUp('F');
    host.KeyUp(0x12);
    sys.DoEvents();
    // These two checks stop the test before an empty list could be indexed below.
    ASSERT_EQ(desktop.menusShown.size(), 1u) << "Alt+F opened no menu";
    ASSERT_EQ(desktop.menusShown[0].size(), 1u);
    EXPECT_NE(desktop.menusShown[0][0].second.find("退出"), std::string::npos) << desktop.menusShown[0][0].second;
}

}  // namespace
