// The editor's line commands and time bars: marks from the player, shifts of
// one edge, one line or every line, steps, add, delete and clear.
#include "app/catalogue/ui_text.h"
#include "app/file_routines.h"
#include "subtitlecreation/frm_create_subtitle.h"
#include "subtitlecreation/line_edits.h"

namespace {
namespace se = vyx::subtitleedit;
using Id = modLanguage::UiTextId;
}  // namespace

// Gives a line with both texts empty when no row is selected, so a caller can pass the result on
// without a test of its own. The row's title holds the time range and its list text holds the
// words.
se::SubtitleLine frmCreateSubtitle::SelectedLine() const {
    const std::int32_t i = ctlListbox1->ListIndex();
    if (i < 0 || i >= ctlListbox1->ListCount()) return {};
    return {ctlListbox1->TitleText(i), ctlListbox1->List(i)};
}

// Replaces the range of the selected row and leaves its words alone. Without a valid selection
// nothing is written, which lets callers that have just lost the selection go through harmlessly.
void frmCreateSubtitle::SetSelectedRange(const std::string& range) {
    const std::int32_t i = ctlListbox1->ListIndex();
    if (i < 0 || i >= ctlListbox1->ListCount()) return;
    ctlListbox1->SetTitleText(i, range);
}

void frmCreateSubtitle::FillBarsFromLine(const se::SubtitleLine& line) {
    // Each write raises the bar's ValueChange, which writes the same time back.
    ctlButton3[0]->SetCaption(se::StartPiece(line.TitleText));
    // `line` was copied from the list before the first write, so the end piece read here is still
    // the original one, even though the start bar's change has already gone back into the row.
    ctlButton3[1]->SetCaption(se::EndPiece(line.TitleText));
    ctlButton3[2]->SetCaption(line.Text);
}

// Hands the line's two edges to the player in seconds. Redraws are held so that the player never
// shows the new start together with the old end.
void frmCreateSubtitle::SetTagRange(const se::SubtitleLine& line, bool seek) {
    Player& p = *ctlDSPlayer1;
    p.SetRefresh(false);
    p.SetSetTagStart(se::PieceSeconds(se::StartPiece(line.TitleText)));
    p.SetSetTagEnd(se::PieceSeconds(se::EndPiece(line.TitleText)));
    // Stepping to another line seeks to its start; a shift of the selected line passes false and
    // leaves playback where it is.
    if (seek) p.SetPosition(se::PieceSeconds(se::StartPiece(line.TitleText)));
    p.SetRefresh(true);
}

// The status is tested first because toolbar button 3 is a toggle: pressed while media plays it
// would pause it. With status 0 it takes the branch that reopens the remembered file.
void frmCreateSubtitle::StartMediaWhenIdle() {
    if (ctlDSPlayer1->Status() == 0 && !editorMediaFile_.empty() && modMain::FileExists(editorMediaFile_))
        ToolbarClick(3);
}

// Appends a line made from the three bars, whether or not a row is selected. Its key is the one
// LoadSubtitleFile gives its rows, so added and loaded lines look alike to key lookups.
void frmCreateSubtitle::AddLineFromBars() {
    vyx::controls::AddItemArgs a;
    a.ListKey = std::string(se::kLineKey);
    a.Text = ctlButton3[2]->Caption();
    a.Title = se::JoinRange(ctlButton3[0]->Caption(), ctlButton3[1]->Caption());
    ctlListbox1->AddItem(a);
}

// Runs the command of one ctlButton2 button. The selection and the slider are read once at the
// start, so each branch works from the state at the click; an exception ends the command without
// leaving the handler.
void frmCreateSubtitle::EditClick(int index) {
    try {
        Listbox& list = *ctlListbox1;
        const bool selected = list.ListIndex() >= 0 && list.ListIndex() < list.ListCount();
        const std::int32_t slider = static_cast<std::int32_t>(ctlSlider1->Value());
        // The order matters: the row is changed first, and the player's range and the bars are
        // then filled from the row read again. Filling the bars first would write the old times
        // back into the row.
        auto shiftSelected = [&](bool earlier, se::OffsetKind kind) {
            if (!selected) return;
            SetSelectedRange(se::ShiftRange(SelectedLine().TitleText, se::OffsetStepMSecs(slider, earlier), kind));
            SetTagRange(SelectedLine(), false);
            FillBarsFromLine(SelectedLine());
        };
        switch (index) {
            case 0:
            case 1: {
                Button& bar = *ctlButton3[index];
                // The bar takes the player's time even when no line is selected, so that a start
                // and an end can be marked first and then turned into a new line by button 11.
                bar.SetCaption(se::MarkTimeText(ctlDSPlayer1->Position()));
                if (!selected) break;
                const std::string range = SelectedLine().TitleText;
                SetSelectedRange(index == 0 ? se::WithStart(range, bar.Caption()) : se::WithEnd(range, bar.Caption()));
                // The player gets the time parsed back from the bar's text instead of its own
                // position, so its range agrees with what the line now holds.
                const double t = se::PieceSeconds(bar.Caption());
                if (index == 0) {
                    ctlDSPlayer1->SetSetTagStart(t);
                } else {
                    ctlDSPlayer1->SetSetTagEnd(t);
                }
                break;
            }
            case 2:
            case 3: {
                // Buttons 2 and 3 clear bars 0 and 1, hence the subtraction. As with the marks,
                // the bar is reset even without a selected line.
                ctlButton3[index - 2]->SetCaption(std::string(se::kZeroTime));
                if (!selected) break;
                const std::string range = SelectedLine().TitleText;
                SetSelectedRange(index == 2 ? se::WithStart(range, se::kZeroTime) : se::WithEnd(range, se::kZeroTime));
                if (index == 2) {
                    ctlDSPlayer1->SetSetTagStart(0);
                } else {
                    ctlDSPlayer1->SetSetTagEnd(0);
                }
                break;
            }
            // The shift buttons come in pairs, the first moving earlier and the second later: 4
            // and 5 for the whole line, 13 and 14 for its start, 15 and 16 for its end.
            case 4: shiftSelected(true, se::OffsetKind::WholeLine); break;
            case 5: shiftSelected(false, se::OffsetKind::WholeLine); break;
            case 13: shiftSelected(true, se::OffsetKind::StartOnly); break;
            case 14: shiftSelected(false, se::OffsetKind::StartOnly); break;
            case 15: shiftSelected(true, se::OffsetKind::EndOnly); break;
            case 16: shiftSelected(false, se::OffsetKind::EndOnly); break;
            case 6:
            case 7: {
                // One step serves every line, so the lines keep their distances from each other
                // when whole lines are moved. Button 6 moves earlier, button 7 later.
                const double d = se::OffsetStepMSecs(slider, index == 6);
                list.SetRefresh(false);
                const std::int32_t n = list.ListCount();
                // The live count is tested beside the one taken before the loop, so a list that
                // becomes shorter meanwhile ends the loop instead of being read past its end.
                for (std::int32_t i = 0; i < n && i < list.ListCount(); ++i) {
                    // The edge to move comes from the word standing in the options list, unlike
                    // the single-line buttons, which have it fixed by their index.
                    const se::OffsetKind kind = se::OffsetKindFromWord(ctlListbox2->ListFromKey("SubtitleEditOffsetType"));
                    list.SetTitleText(i, se::ShiftRange(list.TitleText(i), d, kind));
                }
                list.SetRefresh(true);
                break;
            }
            case 8:
            case 9: {
                const std::int32_t n = list.ListCount();
                if (n == 0) break;
                const std::int32_t next =
                    index == 8 ? se::PreviousLineIndex(list.ListIndex(), n) : se::NextLineIndex(list.ListIndex(), n);
                // The new row has to be selected before the calls below, since SelectedLine reads
                // the list's current index. The media is started next, so that the seek in
                // SetTagRange can reach an opened file.
                list.SetListIndex(next);
                StartMediaWhenIdle();
                SetTagRange(SelectedLine(), true);
                FillBarsFromLine(SelectedLine());
                break;
            }
            case 10: {
                if (!selected) {
                    Ask(T(Id::SelectSubtitleToDelete), kErrorIcon);
                    break;
                }
                const std::int32_t at = list.ListIndex();
                const std::string question = se::DeleteQuestion(T(Id::DeleteSubtitle), list.List(at));
                if (Ask(question, kYesNoDefaultNo) != kAnswerYes) break;
                // The question pumped messages: remove the line it named only if it is still there.
                if (at < list.ListCount()) list.RemoveItem(at);
                break;
            }
            case 11: AddLineFromBars(); break;
            case 12:
                // An empty list returns before the question, so the user isn't asked to confirm
                // clearing nothing.
                if (list.ListCount() < 1) break;
                if (Ask(T(Id::ClearAllItemsAsk), kYesNoDefaultNo) == kAnswerYes) list.Clear();
                break;
            default: break;
        }
    } catch (...) {
    }
}

// Enter, key code 13, commits what was typed in a bar. The time bars change one edge of the
// selected line and do nothing without one; the text bar changes the words or adds a line.
void frmCreateSubtitle::BarKeyDown(int index, int keyCode) {
    try {
        if (keyCode != 13) return;
        Listbox& list = *ctlListbox1;
        const bool selected = list.ListIndex() >= 0 && list.ListIndex() < list.ListCount();
        switch (index) {
            case 0:
                if (selected) SetSelectedRange(se::WithStart(SelectedLine().TitleText, ctlButton3[0]->Caption()));
                break;
            case 1:
                if (selected) SetSelectedRange(se::WithEnd(SelectedLine().TitleText, ctlButton3[1]->Caption()));
                break;
            case 2:
                if (selected) {
                    // Replaces the words and keeps the row's range, which the two time bars look
                    // after.
                    list.SetList(list.ListIndex(), ctlButton3[2]->Caption());
                } else {
                    AddLineFromBars();
                }
                break;
            default: break;
        }
    } catch (...) {
    }
}

// Copies a changed time bar into the selected row. When SetUpControls first puts the zero time in
// the bars the list has no rows, so the range test ends the call there.
void frmCreateSubtitle::BarValueChange(int index) {
    try {
        if (!ctlListbox1 || index < 0 || index > 1) return;
        Listbox& list = *ctlListbox1;
        if (list.ListIndex() < 0 || list.ListIndex() >= list.ListCount()) return;
        Button* bar = ctlButton3[index];
        if (!bar) return;
        // The range is read from the row and not built from both bars, so the edge that did not
        // change stays as the row has it.
        const std::string range = SelectedLine().TitleText;
        SetSelectedRange(index == 0 ? se::WithStart(range, bar->Caption()) : se::WithEnd(range, bar->Caption()));
    } catch (...) {
    }
}
