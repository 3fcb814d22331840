// The main window's keys, seen on release before the focused control, and
// the player commands they share with buttons: the enlarged player, the
// transport buttons and taking the player's position as a cut point.
#include <cmath>

#include "app/file_routines.h"
#include "app/path_routines.h"
#include "app/program_state.h"
#include "app/time_routines.h"
#include "app/web_search.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/panel/main_window_panel_view.h"
#include "panels/info/info_pages.h"
#include "panels/main_window_view.h"
#include "platform/draw/update_lock.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal_loop.h"

namespace {
namespace ui = vyx::platform::ui;
namespace draw = vyx::platform::draw;

double Tpp(bool x) {
    auto* sys = ui::CurrentSystem();
    return sys ? (x ? sys->TwipsPerPixelX() : sys->TwipsPerPixelY()) : 15;
}

// Holds the window's drawing for a scope when no other lock is held.
class DrawingHold {
public:
    explicit DrawingHold(ui::Hwnd h) : h_(h), held_(draw::LockWindowUpdate(h)) {}
    ~DrawingHold() {
        if (held_ && draw::LockedWindow() == static_cast<draw::WindowId>(h_)) draw::LockWindowUpdate(0);
    }

private:
    ui::Hwnd h_;
    bool held_;
};

constexpr int kShift = 1, kCtrl = 2;

void sys_BringToTop(ui::Hwnd h) {
    if (auto* sys = ui::CurrentSystem()) sys->BringWindowToTop(h);
}
}  // namespace

void frmMain::InstallKeyPreview() {
    auto* sys = ui::CurrentSystem();
    if (!sys) return;
    sys->SetKeyPreview(hWnd(), [this](ui::MessageId m, int vk, int shift) {
        // A release counts only when its press reached the window: the Esc
        // that closes a menu, a message box or a drop-down list is theirs,
        // not a command.
        const std::size_t key = static_cast<std::size_t>(vk) & 0xFFu;
        // A chord counts with the modifiers held at its key's press or release:
        // Ctrl let go a moment before the O, as users do, still makes Ctrl+O.
        if (m == ui::WM_KEYDOWN) {
            // A popup of the window that holds the mouse (an open drop-down
            // list) takes the keys pressed meanwhile: its Esc closes the list,
            // not the page under it.
            const ui::WindowSystem* s = ui::CurrentSystem();
            const ui::Hwnd held = s ? s->GetCapture() : 0;
            const bool popupHolds = held && held != hWnd() && !s->IsChild(hWnd(), held);
            keyPressedHere_[key] = ui::ModalLoopDepth() == 0 && !popupHolds;
            keyShiftAtPress_[key] = static_cast<std::uint8_t>(shift);
            return;
        }
        if (m != ui::WM_KEYUP || !keyPressedHere_[key]) return;
        keyPressedHere_[key] = false;
        try {
            Form_KeyUp(vk, shift | keyShiftAtPress_[key]);
        } catch (...) {
        }
    });
}

bool frmMain::PlayerHasFile() const { return ctlDSPlayer1 && ctlDSPlayer1->Status() != 0; }
bool frmMain::PlayerEnlarged() const { return ctlDSPlayer1 && ctlDSPlayer1->Left() == 0; }

void frmMain::RestorePlayer() {
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    if (!pl) return;
    DrawingHold hold(hWnd());
    pl->SetRefresh(false);
    pl->Move(static_cast<float>(225 / Tpp(true)), static_cast<float>(975 / Tpp(false)), PlayerWidth, PlayerHeight);
    pl->SetShowBorder(true);
    Form_Resize();
    pl->SetRefresh(true);
}

void frmMain::ctlDSPlayer1_DblClick() {
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    if (!pl) return;
    const std::int32_t status = pl->Status();
    if (status != 1 && status != 2 && pl->DefaultImage().empty() && pl->Text().empty()) return;
    {
        DrawingHold hold(hWnd());
        pl->SetRefresh(false);
        auto font = pl->Font();
        font.Size = 20;
        pl->SetFont(font);
        pl->SetUseGDIPlus(false);
        const bool busy = FFmpegX1 && FFmpegX1->Processing();
        if (pl->Left() > 0 && !busy) {
            pl->Move(0, 0, static_cast<float>(PicBack->ScaleWidth()), static_cast<float>(PicBack->ScaleHeight()));
            sys_BringToTop(pl->hWnd());
        } else {
            pl->Move(static_cast<float>(225 / Tpp(true)), static_cast<float>(975 / Tpp(false)), PlayerWidth,
                     PlayerHeight);
            Form_Resize();
        }
        const int ts = modMain::Program().ThemeStyle;
        pl->SetShowBorder(!(ts >= 25 && ts <= 27));
        pl->SetRefresh(true);
        if (pl->Pause()) pl->SetPause(false);
        Pump();
        if (!ctlDSPlayer1) return;
        if (!pl->DefaultImage().empty()) pl->SetDefaultImage(pl->DefaultImage());
    }
}

void frmMain::AddToolRows() {
    // The thanks page's own rows, through the window as the panel sees it.
    if (PanelView) vyx::panels::info::AddThanksRows(*PanelView);
}

// The keys' selection previews the task as a left click on it does.
void frmMain::TaskRowClick(int index) { ctlListbox2_MouseUp(1, 0, 0, 0, index); }

// Space plays or pauses the preview player, or on the compare and crop pages
// the panel's players together: a pause also puts the second at the first
// one's position, so the two pictures show the same moment.
void frmMain::SpaceKey() {
    vyx::controls::player::ctlDSPlayer* first = ctlDSPlayer2.get();
    if (!first || !first->Visible()) {
        ctlButton3_Click(3);
        return;
    }
    const bool pause = !first->Pause();
    first->SetPause(pause);
    vyx::controls::player::ctlDSPlayer* second = ctlDSPlayer3.get();
    if (!second || !second->Visible()) return;
    second->SetPause(pause);
    if (pause) second->SetPosition(first->Position());
}

void frmMain::Form_KeyUp(int KeyCode, int Shift) {
    auto* sys = ui::CurrentSystem();
    if (!sys) return;
    Listbox& tasks = *ctlListbox2;
    const ui::Hwnd focus = sys->GetFocus();
    for (int bar : {0, 1}) {
        Button* b = ctlButton6[bar];
        if (!b || focus != b->hWnd()) continue;
        if (ctlDSPlayer1 && (!(KeyCode >= 33 && KeyCode <= 40) || ctlDSPlayer1->Visible()))
            sys->SetFocus(ctlDSPlayer1->hWnd());
        return;
    }
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    const bool file = PlayerHasFile();
    const bool busy = FFmpegX1 && FFmpegX1->Processing();
    auto select = [&](int i) {
        tasks.SetListIndex(i);
        TaskRowClick(i);
    };
    const int n = tasks.ListCount(), at = tasks.ListIndex();
    auto zoom = [&](int delta) {
        if (!pl || pl->DefaultImage().empty() || !ctlSlider1) return;
        ctlSlider1->SetValue(ctlSlider1->Value() + delta);
        pl->SetDefaultImageZoom(static_cast<float>(ctlSlider1->Value() / 100.0));
    };
    const bool shiftOnly = Shift == kShift;
    switch (KeyCode) {
        case 187: zoom(10); return;
        case 189: zoom(-10); return;
        case 13: ctlDSPlayer1_DblClick(); return;
        case 27:
            if (file && PlayerEnlarged()) RestorePlayer();
            else if (file) pl->CloseFile();
            else if (busy) ctlButton1_Click(0);
            else Unload(ui::UnloadMode::FormControlMenu);
            return;
        case 32: SpaceKey(); return;
        case 112: Views.ShowInfo(1, -1, true, 1); return;
        case 113:
            if (Button* b = ctlButton1[1]; b && b->Visible() && b->Enabled()) ctlButton1_Click(1);
            return;
        case 114:
            if (at >= 0) modMain::WebSearch(static_cast<std::intptr_t>(hWnd()), "Google", modMain::GetPathPart(tasks.PathFromIndex(at), ".", 0));
            return;
        case 121:
            Views.ShowInfo(14, -1, true, 1);
            AddToolRows();
            return;
        case 122:
            if (!busy) Views.ShowInfo(3, -1, true, 1);
            return;
        case 123: Views.ShowInfo(11, -1, true, 1); return;
        case 36:
            if (file) ctlButton3_Click(0);
            else if (n > 0) select(0);
            return;
        case 35:
            if (file) ctlButton3_Click(6);
            else if (n > 0) select(n - 1);
            return;
        case 79:
            if (Shift == kCtrl && Run) Run->AddFilesDialog();
            return;
        case 219: ctlButton2_Click(0); return;
        case 221: ctlButton2_Click(2); return;
        default: break;
    }
    if (KeyCode == 86 || (KeyCode == 33 && shiftOnly)) {
        if (file) ctlButton3_Click(1);
        else if (at > 0) {
            select(at - 1);
            Pump();
        }
        return;
    }
    if (KeyCode == 77 || (KeyCode == 34 && shiftOnly)) {
        if (file) ctlButton3_Click(5);
        else if (at >= 0 && at < n - 1) {
            select(at + 1);
            Pump();
        }
        return;
    }
    if (KeyCode == 66 || KeyCode == 33) {
        if (file) ctlButton3_Click(2);
        else if (at >= 0) {
            Pump();
            select(at == 0 ? n - 1 : at - 1);
        }
        return;
    }
    if (KeyCode == 78 || KeyCode == 34) {
        if (file) ctlButton3_Click(4);
        else if (at >= 0) {
            Pump();
            select(at >= n - 1 ? 0 : at + 1);
        }
        return;
    }
}
