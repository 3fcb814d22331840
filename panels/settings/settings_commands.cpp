/*
 * Carries out the window's settings commands: resetting the basic settings to the defaults of the
 * chosen output format, importing an encoder preset file, and saving or loading the task list. A
 * reset writes the defaults to the store and then has BuildQuickPanel redraw the side list from
 * it. An import goes from ImportPresetFile through FFPresetToOptions to PresetBytesToOptions, and
 * the resulting option text waits in the program state as PendingPresetText. Exceptions stop
 * inside the commands, and a cancelled dialog changes nothing.
 */
#include "panels/settings/settings_commands.h"

#include "app/catalogue/ui_text.h"
#include "app/file_routines.h"
#include "app/media_file_types.h"
#include "app/path_routines.h"
#include "app/program_state.h"
#include "controls/list/ctl_listbox.h"
#include "panels/settings/format_defaults.h"
#include "panels/settings/guarded_step.h"
#include "panels/settings/quick_panel.h"
#include "panels/settings/settings_dialogs.h"
#include "platform/files/whole_file.h"
#include "platform/runtime/vb.h"
#include "platform/text/codec.h"
#include "platform/ui/desktop_services.h"

namespace modCore {
namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;
using vyx::panels::MainWindowView;

constexpr int kPresetPage = 16;
// The answer from dialogs::Box that stops a reset; any other answer lets it go on.
constexpr std::int32_t kNo = 7;

// Strips spaces only; tabs stay. Text made up of nothing but spaces gives an empty string.
std::string TrimBlanks(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return std::string(s.substr(a, b - a));
}

vyx::platform::ui::FileDialogRequest TaskListDialog(const MainWindowView& view) {
    vyx::platform::ui::FileDialogRequest r;
    r.owner = static_cast<vyx::platform::ui::Hwnd>(view.WindowHandle());
    r.defaultExtension = "ini";
    r.filters = {{"*.ini", {"*.ini"}}};
    r.overwritePrompt = false;  // the command asks itself
    return r;
}

}  // namespace

void ResetSetting(MainWindowView& view, bool ShowMSG) {
    try {
        // While the window is still loading, no defaults are written, so the stored settings
        // survive startup.
        if (!view.LoadOver()) return;
        const std::string caption = view.OutputFormatCaption();
        std::string name = vyx::vb::LCase(caption);
        // Cuts the encoder suffix so that the defaults are looked up by format alone: "avi/me"
        // becomes "avi".
        if (const auto me = name.find("/me"); me != std::string::npos) name.resize(me);
        // The filter matches file names, so the format is dressed up as one: "jpg" is tested as
        // "a.jpg". Picture formats leave here before any question or write.
        if (modMain::MatchesFileFilter("a." + name, modMain::ImageFileTypes)) return;
        if (ShowMSG && dialogs::Box(UiText(UiTextId::OutputFormatChangedResetAsk),
                                    dialogs::kYesNoQuestion + dialogs::kSecondDefault) == kNo)
            return;
        FormatDefaults d;
        Guarded([&] { d = GetFormatDefaults(name, view.EngineCodecs()); });
        // Pairs of settings key and new value. Deinterlace and AudioVolume are not among them, so
        // a reset keeps what the user stored there.
        const std::pair<const char*, std::string> writes[] = {
            {"VideoCodec", d.VideoCodec},     {"VideoSize", d.VideoSize},       {"VideoBitrate", d.VideoBitrate},
            {"VideoFrame", d.FrameRate},      {"VideoAspect", ""},              {"VideoPadBorder", ""},
            {"AudioCodec", d.AudioCodec},     {"AudioBitrate", d.AudioBitrate}, {"AudioSample", d.AudioSample},
            {"AudioChannels", d.AudioChannels}, {"FileSuffix", ""},
        };
        for (const auto& [key, value] : writes) Guarded([&] { dialogs::Store(key, value); });
        // Looks at the caption rather than the name, which has lost its suffix by now. It decides
        // whether the format's own video options are stored as additional scripts.
        const bool mencoder = caption.find("/ME") != std::string::npos;
        Guarded([&] { dialogs::Store("AdditionalScripts", mencoder ? std::string() : d.VideoOptions); });
        Guarded([&] { dialogs::Store("AdditionalPass1Scripts", mencoder ? std::string() : d.VideoOptions2); });
        // Has to follow the writes, because the panel reads its values from the store and would
        // otherwise show the old ones.
        Guarded([&] { BuildQuickPanel(view); });
        Guarded([&] { view.AddInfo(UiText(UiTextId::Attention) + " | " + UiText(UiTextId::BasicSettingsReset)); });
    } catch (...) {
    }
}

std::string PresetBytesToOptions(std::string_view bytes) {
    try {
        // Input over the size limit, or with a NUL byte, is refused whole and gives no options.
        if (bytes.size() > kMaxPresetBytes || bytes.find('\0') != std::string_view::npos) return {};
        // A UTF-8 mark says how the file is written; marks are no option
        // (editors sometimes write more than one).
        std::string text;
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
            while (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
            text = vyx::platform::text::SanitizeUtf8(bytes);
        } else {
            text = vyx::platform::text::DecodeAnsi(bytes);
        }
        std::string result;
        std::size_t start = 0;
        // The bound includes the end of the text, so a last line without a line break is still
        // handled; an empty remainder there is skipped as a blank line.
        while (start <= text.size()) {
            // A line ends at CR LF, at a lone CR and at a lone LF.
            std::size_t end = text.find_first_of("\r\n", start);
            if (end == std::string::npos) end = text.size();
            const std::string line = TrimBlanks(std::string_view(text).substr(start, end - start));
            // Steps over the line end: in "a\r\nb" the break is found at 1 and the next line
            // starts at 3, while in "a\nb" it starts at 2.
            start = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
            if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '/') continue;
            std::string option;
            if (const auto eq = line.find('='); eq != std::string::npos) {
                // The value keeps its signs and its own "=": "flags2=-dct8x8" stays a disabling flag.
                option = "-" + line.substr(0, eq) + " " + line.substr(eq + 1);
            } else {
                option = line;
                for (char& c : option)
                    if (c == '-') c = '+';
            }
            // Options are joined by single spaces: the lines "coder=1" and "bf=2" give "-coder 1
            // -bf 2".
            if (!result.empty()) result += ' ';
            result += option;
        }
        return result;
    } catch (...) {
        return {};
    }
}

std::string FFPresetToOptions(const std::string& presetFile) {
    // Asking for one byte more than the limit lets an oversize file be told from one that fills
    // the limit exactly, which is still accepted.
    const auto bytes = vyx::platform::files::ReadFileBytes(presetFile, kMaxPresetBytes + 1);
    return bytes ? PresetBytesToOptions(*bytes) : std::string();
}

void ImportPresetFile(MainWindowView& view, const std::string& path) {
    try {
        // Assigned before the check, so a file that yields no options also clears the text left by
        // an earlier import.
        modMain::Program().PendingPresetText = FFPresetToOptions(path);
        if (modMain::Program().PendingPresetText.empty()) return;
        view.ShowInfo(kPresetPage, -1, true, 1);
    } catch (...) {
    }
}

// Index 0 saves the task list and index 1 loads one; other values do nothing.
void mnuTask_Click(MainWindowView& view, int index) {
    try {
        if (index == 0) {
            const auto answer = vyx::platform::ui::ShowSaveDialog(TaskListDialog(view));
            if (!answer || answer->files.empty() || answer->files.front().empty()) return;
            const std::string path = answer->files.front();
            // This is the only overwrite question, since TaskListDialog turns the dialog's own
            // prompt off. Any answer but yes leaves the existing file alone.
            if (modMain::FileExists(path) && !dialogs::AskYes(UiText(UiTextId::OverwriteExistingFileAsk), true)) return;
            // Written beside and renamed: the old list is never lost.
            if (vyx::controls::ctlListbox* tasks = view.Listbox(2)) tasks->SaveListToFile(path);
        } else if (index == 1) {
            const auto answer = vyx::platform::ui::ShowOpenDialog(TaskListDialog(view));
            if (!answer || answer->files.empty() || answer->files.front().empty()) return;
            if (vyx::controls::ctlListbox* tasks = view.Listbox(2)) tasks->LoadListFromFile(answer->files.front());
        }
    } catch (...) {
    }
}

}  // namespace modCore
