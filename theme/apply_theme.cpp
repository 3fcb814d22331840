/*
 * Dresses the window in one pass: drawing is locked, the colours are rebuilt, the box is painted,
 * the level is zeroed and Pass then walks the stages of theme_recipes in order. In a table stage
 * each row's cell names a source, Value turns it into a number and SetProperty puts it on the
 * control. Several sources read back what an earlier step put on a control, so neither stages nor
 * rows can be reordered freely. Failures are swallowed step by step, without a report.
 */
#include "theme/apply_theme.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/catalogue/ui_text.h"
#include "app/colour_routines.h"
#include "app/program_state.h"
#include "app/theme_colors.h"
#include "controls/button/ctl_button.h"
#include "controls/list/ctl_listbox.h"
#include "controls/player/ctl_ds_player.h"
#include "controls/small/custom_frame.h"
#include "controls/small/slider.h"
#include "platform/draw/update_lock.h"
#include "theme/theme_model.h"
#include "theme/theme_recipes.h"
#include "theme/theme_targets.h"

namespace modCore {
namespace {

namespace tr = theme_recipes;
using tr::Cell;
using tr::Src;

// Stays set for the whole pass, the last pump included, so code run by a pump that asks for a
// theme is turned away.
bool g_applying = false;

template <typename F>
void Guarded(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

// A blend level as a byte: rounded half to even (37.5 gives 38).
std::int64_t LevelByte(double v) { return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::nearbyint(v)), 0, 255); }

// Lives for one Restyle and only borrows the view. Colours, style and ShowSystemEffect are read
// from the program state at each use, so a change made during a pump shows in the remaining steps.
class Pass {
public:
    Pass(ThemeView& view, bool effects, bool half) : view_(view), effects_(effects), half_(half) {}

    void Restyle() {
        for (const tr::Group& g : tr::RestyleStages()) Guarded([&] { Stage(g); });
    }

private:
    const modMain::ThemeColorSet& Colours() const { return modMain::Program().ThemeColors; }
    std::int32_t Style() const { return modMain::Program().ThemeStyle; }
    // The caller can only switch effects off: with Effects true the program's ShowSystemEffect
    // still decides.
    bool E() const { return effects_ && modMain::Program().ShowSystemEffect; }

    tr::Target Resolve(const tr::Member& m) const {
        switch (m.kind) {
            case tr::Kind::Button: return {m.kind, view_.Button(m.buttons, m.index)};
            case tr::Kind::List: return {m.kind, view_.List(m.index)};
            case tr::Kind::Player: return {m.kind, view_.Player()};
        }
        return {};
    }

    // No colour in gives no colour out, and a shade of exactly 0 returns the number unchanged
    // without a trip through AdjustBrightness.
    static std::optional<std::int64_t> Shaded(std::optional<std::int64_t> colour, float shade) {
        if (!colour || shade == 0.0f) return colour;
        return modMain::AdjustBrightness(static_cast<std::int32_t>(*colour), shade);
    }

    std::optional<std::int64_t> ButtonBack(ThemeButtons b, int index) const {
        return tr::ReadProperty({tr::Kind::Button, view_.Button(b, index)}, tr::Prop::BackColor);
    }

    // The value of a cell for `self` (the control at hand) in a group whose
    // first control is `first`; none: the step is skipped.
    std::optional<std::int64_t> Value(const Cell& c, tr::Prop prop, const tr::Target& self, const tr::Target& first,
                                      const tr::Member& member) const {
        const modMain::ThemeColorSet& t = Colours();
        const auto player = [&] { return tr::Target{tr::Kind::Player, view_.Player()}; };
        switch (c.src) {
            case Src::Skip: return std::nullopt;
            case Src::Number: return Shaded(c.number, c.shade);
            case Src::Base: return Shaded(t.ThemeBaseColor, c.shade);
            case Src::Back: return Shaded(t.ThemeBackColor, c.shade);
            case Src::Text: return Shaded(t.ThemeTextColor, c.shade);
            case Src::Light: return Shaded(t.ThemeLightColor, c.shade);
            case Src::Accent: return Shaded(t.ThemeAccentColor, c.shade);
            case Src::BaseContrast:
                // The base decides the sign of the shade: with 0.4, a base of 0xC3C3C3 (12829635,
                // above 8388608) is shaded by -0.4 and one of 0x603515 (6305045) by 0.4.
                return modMain::AdjustBrightness(t.ThemeBaseColor,
                                                 modTheme::IsLightColor(t.ThemeBaseColor) ? -c.shade : c.shade);
            case Src::D:
                // The limit here is 1048576, lower than the one in IsLightColor, so 0x603515
                // counts as bright in this case and gets -0.2.
                return modMain::AdjustBrightness(t.ThemeBaseColor, t.ThemeBaseColor > 1048576 ? -0.2f : 0.2f);
            case Src::UseLight: return t.ThemeShowLight;
            case Src::Effects: return E();
            case Src::SystemEffect: return modMain::Program().ShowSystemEffect;
            case Src::ThemeStyle: return Style();
            case Src::Player: return Shaded(tr::ReadProperty(player(), tr::Prop::BackColor), c.shade);
            case Src::PlayerBorder: return tr::ReadProperty(player(), tr::Prop::ShowBorder);
            case Src::PlayerBorderNumber: {
                const auto b = tr::ReadProperty(player(), tr::Prop::ShowBorder);
                if (!b) return std::nullopt;
                return *b ? -1 : 0;
            }
            case Src::StatusBar: return Shaded(ButtonBack(ThemeButtons::Bars, 0), c.shade);
            case Src::FieldBack: return Shaded(ButtonBack(ThemeButtons::SettingsRow, 0), c.shade);
            case Src::Own: return Shaded(tr::ReadProperty(self, tr::Prop::BackColor), c.shade);
            case Src::OwnBorderWidth: {
                // The width follows the ShowBorder row applied earlier to the same control: 6 with
                // a border, 4 without.
                const auto b = tr::ReadProperty(self, tr::Prop::ShowBorder);
                if (!b) return std::nullopt;
                return *b ? 6 : 4;
            }
            case Src::OwnTransparent: return tr::ReadProperty(self, tr::Prop::Transparent);
            case Src::Styled:
                // The number holds the table row. No cell in that table is Styled itself, so the
                // recursion ends after one step.
                return Value(tr::StyledCell(static_cast<tr::Styled>(c.number), Style()), prop, self, first, member);
            // Rows finishes the first member before it starts the second, so this reads the value
            // the first one was just given.
            case Src::Copy: return tr::ReadProperty(first, prop);
            case Src::ThemeLevel:
                // Here the shade is a factor, not a brightness, and 0 stands for 1: a level of 100
                // gives 70 with 0.7 and 100 with 0.
                return LevelByte(modMain::Program().ThemeTransparent * static_cast<double>(c.shade == 0 ? 1.0f : c.shade));
            case Src::ThemeLevelHalf: {
                const double tt = modMain::Program().ThemeTransparent;
                return LevelByte(half_ ? tt / 2 : tt);
            }
            case Src::HalfLevel: {
                // The cell's number is a floor under the theme's level, applied before halving: 75
                // with level 0 gives 75, or 37.5 and so 38 when half_ is set.
                const double m = std::max<double>(static_cast<double>(c.number), modMain::Program().ThemeTransparent);
                return LevelByte(half_ ? m / 2 : m);
            }
            case Src::PressShadow:
                // The packed colour is compared as one number, so its highest byte weighs most:
                // true above 15099493.5 or below 1677721.5.
                return t.ThemeAccentColor > 16777215 * 0.9 || t.ThemeAccentColor < 16777215 * 0.1;
            case Src::Palette: {
                const auto colour = modTheme::PaletteColor(member.index);
                if (!colour) return std::nullopt;
                return *colour;
            }
            case Src::SearchCanceled: return modMain::Program().bSearchFileCanceled;
            case Src::Sizable: return view_.Sizable();
        }
        return std::nullopt;
    }

    // Member by member, row by row; the controls are looked up again for
    // every step, since a pump or a setter's event may have removed one.
    void Rows(const tr::Group& g) {
        for (const tr::Member& m : g.members) {
            if (!Resolve(m)) continue;
            for (const tr::Row& row : g.rows) {
                // One guard per row: if a setter throws, the later rows still run, among them the
                // one that turns Refresh back on.
                Guarded([&] {
                    const tr::Target self = Resolve(m);
                    if (!self) return;
                    const tr::Target first = Resolve(g.members.front());
                    const Cell& c = row.cells[static_cast<std::size_t>(std::clamp(m.column, 0, 2))];
                    if (const auto v = Value(c, row.prop, self, first, m)) tr::SetProperty(self, row.prop, *v);
                });
            }
        }
    }

    void Stage(const tr::Group& g) {
        const modMain::ThemeColorSet& t = Colours();
        switch (g.special) {
            case tr::Special::None: Rows(g); return;
            case tr::Special::CropFrame:
                if (auto* f = view_.CropFrame()) f->SetFrameBackType(0);
                return;
            case tr::Special::PanelCommands: {
                const int n = view_.PanelCommandCount();
                for (int i = 0; i < n; ++i)
                    Guarded([&] {
                        if (auto* b = view_.Button(ThemeButtons::PanelCommands, i))
                            b->SetShowEffect(modMain::Program().ShowSystemEffect);
                    });
                return;
            }
            case tr::Special::Slider:
                if (auto* s = view_.Slider()) {
                    Guarded([&] { s->SetBackColor(t.ThemeBackColor); });
                    Guarded([&] { s->SetForeColor(t.ThemeTextColor); });
                }
                return;
            case tr::Special::Pump: view_.Pump(); return;
            case tr::Special::Tooltips: {
                const bool tailored = modMain::Program().VariantFeatures.TailoredBuildMode;
                for (const tr::TooltipRow& row : tr::Tooltips())
                    Guarded([&] {
                        auto* b = view_.Button(row.buttons, row.index);
                        if (!b) return;
                        // A negative tailoredText means the row has no wording of its own for that
                        // build, so the common text serves there too.
                        const int id = tailored && row.tailoredText >= 0 ? row.tailoredText : row.text;
                        // The caller's flag alone decides here: without it the tooltip is cleared,
                        // whatever ShowSystemEffect says.
                        b->SetTooltip(effects_ ? modLanguage::UiText(static_cast<modLanguage::UiTextId>(id))
                                               : std::string());
                    });
                return;
            }
        }
    }

    ThemeView& view_;
    bool effects_;
    bool half_;
};

}  // namespace

bool ThemeApplying() { return g_applying; }

void ApplyTheme(ThemeView& view, bool RedrawBack, bool Effects, bool HalfTransparent) {
    if (g_applying) return;
    g_applying = true;
    // A handle of 0 would free another window's lock instead of taking one.
    Guarded([&] {
        if (const std::uintptr_t h = view.WindowHandle()) vyx::platform::draw::LockWindowUpdate(h);
    });
    Guarded([&] {
        const modMain::ThemeColorSet& t = modMain::Program().ThemeColors;
        modMain::BuildThemeColors(t.ThemeBaseColor, t.ThemeBrightness);
    });
    Guarded([&] {
        const modMain::ThemeColorSet& t = modMain::Program().ThemeColors;
        view.PaintBackBox(t.ThemeBackColor, t.ThemeTextColor);
    });
    // Zeroes the level before Restyle reads it, so ThemeLevel cells give 0 and HalfLevel cells
    // fall to their floor.
    Guarded([&] { modTheme::WriteThemeTransparent(); });
    // Without RedrawBack only the colours, the box and the level change; the controls keep the
    // properties they have.
    if (RedrawBack) Guarded([&] { Pass(view, Effects, HalfTransparent).Restyle(); });
    // The closing steps run whatever happened above.
    Guarded([&] { vyx::platform::draw::LockWindowUpdate(0); });
    // Has to follow the unlock, since a locked window cannot be drawn.
    Guarded([&] { view.RepaintWindow(); });
    Guarded([&] { view.Pump(); });
    g_applying = false;
}

}  // namespace modCore
