#include "app/shortcut_routines.h"

#include "platform/files/file_info.h"
#include "platform/system/desktop_entry.h"

namespace modMain {

namespace sys = vyx::platform::system;

namespace {
bool EndsWithLnk(std::string_view p) {
    if (p.size() < 4) return false;
    std::string_view e = p.substr(p.size() - 4);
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
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
}  // namespace

bool CreateShortcutFile(std::string_view linkPath, std::string_view target, std::string_view workingFolder,
                        std::string_view /*hotkey*/, std::string_view description, std::int32_t /*windowStyle*/,
                        std::string_view iconFile, std::int16_t /*iconIndex*/) {
    if (linkPath.empty() || target.empty()) return false;
    std::string path = DesktopName(linkPath);
    sys::DesktopEntry e;
    e.name = Stem(path);
    e.comment = std::string(description);
    e.exec = {std::string(target)};
    e.workingFolder = std::string(workingFolder);
    e.icon = iconFile.empty() ? std::string(target) : std::string(iconFile);
    return sys::WriteDesktopEntry(path, e);
}

std::string GetShortcutTarget(std::string_view linkPath) {
    if (linkPath.empty()) return {};
    std::string path(linkPath);
    if (!vyx::platform::files::PathExists(path) && EndsWithLnk(path)) path = DesktopName(path);
    auto entry = sys::ReadDesktopEntry(path);
    if (!entry) return {};
    return sys::DesktopEntryTarget(*entry);
}

}  // namespace modMain
