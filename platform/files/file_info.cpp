/*
 * Turns the stat data of a path into portable facts and Windows-style attribute bits. GetFileInfo
 * does the look-up, and the existence, kind and size questions are thin readings of its result, so
 * they share its treatment of links and bad paths. Setting times, comparing two files and
 * classifying a source make their own system calls, and the last of these runs under a time limit.
 */
#include "platform/files/file_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/runtime/bounded_call.h"

namespace vyx::platform::files {

namespace {
FileTime FromTimespec(const timespec& ts) { return {static_cast<std::int64_t>(ts.tv_sec), static_cast<std::int32_t>(ts.tv_nsec)}; }

// Trailing slashes are dropped first, so "/a/.b//" gives ".b". The root "/" gives an empty name.
// The view points into `path` and must not outlive it.
std::string_view LastName(const std::string& path) {
    std::string_view v = path;
    while (v.size() > 1 && v.back() == '/') v.remove_suffix(1);
    auto slash = v.rfind('/');
    return slash == std::string_view::npos ? v : v.substr(slash + 1);
}
}  // namespace

std::optional<FileInfo> GetFileInfo(const std::string& path) {
    // A zero byte inside the path would end it early at c_str() and describe some other file.
    if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
    // One look-up for anything but a link: only a link is looked up again,
    // followed.
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) != 0) return std::nullopt;
    struct stat st = lst;
    const bool link = S_ISLNK(lst.st_mode);
    if (link && ::stat(path.c_str(), &st) != 0) st = lst;  // dangling link
    FileInfo info;
    info.isSymlink = link;
    info.isFolder = S_ISDIR(st.st_mode);
    info.size = info.isFolder ? 0 : static_cast<std::uint64_t>(st.st_size);
    info.modified = FromTimespec(st.st_mtim);
    info.accessed = FromTimespec(st.st_atim);
    info.changed = FromTimespec(st.st_ctim);
    info.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
    std::uint32_t a = info.isFolder ? kAttrFolder : kAttrArchive;
    std::string_view name = LastName(path);
    // The name comes from the path as given, so a link called ".x" is hidden whatever its target
    // is called. "." fails the length test and ".." is excluded by name.
    if (name.size() > 1 && name[0] == '.' && name != "..") a |= kAttrHidden;
    // Set only when owner, group and others all lack write permission: 0444 gets the bit, 0464
    // does not. Whether this process may write is not asked.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) a |= kAttrReadOnly;
    if (!info.isFolder && !S_ISREG(st.st_mode)) a |= kAttrSystem;  // devices, sockets, pipes
    info.attributes = a;
    return info;
}

bool PathExists(const std::string& path) { return GetFileInfo(path).has_value(); }

bool IsExistingFolder(const std::string& path) {
    auto i = GetFileInfo(path);
    return i && i->isFolder;
}

bool IsExistingFile(const std::string& path) {
    auto i = GetFileInfo(path);
    // A dangling link counts as a file here, because GetFileInfo then describes the link itself.
    return i && !i->isFolder;
}

std::uint64_t FileSize(const std::string& path) {
    auto i = GetFileInfo(path);
    // 0 also means an empty file, so it cannot tell a missing file from one without content.
    return i ? i->size : 0;
}

bool SetFileTimes(const std::string& path, const FileTime& accessed, const FileTime& modified) {
    if (path.empty()) return false;
    timespec ts[2] = {{static_cast<time_t>(accessed.seconds), accessed.nanoseconds},
                      {static_cast<time_t>(modified.seconds), modified.nanoseconds}};
    // Flag 0 follows links: the target's times change, not the link's.
    return ::utimensat(AT_FDCWD, path.c_str(), ts, 0) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    // Two missing paths are never the same file, even when spelled alike.
    if (a.empty() || b.empty() || ::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

SourceKind SourceKindOf(const std::string& path, std::chrono::milliseconds wait) {
    if (path.empty()) return SourceKind::Missing;
    // The path is captured by value, so the call does not lean on the caller's string.
    const std::optional<SourceKind> kind = runtime::CallWithin<SourceKind>(wait, [path] {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return SourceKind::Missing;
        return S_ISREG(st.st_mode) ? SourceKind::Regular : SourceKind::NotRegular;
    });
    return kind.value_or(SourceKind::NoAnswer);
}

}  // namespace vyx::platform::files
