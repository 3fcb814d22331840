// A redraw after only some rows' own fields changed draws those rows again
// into the kept picture: the picture it leaves (the back buffer, the canvas
// and the row layouts) must be the picture a whole redraw of the same state
// draws, byte for byte, in every look; any other change draws the whole
// list; and only the changed rows reach the screen.
#include <cstdio>
#include <string>
#include <vector>

#include "controls/list/paint/list_painter.h"
#include "platform/draw/draw_switches.h"
#include "tests/list/list_fixture.h"

namespace vyx::controls::testing {
namespace {

namespace draw = platform::draw;

// Four rows take 160 of the 200 pixels and fit; eight take 320, so the list overflows and can
// scroll.
constexpr int kWidth = 240, kHeight = 200, kItem = 40;

// The texts and comments a change round gives a row.
void NewTexts(ctlListbox& l, std::int32_t row, int round) {
    // The round is part of both texts, so round 2 differs from round 1 and is a real change again.
    l.SetList(row, "改过的第 " + std::to_string(row) + " 行 · " + std::to_string(round));
    l.SetListComment(row, "新的注释 " + std::to_string(round) + "  00:0" + std::to_string(round) + ":17");
}

// The container's picture moves on under a see-through list, then the texts change.
void NewGroundAndTexts(ctlListbox& l, std::int32_t row, int round) {
    // A list without a container surface only gets new texts. The colour depends on the round and
    // on x, so a ground kept from the round before cannot pass for the new one.
    if (ui::Surface* ground = l.ContainerSurface())
        for (int y = 0; y < ground->Height(); ++y)
            for (int x = 0; x < ground->Width(); ++x)
                ground->Row(y)[x] = ui::PixelFromColorRef(0x102030u * static_cast<std::uint32_t>(round) + x % 23);
    // The texts come last: with Refresh on, their setters redraw at once, and that redraw has to
    // see the new ground.
    NewTexts(l, row, round);
}

// Make builds a list, the test changes it, and DiffersFromWholeRender compares what the list holds
// with a fresh whole redraw. That check redraws the list itself, so whatever a test wants to read
// from LastRedraw has to be read before it.
class ChangedRowsTest : public ListTest {
protected:
    // Make replaces the list on each call, so a loop can start every case from fresh rows and
    // settings.
    std::unique_ptr<ctlListbox> list;

    void TearDown() override {
        // Some looks start the timer, and a test that fails early can leave it running. The list
        // is null when a test stops before Make.
        if (list) list->tmrTimer.SetEnabled(false);
        // The switches lie outside the list, so a change such as missing fonts would otherwise
        // carry over into the next test.
        draw::ResetDrawSwitches();
    }

    // A list of `rows` rows over a patterned form; Refresh stays off.
    void Make(std::int32_t style, int rows, void (*row)(AddItemArgs&, int) = nullptr) {
        // Stripes seven pixels wide whose colour also shifts with y: a see-through list drawn from
        // the wrong place of the form gets other pixels.
        ui::Surface* ground = sys.WindowSurface(form->hWnd());
        for (int y = 0; y < ground->Height(); ++y)
            for (int x = 0; x < ground->Width(); ++x)
                ground->Row(y)[x] = ui::PixelFromColorRef(((x / 7) % 2 ? 0x30A050u : 0x9040C0u) + y % 17);
        list = MakeList();
        list->MovePixels(10, 10, kWidth, kHeight);
        // With Refresh off, the style and the rows go in without a redraw each; the caller turns
        // it on for the first picture.
        list->SetRefresh(false);
        list->SetStyle(style);
        list->SetItemHeight(kItem);
        for (int i = 0; i < rows; ++i) {
            AddItemArgs a;
            a.ListKey = "k" + std::to_string(i);
            a.Text = "第 " + std::to_string(i) + " 行 clip_" + std::to_string(i) + ".mp4";
            a.TextComment = "注释 " + std::to_string(i);
            // Odd rows hold a comment but do not show it, so changing the comment of row 1 alters
            // its data and no pixel.
            a.ShowTextComment = i % 2 == 0;
            // Runs after the default fields are filled and before the row is added, so a look can
            // override any of them.
            if (row) row(a, i);
            list->AddItem(a);
        }
    }

    // Holds copies, because the whole redraw it is compared with draws over the list's own
    // buffers.
    struct Picture {
        std::vector<std::uint32_t> buffer;
        std::vector<ui::Pixel> canvas;
        std::vector<ListRowLayout> rows;
    };
    Picture Take() const {
        Picture p;
        // Both surfaces are used without a check, so the caller makes sure they exist first.
        const draw::Dib& b = *list->BackBuffer()->Bitmap();
        // Rows are appended from top to bottom, which makes the index of a pixel y times the width
        // plus x.
        for (int y = 0; y < b.Height(); ++y) p.buffer.insert(p.buffer.end(), b.Row(y), b.Row(y) + b.Width());
        const ui::Surface& c = *list->Canvas();
        for (int y = 0; y < c.Height(); ++y) p.canvas.insert(p.canvas.end(), c.Row(y), c.Row(y) + c.Width());
        p.rows = list->PaintState()->rows;
        return p;
    }
    static std::string At(const char* what, std::size_t i, std::uint32_t kept, std::uint32_t whole) {
        // Turns the index back into x,y: in a picture 240 wide, index 485 is 5,2.
        char at[96];
        std::snprintf(at, sizeof at, "%s %zu,%zu: %08X, whole %08X", what, i % kWidth, i / kWidth, kept, whole);
        return at;
    }
    // The first place where the list's picture differs from the picture a
    // whole redraw of the same state draws; empty when none does.
    std::string DiffersFromWholeRender() {
        if (!list->BackBuffer() || !list->Canvas()) return "no picture";
        // The kept picture has to be copied before the redraw below replaces it.
        const Picture kept = Take();
        list->RedrawList(0, -1, "whole", false);
        // If this redraw had drawn only rows, the rest would be the kept picture compared with
        // itself, and the check would prove nothing.
        if (!list->LastRedraw().rows.empty()) return "the check's redraw drew only rows";
        const Picture whole = Take();
        // The loops run over the kept sizes and index both pictures, so equal sizes have to be
        // settled first.
        if (kept.buffer.size() != whole.buffer.size() || kept.canvas.size() != whole.canvas.size()) return "size";
        for (std::size_t i = 0; i < kept.buffer.size(); ++i)
            if (kept.buffer[i] != whole.buffer[i]) return At("buffer", i, kept.buffer[i], whole.buffer[i]);
        for (std::size_t i = 0; i < kept.canvas.size(); ++i)
            if (kept.canvas[i] != whole.canvas[i]) return At("canvas", i, kept.canvas[i], whole.canvas[i]);
        if (kept.rows.size() != whole.rows.size()) return "row layouts";
        // Equal pixels do not prove equal layouts: a row can look right and still have an old
        // position or text on record.
        for (std::size_t k = 0; k < kept.rows.size(); ++k) {
            const ListRowLayout &a = kept.rows[k], &b = whole.rows[k];
            if (a.index != b.index || a.T != b.T || !(a.text == b.text) || a.format != b.format ||
                a.textColor != b.textColor || a.rowColor != b.rowColor || a.titleWidth != b.titleWidth ||
                a.checkWidth != b.checkWidth)
                return "row layout " + std::to_string(a.index);
        }
        return {};
    }
};

// One case of the big test. The row hook shapes each row as it is added, set runs once on the
// filled list while Refresh is off, and change runs for each changed row in both rounds.
struct Look {
    const char* what;
    int rows;                           // 4 fit, 8 overflow the list
    // Kept in rising order, since it is compared as it stands with the rows the redraw reports.
    std::vector<std::int32_t> changed;  // the rows a change round changes
    // The default does nothing, so the test can call it without a check; the row hook may be null,
    // and Make tests for that.
    void (*set)(ctlListbox&) = [](ctlListbox&) {};
    void (*row)(AddItemArgs&, int) = nullptr;
    void (*change)(ctlListbox&, std::int32_t, int) = NewTexts;
    // When true, the test expects no row list and an unchanged count of partial redraws.
    bool whole = false;  // reads the container's picture: drawn whole
};

const Look kLooks[] = {
    {"plain rows", 4, {1}},
    {"two rows apart", 4, {0, 2}},
    {"two rows side by side", 4, {1, 2}},
    {"grid lines with padding", 4, {1},
     [](ctlListbox& l) {
         l.SetShowGridLine(true);
         l.SetGridLinePadding(5);
         l.SetGridLineColor(kRed);
     }},
    {"the changed row selected and highlighted", 4, {1},
     [](ctlListbox& l) {
         l.SetShowHighlight(true);
         l.SetListIndex(1);
     }},
    {"the row under the changed one selected", 4, {1}, [](ctlListbox& l) { l.SetListIndex(2); }},
    {"the row over the changed one selected", 4, {2}, [](ctlListbox& l) { l.SetListIndex(1); }},
    {"press shadow and focus rectangle on the changed row", 4, {1},
     [](ctlListbox& l) {
         l.SetShowItemPressShadow(true);
         l.SetShowFocus(true);
         l.SetListIndex(1);
     }},
    {"thumbnails in the title column", 4, {0, 1},
     [](ctlListbox& l) {
         l.SetTitleStyle(1);
         l.SetTitleWidth(60);
         l.SetThumbBlack(true);
         l.SetPictureVideo(Solid(30, 20, kBlue));
         l.SetPictureAudio(Solid(20, 30, kGreen));
         // Rows 0 to 3 get the types 1 to 4, so neighbouring rows differ in their thumbnails.
         for (int i = 0; i < 4; ++i) l.SetListThumbPictureType(i, i + 1);
     }},
    {"rows' own thumbnails", 4, {1},
     [](ctlListbox& l) {
         l.SetTitleStyle(1);
         l.SetTitleWidth(60);
         // The images start 24 by 16 and change to 16 by 24, blue in round 1 and green in round 2,
         // so what the old shape covered has to be painted out.
         for (int i = 0; i < 4; ++i) {
             l.SetListThumbPictureType(i, 5);
             l.SetListImage(i, Solid(24, 16, kRed));
         }
     },
     nullptr,
     [](ctlListbox& l, std::int32_t r, int round) { l.SetListImage(r, Solid(16, 24, round % 2 ? kBlue : kGreen)); }},
    {"title texts with the row number, comments and the segmentation line", 4, {1, 2},
     [](ctlListbox& l) {
         l.SetTitleStyle(2);
         l.SetTitleWidth(70);
         l.SetShowListIndexInTitle(true);
         l.SetShowSegmentationLine(true);
         for (int i = 0; i < 4; ++i) l.SetTitleText(i, "任务 " + std::to_string(i));
         l.SetListTitleComment(2, "说明");
     },
     nullptr,
     [](ctlListbox& l, std::int32_t r, int round) {
         NewTexts(l, r, round);
         l.SetTitleText(r, "改 " + std::to_string(round));
     }},
    {"progress bars", 4, {1},
     [](ctlListbox& l) { l.SetProgressBarStyle(0); },
     [](AddItemArgs& a, int i) {
         a.ProgressBar = true;
         a.ProgressBarPoint = i == 1;
         a.PBStartPoint = 10;
         a.PBEndPoint = 60;
     },
     [](ctlListbox& l, std::int32_t r, int round) {
         NewTexts(l, r, round);
         // Round 1 sets 33 and round 2 sets 53, both between the start point 10 and the end point
         // 60.
         l.SetValue(r, std::to_string(20 * round + 13));
     }},
    {"check boxes, one ticked", 4, {1, 2},
     [](ctlListbox& l) {
         l.SetShowCheckBox(true);
         l.SetListIndexChecked(2, true);
     },
     nullptr,
     [](ctlListbox& l, std::int32_t r, int round) {
         NewTexts(l, r, round);
         // Flips the tick: row 2 starts ticked and row 1 not, so round 1 covers both directions at
         // once and round 2 turns them back.
         l.SetListIndexChecked(r, !l.ListIndexChecked(r));
     }},
    {"a group header above and a separator below", 4, {1},
     [](ctlListbox& l) {
         l.SetShowGridLine(true);
         // Row 1 changes between two rows of other modes, so drawing it again must leave the edges
         // it shares with them as a whole redraw has them.
         l.SetItemMode(0, item_mode::GroupHeader);
         l.SetTitleText(0, "分组");
         l.SetItemMode(2, item_mode::Separator);
     }},
    {"the group header itself", 4, {0},
     [](ctlListbox& l) {
         l.SetShowGridLine(true);
         l.SetItemMode(0, item_mode::GroupHeader);
     },
     nullptr,
     [](ctlListbox& l, std::int32_t r, int round) { l.SetTitleText(r, "分组 " + std::to_string(round)); }},
    {"a command row under the changed one", 4, {1}, [](ctlListbox& l) { l.SetItemMode(2, item_mode::Command); }},
    {"the command row itself", 4, {2}, [](ctlListbox& l) { l.SetItemMode(2, item_mode::Command); }},
    {"colour rows", 4, {1},
     [](ctlListbox& l) {
         for (int i = 0; i < 4; ++i) l.SetItemMode(i, item_mode::Colour);
     },
     nullptr,
     [](ctlListbox& l, std::int32_t r, int round) { l.SetList(r, round % 2 ? "FF8000" : "2040C0"); }},
    {"tag labels", 4, {1},
     [](ctlListbox& l) {
         l.SetTag1Text(1, "H264");
         l.SetTag2Text(1, "AAC");
         l.SetTag2Color(1, 0x2080F0);
     },
     nullptr,
     [](ctlListbox& l, std::int32_t r, int round) {
         NewTexts(l, r, round);
         l.SetTag1Text(r, round % 2 ? "HEVC" : "VP9");
     }},
    {"rows with colours of their own", 4, {1, 2},
     [](ctlListbox&) {},
     [](AddItemArgs& a, int i) {
         // These colours are set as the rows are added, and row 3 and row 0 keep the defaults
         // beside them.
         if (i == 1) a.BackColor = 0x204080;
         if (i == 2) a.ForeColor = 0x0000C0;
     }},
    {"a disabled row and an empty text", 4, {1},
     [](ctlListbox& l) {
         l.SetItemEnabled(1, false);
         // Round 1 empties the text of the disabled row while this default is set, and round 2
         // gives it a text again.
         l.SetDefaultNullListText("(无)");
     },
     nullptr,
     [](ctlListbox& l, std::int32_t r, int round) { l.SetList(r, round % 2 ? "" : "文字"); }},
    {"expander boxes", 4, {1},
     [](ctlListbox& l) { l.SetExpandItemHeight(kItem + 20); },
     nullptr,
     [](ctlListbox& l, std::int32_t r, int round) {
         NewTexts(l, r, round);
         // Expanded in round 1 and closed again in round 2.
         l.SetItemExpanded(r, round % 2 == 1);
     }},
    {"outlined text", 4, {1}, [](ctlListbox& l) { l.SetTextEffect(4); }},
    {"scrolled, the changed rows cut at the top and at the bottom", 8, {0, 5},
     [](ctlListbox& l) { l.SetScrollOffsetForTests(20); }},
    {"the scroll thumb beside the rows", 8, {0, 1}},
    {"the scroll index box while scrolling", 8, {1},
     [](ctlListbox& l) {
         l.SetShowScrollIndex(true);
         // The running timer puts the list into its scrolling state. The test stops it after each
         // style, and TearDown does so after a failure.
         l.tmrTimer.SetEnabled(true);
     }},
    {"the list title over the first row", 4, {0}, [](ctlListbox& l) { l.SetListTitle("标题"); }},
    {"the tip box over the last row", 8, {3, 4},
     [](ctlListbox& l) {
         l.SetShowListTip(true);
         // The box is 30 high at the bottom of the list, where the changed rows 3 and 4 lie, so
         // they have to be drawn together with it.
         l.SetListTipBoxHeight(30);
         l.SetListTipText("提示文字");
     }},
    {"border and focus bar", 4, {0, 3},
     [](ctlListbox& l) {
         l.SetShowBorder(true);
         l.SetBorderStyle(0);
         l.SetFocusStyle(1);
     }},
    {"sunken edge and the focus bar below", 4, {0, 3},
     [](ctlListbox& l) {
         l.SetShowBorder(true);
         l.SetBorderStyle(4);
         l.SetFocusStyle(4);
     }},
    {"editable rows", 4, {1}, [](ctlListbox& l) { l.SetEditable(true); }},
    {"GDI+ with the tip box and a selected row", 8, {1, 4},
     [](ctlListbox& l) {
         l.SetUseGDIPlus(true);
         l.SetShowHighlight(true);
         l.SetListIndex(1);
         l.SetShowListTip(true);
         l.SetListTipText("提示");
     }},
    {"see-through back", 4, {1}, [](ctlListbox& l) { l.SetTransparentBack(true); }, nullptr, NewGroundAndTexts, true},
    {"half see-through", 4, {1}, [](ctlListbox& l) { l.SetTransparent(128); }, nullptr, NewGroundAndTexts, true},
};

// Flat and banded styles, the whole-width and left-strip bands, the visual
// style, the gradients from and to the back colour and the dark one.
constexpr std::int32_t kStyles[] = {0, 1, 4, 5, 10, 15, 20, 24, 25, 26, 27, 99};

// Each look is run in each style, in two rounds: first the changes are gathered into one redraw,
// then each setter draws for itself.
TEST_F(ChangedRowsTest, ChangedRowsLeaveThePictureOfAWholeRedraw) {
    for (const Look& look : kLooks) {
        for (const std::int32_t style : kStyles) {
            SCOPED_TRACE(std::string(look.what) + ", style " + std::to_string(style));
            Make(style, look.rows, look.row);
            look.set(*list);
            list->SetRefresh(true);
            // The first picture has to be a whole one, since the partial redraws below build on
            // it.
            ASSERT_TRUE(list->LastRedraw().rows.empty());
            // Changes made with Refresh off, then Refresh on: one redraw.
            const int count = list->LastRedraw().count, partial = list->LastRedraw().partial;
            // However many setters run before Refresh is on again, the redraw count may rise by
            // one only.
            list->SetRefresh(false);
            for (const std::int32_t r : look.changed) look.change(*list, r, 1);
            list->SetRefresh(true);
            EXPECT_EQ(list->LastRedraw().count, count + 1);
            EXPECT_EQ(list->LastRedraw().cause, "Refresh");
            if (look.whole) {
                EXPECT_TRUE(list->LastRedraw().rows.empty());
                EXPECT_EQ(list->LastRedraw().partial, partial);
            } else {
                // Exactly the changed rows, no neighbours added. For the looks with changes in
                // rows 0 and 2, row 1 between them must not be listed.
                EXPECT_EQ(list->LastRedraw().rows, look.changed);
                EXPECT_EQ(list->LastRedraw().partial, partial + 1);
            }
            // The check leaves a whole picture behind, so round 2 starts clean and cannot inherit
            // an error from round 1.
            EXPECT_EQ(DiffersFromWholeRender(), "") << "Refresh off";
            // The same changes with Refresh on: each setter redraws its row.
            for (const std::int32_t r : look.changed) look.change(*list, r, 2);
            // Each setter makes its own redraw here and only the last one can be read, so the test
            // asks just whether it was partial.
            EXPECT_EQ(list->LastRedraw().rows.empty(), look.whole);
            EXPECT_EQ(DiffersFromWholeRender(), "") << "Refresh on";
            // Stopped before the next Make replaces the list.
            list->tmrTimer.SetEnabled(false);
        }
    }
}

// Each case joins a row change, which alone would be drawn as a row, with one other change that
// has to turn the redraw into a whole one.
TEST_F(ChangedRowsTest, AnyOtherChangeDrawsTheWholeList) {
    struct Change {
        const char* what;
        void (*apply)(ctlListbox&);
    };
    const Change changes[] = {
        {"a row added", [](ctlListbox& l) { l.AddItem("新", "新的一行"); }},
        {"a row removed", [](ctlListbox& l) { l.RemoveItem(6); }},
        {"the rows cleared", [](ctlListbox& l) { l.Clear(); }},
        {"rows swapped", [](ctlListbox& l) { l.SetItemArrange(3, 1); }},
        {"the selection", [](ctlListbox& l) { l.SetListIndex(2); }},
        {"the scroll", [](ctlListbox& l) { l.SetScrollOffsetForTests(30); }},
        {"a look", [](ctlListbox& l) { l.SetGridLineColor(kBlue); }},
        {"the tip", [](ctlListbox& l) {
             l.SetShowListTip(true);
             l.SetListTipText("提示");
         }},
        {"the font", [](ctlListbox& l) {
             platform::ui::FontObject f = l.Font();
             f.Size = 12;
             l.SetFont(f);
         }},
        {"the size", [](ctlListbox& l) { l.MovePixels(10, 10, kWidth - 20, kHeight - 10); }},
        // A header also takes the grid line off the row above it.
        {"a drawn row's mode", [](ctlListbox& l) { l.SetItemMode(3, item_mode::GroupHeader); }},
        {"the mode of the row after the drawn ones", [](ctlListbox& l) { l.SetItemMode(7, item_mode::GroupHeader); }},
        {"the pointer on the strip", [](ctlListbox& l) { l.SetHoverZoneForTests(1); }},
        {"fonts missing", [](ctlListbox&) { draw::SetFontsMissing(true); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Eight rows, so that the list can scroll and row 7 lies outside the picture. A new list
        // for each case keeps one change, such as Clear, from reaching the next.
        Make(0, 8);
        // On and off again: this draws the picture that the changes below could be drawn into.
        list->SetRefresh(true);
        list->SetRefresh(false);
        // Without this, a whole redraw would prove little, as a redraw with no known row change is
        // whole anyway.
        NewTexts(*list, 1, 1);
        c.apply(*list);
        list->SetRefresh(true);
        EXPECT_TRUE(list->LastRedraw().rows.empty());
        EXPECT_EQ(DiffersFromWholeRender(), "");
        // Undoes the missing fonts before another list is made.
        draw::ResetDrawSwitches();
    }
    // No change, or only in a row that is not drawn: nothing of the picture
    // is known to be new, and it is drawn whole as before.
    Make(0, 8);
    list->SetRefresh(true);
    list->RedrawList(0, -1, "again", false);
    EXPECT_TRUE(list->LastRedraw().rows.empty());
    // Row 7 would start 281 pixels down, and the list is 200 high.
    list->SetListComment(7, "不在画面里");
    EXPECT_TRUE(list->LastRedraw().rows.empty());
}

TEST_F(ChangedRowsTest, APictureUnderTheHoverOrAFadeIsDrawnWhole) {
    Make(0, 4);
    list->SetShowItemHoverShadow(true);
    list->SetShowHighlight(true);
    list->SetRefresh(true);
    // Leaves a picture with the hover of row 1 in it, and the next change of that row meets this
    // picture.
    list->RedrawList(2, 1, "hover", false);
    list->SetListComment(1, "改");
    EXPECT_TRUE(list->LastRedraw().rows.empty()) << "the hover bands reach into the rows around";
    EXPECT_EQ(DiffersFromWholeRender(), "");
    // The check above has redrawn the list without the hover, so the same kind of change is drawn
    // as one row again. This shows that the hover forced the whole redraw, not the settings.
    list->SetListComment(1, "又改");
    EXPECT_EQ(list->LastRedraw().rows, std::vector<std::int32_t>{1});
    list->SetShowEffect(true);
    list->RedrawList(0, -1, "fade", true);
    // Gives the fade time to run before its result is compared.
    sys.RunFor(1000);
    EXPECT_TRUE(list->LastRedraw().rows.empty()) << "a fade blends the canvas";
    EXPECT_EQ(DiffersFromWholeRender(), "");
}

// Pictures let go while Refresh is off, before any redraw, are gone.
TEST_F(ChangedRowsTest, TheKeptRecordHoldsNoPicture) {
    Make(0, 4);
    // Weak pointers watch the two pictures without keeping them alive.
    std::weak_ptr<draw::Picture> row, look;
    {
        // The block ends the test's own references, so from there on only the list can hold the
        // pictures.
        draw::PicturePtr a = Solid(8, 8, kRed), b = Solid(8, 8, kBlue);
        row = a;
        look = b;
        list->SetTitleStyle(1);
        list->SetListThumbPictureType(1, 5);
        list->SetListImage(1, a);
        list->SetPictureVideo(b);
    }
    list->SetRefresh(true);
    list->SetRefresh(false);
    // No redraw follows while Refresh is off, so a reference kept in the record of the last
    // picture would still be there and the checks below would fail.
    list->RemoveItem(1);
    list->SetPictureVideo(nullptr);
    EXPECT_TRUE(row.expired());
    EXPECT_TRUE(look.expired());
}

// Resized and back while Refresh was off: the kept picture stands, the
// canvas lost what the smaller size cut off.
TEST_F(ChangedRowsTest, ACanvasThatLostPartOfThePictureGetsItBack) {
    Make(0, 4);
    list->SetRefresh(true);
    list->SetRefresh(false);
    // Down to 120 by 100 and back to 240 by 200: the size ends as it began, so comparing sizes
    // alone would not show that the canvas was cut.
    list->MovePixels(10, 10, kWidth / 2, kHeight / 2);
    list->MovePixels(10, 10, kWidth, kHeight);
    NewTexts(*list, 0, 1);
    list->SetRefresh(true);
    // Only row 0 is drawn again, yet the comparison below covers the whole canvas, so the lost
    // part has to come back from the kept picture.
    EXPECT_EQ(list->LastRedraw().rows, std::vector<std::int32_t>{0});
    EXPECT_EQ(DiffersFromWholeRender(), "");
}

TEST_F(ChangedRowsTest, OnlyTheChangedRowsArePresented) {
    // Recording is on before the list is made, so the presented parts can be read for each step.
    host.RecordPresentation(true);
    Make(0, 4);
    list->SetRefresh(true);
    // Lets the first picture reach the screen now, so it is not counted with the first step.
    sys.DoEvents();
    const ui::Hwnd top = sys.RootWindow(list->hWnd());
    // The parts are recorded for the top window, so the list's corner is carried over into that
    // window's coordinates.
    const ui::Point origin = sys.ScreenToClient(top, sys.ClientToScreen(list->hWnd(), {0, 0}));
    const ui::Rect own = ui::Rect::FromSize(origin.x, origin.y, kWidth, kHeight);
    // Row r's box on the form, below the one-pixel border.
    const auto rowBox = [&](std::int32_t r) { return ui::Rect::FromSize(origin.x, origin.y + 1 + r * kItem, kWidth, kItem); };
    // The smallest box around the parts presented for the top window; it stays empty when there
    // are none.
    const auto presented = [&] {
        ui::Rect all;
        for (const auto& rec : host.Presented())
            if (rec.window == top)
                for (const ui::Rect& part : rec.parts) all = all.Union(part);
        return all;
    };
    struct Step {
        const char* what;
        void (*apply)(ctlListbox&);
        std::vector<std::int32_t> rows;  // none: the whole list
        bool shows = true;               // false: no pixel changes
    };
    // The steps run one after another on the same list, so each works on the state the last one
    // left.
    const Step steps[] = {
        {"a comment", [](ctlListbox& l) { l.SetListComment(2, "改"); }, {2}},
        {"the comment of a row that shows none", [](ctlListbox& l) { l.SetListComment(1, "改"); }, {1}, false},
        {"two texts with Refresh off", [](ctlListbox& l) {
             l.SetRefresh(false);
             l.SetList(0, "甲");
             l.SetList(3, "乙");
             l.SetRefresh(true);
         }, {0, 3}},
        {"a look", [](ctlListbox& l) { l.SetItemColorPressed(kYellow); }, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Drops the parts of the step before, so that only this step's are judged.
        host.ClearPresented();
        s.apply(*list);
        sys.DoEvents();
        EXPECT_EQ(list->LastRedraw().rows, s.rows);
        // A whole redraw has to cover the list's full box. A partial one has to present something
        // exactly when a pixel changed.
        if (s.rows.empty())
            EXPECT_EQ(presented(), own);
        else
            EXPECT_EQ(presented().IsEmpty(), !s.shows);
        for (const auto& rec : host.Presented())
            for (const ui::Rect& part : rec.parts) {
                // True from the start for a whole redraw. Otherwise a part has to lie inside the
                // box of a single changed row: row 2 reaches from 81 to 121 below the list's top,
                // and one part spanning rows 0 and 3 would fail.
                bool inRow = s.rows.empty();
                for (const std::int32_t r : s.rows)
                    inRow = inRow || part.Intersect(rowBox(r)) == part;
                EXPECT_TRUE(inRow) << part.left << "," << part.top << " " << part.Width() << "x" << part.Height();
            }
        // The screen shows what the windows hold.
        const ui::Surface whole = sys.Compose(top);
        const ui::Surface& shown = host.Shown(top);
        ASSERT_EQ(shown.Width(), whole.Width());
        for (int y = own.top; y < own.bottom; ++y)
            for (int x = own.left; x < own.right; ++x) ASSERT_EQ(shown.At(x, y), whole.At(x, y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace vyx::controls::testing
