// One row of the settings list as the builder hands it to the list: the
// fields of the list's AddItem that settings rows give; every other item field
// keeps the list's own default.
#pragma once

#include <cstdint>
#include <string>

namespace modCore {

// The list's ItemMode values that settings rows use.
enum class SettingEditorKind : std::int32_t {
    Header = 100,   // a heading; key and text empty
    Text = 0,       // in-place text box
    List = 1,       // editable drop-down of ComboBoxItems
    Colour = 2,     // colour dialog; hex digits, blue-green-red
    File = 3,       // open dialog with FileFilter
    Font = 5,       // font dialog; the font setting text
    Command = 7,    // no editor; a click runs the key's command
    FontName = 8,   // drop-down of the installed font names
};

// SettingsGroup numbers; 99, not 14, is the program group.
inline constexpr std::int32_t KaraokeGroup = 0;
inline constexpr std::int32_t VideoGroup = 1;
inline constexpr std::int32_t AudioGroup = 2;
inline constexpr std::int32_t SubtitleGroup = 3;
inline constexpr std::int32_t PictureGroup = 4;
inline constexpr std::int32_t CropPadGroup = 5;
inline constexpr std::int32_t ThumbnailSheetGroup = 6;
inline constexpr std::int32_t OutputGroup = 7;
inline constexpr std::int32_t AdvancedGroup = 8;
inline constexpr std::int32_t AuthorshipGroup = 9;
inline constexpr std::int32_t AviSynthGroup = 10;
inline constexpr std::int32_t PlayerGroup = 11;
inline constexpr std::int32_t ShortcutGroup = 12;
inline constexpr std::int32_t ToolGroup = 13;
inline constexpr std::int32_t ProgramGroup = 99;

struct SettingRow {
    std::string ListKey;        // settings key (command key for a command row); "" for a header
    std::string Text;           // the value as stored, or the default; a command's caption
    std::string Title;          // caption in the title column (the group caption for a header)
    std::string ComboBoxItems;  // "|"-separated choices of a list row
    SettingEditorKind ModeStyle = SettingEditorKind::Text;
    std::string SelectFileFilter;  // file rows only; "" leaves the list's default
    bool SelectFileClear = false;  // file rows: cancelling the dialog empties the value
    std::string AddString;         // unit drawn after the value
    bool operator==(const SettingRow&) const = default;
};

}  // namespace modCore
