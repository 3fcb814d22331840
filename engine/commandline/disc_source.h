// Sources read from an optical disc: the drive-letter form ("E:") or the
// drive's device path ("/dev/sr0"), and how MEncoder is told the drive.
#pragma once

#include <string>
#include <string_view>

namespace vyx::engine {

bool IsDiscSource(std::string_view path);

// The drive as MEncoder's disc device: the letter form as the root of the
// drive in lower case ("e:/"), a device path as it stands.
std::string DiscDevice(std::string_view path);

}  // namespace vyx::engine
