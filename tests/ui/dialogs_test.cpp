/*
 * Checks the texts behind the dialogs (filter lists, font settings, typed folder paths) on their
 * own, then the dialog calls against a headless desktop. The fixture puts that desktop in place
 * for one test, so the free Show functions and Desktop() reach it. A test first scripts an answer
 * and then makes the request. The answer is not passed on as it is: missing files, folders given
 * as files and empty names come back as a cancel. The same desktop records balloons and taskbar
 * progress for the last tests to read.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/desktop_services.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/taskbar_progress.h"
#include "tests/support/test_media.h"

namespace vyx::platform::ui {
namespace {

TEST(FileFilters, ParsedFromBarTexts) {
    struct Case {
        std::string text;
        std::vector<FileFilter> expected;
    };
    // Labels and patterns alternate between the bars, so a last label without a pattern is
    // dropped: "A|*.a|No pattern" keeps one filter. A blank pattern drops its pair, spaces around
    // a pattern and an empty piece after the last semicolon vanish, and an empty label is replaced
    // by the pattern.
    std::vector<Case> cases = {
        {"视频文件|*.avi;*.mp4|所有文件|*.*", {{"视频文件", {"*.avi", "*.mp4"}}, {"所有文件", {"*.*"}}}},
        {"Video|*.avi; *.mkv ;", {{"Video", {"*.avi", "*.mkv"}}}},
        {"No pattern", {}},
        {"A|*.a|No pattern", {{"A", {"*.a"}}}},
        {"Blank|  |B|*.b", {{"B", {"*.b"}}}},
        {"|*.c", {{"*.c", {"*.c"}}}},
        {"", {}},
    };
    for (auto& c : cases) EXPECT_EQ(ParseFileFilters(c.text), c.expected) << c.text;
    FileFilter f{"v", {"*.MP4", "clip?.avi"}};
    EXPECT_TRUE(FilterMatches(f, "/x/a.mp4"));
    EXPECT_TRUE(FilterMatches(f, "clip1.AVI"));
    // "?" takes exactly one character, so "clip12" has one too many. The next name fails because a
    // pattern must reach the end of the name, not just occur in it.
    EXPECT_FALSE(FilterMatches(f, "clip12.avi"));
    EXPECT_FALSE(FilterMatches(f, "a.mp4.txt"));
    // "?" stands for one character, also a Chinese one.
    FileFilter cn{"c", {"视?.mkv"}};
    EXPECT_TRUE(FilterMatches(cn, "视频.MKV"));
    EXPECT_FALSE(FilterMatches(cn, "视频频.mkv"));
    // "*.*" takes every name, as on Windows, also one without a dot.
    EXPECT_TRUE(FilterMatches(FileFilter{"a", {"*.*"}}, "README"));
}

TEST(FontSetting, TextOfEveryField) {
    FontChoice f{"Trebuchet MS", 20, false, false, 134, false, false, 400};
    EXPECT_EQ(FontSettingText(f), "Trebuchet MS, 20, False, False, 134, False, False, 400");
    FontChoice g{"黑体", 12, true, true, 0, true, true, 700};
    EXPECT_EQ(ParseFontSettingText(FontSettingText(g)), g);
    // Missing or unreadable fields keep the base values.
    FontChoice base{"Verdana", 9, false, true, 1, false, false, 400};
    // "14pt" is read up to its digits and gives 14. "maybe" is neither True nor False, so bold
    // stays false as in the base, and the fields after it are absent, so italic stays true and the
    // charset 1.
    FontChoice p = ParseFontSettingText("Arial, 14pt, maybe", base);
    EXPECT_EQ(p.name, "Arial");
    EXPECT_EQ(p.size, 14);
    EXPECT_FALSE(p.bold);
    EXPECT_TRUE(p.italic);
    EXPECT_EQ(p.charset, 1);
}

// The comma in "A,B" has no space after it and stays inside the field. An empty text still gives
// one empty field, and a separator at the very end opens one more.
TEST(FontSetting, FieldsSplitAtCommaSpaceOnly) {
    using V = std::vector<std::string>;
    EXPECT_EQ(FontSettingFields("Arial, 14, True"), (V{"Arial", "14", "True"}));
    EXPECT_EQ(FontSettingFields(""), V{""});
    EXPECT_EQ(FontSettingFields("A,B, , 9"), (V{"A,B", "", "9"}));  // ", " twice around an empty field
    EXPECT_EQ(FontSettingFields("Arial, "), (V{"Arial", ""}));
}

// The order of the members matters: the desktop is built before the scope that refers to it, and
// destroyed after it.
class DialogTest : public ::testing::Test {
protected:
    HeadlessDesktop desktop;
    ScopedDesktop scoped{desktop};
    vyx::testing::TempDir dir;
    // The stream is a temporary, closed at the end of its statement, so the file is on disk before
    // the path is handed out.
    std::string Touch(const std::string& name) {
        std::ofstream(dir.file(name)) << "x";
        return dir.file(name);
    }
};

TEST_F(DialogTest, OpenAnswersAreCheckedForExistingFiles) {
    std::string a = Touch("a.mp4"), b = Touch("b.avi");
    FileDialogRequest r;
    r.filters = ParseFileFilters("视频|*.mp4;*.avi");
    r.multiSelect = true;
    desktop.AnswerOpen(std::vector<std::string>{a, b}, 1);
    auto got = ShowOpenDialog(r);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->files, (std::vector<std::string>{a, b}));
    ASSERT_EQ(desktop.openRequests.size(), 1u);
    EXPECT_EQ(desktop.openRequests[0].filters.size(), 1u);

    // One missing file cancels the whole answer, although the other one exists.
    desktop.AnswerOpen(std::vector<std::string>{a, dir.file("missing.mp4")});
    EXPECT_FALSE(ShowOpenDialog(r)) << "a missing file counts as cancelled";
    desktop.AnswerOpen(std::vector<std::string>{dir.path()});
    EXPECT_FALSE(ShowOpenDialog(r)) << "a folder is no file";
    desktop.AnswerOpen(std::nullopt);
    EXPECT_FALSE(ShowOpenDialog(r));
    // Each scripted answer serves one call; the cancel scripted above was used up by the call
    // before this.
    EXPECT_FALSE(ShowOpenDialog(r)) << "no answer left: cancelled";
    // Without multi-select an answer of two files is cut to one rather than refused.
    r.multiSelect = false;
    desktop.AnswerOpen(std::vector<std::string>{a, b});
    EXPECT_EQ(ShowOpenDialog(r)->files.size(), 1u);
}

TEST_F(DialogTest, SaveAnswersGetTheDefaultExtensionAndNeedTheirFolder) {
    FileDialogRequest r;
    r.defaultExtension = "srt";
    // Only a name without an extension gets the default one: "out" becomes "out.srt", while
    // "out.ass" below stays as it is.
    desktop.AnswerSave(dir.file("out"));
    EXPECT_EQ(ShowSaveDialog(r)->files[0], dir.file("out.srt"));
    desktop.AnswerSave(dir.file("out.ass"), 2);
    auto got = ShowSaveDialog(r);
    EXPECT_EQ(got->files[0], dir.file("out.ass"));
    EXPECT_EQ(got->filterIndex, 2);
    // The file to save need not exist yet, but the folder it goes into must.
    desktop.AnswerSave(dir.file("nofolder/out.srt"));
    EXPECT_FALSE(ShowSaveDialog(r));
    desktop.AnswerSave(dir.path());
    EXPECT_FALSE(ShowSaveDialog(r));
    desktop.AnswerSave(std::string());
    EXPECT_FALSE(ShowSaveDialog(r));
}

// The folder dialog's editable path field: what it names, against the
// folder selected when the dialog is confirmed.
TEST(FolderPathField, TypedTextNamesAFolder) {
    const struct {
        const char* typed;
        const char* selected;
        const char* folder;
    } rows[] = {
        {"", "/home/u", ""},           {"  ", "/home/u", ""},
        {"/srv/out", "/home/u", "/srv/out"}, {" /srv/out ", "", "/srv/out"},
        {"视频", "/home/u", "/home/u/视频"}, {"a/b", "/", "/a/b"},
        {"视频", "", ""},
    };
    // Blank text names nothing, whatever is selected. An absolute path ignores the selection; a
    // relative one is joined to it with a single slash, so "a/b" in "/" gives "/a/b", and names
    // nothing when no folder is selected.
    for (const auto& r : rows)
        EXPECT_EQ(TypedFolderPath(r.typed, r.selected), r.folder) << "'" << r.typed << "' in '" << r.selected << "'";
}

TEST_F(DialogTest, FolderColourAndFont) {
    desktop.AnswerFolder(dir.path());
    EXPECT_EQ(ShowFolderDialog({0, "选择目录", ""}), dir.path());
    desktop.AnswerFolder(dir.file("gone"));
    EXPECT_FALSE(ShowFolderDialog({}));
    Touch("file");
    desktop.AnswerFolder(dir.file("file"));
    EXPECT_FALSE(ShowFolderDialog({}));

    CustomColors custom;
    custom.fill(0xFEFEFE);
    CustomColors changed = custom;
    changed[3] = 0x123456;
    // The palette is passed by reference and written back, so slot 3 changes in the caller's copy.
    // The colour loses its top byte: 0xFF00FF00 becomes 0x0000FF00.
    desktop.AnswerColor(0xFF00FF00u, changed);
    EXPECT_EQ(ShowColorDialog({0, 0xFFFFFF, true}, custom), 0x0000FF00u) << "a colour reference has no high byte";
    EXPECT_EQ(custom[3], 0x123456u);
    desktop.AnswerColor(std::nullopt);
    EXPECT_FALSE(ShowColorDialog({}, custom));
    EXPECT_EQ(custom[3], 0x123456u) << "kept between calls";

    FontDialogRequest fr;
    fr.initial = ParseFontSettingText("Trebuchet MS, 20, False, False, 134, False, False, 400");
    FontDialogResult answer{{"黑体", 24, true, false, 134, false, true, 700}, 0xFF};
    desktop.AnswerFont(answer);
    auto font = ShowFontDialog(fr);
    ASSERT_TRUE(font);
    EXPECT_EQ(FontSettingText(font->font), "黑体, 24, True, False, 134, False, True, 700");
    EXPECT_EQ(desktop.fontRequests[0].initial.charset, 134);
    answer.font.name.clear();
    desktop.AnswerFont(answer);
    EXPECT_FALSE(ShowFontDialog(fr)) << "an empty face name is a cancel";
}

TEST_F(DialogTest, TrayBalloonsAndProgressAreRecorded) {
    std::vector<TrayClick> clicks;
    // The handler refers to a local list while the desktop outlives this body, so no click may be
    // sent after the test ends.
    EXPECT_TRUE(Desktop().AddTrayIcon({"VYX", "video-x-generic"}, [&](TrayClick c) { clicks.push_back(c); }));
    desktop.ClickTray(TrayClick::Right);
    Desktop().ShowBalloon("VYX", "转换完成", BalloonIcon::Info, 3000);
    Desktop().SetTaskbarProgress(7, 0.5, true);
    EXPECT_EQ(clicks, (std::vector<TrayClick>{TrayClick::Right}));
    EXPECT_EQ(desktop.balloons.at(0).text, "转换完成");
    EXPECT_EQ(desktop.progress[7], (std::pair<double, bool>{0.5, true}));
    Desktop().RemoveTrayIcon();
    EXPECT_FALSE(Desktop().TrayIconShown());
    desktop.SetTrayAvailable(false);
    EXPECT_FALSE(Desktop().AddTrayIcon({}, {})) << "where no tray is shown the layer says so";
}

// A run sets the state and the value at every report; the desktop (a bus
// signal each) hears only what changed.
TEST_F(DialogTest, TaskbarProgressTellsTheDesktopOnlyChanges) {
    const Hwnd h = 41;
    SetTaskbarProgressState(h, 2);
    SetTaskbarProgressValue(h, 1, 10);
    // One call for the state and one for the value. The total of 5 at the end adds the new value,
    // the hiding and the showing again.
    EXPECT_EQ(desktop.progressTold, 2);
    SetTaskbarProgressState(h, 2);
    SetTaskbarProgressValue(h, 1, 10);
    EXPECT_EQ(desktop.progressTold, 2) << "the same state and value again";
    SetTaskbarProgressValue(h, 2, 10);
    EXPECT_EQ(desktop.progressTold, 3);
    EXPECT_EQ(desktop.progress[h], (std::pair<double, bool>{0.2, true}));
    SetTaskbarProgressState(h, 0);
    EXPECT_EQ(desktop.progress[h], (std::pair<double, bool>{0.2, false})) << "hidden";
    // The fraction is still 0.2, yet this must be told, because the bar was hidden and the shown
    // flag changes.
    SetTaskbarProgressValue(h, 2, 10);
    EXPECT_EQ(desktop.progress[h], (std::pair<double, bool>{0.2, true})) << "a value shows it again";
    EXPECT_EQ(desktop.progressTold, 5);
}

}  // namespace
}  // namespace vyx::platform::ui
