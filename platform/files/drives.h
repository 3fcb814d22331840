// The mounted file systems and optical drives of the machine, read from
// /proc and /sys. The roots are parameters so tests read fixture trees.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::platform::files {

struct MountedFileSystem {
    std::string MountPoint;  // octal escapes (\040 ...) decoded
    std::string Device;      // "major:minor"
    std::string Type;
    std::string Source;
};

// The lines of a mountinfo text that have all fields; others are skipped.
std::vector<MountedFileSystem> ParseMountInfo(std::string_view text);

// True when the block device "major:minor" is a removable disk or a
// partition of one, or sits below a USB controller. sysRoot is "/sys".
bool IsRemovableDevice(const std::string& sysRoot, const std::string& device);

// The mount point of the first removable file system, else `fallback`
// (the home folder by default).
std::string FindTransferDrive(const std::string& mountInfoPath = "/proc/self/mountinfo",
                              const std::string& sysRoot = "/sys", std::optional<std::string> fallback = std::nullopt);

// The label of an ISO 9660 medium: bytes 40-71 of the primary volume
// descriptor (sector 16), trailing blanks dropped; nullopt when the device
// or file holds no such descriptor. Bytes outside printable ASCII are
// dropped.
std::optional<std::string> ReadIsoVolumeLabel(const std::string& devicePath);

// The optical drives ("/dev/sr0" ...) found under sysRoot/class/block.
std::vector<std::string> OpticalDrives(const std::string& sysRoot = "/sys", const std::string& devRoot = "/dev");

}  // namespace vyx::platform::files
