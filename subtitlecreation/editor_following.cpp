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

// Key preview: every key pressed while the window or any window inside it
// has the focus (an in-place editor of a bar or a list too) reaches the
// window's handler first, and then goes on to the focused window as usual.
void frmCreateSubtitle::InstallKeyPreview() {
    auto* sys = ui::CurrentSystem();
    if (!sys) return;
    sys->SetKeyPreview(hWnd(), [this](ui::MessageId m, int vk, int shift) {
        if (m != ui::WM_KEYDOWN) return;
        // An open menu (it holds the pointer from a window of its own) takes
        // its keys alone: the Esc that closes it closes nothing else.
        auto* s = ui::CurrentSystem();
        const ui::Hwnd capture = s ? s->GetCapture() : 0;
        if (capture != 0 && s->RootWindow(capture) != hWnd()) return;
        FormKeyDown(vk, shift);
    });
}
