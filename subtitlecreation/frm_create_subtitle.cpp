/*
 * Builds the subtitle editor's window and looks after its life from creation to unload. Open runs
 * it as the program's main window and ShowModal runs it over an owner; both go through LoadEditor,
 * which creates the window, then the controls, then styles them from the program's theme, and the
 * later steps rely on the earlier ones. Clicks, keys and changes are wired to the handlers once
 * all controls exist. Closing passes through OnQueryUnload, which may refuse, and then OnUnload,
 * which lets a modal loop end. Settings are read and stored under the program's key for the
 * current user.
 */
#include "subtitlecreation/frm_create_subtitle.h"

#include <cmath>

#include "app/catalogue/ui_text.h"
#include "app/colour_routines.h"
#include "app/msgbox_ex.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "app/splash_window.h"
#include "platform/ui/container_surface.h"
#include "platform/ui/modal_loop.h"
#include "subtitlecreation/editor_text_room.h"
#include "subtitlecreation/line_edits.h"

namespace {
namespace ui = vyx::platform::ui;
using Id = modLanguage::UiTextId;
using Button = frmCreateSubtitle::Button;

// Client size in pixels without the menu bar; LoadEditor adds the menu's height and CreateControls
// moves everything down by the same amount.
constexpr int kClientWidth = 720;
constexpr int kClientHeight = 503;

// One control's place in its container. `index` is its number in a control array; PlaceControl
// takes the index as a separate argument and does not read this one.
struct Geometry {
    int index;
    int left, top, width, height;  // twips
};

// Without a window system 15 twips per pixel are assumed, the value at 96 dots per inch: 1440
// twips to the inch divided by 96.
double TwipsX() {
    auto* sys = ui::CurrentSystem();
    return sys ? sys->TwipsPerPixelX() : 15.0;
}
double TwipsY() {
    auto* sys = ui::CurrentSystem();
    return sys ? sys->TwipsPerPixelY() : 15.0;
}
// Twips to whole pixels, halves to even.
int PxX(double twips) { return static_cast<int>(std::nearbyint(twips / TwipsX())); }
// At 15 twips a bar of 360 becomes 24 pixels. At 12 twips a button height of 630 is 52.5 and
// rounds to 52, while a width of 1050 is 87.5 and rounds to 88.
int PxY(double twips) { return static_cast<int>(std::nearbyint(twips / TwipsY())); }

// `g` in twips, `topOffset` in pixels; the control is created in its
// container's units (the form counts pixels, a button used as a strip twips),
// then read from its stored description as a loaded form reads it: `design`
// holds the properties the form sets when it is built, every other one reads as its default,
// and the read starts the control's window hooks (hover, wheel).
template <typename C>
bool PlaceControl(C& c, ui::Hwnd container, ui::Form* form, const std::string& name, const Geometry& g, int index,
                  int topOffset = 0, const ui::PropertyBag& design = {}) {
    bool ok = false;
    // The container decides the unit. For twips the pixel offset is converted and added; for
    // pixels each measure is rounded by itself and the offset is added after the rounding, so it
    // is never rounded twice.
    if (ui::ContainerScaleModeOf(container) == ui::ScaleMode::Twips) {
        ok = c.Create(container, form, name, static_cast<float>(g.left),
                      static_cast<float>(g.top + topOffset * TwipsY()), static_cast<float>(g.width),
                      static_cast<float>(g.height), index);
    } else {
        ok = c.Create(container, form, name, static_cast<float>(PxX(g.left)),
                      static_cast<float>(PxY(g.top) + topOffset), static_cast<float>(PxX(g.width)),
                      static_cast<float>(PxY(g.height)), index);
    }
    c.Load(design);
    return ok;
}

// Creates the buttons in the order listed and files each under its own index, so the list need not
// be sorted. The array takes ownership. It can be called again for the same array, as ctlButton3
// needs, whose strip is made before its bars.
void PlaceButtons(ui::ControlArray<Button>& array, ui::Hwnd container, ui::Form* form, const std::string& name,
                  std::initializer_list<Geometry> items, int topOffset) {
    for (const Geometry& g : items) {
        auto b = std::make_unique<Button>();
        PlaceControl(*b, container, form, name, g, g.index, topOffset);
        array.Load(g.index, std::move(b));
    }
}

// Styles one control with its redraws held until the end; a step that fails
// leaves the rest of the window to be styled.
template <typename Control, typename Style>
void StyleWithRedrawsHeld(Control& control, Style&& style) {
    try {
        control.SetRefresh(false);
        style(control);
        control.SetRefresh(true);
    } catch (...) {
    }
}

// A font in the program's interface face. Sizes are in points, so the caller need not convert for
// the screen.
ui::FontObject UiFont(float size, bool bold = false) {
    ui::FontObject f;
    f.Name = modMain::Program().UiFontName;
    f.Size = size;
    f.SetBold(bold);
    return f;
}

namespace se = vyx::subtitleedit;

// The time bars' and the line list's title columns with room for the
// times in the font the system draws them with.
int BarTitleWidth(Button& bar, Button& firstButtonOnIt) {
    ui::WindowSystem* sys = ui::CurrentSystem();
    // 825 twips are 55 pixels at 15 twips per pixel. Without a window system nothing can be
    // measured and this width stands.
    const int designed = PxX(825);
    if (!sys) return designed;
    // The bar and the button are both children of the form, so their left edges can be subtracted.
    // At 15 twips the start bar begins at 15 and its first button at 146, which leaves 131 pixels.
    const int room = sys->RectInParent(firstButtonOnIt.hWnd()).left - sys->RectInParent(bar.hWnd()).left;
    const auto& f = bar.Font();
    // The zero time serves as the sample for the width of a time.
    return se::BarTitleWidth(designed, room, se::TextPixels(f.Name, f.Size, bar.Title()),
                             se::TextPixels(f.Name, f.Size, se::kZeroTime));
}
// Measures a range of two zero times in the list's present font, so the font has to be set before
// this is called.
int RangeTitleWidth(frmCreateSubtitle::Listbox& list, int designed) {
    const std::string zero(se::kZeroTime);
    const auto& f = list.Font();
    return se::RangeColumnWidth(designed, se::TextPixels(f.Name, f.Size, se::JoinRange(zero, zero)), list.padding());
}

}  // namespace

// Both unload events are wired here, before any window exists, so a close is handled even while
// LoadEditor is still at work. The try blocks keep exceptions from reaching the form's event code.
frmCreateSubtitle::frmCreateSubtitle(vyx::controls::player::PlayerServices services)
    : Form("VyxSubtitleEditor"), services_(std::move(services)) {
    QueryUnload.Connect([this](int& cancel, int) {
        try {
            OnQueryUnload(cancel);
        } catch (...) {
        }
    });
    UnloadEvent.Connect([this](int&) {
        try {
            OnUnload();
        } catch (...) {
        }
    });
}

// Ends the window first, then the player, then the follower; the remaining members go after that
// in the usual way.
frmCreateSubtitle::~frmCreateSubtitle() {
    try {
        if (Loaded()) {
            // The program's own unload: no question.
            programUnload_ = true;
            Unload(ui::UnloadMode::FormCode);
        }
    } catch (...) {
    }
    // The player reports once more as it ends, so it goes while the lists
    // its handler reads are still there.
    try {
        ctlDSPlayer1.reset();
        // OnUnload has already done this if the window was loaded. For a form that never loaded it
        // happens here, and resetting an empty pointer does nothing.
        follower_.reset();
    } catch (...) {
    }
}

// Ends a folder with a slash so that a file name can be appended. A path that has one is returned
// unchanged, and an empty path becomes "/".
std::string frmCreateSubtitle::cPath(const std::string& path) {
    if (!path.empty() && path.back() == '/') return path;
    return path + "/";
}

// Returns false when there is no window system, the window can't be created or a step throws; Open
// and ShowModal then return without showing anything.
bool frmCreateSubtitle::LoadEditor(ui::Hwnd owner) {
    try {
        auto* sys = ui::CurrentSystem();
        if (!sys) return false;
        // Without a system menu the window has no close box; the toolbar, the
        // menu and Esc close it.
        const std::uint32_t style = ui::WS_POPUP | ui::WS_CAPTION | ui::WS_CLIPCHILDREN;
        // The menu bar is drawn inside the client area, so its height is added to keep the full
        // 503 pixels for the controls.
        const int menuHeight = ui::MenuBar::kHeight;
        if (!CreateCentred(modMain::Program().DisplayName, kClientWidth, kClientHeight + menuHeight, style, 0, owner))
            return false;
        // Must come before CreateControls: PlaceControl asks the container for its scale mode and
        // would otherwise place the form's controls in another unit.
        SetScaleMode(ui::ScaleMode::Pixels);
        CreateControls();
        SetUpControls();
        InstallKeyPreview();
        Load();
        return true;
    } catch (...) {
        return false;
    }
}

// Runs the editor as the program's main window. It returns once the window is shown and leaves the
// message loop to the caller.
void frmCreateSubtitle::Open() {
    try {
        frmCreateSubtitle* f = Make();
        if (!f->LoadEditor()) return;
        f->Show();
        if (modMain::Program().SplashShown) modMain::frmStartUp::CloseSplash();
        // The only window: the program ends with it.
        f->UnloadEvent.Connect([](int&) {
            if (auto* sys = ui::CurrentSystem()) sys->PostQuitMessage(0);
        });
    } catch (...) {
    }
}

// Shows the editor over `owner` and returns when it has been closed. An owner of 0 is allowed, and
// then no window is disabled.
void frmCreateSubtitle::ShowModal(ui::Hwnd owner) {
    try {
        auto* sys = ui::CurrentSystem();
        if (!sys) return;
        frmCreateSubtitle* f = Make();
        if (!f->LoadEditor(owner)) return;
        // EnableWindow tells whether the window was disabled before, so the negation means it was
        // enabled. An owner that some other dialog had already disabled is left disabled at the
        // end.
        const bool ownerWasEnabled = owner != 0 && !sys->EnableWindow(owner, false);
        f->Show();
        // The condition asks Current() each time and does not use `f`, because the form may be
        // gone by then. The loop ends when there is no form, when OnUnload has set modalDone_, or
        // when the window is no longer loaded.
        ui::RunModalLoop(*sys, [] {
            frmCreateSubtitle* cur = Current();
            return !cur || cur->modalDone_ || !cur->Loaded();
        });
        if (owner != 0 && ownerWasEnabled) sys->EnableWindow(owner, true);
    } catch (...) {
    }
}

// Makes the controls at fixed places and connects their events last, so no handler runs while a
// control it reads is still missing. Places are in twips and `top` is the menu's height in pixels.
void frmCreateSubtitle::CreateControls() {
    const ui::Hwnd form = hWnd();
    MenuBar.Create(form, 0, 0, ScaleWidth());
    const int top = ui::MenuBar::kHeight;

    // The strip comes first because its window is the container of the toolbar buttons below. Its
    // 10800 twips are 720 pixels at 15 twips, the full client width.
    PlaceButtons(ctlButton3, form, this, "ctlButton3", {{3, 0, 0, 10800, 870}}, top);
    const ui::Hwnd strip = ctlButton3[3]->hWnd();
    // Places are relative to the strip, which already stands below the menu, so the offset is 0.
    PlaceButtons(ctlButton1, strip, this, "ctlButton1",
                 {{1, 225, 120, 1050, 630}, {2, 1320, 120, 1050, 630}, {3, 2415, 120, 1050, 630},
                  {4, 3510, 120, 1050, 630}, {5, 4605, 120, 1050, 630}, {6, 5700, 120, 1050, 630},
                  {0, 9525, 120, 1050, 630}},
                 0);
    // The player receives the services given to the constructor and is a single control, so it is
    // placed with -1 for its index, as the lists, the label and the slider are.
    ctlDSPlayer1 = std::make_unique<Player>(services_);
    PlaceControl(*ctlDSPlayer1, form, this, "ctlDSPlayer1", {0, 225, 975, 6975, 2880}, -1, top,
                 ui::PropertyBag::Designed({{"StatusBarHeight", 28}, {"PositionColor", 0x8A7879}}));
    // The lists' design colours, which the load keeps.
    const ui::PropertyBag listDesign = ui::PropertyBag::Designed({{"ItemColor", 0xD7C5C6},
                                                                   {"BorderColor", 0xBDABAC},
                                                                   {"ProgressBarColor", 0xFF0000},
                                                                   {"ProgressBarPointColor", 0xFF},
                                                                   {"SegmentationLineColor", 0x400000}});
    ctlListbox2 = std::make_unique<Listbox>();
    PlaceControl(*ctlListbox2, form, this, "ctlListbox2", {0, 7275, 975, 3300, 2880}, -1, top, listDesign);
    PlaceButtons(ctlButton3, form, this, "ctlButton3",
                 {{2, 225, 3930, 10350, 360}, {0, 225, 4350, 3300, 360}, {1, 3600, 4350, 3300, 360}}, top);
    // Buttons 0, 2, 13 and 14 stand on the right part of the start bar and 1, 3, 15 and 16 on that
    // of the end bar. Moving 0 or 1 changes the room BarTitleWidth finds for the title and time.
    PlaceButtons(ctlButton2, form, this, "ctlButton2",
                 {{0, 2190, 4365, 330, 330},   {2, 2520, 4365, 330, 330},   {13, 2850, 4365, 330, 330},
                  {14, 3180, 4365, 330, 330},  {1, 5565, 4365, 330, 330},   {3, 5895, 4365, 330, 330},
                  {15, 6225, 4365, 330, 330},  {16, 6555, 4365, 330, 330},  {12, 7095, 4365, 1140, 330},
                  {10, 8265, 4365, 1140, 330}, {11, 9435, 4365, 1140, 330}, {4, 3585, 7125, 1140, 270},
                  {5, 4755, 7125, 1140, 270},  {6, 5925, 7125, 1140, 270},  {7, 7095, 7125, 1140, 270},
                  {8, 8265, 7125, 1140, 270},  {9, 9435, 7125, 1140, 270}},
                 top);
    ctlListbox1 = std::make_unique<Listbox>();
    PlaceControl(*ctlListbox1, form, this, "ctlListbox1", {0, 225, 4785, 10350, 2340}, -1, top, listDesign);
    Label1 = std::make_unique<Button>();
    PlaceControl(*Label1, form, this, "Label1", {0, 255, 7170, 960, 240}, -1, top);
    ctlSlider1 = std::make_unique<vyx::controls::ctlSlider>();
    PlaceControl(*ctlSlider1, form, this, "ctlSlider1", {0, 1260, 7170, 1500, 240}, -1, top);
    // The converter behind loading and saving subtitles is also a control of this form, so it
    // exists as long as the form's other controls.
    FFmpegX1 = std::make_unique<vyx::engine::FFmpegX>();
    FFmpegX1->Create(form, this, "FFmpegX1");
    FFmpegX1->Load({});
    FFmpegX1->UseDesktopDialogs();

    // The array events pass the button's index, which the handlers use as the command number.
    // Renumbering a button therefore means changing ToolbarClick or EditClick and the caption
    // tables too.
    ctlButton1.On(&Button::Click, [this](int index) { ToolbarClick(index); });
    ctlButton2.On(&Button::Click, [this](int index) { EditClick(index); });
    ctlButton3.On(&Button::KeyDown, [this](int index, std::int16_t key, std::int16_t) { BarKeyDown(index, key); });
    ctlButton3.On(&Button::ValueChange, [this](int index) { BarValueChange(index); });
    // Of the player's five values just the position and the duration are passed on.
    ctlDSPlayer1->PlayStatus.Connect(
        [this](double position, double duration, std::int32_t, double, double) { PlayerStatusReport(position, duration); });
    ctlDSPlayer1->MouseUp.Connect([this](std::int16_t, std::int16_t, float, float y) { PlayerMouseUp(y); });
    ctlListbox1->ItemChange.Connect([this](std::int32_t&, std::int32_t& count) { LineListItemChange(count); });
    ctlListbox1->MouseMove.Connect([this](int, int, float x, float, std::int32_t) { LineListMouseMove(x); });
    ctlListbox1->MouseUp.Connect([this](int, int, float x, float, std::int32_t index) { LineListMouseUp(x, index); });
    ctlListbox2->ValueChange.Connect([this](std::int32_t& index, std::int32_t&) { OptionValueChange(index); });
}

// Gives every control its colours, fonts and texts. The menu, the slider and each styled control
// have a try block of their own, so one that fails does not keep the rest from being set up.
void frmCreateSubtitle::SetUpControls() {
    const auto& p = modMain::Program();
    const auto& c = p.ThemeColors;
    SetBackColor(ui::PixelFromColorRef(static_cast<std::uint32_t>(c.ThemeBackColor)));
    SetCaption(T(Id::SubtitleEditorTitle) + " " + p.VersionText);
    try {
        ui::Menu& bar = MenuBar.Menus();
        bar.Clear();
        mnuFileBase = ui::Menu::Create();
        // mnuExit points at an item that belongs to mnuFileBase, so it is valid only as long as
        // that menu is kept.
        mnuExit = &mnuFileBase->Append(T(Id::Exit) + "(&X)");
        // Leaves through Unload like the toolbar's exit button, so the same question is asked.
        mnuExit->Click.Connect([this] { Unload(ui::UnloadMode::FormCode); });
        bar.AppendSubmenu(T(Id::File) + "(&F)", mnuFileBase);
        MenuBar.Refresh();
    } catch (...) {
    }

    SetUpPlayer();

    try {
        vyx::controls::ctlSlider& s = *ctlSlider1;
        s.SetBackColor(c.ThemeBackColor);
        s.SetForeColor(c.ThemeTextColor);
        s.SetRailStyle(98);
        s.SetSliderStyle(98);
        // The range of 1 to 100 is set before the value, so the stored value meets the limits it
        // is meant for.
        s.SetMax(100);
        s.SetMin(1);
        s.SetValue(OffsetSliderValue());
        // The slider counts tenths of a second: at 5 the tip reads "5 / 10 s", half a second.
        s.SetTipAddString(" / 10 s");
        s.SetShowValueTip(true);
        s.SetTransparentBack(true);
    } catch (...) {
    }

    // A button used as a plain label. It is disabled so that it does not react to the mouse, and
    // its disabled text colour is set to the normal one so that it does not look greyed.
    StyleWithRedrawsHeld(*Label1, [&](Button& l) {
        l.SetStyle(p.ThemeStyle);
        l.SetBackColor(c.ThemeBackColor);
        l.SetForeColor(c.ThemeTextColor);
        l.SetShowBorder(0);
        l.SetTransparentBack(true);
        l.SetAlignment(0);
        l.SetCaption(T(Id::OffsetValue));
        l.SetEnabled(false);
        l.SetForeColorDisable(c.ThemeTextColor);
    });

    StyleWithRedrawsHeld(*ctlButton3[3], [&](Button& bar) {
        bar.SetFont(UiFont(static_cast<float>(p.UiFontSize)));
        bar.SetStyle(p.ThemeStyle);
        bar.SetBackColor(c.ThemeBaseColor);
        bar.SetForeColor(c.ThemeTextColor);
        bar.SetMode(5);
        bar.SetShowBorder(9);
        bar.SetTransparent(static_cast<std::uint8_t>(p.ThemeTransparent));
    });
    // Bars 0 and 1 hold the start and end times with a title in front; bar 2 holds the words and
    // is set larger and aligned differently.
    for (int i = 0; i < 3; ++i) {
        StyleWithRedrawsHeld(*ctlButton3[i], [&](Button& b) {
            b.SetAlignment(i == 2 ? 2 : 0);
            b.SetFont(UiFont(i == 2 ? 10.0f : static_cast<float>(p.UiFontSize)));
            b.SetShowEffect(i == 2 ? p.ShowSystemEffect : false);
            b.SetMode(3);
            if (i < 2) {
                b.SetTitle(T(i == 0 ? Id::StartPoint : Id::EndPoint));
                b.SetTextFormat(1);
                b.SetCaption(std::string(vyx::subtitleedit::kZeroTime));
                // Comes after the font and the title have been set, because the width is measured
                // from them. Bar i is paired with button i, the leftmost one standing on it.
                b.SetTitleWidth(BarTitleWidth(b, *ctlButton2[i]));
            }
            b.SetStyle(p.ThemeStyle);
            b.SetBackColor(c.ThemeBackColor);
            b.SetForeColor(c.ThemeTextColor);
            b.SetTransparent(static_cast<std::uint8_t>(p.ThemeTransparent));
        });
    }
    SetUpButtons();
    SetUpLists();
}

// Styles the player and sets its starting options. All of it happens with redraws held, so the
// player is drawn once in its final look.
void frmCreateSubtitle::SetUpPlayer() {
    const auto& p = modMain::Program();
    const auto& c = p.ThemeColors;
    StyleWithRedrawsHeld(*ctlDSPlayer1, [&](Player& pl) {
        pl.SetFont(UiFont(18));
        pl.SetCaption(p.DisplayName);
        pl.SetModeStyle(3);
        pl.SetShowBorder(true);
        pl.SetMoveParent(!p.HasDwmAbove6);
        pl.SetImageTransEffects(0);
        // On and off settings are stored as the words 是 (yes) and 否 (no). A missing one counts as
        // yes here.
        pl.SetControlSystemVolume(Setting("SystemVolume", "是") == "是");
        pl.SetSubtitleTimeOffset(0);
        pl.SetAspect(0);
        pl.SetSuffixChange(p.ProductVariant == 21 ? "flv|mp4" : "");
        pl.SetStyle(p.ThemeStyle);
        pl.SetBackColor(static_cast<std::uint32_t>(c.ThemeBaseColor));
        pl.SetBarColor(static_cast<std::uint32_t>(c.ThemeBaseColor));
        // Derived from the bar colour read back from the player, so it has to follow SetBarColor.
        pl.SetBorderColor(static_cast<std::uint32_t>(
            modMain::AdjustBrightness(static_cast<std::int32_t>(pl.BarColor()), -0.05f)));
        pl.SetZoomText(true);
        pl.SetTransparent(static_cast<std::uint8_t>(p.ThemeTransparent));
        pl.SetUseGDIPlus(p.PlayerUseGdiPlus);
    });
}

void frmCreateSubtitle::SetUpButtons() {
    const auto& p = modMain::Program();
    const auto& c = p.ThemeColors;
    // Captions in the order of ToolbarClick's cases: the button's index picks both the text here
    // and the command there.
    const Id toolbar[] = {Id::Exit, Id::MediaFiles, Id::SubtitleFiles, Id::PlayPause,
                          Id::EditorStop, Id::Save, Id::SaveAs};
    for (int i = 0; i <= 6; ++i) {
        StyleWithRedrawsHeld(*ctlButton1[i], [&](Button& b) {
            b.SetFont(UiFont(static_cast<float>(p.UiFontSize)));
            b.SetStyle(p.ThemeStyle);
            b.SetBackColor(c.ThemeBaseColor);
            b.SetForeColor(c.ThemeTextColor);
            b.SetThemeColor(-1, c.ThemeAccentColor);
            b.SetIconSize(32);
            b.SetShowCorner(true);
            b.SetShowBorder(1);
            b.SetShowEffect(p.ShowSystemEffect);
            b.SetShowLight(c.ThemeShowLight);
            b.SetLightColor(c.ThemeLightColor);
            b.SetCaption(T(toolbar[i]));
            b.SetTransparentBack(true);
            b.SetTransparent(static_cast<std::uint8_t>(p.ThemeTransparent));
            // Buttons 5 and 6 save, which needs at least one line, so they start disabled while
            // the list is empty.
            if (i >= 5) b.SetEnabled(ctlListbox1 && ctlListbox1->ListCount() > 0);
        });
    }

    // One row for each ctlButton2 button, in the order of EditClick's cases. `caption` may be null
    // only for the text buttons 4 to 12; the others pass it straight to SetCaption.
    struct EditButton {
        const char* caption;  // glyph or text; null: from the catalogue
        Id text;
        Id tip;
        bool hasTip;
    };
    // Glyph buttons show a Marlett character; the layer's glyph table draws it.
    const EditButton edit[17] = {
        {"a", Id::TipChooseStart, Id::TipChooseStart, true}, {"a", Id::TipChooseEnd, Id::TipChooseEnd, true},
        {"X", Id::TipClearStart, Id::TipClearStart, true},   {"X", Id::TipClearEnd, Id::TipClearEnd, true},
        {nullptr, Id::BlockForward, Id::BlockForward, false}, {nullptr, Id::BlockBackward, Id::BlockBackward, false},
        {nullptr, Id::GlobalForward, Id::GlobalForward, false},
        {nullptr, Id::GlobalBackward, Id::GlobalBackward, false},
        {nullptr, Id::PreviousLine, Id::PreviousLine, false}, {nullptr, Id::NextLine, Id::NextLine, false},
        {nullptr, Id::DeleteSubtitle, Id::DeleteSubtitle, false},
        {nullptr, Id::AddSubtitle, Id::AddSubtitle, false},   {nullptr, Id::ClearSubtitles, Id::ClearSubtitles, false},
        {"3", Id::TipChooseStart, Id::TipChooseStart, true},  {"4", Id::TipChooseStart, Id::TipChooseStart, true},
        {"3", Id::TipChooseStart, Id::TipChooseStart, true},  {"4", Id::TipChooseStart, Id::TipChooseStart, true},
    };
    for (int i = 0; i <= 16; ++i) {
        StyleWithRedrawsHeld(*ctlButton2[i], [&](Button& b) {
            const EditButton& e = edit[i];
            b.SetShowEffect(p.ShowSystemEffect);
            // Three kinds share the loop: 0, 1 and 13 to 16 show a glyph, 2 and 3 a bold X in the
            // interface font, and 4 to 12 a catalogue text. Glyph and X buttons are flat and
            // borderless because they stand on the time bars.
            const bool glyph = i <= 1 || i >= 13;
            const bool clear = i == 2 || i == 3;
            if (glyph || clear) {
                ui::FontObject f = glyph ? ui::FontObject{} : UiFont(8, true);
                if (glyph) {
                    f.Name = "Marlett";
                    f.SetBold(false);
                    f.Size = 11;
                }
                b.SetFont(f);
                b.SetCaption(e.caption);
                if (e.hasTip) b.SetTooltip(T(e.tip));
                b.SetStyle(p.ThemeStyle);
                b.SetBackColor(c.ThemeBackColor);
                b.SetForeColor(c.ThemeTextColor);
                b.SetThemeColor(-1, c.ThemeAccentColor);
                b.SetTransparent(static_cast<std::uint8_t>(p.ThemeTransparent));
                b.SetShowCorner(false);
                b.SetShowBorder(0);
            } else {
                // In this branch that leaves 4 to 9, the row below the line list, which gets the
                // base colour and a border. Buttons 10 to 12 stand above the list and take the
                // form's back colour.
                const bool bottomRow = i <= 9;
                b.SetStyle(p.ThemeStyle);
                b.SetBackColor(bottomRow ? c.ThemeBaseColor : c.ThemeBackColor);
                b.SetForeColor(c.ThemeTextColor);
                b.SetThemeColor(-1, c.ThemeAccentColor);
                b.SetTransparent(static_cast<std::uint8_t>(p.ThemeTransparent));
                if (bottomRow) b.SetShowBorder(3);
                b.SetShowCorner(true);
                b.SetCaption(T(e.text));
            }
            b.SetShowLight(c.ThemeShowLight);
            b.SetLightColor(c.ThemeLightColor);
        });
    }
}

// Styles both lists in one loop, 0 being the subtitle lines and 1 the options, and then fills the
// options.
void frmCreateSubtitle::SetUpLists() {
    const auto& p = modMain::Program();
    const auto& c = p.ThemeColors;
    const double ty = TwipsY();
    // Two pixels for each point of the font plus 150 twips. With a 9 point font at 15 twips that
    // is (270 + 150) / 15 = 28 pixels; at 12 twips it is 30.5, which rounds to 30.
    const int rowHeight = static_cast<int>(std::nearbyint((ty * 2 * p.UiFontSize + 150) / ty));
    const bool systemScroll = Setting("ShowSystemScrollBar", "否") == "是";
    Listbox* lists[2] = {ctlListbox1.get(), ctlListbox2.get()};
    for (int i = 0; i < 2; ++i) {
        StyleWithRedrawsHeld(*lists[i], [&](Listbox& l) {
            l.SetFont(UiFont(static_cast<float>(p.UiFontSize)));
            l.SetStyle(p.ThemeStyle);
            l.SetBackColor(static_cast<std::uint32_t>(c.ThemeBackColor));
            l.SetForeColor(static_cast<std::uint32_t>(c.ThemeTextColor));
            l.SetForeColorSelected(static_cast<std::uint32_t>(c.ThemeTextColor));
            l.SetItemColorPressed(static_cast<std::uint32_t>(modMain::AdjustBrightness(c.ThemeBaseColor, -0.1f)));
            // Takes the back colour from the list itself, so it has to follow SetBackColor.
            l.SetGridLineColor(static_cast<std::uint32_t>(
                modMain::AdjustBrightness(static_cast<std::int32_t>(l.BackColor()), -0.05f)));
            l.SetShowHighlight(i == 0);
            l.SetShowGridLine(true);
            l.SetShowListTip(false);
            l.SetShowSystemScrollBar(systemScroll);
            l.SetScrollEffect(true);
            l.SetShowEffect(true);
            l.SetItemHeight(rowHeight);
            // The two further heights are read back from the list, so they follow the row height
            // it has actually taken.
            l.SetExpandItemHeight(l.ItemHeight());
            l.SetListTipBoxHeight(l.ItemHeight());
            l.SetTitleStyle(2);
            // The line list's width is measured in the font set at the top of this block. The
            // designed widths are 160 and 96 pixels at 15 twips.
            l.SetTitleWidth(i == 0 ? RangeTitleWidth(l, PxX(2400)) : PxX(1440));
            l.SetEditable(true);
            l.SetLocked(false);
            l.SetDefaultNullListText(T(i == 0 ? Id::BlankLine : Id::Unspecified));
            l.SetTransparent(static_cast<std::uint8_t>(p.ThemeTransparent));
            // The option rows are added while redraws are held, below a heading row that has no
            // key and so can't be found by a key lookup.
            if (i == 1) {
                vyx::controls::AddItemArgs head;
                head.Title = T(Id::OffsetSettings);
                head.ModeStyle = 100;
                l.AddItem(head);
                // A drop-down row showing its stored setting.
                auto choice = [&](const char* key, Id title, Id byDefault, const std::string& items) {
                    vyx::controls::AddItemArgs row;
                    row.ListKey = key;
                    row.Title = T(title);
                    // `key` names both the stored setting and the row, so EditClick can find the
                    // current word by the setting's name. Without a stored value the translated
                    // default is shown.
                    row.Text = Setting(key, T(byDefault).c_str());
                    row.ComboBoxItems = items;
                    row.ModeStyle = 1;
                    l.AddItem(row);
                };
                // The choices are joined with a bar character into the row's drop-down list, in
                // the words of the current language; EditClick turns the chosen word back into a
                // kind of offset.
                choice("SubtitleEditOffsetType", Id::GlobalOffsetMode, Id::OffsetWholeBlock,
                       T(Id::OffsetWholeBlock) + "|" + T(Id::OffsetStart) + "|" + T(Id::OffsetEnd));
                choice("SubtitleEditPlayType", Id::PlaybackMode, Id::PlayWhole,
                       T(Id::LoopLine) + "|" + T(Id::PlayWhole) + "|" + T(Id::LoopWhole));
            }
        });
    }
}

// Reads a text value under the program's own key for the current user. `def` is passed on as the
// value for a setting that isn't there, so first runs need no preparation.
std::string frmCreateSubtitle::Setting(const char* key, const char* def) const {
    return modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath, key, def);
}

void frmCreateSubtitle::StoreSetting(const char* key, const std::string& value) const {
    modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath, key, value);
}

// Starts from "1", the slider's lowest step, when no offset has been stored; turning the text into
// a number is left to the line edit routines.
std::int32_t frmCreateSubtitle::OffsetSliderValue() const {
    return vyx::subtitleedit::OffsetSliderValue(Setting("SubtitleEditOffsetValue", "1"));
}

// Shows a message box under the program's name and returns the answer. Messages are handled while
// it is open, so callers must not rely on list positions from before the question without testing
// them again.
std::int32_t frmCreateSubtitle::Ask(const std::string& prompt, std::int32_t style) {
    return modMsgBoxEx::MsgBoxEx(prompt, style, modMain::Program().DisplayName, -1, -1, 0);
}

void frmCreateSubtitle::Pump() {
    if (auto* sys = ui::CurrentSystem()) sys->DoEvents();
}

// Decides whether the window may close; setting `cancel` to 1 keeps it open. The destructor's
// unload skips everything here, so the slider's value is stored only when the user has agreed to
// leave.
void frmCreateSubtitle::OnQueryUnload(int& cancel) {
    if (programUnload_) return;
    // Pending messages are handled first, so that the window is up to date behind the question.
    Pump();
    if (Ask(T(Id::ExitNowAsk), kYesNoDefaultNo) != kAnswerYes) {
        cancel = 1;
        return;
    }
    try {
        // A close that arrives while the controls are still being made finds no slider yet.
        if (ctlSlider1)
            StoreSetting("SubtitleEditOffsetValue", std::to_string(static_cast<int>(ctlSlider1->Value())));
    } catch (...) {
    }
    try {
        // Playing media is stopped here, ahead of the unload, so it does not go on while the
        // window is being taken down.
        if (ctlDSPlayer1 && ctlDSPlayer1->Status() == 1) {
            ctlDSPlayer1->SetPause(true);
            ctlDSPlayer1->CloseFile();
        }
    } catch (...) {
    }
}

// Setting modalDone_ ends the loop in ShowModal even if the form object itself lives on. The
// follower is released here so that it does not outlast the window.
void frmCreateSubtitle::OnUnload() {
    modalDone_ = true;
    follower_.reset();
}

// Moves the keyboard to the player after media has opened. Without a system, a player or a player
// window it does nothing, so callers need no test.
void frmCreateSubtitle::FocusPlayer() {
    auto* sys = ui::CurrentSystem();
    if (sys && ctlDSPlayer1 && ctlDSPlayer1->hWnd()) sys->SetFocus(ctlDSPlayer1->hWnd());
}
