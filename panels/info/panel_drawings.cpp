/*
 * Turns theme style, page facts and sizes into plain records of colours, rectangles and texts, and
 * paints nothing itself. The style number picks the branch, with each function testing the styles
 * it treats apart and giving the rest a default. Title records come back in painting order, so a
 * later one lies over an earlier one.
 */
#include "panels/info/panel_drawings.h"

#include "app/colour_routines.h"
#include "platform/draw/drawing_routines.h"
#include "platform/runtime/vb.h"
#include "theme/algae_params.h"

namespace vyx::panels::info {

ListLook LeftListLook(std::int32_t ts, const modMain::ThemeColorSet& c) {
    ListLook l;
    if (ts == 25 || ts == 26) l.BackColor = 0x0F0F0F;
    else if (ts == 27) l.BackColor = controls::BlendColors(c.ThemeBaseColor, 0, 0.75f);
    else l.BackColor = c.ThemeBaseColor;
    // The packed number is compared as a whole, so the highest byte weighs most: 0x0F0F0F is
    // 986895, below 8388608, and takes the 0.7 branch.
    l.ForeColor = modMain::AdjustBrightness(l.BackColor, l.BackColor > 8388608 ? -4.8f : 0.7f);
    l.ItemColorPressed = modMain::AdjustBrightness(l.BackColor, -0.15f);
    l.GridLineColor = modMain::AdjustBrightness(l.BackColor, -0.05f);
    return l;
}

BackgroundDressing BackgroundOf(std::int32_t ts, const modMain::ThemeColorSet& c, int w, int h) {
    BackgroundDressing d;
    switch (ts) {
        case 10:
            d.How = BackgroundDressing::Kind::Veil;
            d.Veil.Box = {0, 0, w, h};
            d.Veil.BrushType = 1;
            d.Veil.GradientMode = 1;
            // Equal colours and alphas make a flat layer; 230 of 255 lets about a tenth of what
            // lies beneath show through.
            d.Veil.StartColor = d.Veil.EndColor = c.ThemeBackColor;
            d.Veil.AlphaStart = d.Veil.AlphaEnd = 230;
            break;
        case 15:
            d.How = BackgroundDressing::Kind::Blur;
            d.BlurX = d.BlurY = 5;
            break;
        case 25:
        case 26:
            d.How = BackgroundDressing::Kind::GeneratedBlur;
            d.BlurX = d.BlurY = 10;
            d.Generator = modAlgae::InfoPanelBackgroundParams(w, h, c, ts, true);
            break;
        case 27:
            d.How = BackgroundDressing::Kind::Generated;
            d.Generator = modAlgae::InfoPanelBackgroundParams(w, h, c, ts, false);
            break;
        default:
            d.How = BackgroundDressing::Kind::Blur;
            d.BlurX = d.BlurY = 30;
    }
    return d;
}

namespace {

TextDrawing Text(const std::string& text, PanelRect box, const std::string& font, double size, int style,
                 std::int32_t colour, int alpha, int alignment) {
    TextDrawing t;
    t.Text = text;
    t.Box = box;
    t.FontName = font;
    t.FontSize = size;
    t.FontStyle = style;
    t.GradientMode = 1;
    t.Color1 = t.Color2 = colour;
    t.Alpha1 = t.Alpha2 = alpha;
    t.Outline = 0;
    t.ShowShadow = false;
    t.Alignment = alignment;
    return t;
}

}  // namespace

std::vector<TitleOp> TitleDrawings(const PageFacts& f, int page, std::int32_t ts, std::int32_t back, std::int32_t fore,
                                   std::int32_t tag, int w, int h, const std::string& font) {
    std::vector<TitleOp> ops;
    if (ts == 27) {
        // Pages 1, 2, 3 and 13 set their texts top left, the others bottom left.
        const int a = (page == 1 || page == 2 || page == 3 || page == 13) ? 7 : 1;
        ops.push_back({std::nullopt, Text(f.Title, {0, 0, w, h}, font, 96, 0, fore, 15, a)});
        // The word in the back colour, one pixel right and down of the next copy; it must come
        // first or it would cover the fore-coloured one.
        ops.push_back({std::nullopt, Text(f.Word, {76, 46, w - 74, h - 44}, font, 28, 0, back, 255, a)});
        ops.push_back({std::nullopt, Text(f.Word, {75, 45, w - 75, h - 45}, font, 28, 0, fore, 255, a)});
        return ops;
    }
    if (ts != 10) {
        RectangleDrawing band;
        // The band runs from clear at its top to alpha 120 at the lower edge; with h = 600 it
        // starts at 480.
        band.Box = {0, h - 120, w, h};
        band.BrushType = 3;
        band.GradientMode = 1;
        band.StartColor = band.EndColor = tag;
        band.AlphaStart = 0;
        band.AlphaEnd = 120;
        ops.push_back({band, std::nullopt});
    }
    ops.push_back({std::nullopt, Text(f.Word, {0, 0, w, h}, font, 120, 1, fore, 15, 3)});
    ops.push_back({std::nullopt, Text(f.Title, {30, 15, w - 30, h - 15}, font, 28, 0, fore, 180, 3)});
    return ops;
}

// Falls as alpha rises: 0 gives 255, 100 gives 255 - 70 = 185.
int FadeLevel(int alpha) { return 255 - vb::CLng(alpha * 0.7); }

}  // namespace vyx::panels::info
