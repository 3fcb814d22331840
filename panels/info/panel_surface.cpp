/*
 * Carries out the panel's records on a picture control with six buttons that covers a form. Create
 * builds and owns these controls, while Attach borrows existing ones; one of them must have
 * succeeded before the panel or its buttons are used. Drawing goes to an off-screen background
 * first: a window is printed into it, a snapshot can keep that state, and dressing, rectangles and
 * texts change it. Blend then mixes the background into the panel's canvas, and KeepImage makes
 * the canvas the panel's picture. The drawing calls do nothing while there is no background.
 */
#include "panels/info/panel_surface.h"

#include <algorithm>

#include "platform/draw/drawing_routines.h"
#include "panels/info/info_panel.h"
#include "platform/ui/surface_dc.h"
#include "platform/ui/window_system.h"
#include "theme/algae_background.h"

namespace vyx::panels::info {
namespace {

namespace draw = platform::draw;
namespace ui = platform::ui;

// A copy of a device context's pixels as a window surface.
std::shared_ptr<ui::Surface> SurfaceOf(draw::DeviceContext& dc) {
    auto s = std::make_shared<ui::Surface>(dc.Width(), dc.Height());
    ui::SurfaceDC target;
    // Without a context for the new surface, it is returned with no pixels copied.
    if (draw::DeviceContext* out = target.For(s.get()))
        out->BitBlt(0, 0, dc.Width(), dc.Height(), &dc, 0, 0, draw::rop::SrcCopy);
    return s;
}

}  // namespace

PanelSurface::PanelSurface() = default;
PanelSurface::~PanelSurface() = default;

// Returns false at the first control that cannot be created; those built before it stay held, so
// the surface is ready for use only after true.
bool PanelSurface::Create(ui::Form& form) {
    form_ = &form;
    top_ = 0;
    ownPanel_ = std::make_unique<ui::UserControl>("VyxPictureBox");
    // The other methods go through panel_, whether the control was built here or handed to Attach;
    // ownPanel_ only keeps it alive.
    panel_ = ownPanel_.get();
    if (!panel_->Create(form.hWnd(), &form, "picInfo", 0, 0, static_cast<float>(form.ScaleWidth()),
                        static_cast<float>(form.ScaleHeight())))
        return false;
    panel_->SetAutoRedraw(true);
    // FinishedFilesPageShown reads the page number back from this tag.
    panel_->SetTag("0");
    panel_->SetVisible(false);
    for (int i = 0; i < 6; ++i) {
        auto b = std::make_unique<controls::ctlButton>();
        b->Ambient().UserMode = true;
        if (!b->Create(panel_->hWnd(), &form, "ctlButton10", 0, 0, 120, 32, i)) return false;
        b->Load({});
        b->SetVisible(false);
        // The plain pointer must be taken before the move below, which leaves b empty.
        buttons_[static_cast<std::size_t>(i)] = b.get();
        ownButtons_[static_cast<std::size_t>(i)] = std::move(b);
    }
    return true;
}

// Takes no ownership: the form, panel and buttons must outlive their use here. The null check runs
// before any member is set, so a refused call leaves the surface as it was.
bool PanelSurface::Attach(ui::Form& form, ui::UserControl& panel, const std::array<controls::ctlButton*, 6>& buttons,
                          int top) {
    for (controls::ctlButton* b : buttons)
        if (!b) return false;
    form_ = &form;
    top_ = std::max(0, top);
    panel_ = &panel;
    buttons_ = buttons;
    return true;
}

int PanelSurface::Width() const { return form_ ? std::max(0, form_->ScaleWidth()) : 0; }
// The strip of top_ pixels above the panel is left out: a form 600 high with top_ 40 gives 560,
// and one 30 high gives 0.
int PanelSurface::Height() const { return form_ ? std::max(0, form_->ScaleHeight() - top_) : 0; }

void PanelSurface::PlacePanel() {
    if (!form_) return;
    panel_->MovePixels(0, top_, Width(), Height());
    // Raised after placing, since other controls on the form could otherwise cover the panel.
    if (ui::WindowSystem* sys = ui::WindowSystem::Current()) sys->BringWindowToTop(panel_->hWnd());
}

void PanelSurface::ApplyButton(int index, const PageButtonModel& m) {
    controls::ctlButton& b = PageButton(index);
    // Refresh is off while the properties change and gets the model's own value as the last step,
    // so a model with Refresh false leaves it off.
    b.SetRefresh(false);
    platform::ui::FontObject font = b.Font();
    // An empty name keeps the button's present font; the size is replaced either way.
    if (!m.FontName.empty()) font.Name = m.FontName;
    font.Size = static_cast<float>(m.FontSize);
    b.SetFont(font);
    b.SetStyle(m.Style);
    b.SetBackColor(static_cast<std::uint32_t>(m.BackColor));
    b.SetForeColor(static_cast<std::uint32_t>(m.ForeColor));
    b.SetThemeColor(-1, m.ThemeColor);
    b.SetProgressColor(static_cast<std::uint32_t>(m.ProgressColor));
    b.SetIconSize(32);
    b.SetShowCorner(m.ShowCorner);
    b.SetShowBorder(m.ShowBorder);
    b.SetShowEffect(m.ShowEffect);
    b.SetShowLight(m.ShowLight);
    b.SetLightColor(static_cast<std::uint32_t>(m.LightColor));
    // Both transparencies must lie in 0 to 255, as the cast wraps: 256 would arrive as 0.
    b.SetTransparent(static_cast<std::uint8_t>(m.Transparent));
    b.SetTransparentHover(static_cast<std::uint8_t>(m.TransparentHover));
    b.SetTransparentBack(false);
    // Most page buttons are commands; the finished-files page's transfer
    // folder is a folder picker and the crop page's sides are drop-downs.
    b.SetMode(m.Mode);
    b.SetTitle(m.Title);
    b.SetTitleWidth(m.TitleWidth);
    b.SetShowDropDownSymbol(m.ShowDropArrow ? 3 : 0);
    b.SetComboBoxItems(m.ComboBoxItems);
    b.SetCaptionNullText(m.EmptyCaptionText);
    b.SetMax(m.Max);
    b.SetValue(m.Value);
    b.SetUseGDIPlus(true);
    if (b.Caption() != m.Caption) b.SetCaption(m.Caption);
    b.SetTag(m.Tag);
    b.SetEnabled(m.Enabled);
    // A width or height of 0 means no place is given, and the button stays where it stands.
    if (m.Width > 0 && m.Height > 0) b.MovePixels(m.Left, m.Top, m.Width, m.Height);
    b.SetVisible(m.Visible);
    b.SetRefresh(m.Refresh);
}

void PanelSurface::NewBackground() {
    background_.reset();
    if (!form_) return;
    // At least 1 by 1, so a form without client area still gets a bitmap to draw on.
    const int w = std::max(1, Width()), h = std::max(1, Height());
    background_ = std::make_unique<draw::DeviceContext>(draw::DeviceContext::CreateCompatibleBitmap(w, h));
}

// The snapshot is a separate copy and outlives the background, so ShowSnapshot still works after
// this.
void PanelSurface::ReleaseBackground() { background_.reset(); }

void PanelSurface::PrintIntoBackground(ui::Hwnd window) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys || !background_) return;
    // Held in a local because the source context below reads from its address until the copy is
    // done.
    ui::Surface shown = sys->Compose(window);
    ui::SurfaceDC source;
    if (draw::DeviceContext* dc = source.For(&shown))
        background_->BitBlt(0, 0, shown.Width(), shown.Height(), dc, 0, 0, draw::rop::SrcCopy);
}

void PanelSurface::TakeSnapshot() {
    // Copies the pixels, so later drawing on the background leaves the snapshot alone. With no
    // background the previous snapshot stays.
    if (background_) snapshot_ = SurfaceOf(*background_);
}

void PanelSurface::ShowSnapshot() {
    // The panel gets a copy of its own, which keeps snapshot_ unchanged as the source for a later
    // blur.
    if (snapshot_) panel_->SetPicture(std::make_shared<ui::Surface>(*snapshot_));
}

void PanelSurface::Dress(const BackgroundDressing& how) {
    if (!background_) return;
    switch (how.How) {
        case BackgroundDressing::Kind::Veil: DrawRectangle(how.Veil); break;
        case BackgroundDressing::Kind::Blur:
            // Reads the snapshot and writes the background, so TakeSnapshot has to run first.
            // Without a snapshot or a Blur function the background keeps its pixels.
            if (Blur && snapshot_) Blur(*snapshot_, *background_, how.BlurX, how.BlurY);
            break;
        case BackgroundDressing::Kind::GeneratedBlur:
        case BackgroundDressing::Kind::Generated: {
            // Both generated kinds take this path and differ only by the generator's parameters;
            // the picture is rendered over the full bitmap. If none is made, the background stays
            // as it was.
            draw::PicturePtr picture;
            modAlgae::DrawAlgaeBackground(picture, how.Generator);
            if (picture) picture->Render(*background_, 0, 0, background_->Width(), background_->Height());
            break;
        }
    }
}

void PanelSurface::DrawRectangle(const RectangleDrawing& r) {
    if (!background_) return;
    controls::DrawRectangleToHDC(*background_, static_cast<float>(r.Box.Left), static_cast<float>(r.Box.Top),
                                 static_cast<float>(r.Box.Right), static_cast<float>(r.Box.Bottom), r.BrushType,
                                 nullptr, static_cast<float>(r.PenWidth), r.PenType,
                                 static_cast<std::uint32_t>(r.StartColor), static_cast<std::uint32_t>(r.EndColor),
                                 static_cast<std::uint32_t>(r.BorderColor), static_cast<std::uint32_t>(r.BorderColor3D),
                                 static_cast<std::int16_t>(r.Radii[0]), static_cast<std::int16_t>(r.Radii[1]),
                                 static_cast<std::int16_t>(r.Radii[2]), static_cast<std::int16_t>(r.Radii[3]),
                                 r.GradientMode, static_cast<std::uint8_t>(r.AlphaStart),
                                 static_cast<std::uint8_t>(r.AlphaEnd), static_cast<std::uint8_t>(r.AlphaBorder),
                                 static_cast<std::uint8_t>(r.AlphaBorder3D));
}

void PanelSurface::DrawText(const TextDrawing& t) {
    if (!background_) return;
    // The engine takes the style by pointer, so it gets a local copy rather than the const
    // record's field.
    std::int32_t style = t.FontStyle;
    controls::DrawTextGDIP(*background_, t.Text, static_cast<float>(t.Box.Left), static_cast<float>(t.Box.Top),
                           static_cast<float>(t.Box.Right), static_cast<float>(t.Box.Bottom), t.FontName,
                           static_cast<float>(t.FontSize), &style, t.GradientMode,
                           static_cast<std::uint32_t>(t.Color1), static_cast<std::uint32_t>(t.Color2),
                           static_cast<std::uint32_t>(t.OutlineColor), static_cast<std::uint32_t>(t.ShadowColor),
                           static_cast<std::uint8_t>(t.Alpha1), static_cast<std::uint8_t>(t.Alpha2),
                           static_cast<std::uint8_t>(t.OutlineAlpha), static_cast<std::uint8_t>(t.ShadowAlpha),
                           static_cast<float>(t.Outline), t.ShowShadow, t.Alignment);
}

// Mixes the background into whatever the canvas holds at that moment: at alpha 128, a background
// value of 200 over 0 gives about 100. At 255 the background replaces it.
void PanelSurface::Blend(int alpha) {
    draw::DeviceContext* canvas = panel_->CanvasDC();
    if (!canvas || !background_) return;
    // Only the area common to both is blended, at equal size on both sides, so nothing is
    // stretched when the form was resized after the background was made.
    const int w = std::min(canvas->Width(), background_->Width());
    const int h = std::min(canvas->Height(), background_->Height());
    draw::BlendFunction blend;
    // Clamped before the cast, so 300 becomes 255 instead of wrapping to 44.
    blend.sourceConstantAlpha = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
    canvas->AlphaBlend(0, 0, w, h, *background_, 0, 0, w, h, blend);
    panel_->Refresh();
}

void PanelSurface::KeepImage() {
    // The canvas is copied first, so the panel's picture does not share pixels with the canvas it
    // is drawn on.
    if (draw::DeviceContext* canvas = panel_->CanvasDC()) panel_->SetPicture(SurfaceOf(*canvas));
}

bool PanelCopyProgress::FinishedFilesPageShown() {
    // Visibility is tested as well because the tag alone can still name page 12 while the panel is
    // hidden.
    return surface_.Panel().Visible() && PageNumberOf(surface_.Panel().Tag()) == 12;
}

}  // namespace vyx::panels::info
