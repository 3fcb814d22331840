// The run log's double click and tooltips and the side list's steps,
// tooltips and quick-setting edits on a headless main window.
#include <gtest/gtest.h>

#include "platform/ui/message_box.h"
#include "tests/handlers/handlers_fixture.h"
#include "tests/support/engine_test_access.h"

namespace {

namespace ui = vyx::platform::ui;

// Calls the list handlers directly with row numbers and mouse buttons, after emptying the list and
// filling it with rows of the test's own. Effects are read back from what the fixture records:
// boxes shown, files opened, panel pages asked for, stored settings and tooltips. An answer to a
// box is queued before the handler runs, because the box is asked inside the call. Those records
// pile up during a test, so later checks look at the last entry or at a count.
class ListHandlers : public vyx::testing::HandlersFixture {
protected:
    // Adds a row and selects it, since the double click takes no row number and works on the
    // selection.
    static void Line(frmMain* f, const std::string& key, const std::string& text, const std::string& comment) {
        f->ctlListbox1->AddItem(key, text);
        const int i = f->ctlListbox1->ListCount() - 1;
        f->ctlListbox1->SetListComment(i, comment);
        f->ctlListbox1->SetListIndex(i);
    }
};

TEST_F(ListHandlers, RunLogOpensFinishedOutputsAndOffersGoneOnesForRemoval) {
    frmMain* f = Open();
    f->ctlListbox1->Clear();
    const std::string out = dir.file("out.mp4");
    Write(out, "x");
    // A finished row carries its output path after the "完成 | " mark. The handler has to cut the
    // path out, as the tooltip and the opened file show it without the mark.
    Line(f, "", "完成 | " + out, "1 秒");
    desktop.AnswerMessageBox(ui::IDYES);
    f->ctlListbox1_DblClick();
    EXPECT_EQ(shell->opened, std::vector<std::string>{out});
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "是否使用系统默认方式打开文件?\r\n" + out);
    // The tooltip is the path joined with the row's comment by a comma.
    f->ctlListbox1_MouseMove(0);
    EXPECT_EQ(f->ctlListbox1->ToolTipText(), out + ", 1 秒");

    const std::string gone = dir.file("gone.mp4");
    // This file was not written, so the same kind of row now takes the other branch.
    Line(f, "", "完成 | " + gone, "");
    f->ctlListbox1_MouseMove(1);
    EXPECT_EQ(f->ctlListbox1->ToolTipText(), "") << "no tooltip for an output that is gone";
    // The answer No keeps the row: the list still has 2. The Yes that follows removes it and
    // leaves the first row.
    desktop.AnswerMessageBox(ui::IDNO);
    f->ctlListbox1_DblClick();
    EXPECT_EQ(Boxes().back(), "文件不存在\r\n" + gone + "\r\n\r\n是否从列表里删除这个项目？");
    EXPECT_EQ(f->ctlListbox1->ListCount(), 2);
    desktop.AnswerMessageBox(ui::IDYES);
    f->ctlListbox1_DblClick();
    EXPECT_EQ(f->ctlListbox1->ListCount(), 1);
    // Still the one opening from the start of the test: neither answer about the missing file
    // reached the shell.
    EXPECT_EQ(shell->opened.size(), 1u);
}

TEST_F(ListHandlers, RunLogExplainsTheStartUpLinesByTheirKeys) {
    frmMain* f = Open();
    f->ctlListbox1->Clear();
    const struct {
        const char* key;
        const char* begins;
    } rows[] = {{"FFmpegFailed", "FFmpeg 无法成功初始化"},
                {"AVSFailed", "AviSynth 已经安装"},
                {"AVSNotInstalled", "请在您的系统里正确安装 AviSynth"}};
    for (const auto& r : rows) {
        Line(f, r.key, "line", "comment");
        desktop.AnswerMessageBox(ui::IDOK);
        f->ctlListbox1_DblClick();
        ASSERT_FALSE(Boxes().empty());
        // rfind with position 0 can match at the very start only, so this means "begins with" and
        // leaves the rest of the long text free.
        EXPECT_EQ(Boxes().back().rfind(r.begins, 0), 0u) << r.key;
    }
    const std::size_t shown = Boxes().size();
    // The three rows of the loop are still there, so this one has index 3. Its key has no
    // explanation and its text no path, so a double click shows no box.
    Line(f, "other", "plain line", "its comment");
    f->ctlListbox1_DblClick();
    EXPECT_EQ(Boxes().size(), shown);
    f->ctlListbox1_MouseMove(3);
    EXPECT_EQ(f->ctlListbox1->ToolTipText(), "plain line, its comment");
    // Index -1 stands for the pointer being over no row, and clears the tooltip.
    f->ctlListbox1_MouseMove(-1);
    EXPECT_EQ(f->ctlListbox1->ToolTipText(), "");
    // Without a selection the double click has no row to work on and must leave quietly.
    f->ctlListbox1->SetListIndex(-1);
    f->ctlListbox1_DblClick();
    EXPECT_EQ(Boxes().size(), shown);
}

TEST_F(ListHandlers, SideListStepsRunOnlyOnTheSelectedRow) {
    frmMain* f = Open();
    auto* side = f->ctlListbox3.get();
    side->Clear();
    side->AddItem("tip6", "设置");
    side->SetListComment(0, "hint six");
    side->AddItem("tip3", "切割");
    side->SetListComment(1, "hint three");
    side->SetListIndex(0);
    f->ctlListbox3_MouseUp(1, 1);
    EXPECT_TRUE(pages.empty()) << "a row that is not the selected one does nothing";
    // Button 2 on the selected row is ignored as well; the page opens for button 1.
    f->ctlListbox3_MouseUp(2, 0);
    EXPECT_TRUE(pages.empty());
    f->ctlListbox3_MouseUp(1, 0);
    // The page number comes from the row's key: "tip6" asks for page 6.
    EXPECT_EQ(pages, std::vector<int>{6});
    // While a conversion runs the same click is ignored, so the count stays at 1. The flag is put
    // back at once because the later steps need an idle engine.
    vyx::engine::FFmpegXTestAccess::SetProcessing(*f->FFmpegX1, true);
    f->ctlListbox3_MouseUp(1, 0);
    vyx::engine::FFmpegXTestAccess::SetProcessing(*f->FFmpegX1, false);
    EXPECT_EQ(pages.size(), 1u);

    // With the list's own tips off, the hint goes to the control's tooltip; with them on, it goes
    // to the list tip.
    side->SetShowListTip(false);
    f->ctlListbox3_MouseMove(1);
    EXPECT_EQ(side->ToolTipText(), "hint three");
    // Over no row the hint falls back to the selected row, here row 0, unlike the run log, which
    // clears its tooltip.
    f->ctlListbox3_MouseMove(-1);
    EXPECT_EQ(side->ToolTipText(), "hint six");
    side->SetShowListTip(true);
    f->ctlListbox3_MouseMove(1);
    EXPECT_EQ(side->ListTipText(), "hint three");

    // The cut fields come up (the full style with its cut row) and flash.
    modMain::Program().PlayerStyle = 1;
    // Style and cut row both start out wrong, so the step has to set both itself.
    modMain::Program().VariantFeatures.PlayerFeatures[1] = false;
    side->SetListIndex(1);
    f->ctlListbox3_MouseUp(1, 1);
    EXPECT_EQ(modMain::Program().PlayerStyle, 2);
    EXPECT_TRUE(modMain::Program().VariantFeatures.PlayerFeatures[1]);
    // The flash state is checked when the button is visible; otherwise the two state checks above
    // stand alone.
    if (f->ctlButton5[0]->Visible()) {
        for (auto* b : {f->ctlButton2[0], f->ctlButton5[0], f->ctlButton5[2]}) EXPECT_EQ(b->Status(), 2);
    }
}

TEST_F(ListHandlers, QuickSettingsAreStoredUnderTheirRowsKeys) {
    frmMain* f = Open();
    auto* side = f->ctlListbox3.get();
    side->Clear();
    side->AddItem("VideoBitrate", "900");
    side->AddItem("", "no key");
    // The same edit is made twice, before and after the setting is stored, so that setting alone
    // explains the difference.
    f->ctlListbox3_ValueChange(0);
    EXPECT_EQ(Stored("VideoBitrate"), "<none>") << "only with the quick settings shown";
    Store("ShowSetting", "主界面");
    f->ctlListbox3_ValueChange(0);
    EXPECT_EQ(Stored("VideoBitrate"), "900");
    // A row without a key has no name to store under; the edit must simply pass.
    f->ctlListbox3_ValueChange(1);
    // Emptied first, so that a hint set by the mouse move would show up.
    side->SetToolTipText("");
    f->ctlListbox3_MouseMove(0);
    EXPECT_EQ(side->ToolTipText(), "") << "no step hints over the quick settings";
}

}  // namespace
