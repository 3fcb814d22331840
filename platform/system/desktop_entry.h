// Shortcuts as freedesktop ".desktop" files: an application entry that runs
// a program (Exec, Path, Icon, Comment) or a link entry to a URL or file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::platform::system {

struct DesktopEntry {
    std::string name;
    std::string comment;
    std::vector<std::string> exec;   // program and arguments (Type=Application)
    std::string url;                 // Type=Link target
    std::string workingFolder;       // Path
    std::string icon;
    bool terminal = false;
    bool takesFiles = false;             // Exec ends in %F: the files handed to the entry
    std::vector<std::string> mimeTypes;  // the file types offered to it (MimeType)
};

// The file text for an entry. Exec arguments are quoted and escaped so that
// blanks, quotes, "$", "%" and backslashes reach the program unchanged.
std::string FormatDesktopEntry(const DesktopEntry& entry);
// The [Desktop Entry] group of a file's text; no value when it has none or
// its Exec cannot be split.
std::optional<DesktopEntry> ParseDesktopEntry(std::string_view text);

// Writes the entry (atomically; marked executable, as desktops require for
// launchers) and reads one back.
bool WriteDesktopEntry(const std::string& path, const DesktopEntry& entry);
std::optional<DesktopEntry> ReadDesktopEntry(const std::string& path);

// What a shortcut points at: the program of an application entry, the URL
// (a file:// URL as its path) of a link entry; empty when there is none.
std::string DesktopEntryTarget(const DesktopEntry& entry);

// The MIME types of file names by their extensions ("a.mkv" gives
// "video/x-matroska"), each once, in the order first met; names of no known
// type add nothing.
std::vector<std::string> MimeTypesOfNames(const std::vector<std::string>& names);

// Splits an Exec value by the desktop-entry quoting rules.
std::optional<std::vector<std::string>> SplitExec(std::string_view exec);
std::string JoinExec(const std::vector<std::string>& args);

}  // namespace vyx::platform::system
