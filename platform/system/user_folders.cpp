/*
 * Resolves special folders to paths from the environment, the password entry and the user's
 * user-dirs.dirs file. SpecialFolderPath first needs a home folder; the user folders then go
 * through ParseUserDirs, while the others are built on ConfigHome or DataHome. An empty string
 * means "unknown" throughout, and each level tests for it before it appends anything. Nothing is
 * cached, so a changed variable or file shows at the next call.
 */
#include "platform/system/user_folders.h"

#include "platform/files/whole_file.h"
#include "platform/text/text_lines.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace vyx::platform::system {

namespace {
// A lone "/" is kept, so the root folder never turns into the empty string that means "unknown".
std::string StripSlashes(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string EnvFolder(const char* name) {
    const char* v = std::getenv(name);
    // XDG: relative values are invalid and ignored
    if (v && v[0] == '/') return StripSlashes(v);
    return {};
}

// One double-quoted or bare shell word; backslash escapes one character.
std::optional<std::string> ShellWord(std::string_view v) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        char c = v[i];
        if (c == '\\' && i + 1 < v.size()) {
            // The escape works the same inside and outside quotes, so \" adds a quote character
            // without toggling `quoted`. A backslash that ends the text has nothing to escape and
            // is kept as it is.
            out.push_back(v[++i]);
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '#')) {
            // An unquoted blank or # ends the word and the rest of the line is ignored. A blank
            // straight after the "=" therefore gives an empty word, which ParseUserDirs skips.
            break;
        } else {
            out.push_back(c);
        }
    }
    // An unclosed quote rejects the whole word instead of returning a partial path.
    if (quoted) return std::nullopt;
    return out;
}
}  // namespace

std::optional<SpecialFolder> SpecialFolderFromNumber(int csidl) {
    switch (csidl) {
        case 0x00: case 0x10: return SpecialFolder::Desktop;     // desktop, desktop directory
        case 0x05: return SpecialFolder::Documents;
        case 0x02: return SpecialFolder::Programs;
        case 0x07: return SpecialFolder::Startup;
        case 0x09: return SpecialFolder::SendTo;
        case 0x0D: return SpecialFolder::Music;
        case 0x0E: return SpecialFolder::Videos;
        case 0x14: return SpecialFolder::Fonts;
        case 0x15: return SpecialFolder::Templates;
        case 0x1A: return SpecialFolder::AppData;
        case 0x1C: return SpecialFolder::LocalAppData;
        case 0x27: return SpecialFolder::Pictures;
        case 0x28: return SpecialFolder::Home;
        default: return std::nullopt;
    }
}

std::map<std::string, std::string> ParseUserDirs(std::string_view text, std::string_view home) {
    std::map<std::string, std::string> dirs;
    std::string_view rest = text, line;
    while (platform::text::NextLine(rest, line)) {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.rfind("XDG_", 0) != 0) continue;
        auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = line.substr(4, eq - 4);
        // The key must be longer than "_DIR" itself, so the stored name is never empty.
        // "XDG_MUSIC_DIR" has the key "MUSIC_DIR" here and is stored as "MUSIC".
        if (key.size() <= 4 || key.substr(key.size() - 4) != "_DIR") continue;
        auto word = ShellWord(line.substr(eq + 1));
        if (!word || word->empty()) continue;
        std::string path;
        // $HOME counts only as a whole path component: with home "/home/u", "$HOME/Music" gives
        // "/home/u/Music", while "$HOMES/x" matches neither branch and is dropped as not absolute.
        if (word->rfind("$HOME", 0) == 0 && (word->size() == 5 || (*word)[5] == '/')) {
            if (home.empty()) continue;
            path = std::string(home) + word->substr(5);
        } else if ((*word)[0] == '/') {
            path = *word;
        } else {
            continue;
        }
        // A later line for the same name replaces an earlier one. Stripping also turns "$HOME/"
        // into the plain home folder.
        dirs[std::string(key.substr(0, key.size() - 4))] = StripSlashes(path);
    }
    return dirs;
}

std::string HomeFolder() {
    std::string h = EnvFolder("HOME");
    if (!h.empty()) return h;
    if (passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return StripSlashes(pw->pw_dir);
    return {};
}

std::string ConfigHome() {
    std::string c = EnvFolder("XDG_CONFIG_HOME");
    if (!c.empty()) return c;
    std::string h = HomeFolder();
    // Without this test an unknown home would yield "/.config" at the root of the file system.
    return h.empty() ? std::string{} : h + "/.config";
}

std::string DataHome() {
    std::string d = EnvFolder("XDG_DATA_HOME");
    if (!d.empty()) return d;
    std::string h = HomeFolder();
    return h.empty() ? std::string{} : h + "/.local/share";
}

std::string SpecialFolderPath(SpecialFolder folder) {
    std::string home = HomeFolder();
    if (home.empty()) return {};
    auto userDir = [&](const char* key, const char* fallback) {
        std::string conf = ConfigHome();
        // An unreadable file and a file without the key end the same way, in the fallback below
        // home.
        if (auto text = files::ReadFileBytes(conf + "/user-dirs.dirs", 1 << 20)) {
            auto dirs = ParseUserDirs(*text, home);
            if (auto it = dirs.find(key); it != dirs.end()) return it->second;
        }
        return home + "/" + fallback;
    };
    switch (folder) {
        case SpecialFolder::Home: return home;
        case SpecialFolder::Desktop: return userDir("DESKTOP", "Desktop");
        case SpecialFolder::Documents: return userDir("DOCUMENTS", "Documents");
        case SpecialFolder::Downloads: return userDir("DOWNLOAD", "Downloads");
        case SpecialFolder::Music: return userDir("MUSIC", "Music");
        case SpecialFolder::Pictures: return userDir("PICTURES", "Pictures");
        case SpecialFolder::Videos: return userDir("VIDEOS", "Videos");
        case SpecialFolder::Templates: return userDir("TEMPLATES", "Templates");
        case SpecialFolder::SendTo:
        case SpecialFolder::Programs: return DataHome() + "/applications";
        case SpecialFolder::Startup: return ConfigHome() + "/autostart";
        case SpecialFolder::AppData: return ConfigHome();
        case SpecialFolder::LocalAppData: return DataHome();
        case SpecialFolder::Fonts: return DataHome() + "/fonts";
    }
    // Reached only by a value outside the enumerators, since the switch handles each of them.
    return {};
}

}  // namespace vyx::platform::system
