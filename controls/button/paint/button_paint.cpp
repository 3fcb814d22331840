// DrawButton: one state picture, layer after layer; the colours of a state,
// the faces read from the band tables, the progress fill and style 24.
#include <algorithm>
#include <cmath>

#include "controls/button/ctl_button.h"
#include "controls/button/paint/button_face_bands.h"
#include "platform/draw/device_context.h"
#include "platform/draw/visual_styles.h"
#include "platform/runtime/vb.h"

namespace vyx::controls {

namespace draw = platform::draw;

// Paints one picture of the button for a given State, back to front. DrawButton asks DrawsFace
// whether there is a face or only the parent's background, lets DrawFace lay the bands or the
// themed part, and puts icon, glyph, texts and drop-down symbol on top. ColoursOf supplies the
// colours, with disabled winning over status bar mode and that over State. FillChange answers how
// much of the picture a new progress value alters without painting; it repeats DrawFace's choice
// of bands and widths, so the two must change together.
ctlButton::StateColours ctlButton::ColoursOf(std::int32_t State) const {
    if (!Enabled_) return {BackColorDisable_, FadeColorDisable_, BorderColorDisable_, ForeColorDisable_};
    if (State == 0 || Mode_ == ucModeStatusBar) return {BackColor_, FadeColor_, BorderColor_, ForeColor_};
    if (State == 1) return {BackColorHover_, FadeColorHover_, BorderColorHover_, ForeColorHover_};
    if (State == 2) return {BackColorPressed_, FadeColorPressed_, BorderColorPressed_, ForeColorPressed_};
    // A state above 2, such as the released state 3, keeps the resting colours but takes the hover
    // text colour.
    return {BackColor_, FadeColor_, BorderColor_, ForeColorHover_};
}

// With W = 200, value 25 and Max_ 100 the fill is 50 wide. No value means no fill, which differs
// from a width of 0: a tiny value that rounds to 0 still makes DrawFace draw the progress bands of
// fixed width.
std::optional<std::int32_t> ctlButton::ProgressWidthAt(std::int32_t W, double value) const {
    // Written as negations so that NaN is refused along with zero and negative numbers.
    if (!(value > 0) || !(Max_ > 0)) return std::nullopt;
    const double p = static_cast<double>(static_cast<float>(W)) * (value / Max_);
    // Keeps the product within what a 32-bit integer holds before it is converted.
    if (!std::isfinite(p) || std::fabs(p) > 1e9) return std::nullopt;
    return vb::CLng(p);
}

namespace {

// A coordinate is a share of the width plus a share of the height plus a constant: ofW 1, ofH 0
// and plus -2 give 98 at W = 100. The sum is rounded once, at the end.
std::int32_t At(const paint::Coord& c, std::int32_t W, std::int32_t H) {
    return vb::CLng(c.ofW * static_cast<float>(W) + c.ofH * static_cast<float>(H) + c.plus);
}

}  // namespace

bool ctlButton::DrawsFace(std::int32_t State) const {
    return (State != 0 && Enabled_ && Mode_ != ucModeStatusBar) || !TransparentBack_;
}

// An empty region means the picture stays the same; no value means the change can't be confined to
// a region. Going from 25 to 50 of 100 at W = 200 gives narrow 50 and wide 100.
std::optional<draw::Region> ctlButton::FillChange(std::int32_t State, double from, double to) const {
    const std::int32_t W = ScaleWidth(), H = ScaleHeight();
    draw::Region changed;
    const paint::FaceKind kind = paint::FaceKindOf(Style_);
    if (!DrawsFace(State) || kind == paint::FaceKind::None) return changed;
    const std::optional<std::int32_t> was = ProgressWidthAt(W, from), now = ProgressWidthAt(W, to);
    // Two missing fills compare equal, but a missing fill and one of width 0 don't, since bands of
    // fixed width come and go with the fill.
    if (was == now) return changed;
    if (ClipCutsSeeThroughShapes(State)) return std::nullopt;
    const std::int32_t narrow = std::min(was.value_or(0), now.value_or(0));
    const std::int32_t wide = std::max(was.value_or(0), now.value_or(0));
    // The themed fill is drawn in the rectangle of its width.
    if (kind == paint::FaceKind::VisualStyle) return draw::Region::FromRect(0, 0, wide, H);
    const paint::FaceRecipe recipe = paint::FaceOf(Style_);
    for (const paint::Band& b : recipe.progress.empty() ? recipe.face : recipe.progress) {
        const std::int32_t x = At(b.x, W, H), y = At(b.y, W, H), h = At(b.h, W, H);
        std::int32_t left = x, right = x;
        if (b.w.ofW == 0) {
            // A band of fixed width is there with any fill, the same each time.
            if (was.has_value() == now.has_value()) continue;
            right = x + At(b.w, W, H);
        } else {
            // Reaches to the wider of both fills, so a shrinking fill also uncovers the face it
            // leaves.
            right = x + wide;
            // A gradient down the rows keeps the columns both widths share;
            // one across them (or a GDI+ brush) spreads over the new width.
            if (!UseGDIPlus_ && GradientColumnsAgree(narrow, wide, h, b.angle)) left = x + narrow;
        }
        if (left < right && h > 0) changed = changed.United(draw::Region::FromRect(left, y, right, y + h));
    }
    return changed;
}

// The light and the glyph's shadow.
bool ctlButton::ClipCutsSeeThroughShapes(std::int32_t State) const {
    return (Enabled_ && State != 0 && ShowLight_) || !IconText_.empty();
}

void ctlButton::DrawFace(draw::DeviceContext& dc, std::int32_t State, std::int32_t W, std::int32_t H) {
    const paint::FaceKind kind = paint::FaceKindOf(Style_);
    if (kind == paint::FaceKind::None) return;
    if (kind == paint::FaceKind::VisualStyle) {
        DrawVisualStyleFace(dc, State, W, H);
        return;
    }
    const paint::FaceRecipe recipe = paint::FaceOf(Style_);
    const StateColours c = ColoursOf(State);
    // B and F change meaning in a progress band, to ProgressColor_ and FadeColor_. That lets a
    // recipe without progress bands reuse its face bands for the fill.
    auto colour = [&](const paint::Term& t, bool progress) {
        std::uint32_t base = 0;
        switch (t.base) {
        case paint::Base::B: base = progress ? ProgressColor_ : c.back; break;
        case paint::Base::F: base = progress ? FadeColor_ : c.fade; break;
        case paint::Base::Back: base = BackColor_; break;
        case paint::Base::Fade: base = FadeColor_; break;
        case paint::Base::Progress: base = ProgressColor_; break;
        }
        return t.shifted ? ShiftColor(base, t.shift) : base;
    };
    auto draw = [&](const paint::Band& b, bool progress, std::int32_t P) {
        // In a progress band every width that follows W follows P.
        const std::int32_t w = progress && b.w.ofW != 0 ? P : At(b.w, W, H);
        DrawGradientRect(dc, At(b.x, W, H), At(b.y, W, H), w, At(b.h, W, H), b.angle, colour(b.c1, progress),
                         colour(b.c2, progress));
    };
    // Only an enabled button in state 3 outside status bar mode uses the released bands, and only
    // when the recipe has some.
    const bool ownReleased = Enabled_ && State == 3 && Mode_ != ucModeStatusBar && !recipe.released.empty();
    for (const paint::Band& b : ownReleased ? recipe.released : recipe.face) draw(b, false, 0);
    const std::optional<std::int32_t> P = ProgressWidth(W);
    if (!P) return;
    for (const paint::Band& b : recipe.progress.empty() ? recipe.face : recipe.progress) draw(b, true, *P);
}

void ctlButton::DrawVisualStyleFace(draw::DeviceContext& dc, std::int32_t State, std::int32_t W, std::int32_t H) {
    const bool header = Mode_ == ucModeStatusBar || Mode_ == ucModeStatusBarButton;
    const draw::ThemeHandle theme = draw::OpenThemeData(hWnd(), header ? "Header" : "Button");
    if (!theme) return;
    // Goes down before the theme part, which may have see-through pixels such as rounded corners.
    BlendParentBackground(dc, 255);
    // The value 5 survives only for an enabled button whose State is above 2, outside status bar
    // mode.
    int themeState = 5;
    if (!Enabled_) themeState = 4;
    else if (State == 0 || Mode_ == ucModeStatusBar) themeState = 1;
    else if (State == 1) themeState = 2;
    else if (State == 2) themeState = 3;
    draw::Rect r{0, 0, W, H};
    draw::DrawThemeBackground(theme, dc, 1, themeState, r, &r);
    if (const std::optional<std::int32_t> P = ProgressWidth(W)) {
        // The fill is the same part in state 2, squeezed into the width P and drawn over the full
        // face.
        r = draw::Rect{0, 0, *P, H};
        draw::DrawThemeBackground(theme, dc, 1, 2, r, &r);
    }
    draw::CloseThemeData(theme);
}

void ctlButton::DrawButton(draw::DeviceContext& hDC, std::int32_t State) {
    const std::int32_t W = ScaleWidth(), H = ScaleHeight();
    if (DrawsFace(State)) {
        DrawFace(hDC, State, W, H);
        if (Enabled_ && State != 0 && ShowLight_) DrawLightEllipse(hDC, State, LightColor_);
        const std::uint32_t border = ColoursOf(State).border;
        if (ShowSeparator_) DrawSeparators(hDC, border, W, H);
        DrawGrip(hDC);
        // The value 1 shows the inner line in every state; otherwise it belongs to one state, so 2
        // means state 0 and 3 means state 1.
        const bool inner = ShowInnerLine_ == 1 || ShowInnerLine_ == State + 2;
        if (Style_ != 24 && inner) DrawInnerLine(hDC, W, H);
        if (ShowBorder_ != 0 && Style_ != 24) DrawBorder(hDC, State, border, W, H);
        if (hasFocus_ && ShowFocus_ && Enabled_) hDC.DrawFocusRect(draw::Rect{3, 3, W - 3, H - 3});
        // Has to follow the face layers and precede the icon and texts, so that it works on the
        // face before those are drawn.
        ApplyTransparency(hDC, State);
    } else {
        CopyParentBackground(hDC, W, H);
    }
    if (Icon_) DrawIconPicture(hDC, State, H);
    if (!IconText_.empty()) DrawGlyph(hDC, State, W, H);
    if (!textsClipped_) DrawTexts(hDC, ColoursOf(State).text, W, H, Caption_);
    if (ShowDropDownSymbol_ >= 1 && ShowDropDownSymbol_ <= 3) DrawDropDownSymbol(hDC, W, H);
}

}  // namespace vyx::controls
