// The main window reached as the user reaches it, on the headless host: the
// File menu opened with Alt+F and its items chosen with their access keys,
// the palette squares under the pointer, and preset and profile files dropped
// on the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "mainwindow/panel/main_window_panel_view.h"
#include "platform/ui/message_box.h"
#include "tests/handlers/handlers_fixture.h"
#include "tests/support/screen_pixels.h"

namespace {

namespace ui = vyx::platform::ui;

constexpr int kAlt = 0x12, kCtrl = 0x11;

class UserPaths : public vyx::testing::HandlersFixture {
protected:
    frmMain* f = nullptr;

    void SetUp() override {
        HandlersFixture::SetUp();
        auto& features = modMain::Program().VariantFeatures;
        features.VideoFeatures = true;  // the user-settings submenu
        features.ThemeColorSetting = true;  // the palette squares
    }
    frmMain* OpenActive() {
        f = Open();
        sys.SetActiveWindow(f->hWnd());
        sys.SetFocus(f->ctlListbox2->hWnd());
        sys.DoEvents();
        return f;
    }
    // Alt+`letter` pressed and let go, then the characters typed into the
    // drop-down that opened; all of it delivered by one pump.
    void AltThenType(int letter, const std::string& typed) {
        host.KeyDown(kAlt);
        host.KeyDown(letter);
        host.KeyUp(letter);
        host.KeyUp(kAlt);
        for (char c : typed) host.Char(c);
        sys.DoEvents();
    }
    ui::Point Centre(ui::Hwnd h) const {
        const ui::Rect r = sys.WindowRect(h);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    std::string Setting(const char* key) { return Stored(key); }
};

// Alt+F, U, S saves a profile through the save dialog; Alt+F, U, L loads it
// back after the question, and the stored value returns.
TEST_F(UserPaths, ProfileSavedAndLoadedWithTheFileMenusAccessKeys) {
    OpenActive();
    Store("FileNameAddStringBefore", "a&b<c");
    const std::string profile = dir.file("mine.xml");
    desktop.AnswerSave(profile);
    desktop.AnswerMessageBox(ui::IDOK);  // "用户设置已保存。"
    AltThenType('F', "us");
    ASSERT_EQ(desktop.saveRequests.size(), 1u) << "the save item opened no dialog";
    ASSERT_TRUE(std::filesystem::exists(profile));
    EXPECT_NE(Read(profile).find("<title>FileNameAddStringBefore</title>"), std::string::npos);

    Store("FileNameAddStringBefore", "changed");
    desktop.AnswerOpen(std::vector<std::string>{profile});
    desktop.AnswerMessageBox(ui::IDYES);  // "是否载入用户设置？"
    desktop.AnswerMessageBox(ui::IDOK);   // "用户设置已载入。"
    AltThenType('F', "ul");
    ASSERT_EQ(desktop.openRequests.size(), 1u) << "the load item opened no dialog";
    EXPECT_EQ(Setting("FileNameAddStringBefore"), "a&b<c");
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_NE(Boxes()[1].find("是否载入用户设置？"), std::string::npos);
}

// With the task-list items shown, L saves the list and S loads it, the
// other way round from the profile items.
TEST_F(UserPaths, TaskListItemsTakeLForSaveAndSForLoad) {
    modMain::Program().VariantFeatures.TailoredBuildMode = true;
    OpenActive();
    const std::string clip = dir.file("a.avi");
    Write(clip, "x");
    AddTask(f, clip);
    const std::string list = dir.file("tasks.ini");
    desktop.AnswerSave(list);
    AltThenType('F', "l");
    ASSERT_EQ(desktop.saveRequests.size(), 1u);
    EXPECT_TRUE(desktop.openRequests.empty());
    ASSERT_TRUE(std::filesystem::exists(list)) << "the task list was not saved";

    desktop.AnswerOpen(std::vector<std::string>{list});
    AltThenType('F', "s");
    ASSERT_EQ(desktop.openRequests.size(), 1u);
    EXPECT_EQ(f->ctlListbox2->ListCount(), 2) << "the loaded task is appended";
    EXPECT_EQ(f->ctlListbox2->PathFromIndex(1), clip);
}

// Alt+F opens the File menu wherever the focus is; the key reaches neither
// the window's key commands nor the focused control. Alt with a key no menu
// has changes nothing. Ctrl+O is the add dialog, also when Ctrl is let go
// first.
TEST_F(UserPaths, AltFOpensTheFileMenuAndCtrlOTheAddDialog) {
    OpenActive();
    host.KeyDown(kAlt);
    host.KeyDown('F');
    host.KeyDown(27);  // the Esc arrives inside the drop-down and closes it
    host.KeyUp(27);
    host.KeyUp('F');
    host.KeyUp(kAlt);
    sys.DoEvents();
    ASSERT_EQ(desktop.menusShown.size(), 1u) << "Alt+F opened no menu";
    std::string captions;
    for (const auto& [id, caption] : desktop.menusShown[0]) captions += caption + "|";
    EXPECT_NE(captions.find("退出"), std::string::npos) << "the menu opened is not the File menu: " << captions;
    EXPECT_FALSE(f->picInfo->Visible()) << "the Esc that closed the menu was not the window's";

    host.KeyDown(kAlt);
    host.KeyDown('Z');
    host.KeyUp('Z');
    host.KeyUp(kAlt);
    sys.DoEvents();
    EXPECT_EQ(desktop.menusShown.size(), 1u);

    // Ctrl let go before or after the O.
    for (bool ctrlFirst : {false, true}) {
        desktop.AnswerOpen(std::nullopt);
        host.KeyDown(kCtrl);
        host.KeyDown('O');
        if (ctrlFirst) host.KeyUp(kCtrl);
        host.KeyUp('O');
        if (!ctrlFirst) host.KeyUp(kCtrl);
        sys.DoEvents();
        EXPECT_EQ(desktop.openRequests.size(), ctrlFirst ? 2u : 1u) << "Ctrl+O opened no add dialog";
    }
}

// A left click on a palette square makes its colour the theme's base colour,
// a right click asks for a colour first; the pointer over a square lights it.
TEST_F(UserPaths, PaletteSquaresUnderThePointer) {
    OpenActive();
    auto& p = modMain::Program();
    frmMain::Button* square = f->ctlButton4[5];
    ASSERT_TRUE(square->Visible());
    const ui::Point at = Centre(square->hWnd());
    ASSERT_EQ(sys.WindowFromPoint(at), square->hWnd());

    // What the square's window shows at its centre, once its fade is over.
    auto face = [&] {
        for (int i = 0; i < 20; ++i) {
            host.Advance(50);
            sys.DoEvents();
        }
        const ui::Surface* s = sys.WindowSurface(square->hWnd());
        const ui::Rect r = sys.ClientRect(square->hWnd());
        return s ? s->At(r.Width() / 2, r.Height() / 2) & 0xFFFFFFu : 0u;
    };
    const std::uint32_t idle = face();
    host.MoveMouse(at.x, at.y);
    const std::uint32_t lit = face();
    EXPECT_TRUE(square->MouseInside()) << "no hover state under the pointer";
    EXPECT_NE(lit, idle);
    // The lit face is a shade of the square's hover colour (0x1B1B1B here).
    EXPECT_TRUE(vyx::testing::ColoursNear(lit, 0x1B1B1Bu, 16)) << std::hex << lit << " is not the hover colour";

    host.Click(at.x, at.y);
    sys.DoEvents();
    EXPECT_EQ(p.ThemeColors.ThemeBaseColor, static_cast<std::int32_t>(square->BackColorHover()));
    EXPECT_EQ(Setting("ThemeColor"), std::to_string(square->BackColorHover()));

    frmMain::Button* second = f->ctlButton4[1];
    const ui::Point at2 = Centre(second->hWnd());
    desktop.AnswerColor(0x445566);
    host.Click(at2.x, at2.y, ui::MouseButton::Right);
    sys.DoEvents();
    ASSERT_EQ(desktop.colorRequests.size(), 1u) << "a right click opened no colour dialog";
    EXPECT_EQ(second->BackColorHover(), 0x445566u);
    EXPECT_EQ(Setting("ThemeColorPalette2"), std::to_string(0x445566));
    EXPECT_EQ(p.ThemeColors.ThemeBaseColor, 0x445566);
}

// A dropped ".ffpreset" opens the Preset page with its options, a dropped
// profile ".xml" is loaded after the question; neither becomes a task.
TEST_F(UserPaths, DroppedPresetAndProfileGoToTheSettings) {
    OpenActive();
    const std::string preset = dir.file("fast.ffpreset");
    Write(preset, "vcodec=libx264\ncrf=20\n");
    const ui::Point list = Centre(f->ctlListbox2->hWnd());
    host.DropFiles({preset}, list.x, list.y);
    sys.DoEvents();
    EXPECT_EQ(f->InfoPage(), 16) << "no Preset page for the dropped preset";
    EXPECT_NE(f->PanelView->TextBox(2).find("libx264"), std::string::npos) << f->PanelView->TextBox(2);
    f->Views.ShowInfo(0, -1, false, 0);

    Store("ImageQuality", "85");
    const std::string profile = dir.file("p.xml");
    Write(profile,
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<rss version=\"2.0\">\r\n<setting>\r\n"
          "        <generator>" + modMain::Program().SettingsName + "</generator> \r\n"
          "        <item>\r\n            <title>ImageQuality</title>\r\n"
          "            <parameters>60</parameters>\r\n        </item>\r\n</setting>\r\n</rss>\r\n");
    desktop.AnswerMessageBox(ui::IDYES);
    desktop.AnswerMessageBox(ui::IDOK);
    host.DropFiles({profile}, list.x, list.y);
    sys.DoEvents();
    EXPECT_EQ(Setting("ImageQuality"), "60") << "the dropped profile was not loaded";
    EXPECT_EQ(f->ctlListbox2->ListCount(), 0);
}

}  // namespace
