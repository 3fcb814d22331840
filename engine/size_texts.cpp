/*
 * Picks a unit by size and leaves the digits to vb::Format; the file variant only looks up the
 * byte count first.
 */
#include "engine/size_texts.h"

#include "engine/engine_file_services.h"
#include "platform/runtime/vb.h"

namespace vyx::engine {

std::string FormatByteSize(double s, bool twoDecimals) {
    const std::string_view pattern = twoDecimals ? "0.00" : "#";
    if (s < 1024.0) return vb::CStr(s) + "B";
    if (s < 1048576.0) return vb::Format(s / 1024.0, pattern) + "KB";
    // The bound is 1000 MiB, not 1024, so 1048576000 bytes already leave this branch and read
    // 0.98GB.
    if (s < 1048576000.0) return vb::Format(s / 1024.0 / 1024.0, pattern) + "MB";
    return vb::Format(s / 1024.0 / 1024.0 / 1024.0, pattern) + "GB";
}

std::string FormatFileSize(std::string_view path, bool twoDecimals) {
    return FormatByteSize(static_cast<double>(GetFileSizeBytes(path)), twoDecimals);
}

}  // namespace vyx::engine
