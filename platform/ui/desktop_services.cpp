/*
 * Puts checks between the program and whichever desktop is installed. Each Show function passes
 * its request to Desktop(), then validates or adjusts the answer; a cancelled dialog, an unusable
 * answer and an exception all come back as no value. The filter helpers split a filter string into
 * patterns and match file names against them.
 */
#include "platform/ui/desktop_services.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/runtime/vb.h"
#include "platform/ui/edit_buffer.h"
#include "platform/ui/headless_desktop.h"

namespace vyx::platform::ui {

namespace {

// Not owned: whoever installs a desktop must keep it alive until another is set.
DesktopServices* g_desktop = nullptr;

std::string Trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return std::string(s.substr(a, b - a));
}

// Empty pieces are kept, so "a||b" gives three entries and an empty string gives one.
// ParseFileFilters needs this to keep descriptions and patterns paired.
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t p = s.find(sep, start);
        out.emplace_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return out;
}

// std::tolower is undefined for negative values, which plain char can hold for bytes above 127.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

char32_t Lower(char32_t c) { return c < 128 ? static_cast<char32_t>(Lower(static_cast<char>(c))) : c; }

// Windows-style wildcard match, '*' and '?' (one character, not one byte),
// ASCII case folded.
bool Wild(std::string_view patText, std::string_view text) {
    const std::u32string pat = Utf8ToChars(patText), s = Utf8ToChars(text);
    std::size_t p = 0, i = 0, star = std::u32string::npos, mark = 0;
    while (i < s.size()) {
        if (p < pat.size() && (pat[p] == U'?' || Lower(pat[p]) == Lower(s[i]))) {
            ++p, ++i;
        } else if (p < pat.size() && pat[p] == U'*') {
            // Remembers the star and first lets it match nothing. On a later mismatch the scan
            // returns here with the star taking one more character: for "*.avi" against "a.b.avi"
            // it grows until it covers "a.b".
            star = p++;
            mark = i;
        } else if (star != std::u32string::npos) {
            p = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == U'*') ++p;
    // Text is used up; what remains of the pattern may only be stars, since they can match
    // nothing.
    return p == pat.size();
}

bool IsFile(const std::string& p) {
    struct stat st {};
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
bool IsFolder(const std::string& p) {
    struct stat st {};
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
// "/x/a.mp4" gives "/x", "/a.mp4" gives "/", and a bare "a.mp4" gives ".", the current directory.
std::string FolderOf(const std::string& p) {
    auto slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

}  // namespace

std::vector<FileFilter> ParseFileFilters(std::string_view text) {
    std::vector<FileFilter> out;
    if (text.empty()) return out;
    std::vector<std::string> parts = Split(text, '|');
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        FileFilter f;
        f.description = parts[i];
        if (i + 1 < parts.size())
            for (auto& p : Split(parts[i + 1], ';')) {
                std::string t = Trim(p);
                if (!t.empty()) f.patterns.push_back(t);
            }
        if (f.patterns.empty()) continue;  // nothing to filter by
        // parts[i + 1] exists here, because patterns can only have been filled from it.
        if (Trim(f.description).empty()) f.description = parts[i + 1];
        out.push_back(std::move(f));
    }
    return out;
}

bool FilterMatches(const FileFilter& filter, std::string_view fileName) {
    auto slash = fileName.rfind('/');
    std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    // "*.*" is accepted outright, because matched literally it would refuse names without a dot,
    // such as "README".
    for (auto& p : filter.patterns)
        if (p == "*.*" || Wild(p, base)) return true;
    return false;
}

DesktopServices& Desktop() {
    if (g_desktop) return *g_desktop;
    // Built on the first call made while nothing is installed, then kept for the rest of the
    // process.
    static HeadlessDesktop fallback;
    return fallback;
}

DesktopServices* SetDesktop(DesktopServices* d) {
    DesktopServices* old = g_desktop;
    g_desktop = d;
    return old;
}

std::optional<FileDialogResult> ShowOpenDialog(const FileDialogRequest& r) {
    try {
        auto a = Desktop().OpenFile(r);
        if (!a || a->files.empty()) return std::nullopt;
        // Cut down before the existence check, so surplus names in a single-select answer cannot
        // cause a refusal.
        if (!r.multiSelect && a->files.size() > 1) a->files.resize(1);
        for (auto& f : a->files)
            if (!IsFile(f)) return std::nullopt;
        return a;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<FileDialogResult> ShowSaveDialog(const FileDialogRequest& r) {
    try {
        auto a = Desktop().SaveFile(r);
        if (!a || a->files.empty() || a->files[0].empty()) return std::nullopt;
        a->files.resize(1);
        std::string& f = a->files[0];
        // A save needs a file name in an existing folder; the file itself need not exist.
        if (f.back() == '/' || IsFolder(f) || !IsFolder(FolderOf(f))) return std::nullopt;
        auto slash = f.rfind('/');
        std::string base = slash == std::string::npos ? f : f.substr(slash + 1);
        // Only the last path component is searched for a dot: with "mp4", "/a.b/clip" becomes
        // "/a.b/clip.mp4", while "clip.v2" stays as it is.
        if (!r.defaultExtension.empty() && base.find('.') == std::string::npos) f += "." + r.defaultExtension;
        return a;
    } catch (...) {
        return std::nullopt;
    }
}

// With "/home" selected, " movies " gives "/home/movies"; with "/" selected no second slash is
// added. Blanks inside the name are kept, and existence is not checked here.
std::string TypedFolderPath(const std::string& typed, const std::string& selected) {
    std::size_t a = typed.find_first_not_of(" \t"), b = typed.find_last_not_of(" \t");
    if (a == std::string::npos) return {};
    const std::string t = typed.substr(a, b - a + 1);
    if (t[0] == '/') return t;
    if (selected.empty()) return {};
    return selected + (selected.back() == '/' ? "" : "/") + t;
}

std::optional<std::string> ShowFolderDialog(const FolderDialogRequest& r) {
    try {
        auto a = Desktop().BrowseFolder(r);
        if (!a || !IsFolder(*a)) return std::nullopt;
        return a;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::uint32_t> ShowColorDialog(const ColorDialogRequest& r, CustomColors& custom) {
    try {
        auto a = Desktop().ChooseColor(r, custom);
        // Clears the top byte so the answer is a plain 0x00BBGGRR colour: 0xFF0000FF becomes
        // 0x000000FF.
        if (a) *a &= 0x00FFFFFFu;
        return a;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<FontDialogResult> ShowFontDialog(const FontDialogRequest& r) {
    try {
        auto a = Desktop().ChooseFont(r);
        if (!a || a->font.name.empty()) return std::nullopt;
        return a;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace vyx::platform::ui
