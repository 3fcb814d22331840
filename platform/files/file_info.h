// What the file system says about one path: kind, size, times and the
// Windows-style attribute bits the callers test.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vyx::platform::files {

// Windows attribute bits.
inline constexpr std::uint32_t kAttrReadOnly = 0x1;
inline constexpr std::uint32_t kAttrHidden = 0x2;
inline constexpr std::uint32_t kAttrSystem = 0x4;
inline constexpr std::uint32_t kAttrFolder = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;

// Seconds and nanoseconds since 1970-01-01 UTC.
struct FileTime {
    std::int64_t seconds = 0;
    std::int32_t nanoseconds = 0;
    friend bool operator==(const FileTime&, const FileTime&) = default;
};

struct FileInfo {
    bool isFolder = false;
    bool isSymlink = false;      // the path itself is a symbolic link
    std::uint64_t size = 0;      // 0 for folders; exact above 4 GiB
    FileTime modified;
    FileTime accessed;
    FileTime changed;            // status change (Linux has no creation time here)
    std::uint32_t attributes = 0;  // kAttr* bits
    std::uint32_t mode = 0;        // POSIX permission bits
};

// Follows symbolic links; a dangling link is described by itself. The hidden
// bit comes from a leading "." of the last name, read-only from the missing
// write permission. No value when the path does not exist (or is empty).
std::optional<FileInfo> GetFileInfo(const std::string& path);

bool PathExists(const std::string& path);   // a file or a folder
bool IsExistingFolder(const std::string& path);
bool IsExistingFile(const std::string& path);  // anything that is not a folder
// Size in bytes; 0 when missing or a folder.
std::uint64_t FileSize(const std::string& path);

// Both paths name one existing file (the same device and inode), whatever
// links or spellings lead there.
bool SameFile(const std::string& a, const std::string& b);

// What a media source is, asked without ever blocking the caller longer than
// `wait`: a pipe, a device or a folder is no file a tool can read to its end,
// and a stalled network share may not answer at all.
enum class SourceKind { Regular, Missing, NotRegular, NoAnswer };
SourceKind SourceKindOf(const std::string& path, std::chrono::milliseconds wait = std::chrono::seconds(3));

bool SetFileTimes(const std::string& path, const FileTime& accessed, const FileTime& modified);

}  // namespace vyx::platform::files
