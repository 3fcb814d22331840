/*
 * Translates shortcut requests into desktop entries and reads their targets back. Both writers map
 * the link path with DesktopName first and then let ProgramEntry fill the common fields, so the
 * entry's name is taken from the final path; CreateProgramShortcut adds the file types on top.
 * GetShortcutTarget applies the same name mapping, but only after the path as given was not found.
 */
#include "app/shortcut_routines.h"

#include <vector>

#include "app/media_file_types.h"
#include "platform/files/file_info.h"
#include "platform/system/desktop_entry.h"

namespace modMain {

namespace sys = vyx::platform::system;

namespace {
bool EndsWithLnk(std::string_view p) {
    if (p.size() < 4) return false;
    std::string_view e = p.substr(p.size() - 4);
    // Setting bit 32 lowers an ASCII letter, so ".LNK" and ".Lnk" match as well; the dot is
    // compared as it is.
    return e[0] == '.' && (e[1] | 32) == 'l' && (e[2] | 32) == 'n' && (e[3] | 32) == 'k';
}

std::string DesktopName(std::string_view linkPath) {
    std::string p(linkPath);
    if (EndsWithLnk(p)) p = p.substr(0, p.size() - 4) + ".desktop";
    return p;
}

std::string Stem(const std::string& path) {
    auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = name.rfind('.');
    // A leading dot counts as part of the name, so ".desktop" stays whole; "Foo.v2.desktop" loses
    // just its last part and gives "Foo.v2".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
// "*.mkv; *.avi" gives "x.mkv", "x.avi": names whose type the desktop tells.
void AddPatternNames(std::string_view patterns, std::vector<std::string>& names) {
    while (!patterns.empty()) {
        const auto end = patterns.find(';');
        std::string_view p = patterns.substr(0, end);
        while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
        // Entries that do not start with "*." are dropped; substr(1) removes the star and keeps
        // the dot.
        if (p.rfind("*.", 0) == 0) names.push_back("x" + std::string(p.substr(1)));
        patterns = end == std::string_view::npos ? std::string_view() : patterns.substr(end + 1);
    }
}

sys::DesktopEntry ProgramEntry(const std::string& path, std::string_view target, std::string_view workingFolder,
                               std::string_view description, std::string_view iconFile) {
    sys::DesktopEntry e;
    e.name = Stem(path);
    e.comment = std::string(description);
    // The whole target is one element of the list, so a path with blanks is not split here.
    e.exec = {std::string(target)};
    e.workingFolder = std::string(workingFolder);
    e.icon = iconFile.empty() ? std::string(target) : std::string(iconFile);
    return e;
}
}  // namespace

bool CreateProgramShortcut(std::string_view linkPath, std::string_view program, std::string_view workingFolder,
                           std::string_view description) {
    if (linkPath.empty() || program.empty()) return false;
    const std::string path = DesktopName(linkPath);
    sys::DesktopEntry e = ProgramEntry(path, program, workingFolder, description, program);
    e.takesFiles = true;
    std::vector<std::string> names;
    for (std::string_view list : {VideoFileTypes, AudioFileTypes, ImageFileTypes, SubtitleFileTypes})
        AddPatternNames(list, names);
    e.mimeTypes = sys::MimeTypesOfNames(names);
    return sys::WriteDesktopEntry(path, e);
}

bool CreateShortcutFile(std::string_view linkPath, std::string_view target, std::string_view workingFolder,
                        std::string_view /*hotkey*/, std::string_view description, std::int32_t /*windowStyle*/,
                        std::string_view iconFile, std::int16_t /*iconIndex*/) {
    if (linkPath.empty() || target.empty()) return false;
    const std::string path = DesktopName(linkPath);
    return sys::WriteDesktopEntry(path, ProgramEntry(path, target, workingFolder, description, iconFile));
}

std::string GetShortcutTarget(std::string_view linkPath) {
    if (linkPath.empty()) return {};
    std::string path(linkPath);
    // A file that exists under the ".lnk" name wins. Only when it is absent is "a.lnk" looked up
    // as "a.desktop", the name the writers would have used.
    if (!vyx::platform::files::PathExists(path) && EndsWithLnk(path)) path = DesktopName(path);
    auto entry = sys::ReadDesktopEntry(path);
    if (!entry) return {};
    return sys::DesktopEntryTarget(*entry);
}

}  // namespace modMain
