#include "engine/pictures/picture_files.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/files/whole_file.h"
#include "platform/runtime/vb.h"

namespace vyx::engine::pictures {

namespace gdip = platform::draw::gdip;

std::string FindEncoder(std::string_view mimeType) {
    for (const auto& e : gdip::GetImageEncoders())
        if (vb::TextEquals(e.mimeType, mimeType)) return e.mimeType;
    return {};
}

bool SavePicture(const gdip::Bitmap& bitmap, const std::string& path, std::string_view mimeType,
                 const gdip::EncoderParameters& params) {
    const std::string mime = FindEncoder(mimeType);
    if (mime.empty() || path.empty() || path.back() == '/') return false;
    std::vector<std::uint8_t> bytes;
    if (bitmap.SaveToBytes(mime, params, bytes) != gdip::Status::Ok || bytes.empty()) return false;
    return platform::files::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0644);
}

std::string ClockText(bool withColons) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char buf[16];
    std::snprintf(buf, sizeof buf, withColons ? "%02d:%02d:%02d" : "%02d%02d%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

}  // namespace vyx::engine::pictures
