// The side list beside the player: the quick-start steps with their hints,
// or the quick settings, each edit stored under its row's key at once.
#include "app/program_state.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/handlers/handler_steps.h"
#include "mainwindow/handlers/list_tooltips.h"

namespace {
namespace mw = vyx::mainwindow;
using vyx::taskrun::RunSetting;

// The steps are the default when nothing is stored. Edits are saved under another value, "主界面", so
// the list works either as steps or as settings, not as both at once.
bool StepsShown() { return RunSetting("ShowSetting", "设置窗口") == "设置窗口"; }

}  // namespace

void frmMain::ctlListbox3_MouseMove(int Index) {
    if (!ctlListbox3 || !StepsShown()) return;
    // An index below 0, with the pointer on no row, shows the first row's hint.
    const std::string tip = ctlListbox3->ListComment(Index > 0 ? Index : 0);
    if (ctlListbox3->ShowListTip()) ctlListbox3->SetListTipText(tip);
    else ctlListbox3->SetToolTipText(tip);
    if (ListTips) mw::Guarded([&] { ListTips->Sync(*ctlListbox3); });
}

void frmMain::ctlListbox3_MouseUp(int Button, int Index) {
    // Steps start on a left release, and not while the engine is processing.
    if (!ctlListbox3 || (FFmpegX1 && FFmpegX1->Processing()) || Button != 1) return;
    // The release must be on the selected row; a press on one row let go over another starts
    // nothing.
    if (ctlListbox3->ListIndex() < 0 || ctlListbox3->ListIndex() != Index) return;
    if (!StepsShown()) return;
    const std::string key = ctlListbox3->ListKey(Index);
    auto* folder = ctlButton5[3];
    const bool folderShown = folder && folder->Visible();
    if (key == "tip1") {
        ctlButton1_Click(2);
    } else if (key == "tip2") {
        ctlListbox2_DblClick();
    } else if (key == "tip3") {
        modMain::ProgramState& p = modMain::Program();
        // This step needs the cut fields on screen, so it first switches to player style 2 and
        // then turns their row on if it is off. Each change is made just when needed.
        if (p.PlayerStyle != 2) {
            mnuPlayerStyle_Click(2);
            Pump();
        }
        if (!p.VariantFeatures.PlayerFeatures[1]) {
            p.VariantFeatures.PlayerFeatures[1] = true;
            mw::Guarded([&] { ArrangeControls(false); });
        }
        Pump();
        // Tested after the pump, once the new layout has had its turn; if the start field is still
        // hidden, nothing flashes.
        if (ctlButton5[0] && ctlButton5[0]->Visible()) {
            for (auto* b : {ctlButton2[0], ctlButton2[1], ctlButton5[0], ctlButton2[2], ctlButton2[3], ctlButton5[1],
                            ctlButton5[2]})
                if (b) mw::Guarded([&] { b->FlashButton(2, 750); });
        }
    } else if (key == "tip4") {
        if (folderShown) mw::Guarded([&] { folder->ClickIt(); });
    } else if (key == "tip5") {
        if (auto* format = ctlButton5[4]; format && format->Visible()) mw::Guarded([&] { format->ClickIt(); });
    } else if (key == "tip6") {
        mnuOption_Click();
    } else if (key == "tip7") {
        ctlButton1_Click(1);
    } else if (key == "tip8") {
        ctlButton1_Click(6);
    } else if (key == "tip9") {
        ctlButton1_Click(0);
    } else if (key == "tip10") {
        if (folderShown) mw::Guarded([&] { folder->ShellOpen(); });
    }
}

void frmMain::ctlListbox3_ValueChange(int Index) {
    if (!ctlListbox3 || RunSetting("ShowSetting", "设置窗口") != "主界面") return;
    const std::string key = ctlListbox3->ListKey(Index);
    // The value is fetched by the row's key and saved under that same key, so the key doubles as
    // the setting's name. A row without a key has nothing to store.
    if (!key.empty()) mw::SaveValue(key, ctlListbox3->ListFromKey(key));
}
