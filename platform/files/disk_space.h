// Free space of the file system holding a path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vyx::platform::files {

struct DiskSpace {
    std::uint64_t total = 0;
    std::uint64_t free = 0;       // available to this user
    bool readOnly = false;
};

std::optional<DiskSpace> GetDiskSpace(const std::string& path);

}  // namespace vyx::platform::files
