/*
 * Builds the profiles page and answers clicks in its left list. One row table drives the right
 * list in both uses: filled from stored settings when the page opens, and from the comma-separated
 * fields of a profile line once a profile is chosen. The left list has two levels, groups and the
 * profiles of one group, told apart only by the row keys: a caption for a group or the back row, a
 * line number for a profile. A release reads that key, and ShowProfile turns the line number back
 * into a line of the program's profile list.
 */
#include "panels/info/profiles_page.h"

#include "app/catalogue/ui_text.h"
#include "app/program_state.h"
#include "controls/list/ctl_listbox.h"
#include "panels/settings/listbox_row_sink.h"
#include "panels/settings/settings_dialogs.h"
#include "platform/runtime/vb.h"
#include "platform/ui/scale.h"

#include <algorithm>

namespace vyx::panels::info {
namespace {

using modCore::SettingEditorKind;
using modCore::SettingRow;
using modLanguage::UiText;
using modLanguage::UiTextId;

// One row of the right list: its key, caption, the profile field it reads,
// how the field is written and which default and choices it has.
enum class Default { None, VideoCodec, VideoSize, VideoBitrate, FrameRate, AudioCodec, AudioBitrate, AudioSample,
                     AudioChannels, VideoOptions, MainPassRow };
enum class Choices { None, VideoCodec, VideoSize, VideoBitrate, VideoFrame, VideoAspect, AudioCodec, AudioBitrate,
                     AudioSample, AudioChannels, FileSuffix };
struct RowSpec {
    const char* key;  // "" for a group header
    UiTextId caption;
    int field;        // -1: none
    bool upper;
    Default fallback;
    Choices choices;
    const char* storedDefault;  // the default of the stored value at opening
};

// Rows appear in this order, and the field numbers count from 0 in a split profile line.
// AdditionalScripts must stay ahead of AdditionalPass1Scripts, because an empty pass 1 field
// copies the text already worked out for the main pass row. The stored default serves only the
// opening view; profile lines use the fallback column instead.
constexpr RowSpec kRows[] = {
    {"", UiTextId::VideoSettings, -1, false, Default::None, Choices::None, ""},
    {"VideoCodec", UiTextId::VideoCodec, 16, true, Default::VideoCodec, Choices::VideoCodec, ""},
    {"VideoSize", UiTextId::FrameSize, 7, false, Default::VideoSize, Choices::VideoSize, ""},
    {"VideoBitrate", UiTextId::VideoBitRate, 2, false, Default::VideoBitrate, Choices::VideoBitrate, "5vbr"},
    {"VideoFrame", UiTextId::VideoFrameRate, 3, false, Default::FrameRate, Choices::VideoFrame, "23"},
    {"VideoAspect", UiTextId::VideoAspect, 10, false, Default::None, Choices::VideoAspect, ""},
    {"", UiTextId::AudioSettings, -1, false, Default::None, Choices::None, ""},
    {"AudioCodec", UiTextId::AudioCodec, 17, true, Default::AudioCodec, Choices::AudioCodec, ""},
    {"AudioBitrate", UiTextId::AudioBitRate, 4, false, Default::AudioBitrate, Choices::AudioBitrate, "128"},
    {"AudioSample", UiTextId::AudioSampleRate, 5, false, Default::AudioSample, Choices::AudioSample, ""},
    {"AudioChannels", UiTextId::AudioChannels, 6, false, Default::AudioChannels, Choices::AudioChannels, ""},
    {"", UiTextId::AdvancedSettings, -1, false, Default::None, Choices::None, ""},
    {"FileSuffix", UiTextId::ForceContainer, 15, true, Default::None, Choices::FileSuffix, ""},
    {"AdditionalScripts", UiTextId::CommandExtension, 20, false, Default::VideoOptions, Choices::None, ""},
    {"AdditionalPass1Scripts", UiTextId::Pass1CommandExtension, 21, false, Default::MainPassRow, Choices::None, ""},
};

// The list text is handed on unsplit. None gives an empty text, and RowOf then makes the row a
// plain text editor.
std::string ChoicesOf(Choices c, const modMain::ParameterValueLists& l) {
    switch (c) {
        case Choices::VideoCodec: return l.VideoCodecList;
        case Choices::VideoSize: return l.VideoSizeList;
        case Choices::VideoBitrate: return l.VideoBitrateList;
        case Choices::VideoFrame: return l.VideoFrameList;
        case Choices::VideoAspect: return l.VideoAspectList;
        case Choices::AudioCodec: return l.AudioCodecList;
        case Choices::AudioBitrate: return l.AudioBitrateList;
        case Choices::AudioSample: return l.AudioSampleList;
        case Choices::AudioChannels: return l.AudioChannelsList;
        case Choices::FileSuffix: return l.FileSuffixList;
        case Choices::None: break;
    }
    return {};
}

// MainPassRow yields nothing here because its value is no format default; ProfileSettingsRows
// takes it from a row it built earlier.
std::string DefaultOf(Default d, const modCore::FormatDefaults& f) {
    switch (d) {
        case Default::VideoCodec: return f.VideoCodec;
        case Default::VideoSize: return f.VideoSize;
        case Default::VideoBitrate: return f.VideoBitrate;
        case Default::FrameRate: return f.FrameRate;
        case Default::AudioCodec: return f.AudioCodec;
        case Default::AudioBitrate: return f.AudioBitrate;
        case Default::AudioSample: return f.AudioSample;
        case Default::AudioChannels: return f.AudioChannels;
        case Default::VideoOptions: return f.VideoOptions;
        case Default::None:
        case Default::MainPassRow: break;
    }
    return {};
}

// A group header returns before text, choices and editor kind are set, so whatever text was passed
// for it is dropped. For the other rows the choices column alone decides between a list and a text
// editor.
SettingRow RowOf(const RowSpec& r, const modMain::ParameterValueLists& lists, std::string text) {
    SettingRow row;
    row.ListKey = r.key;
    row.Title = UiText(r.caption);
    if (*r.key == '\0') {
        row.ModeStyle = SettingEditorKind::Header;
        return row;
    }
    row.Text = std::move(text);
    row.ComboBoxItems = ChoicesOf(r.choices, lists);
    row.ModeStyle = r.choices == Choices::None ? SettingEditorKind::Text : SettingEditorKind::List;
    return row;
}

// The tool offers the encoder when it is one of its "|"-separated names; a
// format without a default encoder always passes.
bool Offered(const std::string& encoder, const std::string& core) {
    // The bars added on both sides make only whole names match: "aac" is not found in
    // "|libfaac|mp3|", but "mp3" is. Letter case counts.
    return encoder.empty() || ("|" + core + "|").find("|" + encoder + "|") != std::string::npos;
}

// A profile row's key: a decimal number (no sign, no exponent).
bool IsNumber(const std::string& text) {
    const std::string t = vb::Trim(text);
    // Comparing the first and last point allows at most one: "12" and "1.5" pass, "1.2.3" and "-1"
    // do not. Without any point both searches return npos and are equal.
    return !t.empty() && t.find_first_not_of("0123456789.") == std::string::npos && t.find('.') == t.rfind('.');
}

// Both lists share this look. The normal and the expanded height are set to the same value, and
// the place and size are in pixels.
void SetListLook(controls::ctlListbox& list, int left, int top, int width, int height, int itemHeight) {
    list.MovePixels(left, top, width, height);
    list.SetItemHeight(itemHeight);
    list.SetExpandItemHeight(itemHeight);
    list.SetTitleStyle(2);
    list.SetDefaultNullListText(UiText(UiTextId::Unspecified));
}

}  // namespace

const std::vector<ProfileGroupChoice>& ProfileGroupTable() {
    // Built at the first call and kept for the rest of the run, captions included. The list keys
    // and the later search for a clicked key both use this table, so they compare the same texts.
    static const std::vector<ProfileGroupChoice> table = [] {
        const struct {
            UiTextId caption;
            int index;
        } rows[] = {
            {UiTextId::ProfileGroupVideo, 0},          {UiTextId::ProfileGroupMusic, 1},
            {UiTextId::ProfileGroupDisc, 2},           {UiTextId::ProfileGroupDevices, 3},
            {UiTextId::ProfileGroupPhone, 4},          {UiTextId::ProfileGroupApple, 5},
            {UiTextId::ProfileGroupAndroid, 15},       {UiTextId::ProfileGroupHtc, 6},
            {UiTextId::ProfileGroupMeizu, 14},         {UiTextId::ProfileGroupNokia, 7},
            {UiTextId::ProfileGroupSonyEricsson, 8},   {UiTextId::ProfileGroupMotorola, 9},
            {UiTextId::ProfileGroupSamsungLg, 10},     {UiTextId::ProfileGroupBlackBerryPalm, 11},
            {UiTextId::ProfileGroupJapanese, 12},      {UiTextId::ProfileGroupOtherPhones, 13},
        };
        std::vector<ProfileGroupChoice> t;
        for (const auto& r : rows) t.push_back({UiText(r.caption), r.index});
        return t;
    }();
    return table;
}

std::vector<ProfileEntry> ProfilesOfGroup(const std::vector<std::string>& lines, int groupIndex) {
    std::vector<ProfileEntry> out;
    // The index is compared as text, so a first field of "05" does not match group 5.
    const std::string group = std::to_string(groupIndex);
    // The last line is the list's end mark, never a profile.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::vector<std::string> fields = vb::Split(lines[i], ",");
        if (fields.size() < 2 || fields[0] != group) continue;
        // The position in the full list is kept, not the position within the group, because
        // ShowProfile uses it to index the same list.
        out.push_back({static_cast<int>(i), fields[1]});
    }
    return out;
}

std::vector<SettingRow> CurrentSettingsRows(const modMain::ParameterValueLists& lists) {
    std::vector<SettingRow> out;
    // Headers have an empty key, so they skip the lookup of a stored value.
    for (const RowSpec& r : kRows)
        out.push_back(RowOf(r, lists, *r.key ? modCore::dialogs::Stored(r.key, r.storedDefault) : std::string()));
    return out;
}

// Works only on its arguments and shows nothing itself; a missing encoder is reported through the
// two flags, and the caller tells the user.
ProfileRows ProfileSettingsRows(const std::string& line, const modCore::FormatDefaults& d,
                                const std::string& coreVideo, const std::string& coreAudio,
                                const modMain::ParameterValueLists& lists) {
    ProfileRows out;
    const std::vector<std::string> fields = vb::Split(line, ",");
    std::string mainPass;
    bool mainPassShown = false;
    for (const RowSpec& r : kRows) {
        const std::string key = r.key;
        // The check is on the format's default encoder, not on the codec in the profile's own
        // field, so the row is left out even when the profile names another codec.
        if (key == "VideoCodec" && !Offered(d.VideoCodec, coreVideo)) {
            out.VideoCodecMissing = true;
            continue;
        }
        if (key == "AudioCodec" && !Offered(d.AudioCodec, coreAudio)) {
            out.AudioCodecMissing = true;
            continue;
        }
        // Headers have no field and must be added before the length check, where -1 turned into an
        // unsigned number would exceed any line length.
        if (r.field < 0) {
            out.Rows.push_back(RowOf(r, lists, {}));
            continue;
        }
        // A line of 20 fields ends at field 19, so both command extension rows, fields 20 and 21,
        // are left out.
        if (static_cast<std::size_t>(r.field) >= fields.size()) continue;
        std::string text = fields[static_cast<std::size_t>(r.field)];
        if (text.empty()) {
            // A line that reaches field 21 also has field 20, so the main pass text is known by
            // the time the pass 1 row asks for it.
            text = r.fallback == Default::MainPassRow ? (mainPassShown ? mainPass : std::string()) : DefaultOf(r.fallback, d);
        } else {
            // Only the part before the first bar counts: "a|b" gives "a". Without a bar, find
            // returns npos and substr keeps the whole text.
            text = text.substr(0, text.find('|'));
            if (r.upper) text = vb::UCase(text);
        }
        // Taken after the default is filled in, so an empty pass 1 field also receives the
        // format's default options.
        if (key == "AdditionalScripts") {
            mainPass = text;
            mainPassShown = true;
        }
        out.Rows.push_back(RowOf(r, lists, std::move(text)));
    }
    return out;
}

void FillProfileGroupList(MainWindowView& view) {
    try {
        controls::ctlListbox* left = view.Listbox(4);
        if (!left) return;
        left->SetRefresh(false);
        left->Clear();
        // The key is the bare caption and only the shown text carries the arrow; the click handler
        // searches the group table by that key.
        for (const auto& g : ProfileGroupTable()) left->AddItem(g.Caption, " >  " + g.Caption);
        left->SetRefresh(true);
    } catch (...) {
    }
}

void ProfilesPage(InfoPanel& panel, MainWindowView& view) {
    const int h = view.ClientHeight(), w = view.ClientWidth();
    const float ty = platform::ui::TwipsPerPixelY(), tx = platform::ui::TwipsPerPixelX();
    const int leftWidth = 270;
    // With w = 900 the right list starts at 306 and is 564 wide, so it ends at 870, leaving the
    // same 30 pixel margin as on the left.
    const int rightLeft = 30 + leftWidth + 6, rightWidth = w - 60 - leftWidth - 6;
    if (controls::ctlListbox* left = view.Listbox(4)) {
        // The height is 18 pixels plus 90 twips: at 15 twips per pixel, (270 + 90) / 15 = 24
        // pixels. The right list adds 180 twips and gets 30.
        SetListLook(*left, 30, 30, leftWidth, h - 132, vb::CLng((18 * ty + 90) / ty));
        left->SetTitleWidth(0);
        left->SetEditable(false);
        left->SetLocked(true);
        // The row under the pointer is the selected one, so a plain click
        // releases on the selected row.
        left->SetAutoSelectable(true);
        left->SetRefresh(true);
        left->UserControl::SetVisible(true);
    }
    if (controls::ctlListbox* right = view.Listbox(5)) {
        const int item = vb::CLng((18 * ty + 180) / ty);
        SetListLook(*right, rightLeft, 30, rightWidth, h - 132, item);
        right->SetListTipBoxHeight(item);
        right->SetListTipText(UiText(UiTextId::ParameterEditCaution));
        right->SetTitleWidth(vb::CLng(1800 / tx));
        right->SetEditable(true);
        right->SetLocked(false);
        for (const SettingRow& row : CurrentSettingsRows(modMain::ParameterLists()))
            right->AddItem(modCore::AddItemArgsOf(row));
        right->SetRefresh(true);
        right->UserControl::SetVisible(true);
    }
    FillProfileGroupList(view);
    panel.SetButton(0, UiText(UiTextId::Ok), "profileselected");
    panel.SetButton(1, UiText(UiTextId::Cancel), "cancel");
    panel.SetButtonCount(2);
    const int rightEdge = rightLeft + rightWidth;
    // Places the buttons from the right edge inwards: with an edge of 870, OK starts at 504 and
    // Cancel at 690, with 6 pixels between them.
    for (int i = 0; i < 2; ++i) panel.MoveButton(i, rightEdge - (2 - i) * 180 - (1 - i) * 6, h + 25, 180, 25);
}

namespace {

void ShowProfile(InfoPanel& panel, MainWindowView& view, int line) {
    const auto& lines = modMain::Program().BuiltInProfileLines;
    if (line <= 0 || static_cast<std::size_t>(line) >= lines.size()) return;
    // Recorded before the right list is looked up, so the choice is kept even when there is no
    // list to fill.
    panel.SelectedProfileIndex = line;
    const std::vector<std::string> fields = vb::Split(lines[static_cast<std::size_t>(line)], ",");
    // Field 8 names the format whose defaults fill the empty fields; a line with fewer than nine
    // fields asks for the defaults of an empty format name.
    const std::string format = fields.size() > 8 ? fields[8] : std::string();
    const modMain::CoreCodecSource& engine = view.EngineCodecs();
    const ProfileRows rows = ProfileSettingsRows(lines[static_cast<std::size_t>(line)],
                                                 modCore::GetFormatDefaults(format, engine), engine.CoreVideoCodec(),
                                                 engine.CoreAudioCodec(), modMain::ParameterLists());
    controls::ctlListbox* right = view.Listbox(5);
    if (!right) return;
    right->SetRefresh(false);
    right->Clear();
    // The boxes run while the list is not drawn, so their place among the
    // rows does not show.
    if (rows.VideoCodecMissing) modCore::dialogs::Inform(UiText(UiTextId::ProfileVideoCodecUnsupported));
    if (rows.AudioCodecMissing) modCore::dialogs::Inform(UiText(UiTextId::ProfileAudioCodecUnsupported));
    // A box pumps messages: the list is looked up again.
    right = view.Listbox(5);
    if (!right) return;
    for (const SettingRow& row : rows.Rows) right->AddItem(modCore::AddItemArgsOf(row));
    right->SetRefresh(true);
}

}  // namespace

// Acts only when the released row is also the selected one. The key is tried as a group caption
// first, then as the back row, and last as a line number above zero; any other key changes
// nothing.
void ProfileListLeftRelease(InfoPanel& panel, MainWindowView& view, int index) {
    try {
        controls::ctlListbox* left = view.Listbox(4);
        if (!left || index == -1 || left->ListIndex() != index) return;
        // Copied before the list is cleared, since it is still needed afterwards.
        const std::string key = left->ListKey(index);
        left->SetRefresh(false);
        // Without a bar in the program's profile names no key is followed, and the release only
        // switches drawing back on.
        if (modMain::Program().ProfileNames.find('|') != std::string::npos) {
            const auto& groups = ProfileGroupTable();
            const auto group = std::find_if(groups.begin(), groups.end(),
                                             [&](const ProfileGroupChoice& g) { return g.Caption == key; });
            if (group != groups.end()) {
                left->Clear();
                left->AddItem(UiText(UiTextId::BackOneLevel), " < " + UiText(UiTextId::BackToCategories));
                // Each profile's line number becomes its row key as decimal text, which a later
                // release converts back for ShowProfile.
                for (const ProfileEntry& p : ProfilesOfGroup(modMain::Program().BuiltInProfileLines, group->Index))
                    left->AddItem(std::to_string(p.Line), " >  " + p.Name);
            } else if (key == UiText(UiTextId::BackOneLevel)) {
                FillProfileGroupList(view);
            } else if (IsNumber(key) && vb::Val(key) > 0) {
                ShowProfile(panel, view, vb::CLng(vb::Val(key)));
            }
        }
        // Looked up again because ShowProfile may have opened a message box, which lets other
        // messages run in between.
        if (controls::ctlListbox* l = view.Listbox(4)) l->SetRefresh(true);
    } catch (...) {
        // Drawing was switched off above, so a failure must switch it on again or the list would
        // stay undrawn.
        if (controls::ctlListbox* l = view.Listbox(4)) l->SetRefresh(true);
    }
}

}  // namespace vyx::panels::info
