/*
 * Reports a file system's size, free space and read-only flag through statvfs; a failed call gives
 * none.
 */
#include "platform/files/disk_space.h"

#include <sys/statvfs.h>

namespace vyx::platform::files {

std::optional<DiskSpace> GetDiskSpace(const std::string& path) {
    if (path.empty()) return std::nullopt;
    struct statvfs s {};
    if (::statvfs(path.c_str(), &s) != 0) return std::nullopt;
    DiskSpace d;
    // Block counts are in f_frsize units; f_bsize steps in when that is zero.
    std::uint64_t unit = s.f_frsize ? s.f_frsize : s.f_bsize;
    d.total = static_cast<std::uint64_t>(s.f_blocks) * unit;
    d.free = static_cast<std::uint64_t>(s.f_bavail) * unit;
    d.readOnly = (s.f_flag & ST_RDONLY) != 0;
    return d;
}

}  // namespace vyx::platform::files
