#include "engine/pictures/picture_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/runtime/vb.h"

namespace vyx::engine::pictures {

namespace gdip = platform::draw::gdip;

std::string FindEncoder(std::string_view mimeType) {
    for (const auto& e : gdip::GetImageEncoders())
        if (vb::TextEquals(e.mimeType, mimeType)) return e.mimeType;
    return {};
}

namespace {

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool SavePicture(const gdip::Bitmap& bitmap, const std::string& path, std::string_view mimeType,
                 const gdip::EncoderParameters& params) {
    const std::string mime = FindEncoder(mimeType);
    if (mime.empty() || path.empty() || path.back() == '/') return false;
    std::vector<std::uint8_t> bytes;
    if (bitmap.SaveToBytes(mime, params, bytes) != gdip::Status::Ok || bytes.empty()) return false;
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    std::string temp = folder + (slash == std::string::npos ? "/" : "") + ".vyxpic-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    ::fchmod(fd, 0644);  // mkstemp makes the file private
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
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
