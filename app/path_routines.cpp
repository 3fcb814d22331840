#include "app/path_routines.h"

#include "platform/runtime/path_separator.h"
#include "platform/runtime/vb.h"

namespace modMain {

namespace vb = vyx::vb;
using vyx::platform::kPathSeparator;

std::string GetPathPart(std::string_view text, std::string_view delimiter, std::int32_t mode) {
    if (delimiter.empty()) return std::string(text);
    const std::size_t last = text.rfind(delimiter);
    if (last == std::string_view::npos) return std::string(text);
    switch (mode) {
        case 0:
            if (delimiter == ".") {
                const std::size_t sep = text.rfind(kPathSeparator);
                const std::size_t from = sep == std::string_view::npos ? 0 : sep + 1;
                // A dot only in a folder name: the name has no extension, so
                // the whole file name is its base name.
                if (last < from) return std::string(text.substr(from));
                return std::string(text.substr(from, last - from));
            }
            return std::string(text.substr(0, last));
        case 1: return std::string(text.substr(last + delimiter.size()));
        case 2: return std::string(text.substr(0, last));
        case 3: return std::string(text.substr(0, text.find(delimiter)));
        default: return {};
    }
}

std::string cPath(std::string_view path) {
    if (path.empty()) return {};
    if (path.back() == kPathSeparator) return std::string(path);
    std::string out(path);
    out += kPathSeparator;
    return out;
}

bool MatchesFileFilter(std::string_view path, std::string_view filterList) {
    std::string p;
    p.reserve(path.size());
    for (char c : path)
        if (c != '\0') p += c;
    const std::size_t dot = p.rfind('.');
    const std::string ext = dot == std::string::npos ? p : p.substr(dot + 1);
    if (vb::Len(ext) < 2) return false;
    return vb::InStr(filterList, "*." + ext, 1, vb::Compare::Text) > 0;
}

}  // namespace modMain
