/*
 * Turns the table of row specs into finished settings rows. ForEachSettingsRow walks the table in
 * order, drops rows of other groups and rows whose condition fails, and has MakeRow resolve the
 * caption, value, choices, filter and unit of the rest. A value comes from the settings store,
 * with a default worked out here as the fallback. Nothing is kept between calls, so each pass
 * reflects the settings as they stand; BuildSettingsRows merely collects what the walk hands over.
 */
#include "panels/settings/settings_builder.h"

#include <ctime>
#include <optional>

#include "app/catalogue/ui_text.h"
#include "app/media_file_types.h"
#include "app/product_variant.h"
#include "app/settings/registry.h"
#include "panels/settings/settings_row_conditions.h"
#include "panels/settings/settings_row_spec.h"
#include "panels/settings/shortcut_files.h"

namespace modCore {
namespace {

using namespace rows;
using modLanguage::UiText;

// UiTextId::Count marks a reference without a catalogue entry; only then is the literal used.
std::string Resolve(const TextRef& ref) {
    if (ref.Id != UiTextId::Count) return UiText(ref.Id);
    return std::string(ref.Literal);
}

// Changes only A to Z, so the bytes of UTF-8 characters pass through intact and the result doesn't
// depend on the locale.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// "0.1" to "5.0", one decimal each, built from whole tenths so no float noise shows.
std::string SpeedList() {
    std::string list;
    for (int tenths = 1; tenths <= 50; ++tenths) {
        if (!list.empty()) list += '|';
        // Integer division and remainder give the two digits: 7 becomes "0.7" and 12 becomes
        // "1.2".
        list += std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    }
    return list;
}

std::string ReadSetting(const SettingsContext& c, std::string_view key, std::string_view fallback) {
    return modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, c.State->SettingsKeyPath, key, fallback,
                                   c.SettingsFile);
}

std::string BuiltList(ListFrom from, const SettingsContext& c) {
    const modMain::ParameterValueLists& l = *c.Lists;
    switch (from) {
        case ListFrom::None: return {};
        case ListFrom::Speed: return SpeedList();
        case ListFrom::OutputModeVideoCodecs:
            // Read when the row's turn comes; only the exact name "rmvb" (any case) offers RealVideo.
            return LowerAscii(ReadSetting(c, "OutputMode", "MP4")) == "rmvb" ? "RV8|RV10" : l.VideoCodecList;
        case ListFrom::FrameSizes: return l.VideoSizeList;
        case ListFrom::VideoBitrates: return l.VideoBitrateList;
        case ListFrom::FrameRates: return l.VideoFrameList;
        case ListFrom::Aspects: return l.VideoAspectList;
        case ListFrom::PadBorderAspects: return l.VideoPadBorderList;
        case ListFrom::AudioCodecs: return l.AudioCodecList;
        case ListFrom::AudioBitrates: return l.AudioBitrateList;
        case ListFrom::SampleRates: return l.AudioSampleList;
        case ListFrom::Volumes: return l.AudioVolumeList;
        case ListFrom::SubtitleCodecs: return l.SubtitleCodecList;
        case ListFrom::CropPad: return l.CropPadSizeList;
        case ListFrom::Containers: return l.FileSuffixList;
    }
    // A source without a case above contributes no choices.
    return {};
}

std::string Choices(const RowSpec& spec, const SettingsContext& c) {
    // A tail after a built list carries its own leading "|".
    std::string list = BuiltList(spec.ListSource, c);
    // The first piece follows the built list without a separator. "A|B" with the piece "|C" gives
    // "A|B|C", while the pieces "X" and "Y" with no built list give "X|Y".
    bool first = true;
    for (const TextRef& piece : spec.Choices) {
        if (!first) list += '|';
        list += Resolve(piece);
        first = false;
    }
    return list;
}

// A filter entry whose description is its own pattern list.
std::string SelfDescribed(std::string_view patterns) {
    return std::string(patterns) + "|" + std::string(patterns);
}

std::string Filter(FilterFrom from) {
    switch (from) {
        case FilterFrom::None: return {};
        case FilterFrom::Media:
            // Gives two description and pattern pairs, video first, then audio.
            return SelfDescribed(modMain::VideoFileTypes) + "|" + SelfDescribed(modMain::AudioFileTypes);
        case FilterFrom::Subtitles: return SelfDescribed(modMain::SubtitleFileTypes);
        case FilterFrom::Pictures: return SelfDescribed(modMain::ImageFileTypes);
        case FilterFrom::Audio: return SelfDescribed(modMain::AudioFileTypes);
        // The bare pattern list, without the description half that the other filters have.
        case FilterFrom::VideoPatterns: return std::string(modMain::VideoFileTypes);
    }
    return {};
}

// Runs before the store is read, since its result is the fallback. The shortcut probes therefore
// run even when a stored value wins.
std::string DefaultText(const RowSpec& spec, const SettingsContext& c) {
    switch (spec.DefaultSource) {
        case DefaultFrom::None: return Resolve(spec.Default);
        case DefaultFrom::DisplayName: return c.State->DisplayName;
        case DefaultFrom::FooterText:
            return c.CurrentYear ? ScreenshotFooterText(c.CurrentYear()) : ScreenshotFooterText();
        // A processor count below 1 is shown as 1.
        case DefaultFrom::ProcessorCount: return std::to_string(c.State->ProcessorCount < 1 ? 1 : c.State->ProcessorCount);
        case DefaultFrom::DesktopShortcut:
            return ShortcutRowText(DesktopFolderId, ShortcutPresent(c, DesktopFolderId));
        case DefaultFrom::SendToShortcut:
            return ShortcutRowText(SendToFolderId, ShortcutPresent(c, SendToFolderId));
    }
    return {};
}

std::string Unit(const RowSpec& spec) {
    if (spec.UnitSource == UnitFrom::NewBuildWarning)
        return " (" + UiText(UiTextId::ChangeWithCareNote) + ": " + modLanguage::YesWord() + ")";
    return Resolve(spec.Unit);
}

SettingRow MakeRow(const RowSpec& spec, const SettingsContext& c) {
    SettingRow row;
    row.ModeStyle = spec.EditorKind;
    row.Title = Resolve(spec.Caption);
    // A header has just a kind and a title. Returning here keeps its ListKey empty and avoids
    // reading the store for a row that has no value.
    if (spec.EditorKind == SettingEditorKind::Header) return row;
    row.ListKey = std::string(spec.Key);
    // A command row shows its caption; nothing stored under its key counts.
    row.Text = spec.EditorKind == SettingEditorKind::Command ? DefaultText(spec, c)
                                                             : ReadSetting(c, spec.Key, DefaultText(spec, c));
    row.ComboBoxItems = Choices(spec, c);
    row.SelectFileFilter = Filter(spec.Filter);
    row.SelectFileClear = spec.FileClear;
    row.AddString = Unit(spec);
    return row;
}

}  // namespace

std::string ScreenshotFooterText(std::int32_t year) {
    // Clamping and the remainder keep this to four digits at most, so the padding length below
    // can't go negative. The year 987 becomes "0987", and 12024 wraps to "2024".
    const std::string digits = std::to_string(year < 0 ? 0 : year % 10000);
    return "Copyright " + std::string(4 - digits.size(), '0') + digits + " VYX Screenshot";
}

std::string ScreenshotFooterText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900, so 124 means 2024. If the local time can't be worked out, the year
    // is 1970.
    return ScreenshotFooterText(localtime_r(&now, &local) ? local.tm_year + 1900 : 1970);
}

bool ShortcutPresent(const SettingsContext& context, std::int32_t folderId) {
    // A probe supplied by the context replaces the look at the disk entirely. Without one, the
    // program's display name is needed, so a null State answers false.
    if (context.ShortcutPresent) return context.ShortcutPresent(folderId);
    return context.State && ShortcutFilePresent(folderId, context.State->DisplayName);
}

SettingsContext ProgramSettingsContext() {
    SettingsContext c;
    // The context borrows these pointers and owns neither object, so changes made to the program
    // state later show through it.
    c.State = &modMain::Program();
    c.Lists = &modMain::ParameterLists();
    return c;
}

// A group exists only through its rows: a number counts once at least one spec carries it, whether
// or not that row's condition holds.
bool IsSettingsGroup(std::int32_t group) {
    for (const RowSpec& spec : RowSpecs())
        if (spec.Group == group) return true;
    return false;
}

// Takes the first header in table order and ignores its condition, so the caption is found even
// where the variant would hide the header.
std::string SettingsGroupCaption(std::int32_t group) {
    for (const RowSpec& spec : RowSpecs())
        if (spec.Group == group && spec.EditorKind == SettingEditorKind::Header) return Resolve(spec.Caption);
    return {};
}

void ForEachSettingsRow(std::int32_t group, const SettingsContext& context,
                        const std::function<void(const SettingRow&)>& add) {
    // State, Lists and a callback are all required; without any one of them the call ends quietly
    // with no rows.
    if (!context.State || !context.Lists || !add) return;
    // One evaluator serves the whole pass and is dropped with it.
    ConditionEvaluator conditions(context);
    for (const RowSpec& spec : RowSpecs()) {
        if (spec.Group != group) continue;
        // Stays empty when the condition fails or building throws, so a half-made row is never
        // handed over.
        std::optional<SettingRow> row;
        try {
            if (conditions.Holds(spec.When)) row = MakeRow(spec, context);
        } catch (...) {
            // A row that cannot be made is missing; the rows after it still come.
        }
        // Called outside the try block: only failures in making a row are swallowed, not those of
        // the callback.
        if (row) add(*row);
    }
}

std::vector<SettingRow> BuildSettingsRows(std::int32_t group, const SettingsContext& context) {
    std::vector<SettingRow> out;
    ForEachSettingsRow(group, context, [&](const SettingRow& row) { out.push_back(row); });
    return out;
}

}  // namespace modCore
