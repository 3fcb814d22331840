/*
 * Carries a property number from the theme pass to a concrete button, list or player, and reads
 * one back. A write enters through SetProperty, which picks the control class from the target's
 * kind; that class's switch then narrows the 64-bit value to what the setter takes and calls it. A
 * read takes the mirrored path through ReadProperty and widens the result to 64 bits again. The
 * code keeps no state of its own, so the controls hold the values. An unsupported property or an
 * empty target is reported in the return value, not thrown.
 */
#include "theme/theme_targets.h"

#include <algorithm>

#include "controls/button/ctl_button.h"
#include "controls/list/ctl_listbox.h"
#include "controls/player/ctl_ds_player.h"

namespace modCore::theme_recipes {
namespace {

using vyx::controls::ctlButton;
using vyx::controls::ctlListbox;
using vyx::controls::player::ctlDSPlayer;

// Keeps the low 32 bits, so a negative number wraps instead of failing: -1 becomes 4294967295.
std::uint32_t Colour(std::int64_t v) { return static_cast<std::uint32_t>(v); }
// Clamps before narrowing, because a bare cast to a byte would wrap: 256 would turn into 0, the
// opposite end of the range, whereas here it stays at 255. Likewise -5 gives 0.
std::uint8_t Level(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); }
// For codes, widths and other signed numbers. There is no clamp here, so the value has to fit 32
// bits to arrive unchanged.
std::int32_t Whole(std::int64_t v) { return static_cast<std::int32_t>(v); }

// Each case chooses the conversion as well as the setter: Colour for colours, Level for opacity
// bytes, Whole for signed numbers, and a test against 0 for switches, where -1 and 1 both mean on.
// A new property needs a case here and, if it is to be read back, one in ReadButton.
bool SetButton(ctlButton& b, Prop p, std::int64_t v) {
    switch (p) {
        case Prop::Refresh: b.SetRefresh(v != 0); return true;
        case Prop::Style: b.SetStyle(Whole(v)); return true;
        case Prop::BackColor: b.SetBackColor(Colour(v)); return true;
        case Prop::BackColorHover: b.SetBackColorHover(Colour(v)); return true;
        case Prop::ForeColor: b.SetForeColor(Colour(v)); return true;
        case Prop::ForeColorHover: b.SetForeColorHover(Colour(v)); return true;
        case Prop::ForeColorPressed: b.SetForeColorPressed(Colour(v)); return true;
        case Prop::FadeColor: b.SetFadeColor(Colour(v)); return true;
        case Prop::BorderColor: b.SetBorderColor(Colour(v)); return true;
        case Prop::ProgressColor: b.SetProgressColor(Colour(v)); return true;
        // Has no counterpart in ReadButton, so this property can be set on a button but reads back
        // as none.
        case Prop::ThemeColor: b.SetThemeColor(-1, Whole(v)); return true;
        case Prop::Transparent: b.SetTransparent(Level(v)); return true;
        case Prop::TransparentHover: b.SetTransparentHover(Level(v)); return true;
        // Despite the similar name this is an on/off switch, not a level like the two above: 128
        // and 1 have the same effect.
        case Prop::TransparentBack: b.SetTransparentBack(v != 0); return true;
        // Passed on as a number, unlike the border of lists and players, which is reduced to on or
        // off. A value of -1 therefore reaches the button as -1, not as true.
        case Prop::ShowBorder: b.SetShowBorder(Whole(v)); return true;
        case Prop::ShowCorner: b.SetShowCorner(v != 0); return true;
        case Prop::ShowLight: b.SetShowLight(v != 0); return true;
        case Prop::LightColor: b.SetLightColor(Colour(v)); return true;
        case Prop::ShowEffect: b.SetShowEffect(v != 0); return true;
        case Prop::CaptionEffects: b.SetCaptionEffects(Whole(v)); return true;
        case Prop::Mode: b.SetMode(Whole(v)); return true;
        case Prop::StatusBarResize: b.SetStatusBarResize(v != 0); return true;
        case Prop::Status: b.SetStatus(Whole(v)); return true;
        default: return false;
    }
}

// The getters' differing types all widen into one optional. A switch that is off comes back as an
// optional holding 0, which is not the same as an empty one, so test for presence before looking
// at the value.
std::optional<std::int64_t> ReadButton(const ctlButton& b, Prop p) {
    switch (p) {
        case Prop::Refresh: return b.Refresh();
        case Prop::Style: return b.Style();
        case Prop::BackColor: return b.BackColor();
        case Prop::BackColorHover: return b.BackColorHover();
        case Prop::ForeColor: return b.ForeColor();
        case Prop::ForeColorHover: return b.ForeColorHover();
        case Prop::ForeColorPressed: return b.ForeColorPressed();
        case Prop::FadeColor: return b.FadeColor();
        case Prop::BorderColor: return b.BorderColor();
        case Prop::ProgressColor: return b.ProgressColor();
        case Prop::Transparent: return b.Transparent();
        case Prop::TransparentHover: return b.TransparentHover();
        case Prop::TransparentBack: return b.TransparentBack();
        case Prop::ShowBorder: return b.ShowBorder();
        case Prop::ShowCorner: return b.ShowCorner();
        case Prop::ShowLight: return b.ShowLight();
        case Prop::LightColor: return b.LightColor();
        case Prop::ShowEffect: return b.ShowEffect();
        case Prop::CaptionEffects: return b.CaptionEffects();
        case Prop::Mode: return b.Mode();
        case Prop::StatusBarResize: return b.StatusBarResize();
        case Prop::Status: return b.Status();
        default: return std::nullopt;
    }
}

// Handles the grid, scroll and item properties that buttons and players refuse. Hover colours and
// the border colour fall to the default and return false without touching the list.
bool SetList(ctlListbox& l, Prop p, std::int64_t v) {
    switch (p) {
        case Prop::Refresh: l.SetRefresh(v != 0); return true;
        case Prop::Style: l.SetStyle(Whole(v)); return true;
        case Prop::BackColor: l.SetBackColor(Colour(v)); return true;
        case Prop::ForeColor: l.SetForeColor(Colour(v)); return true;
        case Prop::ForeColorSelected: l.SetForeColorSelected(Colour(v)); return true;
        case Prop::ItemColorPressed: l.SetItemColorPressed(Colour(v)); return true;
        case Prop::ShowItemPressShadow: l.SetShowItemPressShadow(v != 0); return true;
        case Prop::GridLinePadding: l.SetGridLinePadding(Whole(v)); return true;
        case Prop::GridLineColor: l.SetGridLineColor(Colour(v)); return true;
        case Prop::Transparent: l.SetTransparent(Level(v)); return true;
        case Prop::TransparentBack: l.SetTransparentBack(v != 0); return true;
        case Prop::ShowBorder: l.SetShowBorder(v != 0); return true;
        case Prop::ShowHighlight: l.SetShowHighlight(v != 0); return true;
        case Prop::ShowGridLine: l.SetShowGridLine(v != 0); return true;
        case Prop::ScrollEffect: l.SetScrollEffect(v != 0); return true;
        case Prop::ShowEffect: l.SetShowEffect(v != 0); return true;
        case Prop::ScrollBarWidth: l.SetScrollBarWidth(Whole(v)); return true;
        default: return false;
    }
}

// Covers the same properties as SetList; keep the two in step, or a value could be set but never
// read back.
std::optional<std::int64_t> ReadList(const ctlListbox& l, Prop p) {
    switch (p) {
        case Prop::Refresh: return l.Refresh();
        case Prop::Style: return l.Style();
        case Prop::BackColor: return l.BackColor();
        case Prop::ForeColor: return l.ForeColor();
        case Prop::ForeColorSelected: return l.ForeColorSelected();
        case Prop::ItemColorPressed: return l.ItemColorPressed();
        case Prop::ShowItemPressShadow: return l.ShowItemPressShadow();
        case Prop::GridLinePadding: return l.GridLinePadding();
        case Prop::GridLineColor: return l.GridLineColor();
        case Prop::Transparent: return l.Transparent();
        case Prop::TransparentBack: return l.TransparentBack();
        case Prop::ShowBorder: return l.ShowBorder();
        case Prop::ShowHighlight: return l.ShowHighlight();
        case Prop::ShowGridLine: return l.ShowGridLine();
        case Prop::ScrollEffect: return l.ScrollEffect();
        case Prop::ShowEffect: return l.ShowEffect();
        case Prop::ScrollBarWidth: return l.ScrollBarWidth();
        default: return std::nullopt;
    }
}

// The smallest set of the three: text colours, for example, are refused, while BarColor and
// AlertColor are accepted only here.
bool SetPlayer(ctlDSPlayer& pl, Prop p, std::int64_t v) {
    switch (p) {
        case Prop::Refresh: pl.SetRefresh(v != 0); return true;
        case Prop::Style: pl.SetStyle(Whole(v)); return true;
        case Prop::BackColor: pl.SetBackColor(Colour(v)); return true;
        case Prop::BarColor: pl.SetBarColor(Colour(v)); return true;
        case Prop::BorderColor: pl.SetBorderColor(Colour(v)); return true;
        case Prop::AlertColor: pl.SetAlertColor(Colour(v)); return true;
        case Prop::ShowBorder: pl.SetShowBorder(v != 0); return true;
        case Prop::ShowEffect: pl.SetShowEffect(v != 0); return true;
        case Prop::Transparent: pl.SetTransparent(Level(v)); return true;
        case Prop::TransparentBack: pl.SetTransparentBack(v != 0); return true;
        default: return false;
    }
}

// Mirrors SetPlayer case by case. The result is what the control reports, which can differ from
// the number passed in: a Transparent of 300 was already cut to 255 on the way to the setter.
std::optional<std::int64_t> ReadPlayer(const ctlDSPlayer& pl, Prop p) {
    switch (p) {
        case Prop::Refresh: return pl.Refresh();
        case Prop::Style: return pl.Style();
        case Prop::BackColor: return pl.BackColor();
        case Prop::BarColor: return pl.BarColor();
        case Prop::BorderColor: return pl.BorderColor();
        case Prop::AlertColor: return pl.AlertColor();
        case Prop::ShowBorder: return pl.ShowBorder();
        case Prop::ShowEffect: return pl.ShowEffect();
        case Prop::Transparent: return pl.Transparent();
        case Prop::TransparentBack: return pl.TransparentBack();
        default: return std::nullopt;
    }
}

}  // namespace

// The casts from void* are unchecked, so kind must name the real class of the object, and the
// pointer must have been stored as a pointer to that same class. A mismatch is undefined
// behaviour, not a false result.
bool SetProperty(const Target& t, Prop p, std::int64_t value) {
    // A missing control gives the same false as an unsupported property, so a caller that must
    // tell them apart has to test the target first.
    if (!t) return false;
    switch (t.kind) {
        case Kind::Button: return SetButton(*static_cast<ctlButton*>(t.control), p, value);
        case Kind::List: return SetList(*static_cast<ctlListbox*>(t.control), p, value);
        case Kind::Player: return SetPlayer(*static_cast<ctlDSPlayer*>(t.control), p, value);
    }
    // Reached only when kind holds a value outside the enum. The switch has no default, which lets
    // compilers warn when a new Kind is added without a case.
    return false;
}

// Same dispatch and same demand on kind and pointer as SetProperty, but the casts go to const
// types, so only const getters can be called and a read cannot go through a setter.
std::optional<std::int64_t> ReadProperty(const Target& t, Prop p) {
    if (!t) return std::nullopt;
    switch (t.kind) {
        case Kind::Button: return ReadButton(*static_cast<const ctlButton*>(t.control), p);
        case Kind::List: return ReadList(*static_cast<const ctlListbox*>(t.control), p);
        case Kind::Player: return ReadPlayer(*static_cast<const ctlDSPlayer*>(t.control), p);
    }
    return std::nullopt;
}

}  // namespace modCore::theme_recipes
