/*
 * Saves the conversion settings as an XML profile, reads such a profile back into the store, and
 * keeps the menu of profile files. One key table serves both directions: BuildProfileText writes
 * an item for each key, and ReadProfileItems passes over items whose key is not in it. Saving
 * takes the output format from the window and the other values from the store, then rebuilds the
 * menu. Loading checks the whole file and asks the user before the first value is stored. The
 * menu's click handler indexes a static vector, which LoadProfileMenu must have filled.
 */
#include "panels/settings/user_profiles.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include <pugixml.hpp>

#include "app/catalogue/ui_text.h"
#include "app/file_routines.h"
#include "app/file_search.h"
#include "app/path_routines.h"
#include "app/program_location.h"
#include "engine/subtitles/text_file.h"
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
using vyx::panels::ProfileMenuEntry;

// What a key's item carries when nothing is stored: a format default or a literal.
struct ProfileKey {
    std::string_view Key;
    // Names the member of FormatDefaults that supplies the fallback; null means that Literal is
    // used instead.
    std::string FormatDefaults::* FromFormat;
    std::string_view Literal;
};

// The order here is the order of the items in a saved file. A key missing here is neither written
// nor accepted on loading, so a new setting needs a line in this table to travel with a profile.
const ProfileKey kProfileKeys[] = {
    {"OutputMode", nullptr, ""},
    {"VideoCodec", &FormatDefaults::VideoCodec, ""},
    {"VideoSize", &FormatDefaults::VideoSize, ""},
    {"VideoBitrate", &FormatDefaults::VideoBitrate, ""},
    {"VideoFrame", &FormatDefaults::FrameRate, ""},
    {"VideoAspect", nullptr, ""},
    {"VideoPadBorder", nullptr, ""},
    {"Deinterlace", nullptr, "否"},
    {"Twopass", nullptr, "否"},
    {"x264QualityMode", nullptr, "恒定质量模式"},
    {"MultiVideoTrackSupport", nullptr, "否"},
    {"AudioCodec", &FormatDefaults::AudioCodec, ""},
    {"AudioBitrate", &FormatDefaults::AudioBitrate, ""},
    {"AudioSample", &FormatDefaults::AudioSample, ""},
    {"AudioChannels", &FormatDefaults::AudioChannels, ""},
    {"AudioVolume", nullptr, ""},
    {"MultiAudioTrackSupport", nullptr, "否"},
    {"SubtitleCodec", nullptr, "禁用字幕"},
    {"SubtitleLang", nullptr, ""},
    {"SubtitleTag", nullptr, ""},
    {"SubtitleSbsf", nullptr, ""},
    {"SubtitleEncodeFormat", nullptr, "UTF8"},
    {"MultiSubtitleTrackSupport", nullptr, "否"},
    {"ImageSize", nullptr, ""},
    {"ImageQuality", nullptr, "85"},
    {"FileSuffix", nullptr, ""},
    {"FileNameAddStringBefore", nullptr, ""},
    {"FileNameAddStringAfter", nullptr, ""},
    {"AdditionalScripts", &FormatDefaults::VideoOptions, ""},
    {"AdditionalPass1Scripts", &FormatDefaults::VideoOptions2, ""},
};

// Holds the replacement clock; while the function is empty, Now takes the system's local time.
std::function<std::tm()>& Clock() {
    static std::function<std::tm()> clock;
    return clock;
}

std::tm Now() {
    if (Clock()) return Clock()();
    std::time_t t = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&t, &local);
    return local;
}

// &, < and > as references, and CR too, so a value reads back exactly
// (an XML reader turns a bare CR LF into LF).
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the characters, so the ampersand of a reference just added is not escaped a
    // second time.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\r': out += "&#13;"; break;
            default: out += c;
        }
    }
    return out;
}

bool IsProfileKey(std::string_view key) {
    return std::any_of(std::begin(kProfileKeys), std::end(kProfileKeys),
                       [&](const ProfileKey& k) { return k.Key == key; });
}

// An element's text as the document reader gives it: every text piece below it.
std::string TextOf(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
        else if (n.type() == pugi::node_element) text += TextOf(n);
    }
    return text;
}

// The first element of that name below `root`, in document order.
pugi::xml_node FirstNamed(const pugi::xml_node& root, const char* name) {
    return root.find_node([&](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && std::string_view(n.name()) == name;
    });
}

std::vector<ProfileMenuEntry>& MenuEntries() {
    static std::vector<ProfileMenuEntry> entries;
    return entries;
}

std::string CannotLoadText() { return UiText(UiTextId::UserSettings) + UiText(UiTextId::CannotLoad); }

}  // namespace

std::string ProfilesFolder() { return modMain::WritableProgramFolder("Profiles"); }

void SetProfileClock(std::function<std::tm()> clock) { Clock() = std::move(clock); }

std::string ProposedProfileName(const std::tm& t) {
    char buf[64];
    // tm_year counts from 1900 and tm_mon from 0, so 99 prints as 1999 and month 0 as 01. The time
    // is joined by hyphens, as a colon is not allowed in file names on every system.
    std::snprintf(buf, sizeof buf, "UserProfile, %04d-%02d-%02d, %02d-%02d-%02d.xml", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

std::span<const std::string_view> ProfileKeys() {
    // Built once and kept static, since the returned span points into this array.
    static const auto names = [] {
        std::array<std::string_view, std::size(kProfileKeys)> n{};
        for (std::size_t i = 0; i < n.size(); ++i) n[i] = kProfileKeys[i].Key;
        return n;
    }();
    return names;
}

// Lines end in CR LF. The text carries no byte-order mark yet; SaveUserProfile has it added when
// the bytes are made.
std::string BuildProfileText(const std::string& outputMode, const FormatDefaults& defaults) {
    const modMain::ProgramState& p = modMain::Program();
    const std::string q = "\"";
    const std::string nl = "\r\n";
    const std::string in8(8, ' '), in12(12, ' ');
    std::string t;
    t += "<?xml version=" + q + "1.0" + q + " encoding=" + q + "UTF-8" + q + "?>" + nl;
    t += "<rss version=" + q + "2.0" + q + ">" + nl;
    t += "<setting>" + nl;
    t += in8 + "<title><![CDATA[" + p.DisplayName + UiText(UiTextId::UserDefinedProfile) + "]]></title>" + nl;
    t += in8 + "<link>" + Escaped(dialogs::Stored("HomePageAddress", "")) + "</link>" + nl;
    t += in8 + "<description><![CDATA[]]></description>" + nl;
    t += in8 + "<language>zh-cn</language>" + nl;
    t += in8 + "<copyright><![CDATA[" + p.DisplayName + "]]></copyright>" + nl;
    t += in8 + "<webMaster><![CDATA[]]></webMaster>" + nl;
    // ReadProfileItems compares this element with the program's settings name. The blank after the
    // closing tag lies outside the element and so does not enter the comparison.
    t += in8 + "<generator>" + Escaped(p.SettingsName) + "</generator> " + nl;
    for (const ProfileKey& k : kProfileKeys) {
        std::string value;
        // The output format comes from the caller, not from the store, so the profile records the
        // format the defaults were chosen for.
        if (k.Key == "OutputMode") value = outputMode;
        else value = dialogs::Stored(k.Key, k.FromFormat ? defaults.*(k.FromFormat) : std::string(k.Literal));
        t += in8 + "<item>" + nl;
        t += in12 + "<title>" + std::string(k.Key) + "</title>" + nl;
        t += in12 + "<parameters>" + Escaped(value) + "</parameters>" + nl;
        t += in8 + "</item>" + nl;
    }
    t += "</setting>" + nl;
    t += "</rss>" + nl;
    return t;
}

// Gives the known items in file order, duplicates included. No value means the file is refused as
// a whole; an empty list means a valid profile without known keys, which is still a success.
std::optional<std::vector<std::pair<std::string, std::string>>> ReadProfileItems(std::string_view bytes,
                                                                                std::string_view generator) {
    try {
        if (bytes.size() > kMaxProfileBytes) return std::nullopt;
        std::string_view body = bytes;
        // The mark goes before the check and the parsing; files saved here begin with it.
        if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
        if (!vyx::platform::text::IsValidUtf8(body)) return std::nullopt;
        pugi::xml_document doc;
        // Whitespace-only values are values too.
        const auto parsed = doc.load_buffer(body.data(), body.size(),
                                            pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
        if (!parsed) return std::nullopt;
        const pugi::xml_node setting = FirstNamed(doc, "setting");
        if (!setting) return std::nullopt;
        const pugi::xml_node gen = FirstNamed(setting, "generator");
        // The text must equal the name exactly, blanks included, so a profile of a differently
        // named settings store is refused.
        if (!gen || TextOf(gen) != generator) return std::nullopt;
        std::vector<std::pair<std::string, std::string>> items;
        bool bad = false;
        struct Walker : pugi::xml_tree_walker {
            std::vector<std::pair<std::string, std::string>>* items;
            bool* bad;
            bool for_each(pugi::xml_node& n) override {
                if (n.type() != pugi::node_element || std::string_view(n.name()) != "item") return true;
                const pugi::xml_node title = FirstNamed(n, "title");
                const pugi::xml_node value = FirstNamed(n, "parameters");
                // One item without a title or a parameters element spoils the whole file:
                // returning false ends the walk, and the flag tells this from a normal finish.
                if (!title || !value) {
                    *bad = true;
                    return false;
                }
                std::string key = TextOf(title);
                // An unknown key is passed over without failing the file.
                if (IsProfileKey(key)) items->emplace_back(std::move(key), TextOf(value));
                return true;
            }
        } walker;
        walker.items = &items;
        walker.bad = &bad;
        // The walk starts at the document, so it also meets items outside the setting element.
        doc.traverse(walker);
        if (bad) return std::nullopt;
        return items;
    } catch (...) {
        return std::nullopt;
    }
}

bool SaveUserProfile(MainWindowView& view, const std::string& path) {
    bool ok = false;
    try {
        const std::string caption = view.OutputFormatCaption();
        // The defaults are looked up by the caption in lower case, while the profile keeps the
        // caption as shown.
        const FormatDefaults defaults = GetFormatDefaults(vyx::vb::LCase(caption), view.EngineCodecs());
        const std::string text = BuildProfileText(caption, defaults);
        std::string bytes;
        // UTF-8 with its mark, written beside and renamed: a failed save keeps the old file.
        ok = vyx::subtitles::TextFileBytes(text, vyx::subtitles::TextEncodingCode::Utf8, bytes) &&
             vyx::platform::files::WriteFileAtomically(path, bytes);
    } catch (...) {
        ok = false;
    }
    if (ok) {
        // The folder is read again, so a profile newly saved there appears in the menu.
        LoadProfileMenu(view);
        dialogs::Inform(UiText(UiTextId::UserSettings) + UiText(UiTextId::Saved) + "\r\n" + path);
    } else {
        dialogs::Fail(UiText(UiTextId::UserSettings) + UiText(UiTextId::CannotSave));
    }
    return ok;
}

// Index 0 saves and 1 loads; others do nothing. A cancelled dialog or an empty file name ends the
// command without a message.
void mnuCustSetting_Click(MainWindowView& view, int index) {
    try {
        if (index != 0 && index != 1) return;
        const std::string folder = ProfilesFolder();
        // Created before the dialog, which is to open in it.
        modMain::CreateFolderPath(folder);
        vyx::platform::ui::FileDialogRequest r;
        r.owner = static_cast<vyx::platform::ui::Hwnd>(view.WindowHandle());
        r.initialFolder = folder;
        r.defaultExtension = "xml";
        r.filters = {{"*.xml", {"*.xml"}}};
        r.overwritePrompt = false;  // the profile save replaces without asking
        if (index == 0) {
            r.fileName = ProposedProfileName(Now());
            const auto answer = vyx::platform::ui::ShowSaveDialog(r);
            if (!answer || answer->files.empty() || answer->files.front().empty()) return;
            SaveUserProfile(view, answer->files.front());
        } else {
            const auto answer = vyx::platform::ui::ShowOpenDialog(r);
            if (!answer || answer->files.empty() || answer->files.front().empty()) return;
            LoadUserProfile(view, answer->files.front());
        }
    } catch (...) {
    }
}

void LoadUserProfile(MainWindowView& view, const std::string& path) {
    try {
        // The limit is one byte above the cap, so a file that is too long can still be told from
        // one that just fits.
        const auto bytes = vyx::platform::files::ReadFileBytes(path, kMaxProfileBytes + 1);
        const auto items = bytes ? ReadProfileItems(*bytes, modMain::Program().SettingsName) : std::nullopt;
        if (!items) {
            dialogs::Fail(CannotLoadText());
            return;
        }
        if (!dialogs::AskYes(UiText(UiTextId::LoadUserSettingsAsk) + "\r\n" + path, false)) return;
        // Items are stored in file order, so the last of a repeated key stands. Settings the
        // profile does not mention keep their values.
        for (const auto& [key, value] : *items) dialogs::Store(key, value);
        // Read back from the store, so a profile without OutputMode leaves the window on the
        // format stored earlier.
        view.SetOutputFormatCaption(dialogs::Stored("OutputMode", ""));
        dialogs::Inform(UiText(UiTextId::UserSettings) + UiText(UiTextId::Loaded) + "\r\n" + path);
    } catch (...) {
    }
}

// A missing folder gives an empty list, not an error.
std::vector<ProfileMenuEntry> ProfileMenuEntries(const std::string& folder) {
    std::vector<ProfileMenuEntry> entries;
    if (folder.empty() || !modMain::FolderExists(folder)) return entries;
    clsFindFileApi search;
    search.FindFiles(folder, "*.xml", clsFindFileApi::kTakeFiles, true);
    // The search numbers its results from 1.
    for (std::int32_t i = 1; i <= search.Count(); ++i) {
        const auto path = search.Files(i);
        if (!path) continue;
        std::string caption = modMain::GetPathPart(*path, ".", 0);
        // Null characters are taken out of the caption only; the path stays as the search gave it.
        caption.erase(std::remove(caption.begin(), caption.end(), '\0'), caption.end());
        entries.push_back({std::move(caption), *path});
    }
    return entries;
}

void LoadProfileMenu(MainWindowView& view) {
    try {
        // The kept entries and the window's menu are replaced together, because a menu index is
        // later resolved against these entries.
        MenuEntries() = ProfileMenuEntries(ProfilesFolder());
        view.SetProfileMenu(MenuEntries());
    } catch (...) {
    }
}

void mnuConfiguration_Click(MainWindowView& view, int index) {
    try {
        // Menu indexes start at 1, so index 1 opens entry 0, and an index past the end is ignored.
        if (index < 1 || static_cast<std::size_t>(index) > MenuEntries().size()) return;
        // Copied, since a reference into the entries would dangle if the menu were rebuilt during
        // the load.
        const std::string path = MenuEntries()[static_cast<std::size_t>(index) - 1].Path;
        // The file may have gone since the menu was filled. A folder can also pass FileExists,
        // hence the second test.
        if (modMain::FileExists(path) && !modMain::FolderExists(path)) LoadUserProfile(view, path);
    } catch (...) {
    }
}

}  // namespace modCore
