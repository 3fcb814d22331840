// The state colours: the Style presets, the recipes run by the BackColor
// setter, the theme tint and the setters that fill their companions.
#include "app/colour_routines.h"
#include "controls/button/button_rows.h"
#include "controls/button/button_styles.h"

namespace vyx::controls {

// The signed casts only change how the bits are read, so a colour passes through AdjustBrightness
// and back without a range check here. The sign of PercentInDecimal sets the direction of the
// shift.
std::uint32_t ctlButton::ShiftColor(std::uint32_t Color, float PercentInDecimal) const {
    return static_cast<std::uint32_t>(modMain::AdjustBrightness(static_cast<std::int32_t>(Color), PercentInDecimal));
}

// Fills fields only, without marking or redrawing, so SetStyle and SetBackColor must do both
// afterwards. BackColor_ must already hold the new base, because every derived colour starts from
// it. k counts only for the border of the Standard recipe.
void ctlButton::RunRecipe(ColourRecipe recipe, float k) {
    const std::uint32_t B = BackColor_;
    auto S = [this](std::uint32_t c, float f) { return ShiftColor(c, f); };
    switch (recipe) {
    case ColourRecipe::Standard:
    case ColourRecipe::Flat: {
        const bool flat = recipe == ColourRecipe::Flat;
        BackColorHover_ = flat ? B : S(B, 0.05f);
        BackColorPressed_ = flat ? B : S(B, -0.1f);
        BackColorDisable_ = flat ? B : S(B, 0.1f);
        LightColor_ = flat ? B : S(B, 0.5f);
        // The order matters from here: hover is shifted from this border colour, pressed from the
        // hover colour and disabled from the border again. Moving a line up would mix in a colour
        // of the previous style.
        BorderColor_ = S(B, flat ? -0.1f : k);
        BorderColorHover_ = S(BorderColor_, 0.05f);
        BorderColorPressed_ = S(BorderColorHover_, -0.2f);
        BorderColorDisable_ = S(BorderColor_, 0.1f);
        // The fade states build on FadeColor_, not on B, so it has to be set first. Flat gives all
        // four the same value, and a state change then shows no different fade.
        FadeColor_ = S(B, 0.1f);
        FadeColorHover_ = flat ? FadeColor_ : S(FadeColor_, 0.05f);
        FadeColorPressed_ = flat ? FadeColor_ : S(FadeColor_, -0.1f);
        FadeColorDisable_ = flat ? FadeColor_ : S(FadeColor_, 0.1f);
        ProgressColor_ = S(B, -0.2f);
        InnerLineColor_ = S(B, 0.5f);
        break;
    }
    case ColourRecipe::Dark:
        BackColorHover_ = S(B, 0.05f);
        BackColorPressed_ = S(B, -0.1f);
        // Dark keeps border, fade, light and disabled colours equal to the base, so only hover,
        // pressed, progress and the inner line stand out.
        BackColorDisable_ = LightColor_ = B;
        BorderColor_ = BorderColorHover_ = BorderColorPressed_ = BorderColorDisable_ = B;
        FadeColor_ = FadeColorHover_ = FadeColorPressed_ = FadeColorDisable_ = B;
        ProgressColor_ = S(B, -0.1f);
        InnerLineColor_ = S(B, 0.5f);
        break;
    }
}

namespace {
// The colours a recipe fills, in the order they are marked.
constexpr ButtonProp kDerived[] = {
    ButtonProp::BackColorHover,   ButtonProp::BackColorPressed,   ButtonProp::BackColorDisable,
    ButtonProp::LightColor,       ButtonProp::BorderColor,        ButtonProp::BorderColorHover,
    ButtonProp::BorderColorPressed, ButtonProp::BorderColorDisable, ButtonProp::FadeColor,
    ButtonProp::FadeColorHover,   ButtonProp::FadeColorPressed,   ButtonProp::FadeColorDisable,
    ButtonProp::ProgressColor,    ButtonProp::InnerLineColor,
};
}  // namespace

// There is no check for an unchanged value: setting the same style again puts the preset back over
// colours set by hand. BackColor_ is assigned directly and not through SetBackColor, so
// ForeColorDisable_ keeps its value.
void ctlButton::SetStyle(std::int32_t v) {
    const StylePreset& p = PresetOfStyle(v);
    Style_ = v;
    ShowBorder_ = p.showBorder;
    ShowCorner_ = p.showCorner;
    ForeColor_ = ForeColorHover_ = ForeColorPressed_ = p.textColour;
    BackColor_ = p.backColor;
    RunRecipe(p.recipe, p.borderFactor);
    for (ButtonProp q : {ButtonProp::Style, ButtonProp::ShowBorder, ButtonProp::ShowCorner, ButtonProp::ForeColor,
                         ButtonProp::ForeColorHover, ButtonProp::ForeColorPressed, ButtonProp::BackColor})
        Mark(q);
    // kDerived has to name the same fields RunRecipe writes; a colour added to the recipes needs
    // an entry there to be marked.
    for (ButtonProp q : kDerived) Mark(q);
    Redraw("Style", false, true);
}

// Overwrites border, fade and the other derived colours, so a caller who wants a border of its own
// sets BackColor first and BorderColor after it. The disabled text shift depends on v as a plain
// number: 65535 lies under the threshold and takes 0.25, 16777215 lies over it and takes -0.25.
void ctlButton::SetBackColor(std::uint32_t v) {
    if (v == BackColor_) return;
    BackColor_ = v;
    // Only the recipe and the border factor of the current style are used; the preset's own back
    // colour is left aside.
    const StylePreset& p = PresetOfStyle(Style_);
    RunRecipe(p.recipe, p.borderFactor);
    Mark(ButtonProp::BackColor);
    for (ButtonProp q : kDerived) Mark(q);
    // 8388608 is half of white, rounded to even.
    ForeColorDisable_ = ShiftColor(v, v > 8388608u ? -0.25f : 0.25f);
    Mark(ButtonProp::ForeColorDisable);
    Redraw("BackColor", true, true);
}

// Hover and pressed text follow the new colour, replacing values set separately. The disabled text
// colour stays, as it is derived from the back colour.
void ctlButton::SetForeColor(std::uint32_t v) {
    if (v == ForeColor_) return;
    ForeColor_ = ForeColorHover_ = ForeColorPressed_ = v;
    Mark(ButtonProp::ForeColor);
    Mark(ButtonProp::ForeColorHover);
    Mark(ButtonProp::ForeColorPressed);
    Redraw("ForeColor", true, true);
}

void ctlButton::SetBorderColor(std::uint32_t v) {
    if (v == BorderColor_) return;
    BorderColor_ = v;
    BorderColorHover_ = ShiftColor(v, 0.05f);
    // Pressed is shifted from the hover colour just computed, the same chain and factors as in the
    // Standard recipe.
    BorderColorPressed_ = ShiftColor(BorderColorHover_, -0.2f);
    BorderColorDisable_ = ShiftColor(v, 0.1f);
    InnerLineColor_ = ShiftColor(BackColor_, 0.5f);
    for (ButtonProp q : {ButtonProp::BorderColor, ButtonProp::BorderColorHover, ButtonProp::BorderColorPressed,
                         ButtonProp::BorderColorDisable, ButtonProp::InnerLineColor})
        Mark(q);
    Redraw("BorderColor", true, true);
}

// Tints the hover, pressed and progress colours from bColor while BackColor_ and BorderColor_ stay
// as they are. The light and fade colours are worked out anew from BackColor_.
void ctlButton::SetThemeColor(std::int32_t bThemeColor, std::int32_t bColor) {
    // Every caller passes -1 and a colour; without a colour there is nothing to tint with.
    if (bColor == -1) return;
    const std::uint32_t C = static_cast<std::uint32_t>(bColor);
    // Stores and marks in one step, so a later call can read a field set by an earlier one: the
    // three fade states depend on the FadeColor_ written just before them.
    auto set = [this](std::uint32_t& field, ButtonProp p, std::uint32_t value) {
        field = value;
        Mark(p);
    };
    set(BackColorHover_, ButtonProp::BackColorHover, ShiftColor(C, 0.05f));
    set(BackColorPressed_, ButtonProp::BackColorPressed, ShiftColor(C, -0.1f));
    set(LightColor_, ButtonProp::LightColor, ShiftColor(BackColor_, 0.5f));
    set(BorderColorHover_, ButtonProp::BorderColorHover, ShiftColor(C, -0.2f));
    set(BorderColorPressed_, ButtonProp::BorderColorPressed, ShiftColor(C, -0.3f));
    set(FadeColor_, ButtonProp::FadeColor, ShiftColor(BackColor_, 0.1f));
    set(FadeColorHover_, ButtonProp::FadeColorHover, ShiftColor(FadeColor_, 0.05f));
    set(FadeColorPressed_, ButtonProp::FadeColorPressed, ShiftColor(FadeColor_, -0.1f));
    set(FadeColorDisable_, ButtonProp::FadeColorDisable, ShiftColor(FadeColor_, 0.1f));
    set(ProgressColor_, ButtonProp::ProgressColor, ShiftColor(C, -0.2f));
    Redraw("SetThemeColor", true, true);
}

}  // namespace vyx::controls
