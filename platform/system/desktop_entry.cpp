/*
 * Turns a shortcut into the key=value text of a .desktop file and back. Writing passes the
 * argument list through JoinExec, which quotes, and then EscapeValue, which escapes the quoted
 * text once more; reading undoes the two layers in the opposite order, UnescapeValue before
 * SplitExec. A change to one half needs the matching change in its partner, or entries no longer
 * survive the round trip. No state is kept between calls.
 */
#include "platform/system/desktop_entry.h"

#include "platform/files/whole_file.h"
#include "platform/text/text_lines.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <algorithm>

namespace vyx::platform::system {

namespace {

// The string-value escapes of the format (\s \n \t \r \\).
std::string EscapeValue(std::string_view v) {
    std::string out;
    for (char c : v) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out.push_back(c);
        }
    }
    // ParseDesktopEntry strips the blanks after "=", so a leading one is written as \s: " a"
    // becomes "\sa".
    if (!out.empty() && out.front() == ' ') out.replace(0, 1, "\\s");
    return out;
}

std::string UnescapeValue(std::string_view v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            char n = v[++i];
            switch (n) {
                case 's': out.push_back(' '); break;
                case 'n': out.push_back('\n'); break;
                case 't': out.push_back('\t'); break;
                case 'r': out.push_back('\r'); break;
                case '\\': out.push_back('\\'); break;
                // An unknown escape keeps both characters, so "\q" stays "\q"; a lone backslash at
                // the very end is kept by the branch below.
                default: out.push_back('\\'); out.push_back(n);
            }
        } else {
            out.push_back(v[i]);
        }
    }
    return out;
}

std::string FileUrlToPath(std::string_view url) {
    if (url.rfind("file://", 0) != 0) return std::string(url);
    std::string_view rest = url.substr(7);
    auto slash = rest.find('/');
    if (slash == std::string_view::npos) return {};
    rest = rest.substr(slash);  // drop the host part
    std::string out;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // A "%" without two hex digits behind it is copied as it stands, so "/50%" survives.
        if (rest[i] == '%' && i + 2 < rest.size() && hex(rest[i + 1]) >= 0 && hex(rest[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex(rest[i + 1]) * 16 + hex(rest[i + 2])));
            i += 2;
        } else {
            out.push_back(rest[i]);
        }
    }
    return out;
}

}  // namespace

std::string JoinExec(const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (k) out.push_back(' ');
        std::string a;
        for (char c : args[k]) {
            // Doubled in bare and quoted arguments alike, since SplitExec halves "%%" in both.
            if (c == '%') a += "%%";
            else a.push_back(c);
        }
        // An empty argument must be quoted too, or nothing but a blank would be left of it.
        bool reserved = a.empty() || a.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
        if (!reserved) {
            out += a;
            continue;
        }
        out.push_back('"');
        for (char c : a) {
            // The argument a$b leaves here as "a\$b", quotes included; EscapeValue then doubles
            // the backslash, so the file holds "a\\$b".
            if (c == '"' || c == '`' || c == '$' || c == '\\') out.push_back('\\');
            out.push_back(c);
        }
        out.push_back('"');
    }
    return out;
}

// `quoted` tells whether blanks belong to the word, `inArg` whether a word has begun. A closing
// quote does not end the word: a"b c"d is the one argument ab cd. A quote still open at the end
// gives no value.
std::optional<std::vector<std::string>> SplitExec(std::string_view exec) {
    std::vector<std::string> args;
    std::string cur;
    bool inArg = false, quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size()) {
                cur.push_back(exec[++i]);
            } else if (c == '"') {
                quoted = false;
            } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
                cur.push_back('%');
                ++i;
            } else {
                cur.push_back(c);
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inArg) args.push_back(std::move(cur));
            cur.clear();
            inArg = false;
            continue;
        }
        inArg = true;
        if (c == '"') {
            quoted = true;
        } else if (c == '%' && i + 1 < exec.size()) {
            char f = exec[++i];
            if (f == '%') cur.push_back('%');
            // field codes (%f %u %F %U %i %c %k ...) expand to nothing here
        } else {
            cur.push_back(c);
        }
    }
    if (quoted) return std::nullopt;
    if (inArg) args.push_back(std::move(cur));
    // A field code standing alone leaves an empty word, which is dropped here: "prog %F" gives
    // just "prog". An argument written as "" goes the same way.
    std::erase_if(args, [](const std::string& a) { return a.empty(); });
    return args;
}

std::string FormatDesktopEntry(const DesktopEntry& e) {
    std::string out = "[Desktop Entry]\n";
    // The command wins: an entry with both exec and url is written as an application, and its url
    // is left out.
    bool link = e.exec.empty() && !e.url.empty();
    out += link ? "Type=Link\n" : "Type=Application\n";
    out += "Version=1.0\n";
    out += "Name=" + EscapeValue(e.name) + "\n";
    if (!e.comment.empty()) out += "Comment=" + EscapeValue(e.comment) + "\n";
    if (link) {
        out += "URL=" + EscapeValue(e.url) + "\n";
    } else {
        // %F is added after JoinExec, which would double its "%" and turn it into plain text.
        out += "Exec=" + EscapeValue(JoinExec(e.exec) + (e.takesFiles ? " %F" : "")) + "\n";
        if (!e.workingFolder.empty()) out += "Path=" + EscapeValue(e.workingFolder) + "\n";
        out += std::string("Terminal=") + (e.terminal ? "true" : "false") + "\n";
    }
    if (!e.icon.empty()) out += "Icon=" + EscapeValue(e.icon) + "\n";
    if (!e.mimeTypes.empty()) {
        out += "MimeType=";
        for (const std::string& t : e.mimeTypes) out += EscapeValue(t) + ";";
        out += "\n";
    }
    return out;
}

// Lines outside the group are skipped, and when a key is repeated the last one counts. Keys are
// compared whole, so a translated one such as "Name[de]" matches no branch and cannot replace the
// plain Name.
std::optional<DesktopEntry> ParseDesktopEntry(std::string_view text) {
    DesktopEntry e;
    bool inGroup = false, sawGroup = false;
    std::string type;
    std::string_view rest = text, line;
    while (platform::text::NextLine(rest, line)) {
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inGroup = line == "[Desktop Entry]";
            sawGroup = sawGroup || inGroup;
            continue;
        }
        if (!inGroup) continue;
        auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = line.substr(0, eq);
        while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
        std::string_view raw = line.substr(eq + 1);
        while (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1);
        std::string value = UnescapeValue(raw);
        if (key == "Type") type = value;
        else if (key == "Name") e.name = value;
        else if (key == "Comment") e.comment = value;
        else if (key == "Path") e.workingFolder = value;
        else if (key == "Icon") e.icon = value;
        else if (key == "URL") e.url = value;
        else if (key == "Terminal") e.terminal = value == "true";
        else if (key == "MimeType") {
            e.mimeTypes.clear();
            std::string_view types = value;
            while (!types.empty()) {
                const auto semi = types.find(';');
                // Position 0 means an empty item, which is skipped; npos is not 0, so a last item
                // without ";" is taken whole. "a/b;;c/d" gives a/b and c/d.
                if (semi) e.mimeTypes.emplace_back(types.substr(0, semi));
                types = semi == std::string_view::npos ? std::string_view() : types.substr(semi + 1);
            }
        } else if (key == "Exec") {
            auto args = SplitExec(value);
            // An unclosed quote rejects the whole entry, even one whose Type is Link.
            if (!args) return std::nullopt;
            e.exec = std::move(*args);
            // A file-list field code standing as a word of its own.
            const std::string padded = " " + value + " ";
            // The added blanks let the code match at either end of the value, while "--in=%F" does
            // not count.
            e.takesFiles = padded.find(" %F ") != std::string::npos || padded.find(" %U ") != std::string::npos;
        }
    }
    if (!sawGroup) return std::nullopt;
    // Decided after the loop because Type may stand below Exec in the file.
    if (type == "Link") e.exec.clear();
    return e;
}

// The mode is set once the file has its final name; the result tells of the write alone.
bool WriteDesktopEntry(const std::string& path, const DesktopEntry& entry) {
    if (!files::WriteFileAtomically(path, FormatDesktopEntry(entry))) return false;
    ::chmod(path.c_str(), 0755);
    return true;
}

std::optional<DesktopEntry> ReadDesktopEntry(const std::string& path) {
    auto bytes = files::ReadFileBytes(path, 1 << 20);
    if (!bytes) return std::nullopt;
    return ParseDesktopEntry(*bytes);
}

std::string DesktopEntryTarget(const DesktopEntry& entry) {
    if (!entry.exec.empty()) return entry.exec.front();
    return FileUrlToPath(entry.url);
}

std::vector<std::string> MimeTypesOfNames(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names) {
        gboolean uncertain = FALSE;
        // With no data given, the guess rests on the name and the file need not exist. Both
        // returned strings are owned here and freed before the next name.
        gchar* type = g_content_type_guess(name.c_str(), nullptr, 0, &uncertain);
        if (!type) continue;
        gchar* mime = g_content_type_get_mime_type(type);
        g_free(type);
        if (!mime) continue;
        const std::string m = mime;
        g_free(mime);
        // A name of several types gives the first; one of none the fallback type.
        if (m != "application/octet-stream" && std::find(out.begin(), out.end(), m) == out.end())
            out.push_back(m);
    }
    return out;
}

}  // namespace vyx::platform::system
