/*
 * Puts the real player and frame controls behind the interfaces the panel pages work with, and
 * leads the controls' events to those pages. ApplyLook and the Move methods pass the pages' wishes
 * down, rounding exact places to whole pixels. The connecting functions go the other way: their
 * handlers hold a plain pointer to the panel and ask it for the view at each event. The panel must
 * therefore outlive the connections.
 */
#include "panels/info/ds_panel_player.h"

#include <cmath>

#include "panels/info/compare_page.h"
#include "panels/info/crop_page.h"
#include "panels/info/panel_surface.h"
#include "platform/ui/window_system.h"

namespace vyx::panels::info {
namespace {

// Halves round away from zero: 45.5 becomes 46 and -0.5 becomes -1.
int Whole(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

void DsPanelPlayer::ApplyLook(const PanelPlayerLook& look) {
    controls::player::ctlDSPlayer& p = player_;
    // Starts from the player's present font, so an empty name in the look keeps the present one.
    platform::ui::FontObject font = p.Font();
    if (!look.FontName.empty()) font.Name = look.FontName;
    font.Size = look.FontSize;
    p.SetFont(font);
    p.SetCaption(look.Caption);
    p.SetOLEDropMode(look.OLEDropMode);
    p.SetModeStyle(look.ModeStyle);
    p.SetShowBorder(look.ShowBorder);
    p.SetShowEffect(look.ShowEffect);
    p.SetMoveParent(look.MoveParent);
    p.SetDefaultImageBackStyle(look.DefaultImageBackStyle);
    // The lent settings are read at this moment; a later change in the main player arrives only
    // with the next ApplyLook.
    if (main_) {
        p.SetImageTransEffects(main_->ImageTransEffects());
        p.SetEffectSpeed(main_->EffectSpeed());
        p.SetControlSystemVolume(main_->ControlSystemVolume());
    }
    p.SetRepeat(look.Repeat);
    p.SetSetTagEnabled(look.SetTagEnabled);
    if (main_) p.SetSubtitleTimeOffset(main_->SubtitleTimeOffset());
    // Without a main player the look's own aspect applies, even when the page asked for the main
    // player's.
    p.SetAspect(look.AspectFromMainPlayer && main_ ? main_->Aspect() : look.Aspect);
    if (main_) {
        p.SetTimeJumpValue(main_->TimeJumpValue());
        p.SetShowFFT(main_->ShowFFT());
        p.SetZoomText(main_->ZoomText());
    }
    p.SetStatusBarSubtitleSupported(look.StatusBarSubtitleSupported);
    p.SetStatusBarHeight(look.StatusBarHeight);
    if (main_) p.SetAllowLoadSubtitle(main_->AllowLoadSubtitle());
    p.SetAllowChangeStatusBarMode(look.AllowChangeStatusBarMode);
    p.SetUseGDIPlus(look.UseGDIPlus);
    if (main_) p.SetTransparentStatusBar(main_->TransparentStatusBar());
    p.SetStyle(look.Style);
    p.SetBackColor(look.BackColor);
    p.SetBarColor(look.BarColor);
    p.SetBorderColor(look.BorderColor);
    p.SetForeColor(look.ForeColor);
    p.SetTransparent(static_cast<std::uint8_t>(look.Transparent));
    p.SetTransparentBack(look.TransparentBack);
}

// The window takes whole pixels; the pages keep the exact place.
void DsPanelPlayer::Move(const PanelPlace& r) {
    // At least one pixel each way, since the layouts can give zero or negative sizes in a small
    // window.
    player_.MovePixels(Whole(r.Left), Whole(r.Top), std::max(1, Whole(r.Width)), std::max(1, Whole(r.Height)));
}

void CustomFramePanelFrame::SetFrameBackType(std::int32_t v) {
    frame_.SetFrameBackType(v);
    platform::ui::WindowSystem* sys = platform::ui::WindowSystem::Current();
    const platform::ui::Hwnd h = frame_.hWnd();
    // Without a window there is no style to change; only the control's own back type has been set.
    if (!sys || !h) return;
    const std::uint32_t ex = sys->GetWindowLong(h, platform::ui::GWL_EXSTYLE);
    // Type 0 adds the pass-through bit and any other type removes it; the remaining style bits
    // stay as they are.
    const std::uint32_t through = v == 0 ? ex | platform::ui::WS_EX_TRANSPARENT : ex & ~platform::ui::WS_EX_TRANSPARENT;
    if (through != ex) sys->SetWindowLong(h, platform::ui::GWL_EXSTYLE, through);
}

void CustomFramePanelFrame::Move(const PanelPlace& r) {
    // The empty frame at the start of a drag becomes one pixel by one here, while panel.Crop still
    // holds 0.
    frame_.MovePixels(Whole(r.Left), Whole(r.Top), std::max(1, Whole(r.Width)), std::max(1, Whole(r.Height)));
}

// The handlers are connected regardless of the page shown; the compare and crop functions check
// the page themselves.
void ConnectPanelPlayer(controls::player::ctlDSPlayer& player, int number, InfoPanel& panel) {
    InfoPanel* p = &panel;
    player.Click.Connect([p, number] { CompareClick(p->View(), number); });
    player.OLEDragDrop.Connect([p, number](controls::player::DataObject& data, std::int32_t&, std::int16_t,
                                           std::int16_t, float, float) {
        // Data that does not offer format 15 is ignored.
        if (data.GetFormat(15)) CompareDrop(p->View(), number, data.Files);
    });
    player.Opened.Connect([p, number] { CompareOpened(p->View(), number); });
    player.PlayStatus.Connect(
        [p, number](double position, double, std::int32_t, double, double) {
            ComparePlayStatus(p->View(), number, position);
        });
    // The crop page uses player 2 alone, so player 3 gets no pointer handlers.
    if (number != 2) return;
    player.MouseDown.Connect(
        [p](std::int16_t button, std::int16_t, float x, float y) { CropMouseDown(*p, p->View(), button, x, y); });
    player.MouseMove.Connect(
        [p](std::int16_t button, std::int16_t, float x, float y) { CropMouseMove(*p, p->View(), button, x, y); });
    player.MouseUp.Connect(
        [p](std::int16_t button, std::int16_t, float x, float y) { CropMouseUp(*p, p->View(), button, x, y); });
}

void ConnectCropSideButtons(PanelSurface& surface, InfoPanel& panel) {
    for (int i = 0; i < 4; ++i) {
        controls::ctlButton* b = &surface.PageButton(i);
        InfoPanel* p = &panel;
        // `i` is also the row in the crop page's side table, so buttons 0 to 3 must keep that
        // order. The caption is read when the event comes, not when it is connected.
        b->SelectedChange.Connect([p, b, i] { CropSideChosen(*p, p->View(), i, b->Caption()); });
    }
}

}  // namespace vyx::panels::info
