// The editor following the playback, the clicks on the line list and on the
// player's picture, the save buttons following the line count, the option
// rows, and the key preview.
#include "app/file_routines.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_system.h"
#include "subtitlecreation/frm_create_subtitle.h"
#include "subtitlecreation/line_edits.h"

namespace {
namespace ui = vyx::platform::ui;
namespace se = vyx::subtitleedit;
}  // namespace

class frmCreateSubtitle::PlayerAdapter : public se::FollowPlayer {
public:
    explicit PlayerAdapter(frmCreateSubtitle& f) : f_(f) {}
    double Position() override { return f_.ctlDSPlayer1->Position(); }
    void SetPosition(double s) override { f_.ctlDSPlayer1->SetPosition(s); }
    void SetTagStart(double s) override { f_.ctlDSPlayer1->SetSetTagStart(s); }
    void SetTagEnd(double s) override { f_.ctlDSPlayer1->SetSetTagEnd(s); }
    void SetRefresh(bool on) override { f_.ctlDSPlayer1->SetRefresh(on); }
    void CloseFile() override { f_.ctlDSPlayer1->CloseFile(); }
    void SetPause(bool on) override { f_.ctlDSPlayer1->SetPause(on); }
    bool OpenFile(const std::string& path) override { return f_.ctlDSPlayer1->OpenFile(path); }
    void Play() override { f_.ctlDSPlayer1->Play(); }
    void SetFocus() override { f_.FocusPlayer(); }

private:
    frmCreateSubtitle& f_;
};

class frmCreateSubtitle::LinesAdapter : public se::FollowLines {
public:
    explicit LinesAdapter(frmCreateSubtitle& f) : f_(f) {}
    std::int32_t ListCount() override { return f_.ctlListbox1->ListCount(); }
    std::int32_t ListIndex() override { return f_.ctlListbox1->ListIndex(); }
    void SetListIndex(std::int32_t i) override { f_.ctlListbox1->SetListIndex(i); }
    se::SubtitleLine Line(std::int32_t i) override { return {f_.ctlListbox1->TitleText(i), f_.ctlListbox1->List(i)}; }
    std::vector<se::SubtitleLine> Lines() override { return f_.Lines(); }
    void FillBars(const se::SubtitleLine& line) override { f_.FillBarsFromLine(line); }
    std::string PlayModeWord() override { return f_.ctlListbox2->ListFromKey("SubtitleEditPlayType"); }
    std::string MediaFile() override { return f_.editorMediaFile_; }
    void DecoderMissing() override { f_.DecoderMissing(); }
    void PumpMessages() override { f_.Pump(); }

private:
    frmCreateSubtitle& f_;
};

void frmCreateSubtitle::PlayerStatusReport(double position, double duration) {
    try {
        if (!ctlListbox1 || !ctlListbox2 || !ctlDSPlayer1) return;
        if (!follower_) {
            followPlayer_ = std::make_unique<PlayerAdapter>(*this);
            followLines_ = std::make_unique<LinesAdapter>(*this);
            follower_ = std::make_unique<se::PlaybackFollower>(*followPlayer_, *followLines_);
        }
        follower_->OnPlayStatus(position, duration);
    } catch (...) {
    }
}

void frmCreateSubtitle::LineListMouseMove(float x) {
    try {
        Listbox& l = *ctlListbox1;
        if (x >= static_cast<float>(l.TitleWidth()) || l.TitleStyle() <= 0) {
            if (auto* sys = ui::CurrentSystem()) sys->SetCursor(ui::IDC_HAND);
        }
    } catch (...) {
    }
}

void frmCreateSubtitle::LineListMouseUp(float x, std::int32_t index) {
    try {
        Listbox& l = *ctlListbox1;
        if (l.ListIndex() < 0 || index != l.ListIndex()) return;
        if (x < static_cast<float>(l.TitleWidth()) && l.TitleStyle() > 0) return;
        StartMediaWhenIdle();
        if (index >= l.ListCount()) return;
        l.SetListIndex(index);
        SetTagRange(SelectedLine(), true);
        FillBarsFromLine(SelectedLine());
    } catch (...) {
    }
}

// A click on the player's picture (not its status bar) while media is open
// switches the bar between its large look with the status text and without.
void frmCreateSubtitle::PlayerMouseUp(float y) {
    try {
        Player& pl = *ctlDSPlayer1;
        auto* sys = ui::CurrentSystem();
        if (!sys) return;
        const int line = sys->RectInParent(pl.hWnd()).Height() - pl.StatusBarHeight();
        if (!(y < static_cast<float>(line))) return;
        if (pl.Status() != 1 && pl.Status() != 2) return;
        pl.SetModeStyle(pl.ModeStyle() == 3 ? 2 : 3);
    } catch (...) {
    }
}

void frmCreateSubtitle::LineListItemChange(std::int32_t count) {
    if (fillingLines_) return;
    try {
        for (int i : {5, 6}) {
            if (Button* b = ctlButton1[i]) b->SetEnabled(count > 0);
        }
    } catch (...) {
    }
}

void frmCreateSubtitle::OptionValueChange(std::int32_t index) {
    try {
        const std::string key = ctlListbox2->ListKey(index);
        if (key.empty()) return;
        StoreSetting(key.c_str(), ctlListbox2->ListFromKey(key));
    } catch (...) {
    }
}

// Keys reach the window's handler before the focused control, as with key
// preview: the form and every control window are hooked. The in-place
// editors of the bars and lists are windows of their own and not hooked, so
// what is typed there stays there.
void frmCreateSubtitle::InstallKeyPreview() {
    auto* sys = ui::CurrentSystem();
    if (!sys) return;
    auto hook = [this](ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l, const ui::NextProc& next) -> ui::LResult {
        if (m == ui::WM_KEYDOWN) {
            auto* s = ui::CurrentSystem();
            int shift = 0;
            if (s) {
                if (s->GetKeyState(ui::VK_SHIFT) & 0x8000) shift |= 1;
                if (s->GetKeyState(ui::VK_CONTROL) & 0x8000) shift |= 2;
                if (s->GetKeyState(ui::VK_MENU) & 0x8000) shift |= 4;
            }
            FormKeyDown(static_cast<int>(w), shift);
            // The key goes on to the focused control, unless it closed the window.
            if (!Loaded()) return 0;
        }
        return next(h, m, w, l);
    };
    std::vector<ui::Hwnd> windows{hWnd()};
    for (vyx::platform::ui::UserControl* c : Controls()) {
        if (c && c->hWnd()) windows.push_back(c->hWnd());
    }
    for (ui::Hwnd h : windows) keyHooks_.push_back(sys->AddHook(h, hook));
}
