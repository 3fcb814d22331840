// The player's properties: getters and rule-driven setters expanded from the
// table, and the setters whose rules are their own.
#include <cmath>

#include "app/colour_routines.h"
#include "controls/player/ctl_ds_player.h"
#include "platform/runtime/vb.h"
#include "controls/common/kept_records.h"

namespace vyx::controls::player {

namespace {
constexpr SetRule Custom = SetRule::Custom, StoreMark = SetRule::StoreMark, StoreRepaint = SetRule::StoreRepaint,
                  IdleRepaint = SetRule::IdleRepaint, SkipEqualMark = SetRule::SkipEqualMark,
                  SkipEqualRepaintFit = SetRule::SkipEqualRepaintFit, FitMark = SetRule::FitMark,
                  OverlayMark = SetRule::OverlayMark, StoreOnly = SetRule::StoreOnly, ReadOnly = SetRule::ReadOnly;
enum class GetRule { Stored, Custom };
constexpr GetRule Stored = GetRule::Stored;

// ShiftColor: c + f*255 per channel in double from the float it is.
Colour ShiftColor(Colour c, float f) { return modMain::AdjustBrightness(c, f); }
}  // namespace

void ctlDSPlayer::Mark(const char* name) {
    // Recorded before the event is raised, so the record is already there when a handler runs.
    KeepRecord(marks_, name);
    PropertyChanged(name);
}

void ctlDSPlayer::Repaint(bool animate, std::int32_t transition, const char* tag) {
    RedrawPlayer(animate, transition, false, false, tag);
}

void ctlDSPlayer::IdleRepaint(const char* tag) {
    // The counterpart of Fit: this acts only while nothing is open, Fit only while something is.
    if (s_.Refresh && s_.Status == StatusClosed) Repaint(false, 1, tag);
}

void ctlDSPlayer::Fit() {
    if (s_.Status != StatusClosed) CorrectAspect();
}

void ctlDSPlayer::Overlay() { DrawPlaybackOverlay(false); }

template <typename T>
void ctlDSPlayer::ApplyRule(T& field, T value, SetRule rule, const char* name) {
    // Two switches, because equality must be tested before the store, and drawing must come after
    // it to see the new value. The mark follows the drawing.
    switch (rule) {
    case SetRule::ReadOnly:
    case SetRule::Custom:
        // Returns without storing: these two rules do not write the field from here.
        return;
    case SetRule::SkipEqualMark:
    case SetRule::SkipEqualRepaintFit:
        if (field == value) return;
        break;
    default:
        break;
    }
    field = std::move(value);
    switch (rule) {
    case SetRule::StoreMark:
    case SetRule::SkipEqualMark:
        Mark(name);
        break;
    case SetRule::StoreRepaint:
        Repaint(true, 0, name);
        Mark(name);
        break;
    case SetRule::IdleRepaint:
        IdleRepaint(name);
        Mark(name);
        break;
    case SetRule::SkipEqualRepaintFit:
        Repaint(false, 0, name);
        Fit();
        Mark(name);
        break;
    case SetRule::FitMark:
        Fit();
        Mark(name);
        break;
    case SetRule::OverlayMark:
        if (s_.Status != StatusClosed) Overlay();
        Mark(name);
        break;
    // StoreOnly ends here: the field is changed with no drawing and no mark.
    default:
        break;
    }
}

// Getters that return the field, and setters that follow a rule of the table.
#define PLAYER_GETTER_Stored(Name, Type) \
    Type ctlDSPlayer::Name() const { return s_.Name; }
// Expands to nothing, so a property with this getter needs one written by hand.
#define PLAYER_GETTER_Custom(Name, Type)
// The property's name serves three ends: the setter's name, the field in s_, and, as a string, the
// key given to Mark and to the repaint. Renaming a property therefore changes its key too.
#define PLAYER_RULE_SETTER(Name, Type, Rule) \
    void ctlDSPlayer::Set##Name(Type value) { ApplyRule(s_.Name, std::move(value), SetRule::Rule, #Name); }
#define PLAYER_SETTER_Custom(Name, Type)
#define PLAYER_SETTER_ReadOnly(Name, Type)
#define PLAYER_SETTER_StoreMark(Name, Type) PLAYER_RULE_SETTER(Name, Type, StoreMark)
#define PLAYER_SETTER_StoreRepaint(Name, Type) PLAYER_RULE_SETTER(Name, Type, StoreRepaint)
#define PLAYER_SETTER_IdleRepaint(Name, Type) PLAYER_RULE_SETTER(Name, Type, IdleRepaint)
#define PLAYER_SETTER_SkipEqualMark(Name, Type) PLAYER_RULE_SETTER(Name, Type, SkipEqualMark)
#define PLAYER_SETTER_SkipEqualRepaintFit(Name, Type) PLAYER_RULE_SETTER(Name, Type, SkipEqualRepaintFit)
#define PLAYER_SETTER_FitMark(Name, Type) PLAYER_RULE_SETTER(Name, Type, FitMark)
#define PLAYER_SETTER_OverlayMark(Name, Type) PLAYER_RULE_SETTER(Name, Type, OverlayMark)
#define PLAYER_SETTER_StoreOnly(Name, Type) PLAYER_RULE_SETTER(Name, Type, StoreOnly)
// Each table row picks its macros by pasting the Getter and Rule words onto the prefixes above. A
// row with Stored and FitMark gets a getter that returns the field and a setter that calls
// ApplyRule with FitMark. A new rule needs its own PLAYER_SETTER_ macro, or the row will not
// compile.
#define PLAYER_PROPERTY(Name, Type, Initial, Key, KeyDefault, Rule, Getter) \
    PLAYER_GETTER_##Getter(Name, Type) PLAYER_SETTER_##Rule(Name, Type)
// Computed properties get no code from the table; their functions are written out by hand.
#define PLAYER_COMPUTED(Name, Type, Access)
#include "controls/player/player_properties.inc"
#undef PLAYER_PROPERTY
#undef PLAYER_COMPUTED

// ---- setters of their own

FontValue ctlDSPlayer::Font() const { return s_.Font; }
void ctlDSPlayer::SetFont(FontValue value) {
    s_.Font = std::move(value);  // the next repaint uses it
    Mark("Font");
}

void ctlDSPlayer::SetForeColor(Colour value) {
    s_.ForeColor = value;
    Repaint(true, 0, "ForeColor");
    Fit();
    Mark("ForeColor");
}

void ctlDSPlayer::SetBackColor(Colour value) {
    s_.BackColor = value;
    // Qualified to reach the base class; the bare name would call this setter again.
    UserControl::SetBackColor(platform::ui::PixelFromColorRef(static_cast<std::uint32_t>(value)));
    // 16777215 / 2 rounded half to even; system colours (negative) are below it.
    const Colour derived = value > 8388608 ? ShiftColor(value, -0.3f) : ShiftColor(value, 0.3f);
    // The whole number is compared, so the highest byte, blue in a COLORREF, decides: white and
    // pure blue give a darker shade, black and pure red (255) a lighter one. Setting BackColor
    // overwrites the text, bar, position and border colours, so a host that wants its own must set
    // them afterwards.
    s_.ForeColor = derived;
    s_.BarColor = value;
    s_.PositionColor = derived;
    s_.BorderColor = ShiftColor(value, -0.1f);
    Repaint(true, 0, "BackColor");
    Fit();
    Mark("BackColor");
}

void ctlDSPlayer::SetModeStyle(std::int32_t value) {
    s_.ModeStyle = value;
    if (value == 1) {
        // Only a height of 0 is replaced, so going from mode 1 to mode 2 keeps 17 instead of
        // taking 28. A mode outside 1 to 3 sets it to 0, after which the next mode gets its own
        // default.
        if (s_.StatusBarHeight == 0) s_.StatusBarHeight = 17;
    } else if (value == 2 || value == 3) {
        if (s_.StatusBarHeight == 0) s_.StatusBarHeight = 28;
    } else {
        s_.StatusBarHeight = 0;
    }
    if (s_.Status != StatusClosed) Overlay();
    Mark("ModeStyle");
}

void ctlDSPlayer::SetStyle(std::int32_t value) {
    s_.Style = value;
    // Style 27 turns the border off; changing to another style does not turn it on again.
    if (value == 27) SetShowBorder(false);
    Mark("Style");
    Repaint(true, 1, "Style");
}

void ctlDSPlayer::SetRefresh(bool value) {
    s_.Refresh = value;
    if (value) {
        // With no picture and a positive effect, the redraw is not animated and uses transition 1;
        // with an effect of 0, or with a picture set, it is animated with transition 0. A negative
        // effect without a picture gives animation and transition 1.
        const bool noPicture = s_.DefaultImage.empty() && !s_.DefaultStdPicture;
        const bool animate = !(noPicture && s_.ImageTransEffects > 0);
        const std::int32_t transition = noPicture && s_.ImageTransEffects != 0 ? 1 : 0;
        RedrawPlayer(animate, transition, false, false, "Refresh");
        // Fitting and overlay are brought up to date here, since PlayTick draws no overlay while
        // Refresh is off.
        if (s_.Status != StatusClosed) {
            CorrectAspect();
            Overlay();
        }
    }
    Mark("Refresh");
}

void ctlDSPlayer::SetAspect(std::int32_t value) {
    s_.Aspect = value;
    if (s_.Status != StatusClosed) CorrectAspect();
    Mark("Aspect");
}

void ctlDSPlayer::SetAllowLoadSubtitle(bool value) {
    if (value == s_.AllowLoadSubtitle) return;
    s_.AllowLoadSubtitle = value;
    if (value) {
        // Loads at once for media that is already open; files opened later are handled by
        // OpenFile.
        LoadSubtitleToArray();
    } else {
        s_.SubtitleLoaded = false;
        s_.SubtitleCues.clear();
    }
    Mark("AllowLoadSubtitle");
}

void ctlDSPlayer::SetStatusBarHeight(std::int32_t value) {
    if (value == s_.StatusBarHeight) return;
    s_.StatusBarHeight = value;
    // With nothing open the new height is just stored and marked, without a repaint.
    if (s_.Status != StatusClosed) {
        Repaint(true, 0, "StatusBarHeight");
        CorrectAspect();
    }
    Mark("StatusBarHeight");
}

void ctlDSPlayer::SetStatusBarCurrentMode(std::int32_t value) {
    if (value == s_.StatusBarCurrentMode) return;
    // Each change of mode restarts the idle count, so the new mode gets its full time before
    // PlayTick restores the default.
    s_.StatusBarIdleMs = 0;
    s_.StatusBarCurrentMode = value;
    Repaint(true, 0, "StatusBarCurrentMode");
    Fit();
    Mark("StatusBarCurrentMode");
}

void ctlDSPlayer::SetStatusBarAutoRecovery(std::int32_t value) {
    // The value is in seconds. A negative one is ignored without a mark, and 0 lets the next tick
    // that reaches the idle test restore the default.
    if (value < 0) return;
    s_.StatusBarAutoRecovery = value;
    Mark("StatusBarAutoRecovery");
}

void ctlDSPlayer::SetShowShadowValue(float value) {
    if (!(value >= 0)) return;  // negative or not a number
    s_.ShowShadowValue = value;
    Mark("ShowShadowValue");
    Repaint(true, 1, "ShowShadowValue");
}

void ctlDSPlayer::SetInfoBarString(std::string value) {
    s_.StatusBarIdleMs = 0;
    s_.InfoBarString = std::move(value);
    // Set directly, not through SetStatusBarCurrentMode, which returns early when the mode is
    // already 4; a second message must restart the idle count as well. PlayTick clears the text
    // when the time is up.
    s_.StatusBarCurrentMode = 4;
    Mark("InfoBarString");
    Overlay();
}

void ctlDSPlayer::SetOLEDropMode(std::int32_t value) {
    s_.OLEDropMode = value;
    // The value is stored in any case, but the window is told only if it exists already.
    if (auto* sys = platform::ui::WindowSystem::Current(); sys && UserControl::hWnd())
        sys->DragAcceptFiles(UserControl::hWnd(), value != 0);
    Mark("OLEDropMode");
}

// ---- computed properties

float ctlDSPlayer::ScaleWidth() const { return static_cast<float>(UserControl::ScaleWidth()); }
float ctlDSPlayer::ScaleHeight() const { return static_cast<float>(UserControl::ScaleHeight()); }
Hwnd ctlDSPlayer::hWnd() const { return UserControl::hWnd(); }
// The control host's one context over the canvas (none without a window).
DeviceContextValue ctlDSPlayer::hdc() const { return const_cast<ctlDSPlayer*>(this)->CanvasDC(); }
// Rounded to a whole number: 29.97 gives 30 and 23.976 gives 24.
std::int32_t ctlDSPlayer::MediaFrameRate() const { return vb::CLng(s_.FramesPerSecond); }
void ctlDSPlayer::SetMousePointer(std::int16_t value) {
    // Passed straight to the window system; nothing is stored or marked.
    if (auto* sys = platform::ui::WindowSystem::Current()) sys->SetCursor(value);
}

}  // namespace vyx::controls::player
