/*
 * Answers the engine's questions about files and paths from POSIX calls, reads and writes its ANSI
 * text files, and creates temporary files. Existence, folder and size checks share one stat
 * helper, so they agree on what counts as missing. The kind of a file is judged by its extension
 * alone, which GetFileString cuts from the path. Nothing is cached between calls, so an answer
 * holds only for the moment it was given.
 */
#include "engine/engine_file_services.h"
#include "engine/engine_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "app/file_routines.h"
#include "app/path_routines.h"
#include "platform/files/temp_files.h"
#include "platform/runtime/path_separator.h"
#include "platform/runtime/vb.h"
#include "platform/text/codec.h"

namespace vyx::engine {

namespace {

using platform::kPathSeparator;
using platform::kPathSeparatorText;

// IsFileOfKind searches these lists as plain text for "*." and a lower-case extension, so each
// entry must be lower case and keep that form. Order and repeated entries make no difference.
constexpr std::string_view kImageList = "*.jpg; *.jpeg; *.gif; *.bmp; *.png; *.dib; *.tif; *.tiff";
constexpr std::string_view kVideoList =
    "*.tp; *.trp; *.ts; *.mkv; *.flv; *.pmp; *.divx; *.avi; *.mp4; *.3gp; *.dat; *.qt; *.mov; "
    "*.mpg; *.mpeg; *.m1v; *.wmv; *.rmvb; *.rm; *.asf; *.3gp2; *.3g2; *.3gpp; *.fli; *.flc; "
    "*.m4v; *.dv; *.ogm; *.dsm; *.vob; *.cin; *.ts; *.trp; *.mts; *.m2ts";
constexpr std::string_view kAudioList =
    "*.mp3; *.wma; *.mp2; *.ac3; *.ogg; *.wav; *.aac; *.aiff; *.au; *.ram; *.ra; *.cda; *.amr; "
    "*.m4a; *.mmf; *.awb; *.flac; *.ape; *.mpc";

// Title of the program; the temporary prefix is made from it.
constexpr std::string_view kProgramTitle = "VYX";

// The copy gives stat the terminating null that a string_view does not promise. stat follows
// symbolic links, so a link whose target is gone counts as missing.
bool StatPath(std::string_view path, struct stat& st) {
    if (path.empty()) return false;
    const std::string p(path);
    return ::stat(p.c_str(), &st) == 0;
}

}  // namespace

bool FileExists(std::string_view path, bool /*useUnicode*/) {
    struct stat st {};
    return StatPath(path, st);
}

bool DirectoryExists(std::string_view folder) {
    struct stat st {};
    return StatPath(folder, st) && S_ISDIR(st.st_mode);
}

std::string cPath(std::string_view path) { return modMain::cPath(path); }

std::string GetFileString(std::string_view path, std::string_view delim, std::int32_t style) {
    if (!path.empty() && path.back() == ':') return std::string(path.substr(0, path.size() - 1));
    if (delim == ".") {
        // An extension lives in the last path component only.
        const std::size_t dot = platform::ExtensionDot(path);
        const std::size_t slash = path.rfind(kPathSeparator);
        // For "/a.b/clip.avi" the last slash is at 4, the name starts at 5 and the dot is at 9:
        // style 0 gives "clip", style 1 "avi" and style 2 "/a.b/clip".
        const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
        if (dot == std::string_view::npos) {
            if (style == 0) return std::string(path.substr(nameStart));
            return style == 1 || style == 2 ? std::string(path) : std::string();
        }
        switch (style) {
            case 0: return std::string(path.substr(nameStart, dot - nameStart));
            case 1: return std::string(path.substr(dot + 1));
            case 2: return std::string(path.substr(0, dot));
            default: return {};
        }
    }
    // Positions count from 1 and 0 means not found; an empty delimiter is treated as not found.
    // For "a/b/c" with "/" the position is 4, so styles 0 and 2 keep three characters, "a/b", and
    // style 1 starts at 5, "c".
    const std::int32_t pos = delim.empty() ? 0 : vb::InStrRev(path, delim);
    switch (style) {
        case 0:
            if (pos == 0) return std::string(path);
            return vb::Left(path, pos - 1);
        case 1:
            if (pos == 0) return std::string(path);
            return vb::Mid(path, pos + vb::Len(delim));
        case 2:
            if (pos == 0) return std::string(path);
            return vb::Left(path, pos - 1);
        default:
            return {};
    }
}

std::string RenameExists(std::string_view inFile, bool overwrite) { return modMain::RenameExists(inFile, overwrite); }

bool MakedPath(std::string_view folder) {
    const std::vector<std::string> parts = vb::Split(folder, kPathSeparatorText);
    if (parts.empty()) return false;
    std::string path = parts[0];
    bool ok = true;
    // An absolute path has an empty first part, and the separator added here restores its root.
    // The loop goes on after a failure, because mkdir also fails for a folder that already exists
    // while those below it may still have to be made. A false result therefore does not mean that
    // the folder is missing.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        path += kPathSeparator;
        path += parts[i];
        if (parts[i].empty() || ::mkdir(path.c_str(), 0777) != 0) ok = false;
    }
    return ok;
}

std::uint64_t GetFileSizeBytes(std::string_view path) {
    struct stat st {};
    if (!StatPath(path, st) || !S_ISREG(st.st_mode)) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::uint64_t> ExistingFileSize(std::string_view path) {
    struct stat st {};
    if (!StatPath(path, st)) return std::nullopt;
    return S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
}

std::string ReadText(std::string_view path) {
    if (!FileExists(path)) return {};
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in) return {};
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) return {};
    const std::string text = platform::text::DecodeAnsi(buf.str());
    std::string out;
    std::size_t start = 0;
    // Both LF and CR LF end a line, and one CR before the LF is dropped so it is not doubled.
    // "a\nb" becomes "a\r\nb\r\n", while a final line break adds no extra empty line.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        std::size_t lineEnd = end;
        if (lineEnd > start && text[lineEnd - 1] == '\r') --lineEnd;
        out.append(text, start, lineEnd - start);
        out += "\r\n";
        start = next;
    }
    return out;
}

void WriteText(std::string_view text, std::string_view path, bool append) {
    if (path.empty()) return;
    const std::string p(path);
    // Deleting instead of truncating makes a new file, so another hard link to the old one keeps
    // its contents. Append mode then serves both cases, since it creates a file that is not there.
    if (!append) ::unlink(p.c_str());
    std::FILE* f = std::fopen(p.c_str(), "ab");
    if (!f) return;
    const std::string bytes = platform::text::EncodeAnsi(std::string(text) + "\r\n");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

bool IsFileOfKind(std::string_view path, std::int16_t kind) {
    std::string p(path);
    std::erase(p, '\0');
    std::string_view list;
    switch (kind) {
        case ImageFile: list = kImageList; break;
        case VideoFile: list = kVideoList; break;
        case AudioFile: list = kAudioList; break;
        default: return false;
    }
    const std::string ext = vb::LCase(GetFileString(p, ".", 1));
    // An empty extension would search for "*.", which every list contains, and a single "m" would
    // be found at the start of "*.mkv".
    if (vb::Len(ext) < 2) return false;
    return list.find("*." + ext) != std::string_view::npos;
}

std::string TempDirectory() {
    // The program's private folder, shared with the other subsystems and
    // removed when the program ends.
    const std::string folder = platform::files::PrivateTempFolder();
    return folder.empty() ? std::string() : cPath(folder);
}

std::string WindowsBaseDirectory() { return "/usr/share/"; }
std::string WindowsSystemDirectory() { return "/usr/lib/"; }

std::string CreateTempFile(std::string_view prefix, std::string& directory) {
    std::string pre(prefix);
    // This makes "VYXTMP", of which the cut below keeps "VYX".
    if (pre.empty()) pre = vb::Left(kProgramTitle, 3) + "TMP";
    if (!DirectoryExists(directory)) directory = TempDirectory();
    if (directory.empty()) return {};
    // The name stays inside the folder: only the first three characters of the
    // prefix are used, and a separator in them is dropped.
    std::string head = vb::Left(pre, 3);
    // The cut comes before the removal, so "a/bcd" becomes "a/b" and then "ab", not "abc".
    std::erase(head, kPathSeparator);
    const auto made = platform::files::CreateUniqueFile(cPath(directory), head, ".tmp");
    return made ? *made : std::string();
}

std::string DefaultMencSubtitleFontFile() {
    // SimHei stands for the platform's Chinese sans face (see the font table).
    static const char* const candidates[] = {
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    };
    for (const char* c : candidates)
        if (FileExists(c)) return c;
    // The candidates are tried in order and the first one present wins. This last path is returned
    // without a check, so the result is never empty but may name a file that does not exist.
    return WindowsBaseDirectory() + "fonts/SimHei.ttf";
}

}  // namespace vyx::engine
