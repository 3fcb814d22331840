// The live keys of the settings page: one row per key with the default its
// value is read back with and its effect on the running window.
#include <cmath>
#include <limits>

#include "app/catalogue/ui_text.h"
#include "app/program_state.h"
#include "app/text_routines.h"
#include "controls/list/ctl_listbox.h"
#include "panels/settings/guarded_step.h"
#include "panels/settings/listbox_row_sink.h"
#include "panels/settings/quick_panel.h"
#include "panels/settings/settings_dialogs.h"
#include "panels/settings/settings_edits.h"
#include "panels/settings/settings_list.h"
#include "platform/runtime/vb.h"
#include "platform/ui/desktop_services.h"

namespace modCore {
namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;
using rows::L;
using rows::W;
using vyx::panels::MainWindowView;
using vyx::panels::PreviewPlayerSettings;

// Values are stored as the interface words themselves, so the whole text must match exactly; a
// value that is not the word asked for is simply false.
bool Is(const std::string& value, UiTextId word) { return value == UiText(word); }

// Sets the first player, then gives the others what the first one accepted.
template <typename Set, typename Copy>
void AllPlayers(MainWindowView& view, Set set, Copy copy) {
    // Player 1 is the reference: without it players 2 and 3 are left alone too. If setting it
    // throws, the copies still run and hand on the value it has at that moment, which keeps the
    // players alike.
    PreviewPlayerSettings* first = view.Player(1);
    if (!first) return;
    Guarded([&] { set(*first); });
    for (int n : {2, 3})
        if (PreviewPlayerSettings* p = view.Player(n)) Guarded([&] { copy(*first, *p); });
}

// Fills the right list again from the group held in the program state, so changed values and rows
// show without leaving the page.
void RebuildCurrentGroup(MainWindowView& view) {
    if (vyx::controls::ctlListbox* list = view.Listbox(5)) {
        ListboxRowSink sink(*list);
        BuildSettingsList(modMain::Program().CurrentSettingsGroup, sink, ProgramSettingsContext());
    }
}

void ShowSettingEffect(MainWindowView& view, const std::string&, std::int32_t) {
    Guarded([&] { BuildQuickPanel(view); });
    Guarded([&] { view.FillInfoGroupList(kSettingsPage); });
    Guarded([&] { RebuildCurrentGroup(view); });
}

// Only the exact No word selects the AvsSupportOn caption; each other value selects AvsSupportOff.
// The rows are rebuilt even if the caption step throws.
void AviSynthEffect(MainWindowView& view, const std::string& v, std::int32_t) {
    Guarded([&] { view.SetAviSynthButtonCaption(UiText(Is(v, UiTextId::No) ? UiTextId::AvsSupportOn : UiTextId::AvsSupportOff)); });
    Guarded([&] { RebuildCurrentGroup(view); });
}

void SplitModeEffect(MainWindowView& view, const std::string& v, std::int32_t) {
    if (Is(v, UiTextId::TrimEnds)) view.SetCutFieldTitles(UiText(UiTextId::GoToStart), UiText(UiTextId::GoToEnd));
    else view.SetCutFieldTitles(UiText(UiTextId::StartPoint), UiText(UiTextId::EndPoint));
}

void TimeJumpEffect(MainWindowView& view, const std::string& v, std::int32_t) {
    AllPlayers(view, [&](PreviewPlayerSettings& p) { p.SetTimeJumpValue(vyx::vb::CSng(vyx::vb::Val(v))); },
               [](PreviewPlayerSettings& a, PreviewPlayerSettings& b) { b.SetTimeJumpValue(a.TimeJumpValue()); });
}

void SubtitleOffsetEffect(MainWindowView& view, const std::string& v, std::int32_t) {
    AllPlayers(view, [&](PreviewPlayerSettings& p) { p.SetSubtitleTimeOffset(vyx::vb::Val(v)); },
               [](PreviewPlayerSettings& a, PreviewPlayerSettings& b) { b.SetSubtitleTimeOffset(a.SubtitleTimeOffset()); });
}

void LogEffect(MainWindowView& view, const std::string& v, std::int32_t) { view.SetEngineLog(Is(v, UiTextId::Yes)); }

void RefreshIntervalEffect(MainWindowView& view, const std::string& v, std::int32_t) {
    view.SetEngineStatusRefreshInterval(RefreshIntervalOf(v));
}

void TransitionEffect(MainWindowView& view, const std::string& v, std::int32_t) {
    AllPlayers(view, [&](PreviewPlayerSettings& p) { p.SetImageTransEffects(ImageTransitionNumber(v)); },
               [](PreviewPlayerSettings& a, PreviewPlayerSettings& b) { b.SetImageTransEffects(a.ImageTransEffects()); });
}

void RepeatEffect(MainWindowView& view, const std::string& v, std::int32_t) {
    AllPlayers(view, [&](PreviewPlayerSettings& p) { p.SetRepeat(Is(v, UiTextId::Repeat)); },
               [](PreviewPlayerSettings& a, PreviewPlayerSettings& b) { b.SetRepeat(a.Repeat()); });
}

void SystemVolumeEffect(MainWindowView& view, const std::string& v, std::int32_t) {
    AllPlayers(view, [&](PreviewPlayerSettings& p) { p.SetControlSystemVolume(Is(v, UiTextId::Yes)); },
               [](PreviewPlayerSettings& a, PreviewPlayerSettings& b) { b.SetControlSystemVolume(a.ControlSystemVolume()); });
}

// Works like AllPlayers: list 1 takes the value, and lists 2 to 5 get what list 1 then reports.
// Without list 1 nothing changes.
void ScrollBarEffect(MainWindowView& view, const std::string& v, std::int32_t) {
    vyx::controls::ctlListbox* first = view.Listbox(1);
    if (!first) return;
    Guarded([&] { first->SetShowSystemScrollBar(Is(v, UiTextId::Yes)); });
    for (int n = 2; n <= 5; ++n)
        if (vyx::controls::ctlListbox* list = view.Listbox(n))
            Guarded([&] { list->SetShowSystemScrollBar(first->ShowSystemScrollBar()); });
}

// Switching it on refreshes the task thumbnails at once; switching it off has no immediate effect.
void CheckMediaInfoEffect(MainWindowView& view, const std::string& v, std::int32_t) {
    if (Is(v, UiTextId::Yes)) RefreshTaskThumbnails(view);
}

void ItemFocusEffect(MainWindowView& view, const std::string& v, std::int32_t) {
    if (vyx::controls::ctlListbox* tasks = view.Listbox(2)) tasks->SetShowFocus(Is(v, UiTextId::Yes));
}

// The caption is read for the closing message before the theme is applied. Each step is guarded,
// so the message still comes when the theme step throws, and it has an empty caption when the
// title could not be read.
void SystemEffectEffect(MainWindowView& view, const std::string& v, std::int32_t row) {
    std::string caption;
    Guarded([&] {
        if (vyx::controls::ctlListbox* list = view.Listbox(5)) caption = list->TitleText(row);
    });
    modMain::Program().ShowSystemEffect = Is(v, UiTextId::Yes);
    Guarded([&] { view.ApplyTheme(true, modMain::Program().ShowSystemEffect, true); });
    Guarded([&] { dialogs::Inform(caption + " " + UiText(UiTextId::Applied)); });
}

// Acts at once only when the window is already minimised (state 1); otherwise the change is just
// stored.
void HideWhenMinimizedEffect(MainWindowView& view, const std::string& v, std::int32_t) {
    // Without a tray icon to bring it back a hidden window would be lost.
    if (Is(v, UiTextId::Yes) && view.WindowState() == 1 && vyx::platform::ui::Desktop().TrayIconShown())
        view.HideWindow();
}

// Takes no value: each player lays its own picture out again. Unlike AllPlayers, this reaches
// players 2 and 3 even when player 1 is absent.
void CropEffect(MainWindowView& view, const std::string&, std::int32_t) {
    for (int n : {1, 2, 3})
        if (PreviewPlayerSettings* p = view.Player(n)) Guarded([&] { p->CorrectAspect(); });
}

void AspectEffect(MainWindowView& view, const std::string& v, std::int32_t) {
    // Stretch gives 1 and centre gives 2; the default word and any unknown text give 0.
    const std::int32_t aspect = Is(v, UiTextId::StretchPicture) ? 1 : Is(v, UiTextId::CentreScale) ? 2 : 0;
    AllPlayers(view, [&](PreviewPlayerSettings& p) { p.SetAspect(aspect); },
               [](PreviewPlayerSettings& a, PreviewPlayerSettings& b) { b.SetAspect(a.Aspect()); });
}

void AllowSubtitleEffect(MainWindowView& view, const std::string& v, std::int32_t) {
    AllPlayers(view, [&](PreviewPlayerSettings& p) { p.SetAllowLoadSubtitle(Is(v, UiTextId::Yes)); },
               [](PreviewPlayerSettings& a, PreviewPlayerSettings& b) { b.SetAllowLoadSubtitle(a.AllowLoadSubtitle()); });
}

void PlayerFontEffect(MainWindowView& view, const std::string& v, std::int32_t) {
    AllPlayers(
        view,
        [&](PreviewPlayerSettings& p) {
            p.SetFontName(v);
            p.SetRefresh(true);
        },
        [](PreviewPlayerSettings& a, PreviewPlayerSettings& b) {
            b.SetFontName(a.FontName());
            b.SetRefresh(true);
        });
}

// Each row holds the key, whether the stored value is read back, the default for that reading, and
// the effect. Rows without reading back pass an empty value, so their effects must not depend on
// it. The first row with a key wins, so a key belongs here once.
const LiveKey kLiveKeys[] = {
    {"ShowSetting", false, L(""), ShowSettingEffect},
    {"AVSEnable", true, W(UiTextId::No), AviSynthEffect},
    {"SplitMode", true, W(UiTextId::PointToPoint), SplitModeEffect},
    {"TimeJumpValue", true, L("1"), TimeJumpEffect},
    {"SubtitleTimeOffset", true, L("-0.2"), SubtitleOffsetEffect},
    {"Log", true, W(UiTextId::No), LogEffect},
    {"StatusRefreshInterval", true, L("500"), RefreshIntervalEffect},
    {"ImageTransEffects", true, W(UiTextId::Gradient), TransitionEffect},
    {"PlayerRepeat", true, W(UiTextId::Once), RepeatEffect},
    {"SystemVolume", true, W(UiTextId::Yes), SystemVolumeEffect},
    {"ShowSystemScrollBar", true, W(UiTextId::No), ScrollBarEffect},
    {"CheckMediaInfo", true, W(UiTextId::No), CheckMediaInfoEffect},
    {"ShowItemFocus", true, W(UiTextId::No), ItemFocusEffect},
    {"ShowSystemEffect", true, W(UiTextId::Yes), SystemEffectEffect},
    {"HideWindowWhenMinimized", true, W(UiTextId::No), HideWhenMinimizedEffect},
    {"VideoCropTop", false, L(""), CropEffect},
    {"VideoCropBottom", false, L(""), CropEffect},
    {"VideoCropLeft", false, L(""), CropEffect},
    {"VideoCropRight", false, L(""), CropEffect},
    {"Aspect", true, W(UiTextId::ScaleKeepAspect), AspectEffect},
    {"AllowLoadSubtitle", true, W(UiTextId::Yes), AllowSubtitleEffect},
    {"MediaPlayerFontName", true, L("Trebuchet MS"), PlayerFontEffect},
};

// UiTextId::Count is no real text: it marks a reference that carries a literal. Resolving happens
// at each use, so the default follows the interface text of that moment.
std::string ResolveText(const rows::TextRef& ref) {
    return ref.Id != UiTextId::Count ? UiText(ref.Id) : std::string(ref.Literal);
}

}  // namespace

std::span<const LiveKey> LiveKeys() { return kLiveKeys; }

// The number is the word's position in the list minus 2: position 0 gives -2, position 2 gives 0
// and position 5 gives 3. An unknown word is treated like position 0 and also gives -2.
std::int32_t ImageTransitionNumber(std::string_view word) {
    const std::int32_t position = modMain::IndexInList(UiText(UiTextId::ImageTransitionList), word, "|");
    return (position < 0 ? 0 : position) - 2;
}

std::int32_t RefreshIntervalOf(std::string_view text) {
    const double ms = vyx::vb::Val(text);
    // Written as a negated test so that a NaN ends here too, along with zero and negative numbers.
    if (!(ms > 0)) return 0;
    // The cap comes before the conversion, as a larger number would not fit 32 bits: "500" stays
    // 500, "3000000000" becomes 2147483647.
    return vyx::vb::CLng(std::min(ms, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// Returns whether the key is a live one, not whether its effect worked: a throwing effect still
// gives true. The value comes from the store rather than from the list, so the caller must have
// stored the new value first. Reading it is not guarded here; an exception from it reaches the
// caller.
bool ApplyLiveKey(MainWindowView& view, std::string_view key, std::int32_t row) {
    for (const LiveKey& live : kLiveKeys) {
        if (live.Key != key) continue;
        std::string value;
        if (live.ReadBack) value = dialogs::Stored(key, ResolveText(live.Default));
        Guarded([&] { live.Effect(view, value, row); });
        return true;
    }
    return false;
}

// Handles a changed row of the settings list: the value is stored first, then the key's live
// effect runs. Resetting the crop, for example, comes through here once per key: "0" is stored for
// VideoCropTop, then CropEffect lays the players out again.
void SettingsValueChange(MainWindowView& view, std::int32_t index) {
    try {
        if (view.InfoPage() != kSettingsPage) return;
        vyx::controls::ctlListbox* list = view.Listbox(5);
        if (!list) return;
        const std::string key = list->ListKey(index);
        // A row without a key has no setting to store.
        if (key.empty()) return;
        // If storing throws, the live effect still runs, but a key that is read back then works
        // with the value stored before.
        Guarded([&] { dialogs::Store(key, list->ListFromKey(key)); });
        ApplyLiveKey(view, key, index);
    } catch (...) {
    }
}

}  // namespace modCore
