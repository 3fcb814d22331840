// The form of the generated row table (settings_rows.inc): one line per row of
// every group, with its literal texts and the names of what the builder
// computes when the row's turn comes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "app/catalogue/ui_text.h"
#include "panels/settings/settings_row.h"

namespace modCore::rows {

using modLanguage::UiTextId;

// A catalogue entry, or a literal when Id is UiTextId::Count.
struct TextRef {
    UiTextId Id = UiTextId::Count;
    std::string_view Literal;
};
constexpr TextRef W(UiTextId id) { return {id, {}}; }
constexpr TextRef L(std::string_view text) { return {UiTextId::Count, text}; }

using Editor = SettingEditorKind;

enum class DefaultFrom : std::uint8_t {
    None,             // the literal default
    DisplayName,      // the running variant's display name
    FooterText,       // ScreenshotFooterText of the clock's year
    ProcessorCount,   // as decimal text
    DesktopShortcut,  // caption by the desktop shortcut file's presence
    SendToShortcut,   // the same for the SendTo folder
};

// Lists the program builds; the row's pieces follow as written (a tail begins with "|").
enum class ListFrom : std::uint8_t {
    None,
    Speed,                  // "0.1" ... "5.0"
    OutputModeVideoCodecs,  // "RV8|RV10" for the output format "rmvb", else the video codecs
    FrameSizes,
    VideoBitrates,
    FrameRates,
    Aspects,
    PadBorderAspects,
    AudioCodecs,
    AudioBitrates,
    SampleRates,
    Volumes,
    SubtitleCodecs,
    CropPad,
    Containers,
};

enum class UnitFrom : std::uint8_t { None, NewBuildWarning };

// Open-dialog filters built from the program's extension lists.
enum class FilterFrom : std::uint8_t { None, Media, Subtitles, Pictures, Audio, VideoPatterns };

enum class Condition : std::uint8_t {
    Always,
    NotHandset,
    VideoFeatures,
    VideoFeaturesNotHandset,
    AcceptSubtitleFiles,
    SourceFormatVariants,
    JoinVariants,
    MainOrTailored,
    TwopassOn,             // stored Twopass is exactly the yes word
    AviSynthOn,            // stored AVSEnable is exactly the yes word
    AviSynthOnNotKaraoke,
    AnyMediaFiles,
    VideoOrAudioFiles,
    AcceptImageFiles,
    ShowTipVariants,
    CheckMediaInfoVariants,
    CommonSettingsOffered,
    VideoOrAudioFeatures,
};

struct RowSpec {
    std::int32_t Group;
    std::string_view Key;
    TextRef Caption;
    Editor EditorKind;
    TextRef Default;
    DefaultFrom DefaultSource;
    ListFrom ListSource;
    std::span<const TextRef> Choices;
    TextRef Unit;
    UnitFrom UnitSource;
    FilterFrom Filter;
    bool FileClear;
    Condition When;
};

// Every row of every group, groups in table order.
std::span<const RowSpec> RowSpecs();

}  // namespace modCore::rows
