/*
 * Wraps the platform's file functions with the program's own rules for unusable paths, fallback
 * folders and text lines. Most routines first turn away paths that are empty or hold a NUL, each
 * with its own answer, before asking the file system. Text is decoded from the ANSI code page when
 * read and encoded again when written, with CR LF as the line end in both directions.
 */
#include "app/file_routines.h"

#include "app/system_routines.h"
#include "platform/files/file_info.h"
#include "platform/files/folder_listing.h"
#include "platform/files/folders.h"
#include "platform/files/temp_files.h"
#include "platform/files/whole_file.h"
#include "platform/files/wildcard.h"
#include "platform/runtime/vb.h"
#include "platform/text/codec.h"

namespace modMain {

namespace files = vyx::platform::files;

namespace {
// The program's title, of which temporary names take their prefix.
constexpr std::string_view kProgramTitle = "VYX";

// A NUL inside the name would end it early in a system call, which would then act on another path.
bool Usable(std::string_view path) { return !path.empty() && path.find('\0') == std::string_view::npos; }
}  // namespace

bool FileExists(std::string_view path, bool /*forceWide*/) {
    if (!Usable(path)) return false;
    return files::PathExists(std::string(path));
}

bool IsFolder(std::string_view path) {
    if (!Usable(path)) return true;
    auto info = files::GetFileInfo(std::string(path));
    return !info || info->isFolder;
}

bool FolderExists(std::string_view path) {
    if (!Usable(path)) return false;
    return files::ListFolder(std::string(path), {"*", true}).has_value();
}

bool CreateFolderPath(std::string_view path) {
    if (!Usable(path)) return false;
    return files::CreateFolders(std::string(path));
}

std::string GetTempFileNameIn(std::string_view prefix, std::string& folder) {
    // The default comes to "VYXTMP" here, and the cut to three characters below leaves "VYX".
    std::string p = prefix.empty() ? vyx::vb::Left(kProgramTitle, 3) + "TMP" : std::string(prefix);
    p = vyx::vb::Left(p, 3);
    if (!FolderExists(folder)) folder = GetTempFolder();
    if (folder.empty()) return {};
    auto made = files::CreateUniqueFile(folder, p, ".tmp");
    return made ? *made : std::string{};
}

std::uint64_t GetFileSize64(std::string_view path) {
    if (!Usable(path)) return 0;
    std::string p(path);
    auto slash = p.rfind('/');
    std::string last = slash == std::string::npos ? p : p.substr(slash + 1);
    if (files::HasWildcard(last)) {
        std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
        auto entries = files::ListFolder(folder, {last, false});
        if (!entries || entries->empty()) return 0;
        return entries->front().info.size;
    }
    return files::FileSize(p);
}

std::string FormatByteCount(std::uint64_t size) {
    const double s = static_cast<double>(size);
    if (size < 1024ull) return std::to_string(size) + "B";
    // The unit is chosen by the exact size before rounding: 1536 gives "1.50KB", and 1048575 still
    // gives "1024.00KB".
    if (size < 1048576ull) return vyx::vb::Format(s / 1024.0, "0.00") + "KB";
    if (size < 1073741824ull) return vyx::vb::Format(s / 1048576.0, "0.00") + "MB";
    return vyx::vb::Format(s / 1073741824.0, "0.00") + "GB";
}

std::string FormatFileSize(std::string_view path) { return FormatByteCount(GetFileSize64(path)); }

std::string ReadTextFile(std::string_view path) {
    if (!FileExists(path)) return {};
    auto bytes = files::ReadFileBytes(std::string(path));
    if (!bytes || bytes->empty()) return {};
    std::string text = vyx::platform::text::DecodeAnsi(*bytes);
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    std::size_t i = 0;
    // Each pass takes one line: "a\rb\r\n\nc" gives a, b, an empty line and c. A line end at the
    // very end of the text adds no further empty line, and a last line without one gains it.
    while (i < text.size()) {
        std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string::npos) end = text.size();
        out.append(text, i, end - i);
        out += "\r\n";
        // CR LF counts as one line end; stepping over the CR alone would make the LF an extra
        // empty line.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            i = end + 2;
        else
            i = end + 1;
    }
    return out;
}

bool WriteTextFile(std::string_view text, std::string_view path, bool append) {
    if (!Usable(path)) return false;
    std::string p(path);
    if (!append && files::PathExists(p)) {
        // A folder of that name is refused, never removed.
        if (files::IsExistingFolder(p) || !files::RemoveFile(p)) return false;
    }
    // CR LF is added even to an empty text, and a text already ending in CR LF leaves an empty
    // line after it.
    return files::WriteFileBytes(p, vyx::platform::text::EncodeAnsi(text) + "\r\n", true);
}

}  // namespace modMain
