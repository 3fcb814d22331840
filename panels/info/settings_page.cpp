/*
 * Builds the settings page and routes mouse releases in the left list for several panel pages. The
 * left list holds the settings groups offered for the product variant, its features and the stored
 * display choice; the right list holds the rows of one group, written by the settings builder
 * through a row sink. A release is first turned into a route from the page number and mouse
 * button, and the route then picks the handler. For a settings group, the row key is the caption,
 * which leads back to the group number.
 */
#include "panels/info/settings_page.h"

#include "app/catalogue/ui_text.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "controls/list/ctl_listbox.h"
#include "panels/info/info_pages.h"
#include "panels/info/profiles_page.h"
#include "panels/settings/listbox_row_sink.h"
#include "panels/settings/settings_builder.h"
#include "panels/settings/settings_dialogs.h"
#include "panels/settings/settings_list.h"
#include "platform/runtime/vb.h"
#include "platform/ui/scale.h"

namespace vyx::panels::info {
namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;

// Does nothing when the window has no right list. The sink lives only for this call, so the rows
// must all be written before it returns.
void ShowGroup(MainWindowView& view, std::int32_t group) {
    if (controls::ctlListbox* right = view.Listbox(5)) {
        modCore::ListboxRowSink sink(*right);
        modCore::BuildSettingsList(group, sink, modCore::ProgramSettingsContext());
    }
}

}  // namespace

// The row order is the display order and also the order of the conditions in
// OfferedSettingsGroups; the group number is separate from it, as with 99 standing before 12.
const std::vector<SettingsGroupChoice>& SettingsGroupTable() {
    static const std::vector<SettingsGroupChoice> table = [] {
        const struct {
            UiTextId caption;
            std::int32_t group;
        } rows[] = {
            {UiTextId::MusicVideoSettings, 0},    {UiTextId::VideoSettings, 1},
            {UiTextId::AudioSettings, 2},         {UiTextId::SubtitleSettings, 3},
            {UiTextId::PictureSettings, 4},       {UiTextId::VideoPictureSettings, 5},
            {UiTextId::VideoScreenshotSettings, 6}, {UiTextId::OutputSettings, 7},
            {UiTextId::AdvancedSettings, 8},      {UiTextId::AuthorshipInfo, 9},
            {UiTextId::AvsSupport, 10},           {UiTextId::PlayerSettings, 11},
            {UiTextId::ToolSettings, 13},         {UiTextId::ProgramSettings, 99},
            {UiTextId::CreateShortcut, 12},
        };
        std::vector<SettingsGroupChoice> t;
        for (const auto& r : rows) t.push_back({UiText(r.caption), r.group});
        return t;
    }();
    return table;
}

std::vector<SettingsGroupChoice> OfferedSettingsGroups(std::int32_t v, const std::string& showSetting, bool aviSynth,
                                                       bool playerVisible) {
    using namespace modMain;
    const VariantFeatureSwitches& f = Program().VariantFeatures;
    // The stored choice is compared as a caption in the interface language. When it differs, the
    // first five groups are withheld whatever the variant offers.
    const bool window = showSetting == UiText(UiTextId::SettingsWindowChoice);
    // Matched to the table by position, not by group number: the eleventh condition, aviSynth,
    // decides on the eleventh row, group 10. A group added to or moved in the table needs the same
    // change here, since the loop below indexes both with one counter.
    const bool offered[] = {
        window && v == KaraokeVariant,
        window && f.VideoFeatures,
        window && f.AudioFeatures,
        window && (f.VideoFeatures || f.AcceptSubtitleFiles) && v != HandsetVariant,
        window && f.ImageFeatures,
        f.VideoFeatures && (v == MainVariant || v == TailoredVariant || v == CompactVariant),
        (f.VideoFeatures && f.AcceptVideoFiles) || v == ThumbnailVariant,
        true,
        v == SegmentVariant || v == MainVariant || v == HandsetVariant || v == TailoredVariant ||
            v == AudioOnlyVariant || v == KaraokeVariant || v == CompactVariant || v == TrimVariant,
        true,
        aviSynth,
        playerVisible,
        f.VideoFeatures,
        true,
        true,
    };
    std::vector<SettingsGroupChoice> out;
    const auto& table = SettingsGroupTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (offered[i]) out.push_back(table[i]);
    return out;
}

void FillSettingsGroupList(MainWindowView& view) {
    try {
        controls::ctlListbox* left = view.Listbox(4);
        if (!left) return;
        left->SetRefresh(false);
        left->Clear();
        // The default is the very caption the filter compares with, so a setting that was never
        // stored offers the first five groups subject to their own conditions.
        const std::string show = modCore::dialogs::Stored("ShowSetting", UiText(UiTextId::SettingsWindowChoice));
        for (const auto& g : OfferedSettingsGroups(modMain::Program().ProductVariant, show, view.IsAviSynthInstalled(),
                                                   view.MainPlayerVisible()))
            left->AddItem(g.Caption, " >  " + g.Caption);
        left->SetRefresh(true);
    } catch (...) {
    }
}

// Pages other than 4 and 6 leave the left list as it is.
void FillInfoGroupList(MainWindowView& view, int page) {
    if (page == 4) FillProfileGroupList(view);
    else if (page == 6) FillSettingsGroupList(view);
}

void SettingsPage(InfoPanel& panel, MainWindowView& view) {
    const int h = view.ClientHeight(), w = view.ClientWidth();
    const float ty = platform::ui::TwipsPerPixelY(), tx = platform::ui::TwipsPerPixelX();
    const int leftWidth = 270;
    const int rightLeft = 30 + leftWidth + 6, rightWidth = w - 60 - leftWidth - 6;
    if (controls::ctlListbox* left = view.Listbox(4)) {
        left->MovePixels(30, 30, leftWidth, h - 132);
        const int item = vb::CLng((18 * ty + 90) / ty);
        left->SetItemHeight(item);
        left->SetExpandItemHeight(item);
        left->SetTitleStyle(2);
        left->SetTitleWidth(0);
        left->SetEditable(false);
        left->SetLocked(true);
        left->SetDefaultNullListText(UiText(UiTextId::Unspecified));
        left->SetRefresh(true);
        left->UserControl::SetVisible(true);
    }
    if (controls::ctlListbox* right = view.Listbox(5)) {
        right->MovePixels(rightLeft, 30, rightWidth, h - 132);
        const int item = vb::CLng((18 * ty + 180) / ty);
        right->SetItemHeight(item);
        right->SetExpandItemHeight(item);
        right->SetListTipBoxHeight(item);
        right->SetListTipText(UiText(UiTextId::ParameterEditCaution));
        right->SetTitleStyle(2);
        // At 15 twips per pixel this is 160 pixels, against 120 for the title column on the
        // profiles page.
        right->SetTitleWidth(vb::CLng(2400 / tx));
        right->SetEditable(true);
        right->SetLocked(false);
        right->SetDefaultNullListText(UiText(UiTextId::Unspecified));
        right->SetRefresh(true);
        right->UserControl::SetVisible(true);
    }
    FillSettingsGroupList(view);
    // Opens with the group number held in the program state, without selecting a row on the left.
    ShowGroup(view, modMain::Program().CurrentSettingsGroup);
    // The switch is stored as a translated caption. A value that was never stored falls back to
    // the caption for no and counts as off; any text other than that caption counts as on.
    const bool avsOff = modCore::dialogs::Stored("AVSEnable", UiText(UiTextId::No)) == UiText(UiTextId::No);
    // The caption offers the opposite of the present state, while the command word stays the same
    // for both.
    panel.SetButton(0, UiText(avsOff ? UiTextId::AvsSupportOn : UiTextId::AvsSupportOff), "avsenable");
    panel.Button(0).Enabled = view.IsAviSynthInstalled();
    // OK carries the same command word as the Cancel buttons of the presets and profiles pages.
    panel.SetButton(1, UiText(UiTextId::Ok), "cancel");
    panel.SetButtonCount(2);
    const int rightEdge = rightLeft + rightWidth;
    for (int i = 0; i < 2; ++i) panel.MoveButton(i, rightEdge - (2 - i) * 180 - (2 - i - 1) * 6, h + 25, 180, 25);
}

// Button 1 is the left and 2 the right. Pages 1, 14 and 6 take either button, page 4 gives each
// its own meaning, and page 5 answers only the right one.
ReleaseRoute RouteOfRelease(int page, int button) {
    switch (page) {
        case 1:
        case 14: return ReleaseRoute::Links;
        case 4: return button == 1 ? ReleaseRoute::ProfileChoice : button == 2 ? ReleaseRoute::ProfileBack : ReleaseRoute::None;
        case 5: return button == 2 ? ReleaseRoute::MediaRows : ReleaseRoute::None;
        case 6: return ReleaseRoute::SettingsGroup;
        default: return ReleaseRoute::None;
    }
}

void InfoListMouseUp(MainWindowView& view, int button, int index, const PopupChooser& choose) {
    try {
        controls::ctlListbox* left = view.Listbox(4);
        if (!left) return;
        // The index is checked before the key is read, so a release outside the rows gives an
        // empty key and ends here, before any route is followed. This also holds for the right
        // button on page 4.
        const std::string key = index >= 0 && index < left->ListCount() ? left->ListKey(index) : std::string();
        if (key.empty()) return;
        switch (RouteOfRelease(PageNumberOf(view.PanelTag()), button)) {
            case ReleaseRoute::Links: ThanksListMouseUp(view, index); break;
            case ReleaseRoute::MediaRows: MediaInfoListMouseUp(view, button, index, choose); break;
            case ReleaseRoute::SettingsGroup:
                // While drawing is switched off, as during a refill of the list, the release is
                // ignored.
                if (!left->Refresh()) return;
                for (const auto& g : SettingsGroupTable())
                    if (g.Caption == key) {
                        // The search runs over the full table, not just the offered groups, and
                        // stops at the first caption equal to the key.
                        ShowGroup(view, g.Group);
                        return;
                    }
                break;
            case ReleaseRoute::ProfileChoice:
                // Without a current panel the release is dropped, because ShowProfile has to
                // record the chosen line in it.
                if (InfoPanel* panel = CurrentInfoPanel()) ProfileListLeftRelease(*panel, view, index);
                break;
            // A right release on any row with a key returns to the groups; which row it was does
            // not matter.
            case ReleaseRoute::ProfileBack: FillProfileGroupList(view); break;
            default: break;
        }
    } catch (...) {
    }
}

}  // namespace vyx::panels::info
