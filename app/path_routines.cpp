/*
 * Cuts and tests paths purely as text, without touching the disk. Splitting at a dot and matching
 * a filter both rely on ExtensionDot, so a dot in a folder name is not taken for the start of an
 * extension.
 */
#include "app/path_routines.h"

#include "platform/runtime/path_separator.h"
#include "platform/runtime/vb.h"

namespace modMain {

namespace vb = vyx::vb;
using vyx::platform::kPathSeparator;

// For "/a/b.tar.gz" and ".", modes 0 to 3 give "b.tar", "gz", "/a/b.tar" and "/a/b". A text
// without the delimiter comes back whole in every mode.
std::string GetPathPart(std::string_view text, std::string_view delimiter, std::int32_t mode) {
    if (delimiter.empty()) return std::string(text);
    const std::size_t last = text.rfind(delimiter);
    if (last == std::string_view::npos) return std::string(text);
    if (delimiter == "." && mode != 3 && vyx::platform::ExtensionDot(text) == std::string_view::npos) {
        // A dot only in a folder name: the name has no extension, so the
        // whole file name is its base name and the path has nothing to cut.
        if (mode == 0) return std::string(text.substr(text.rfind(kPathSeparator) + 1));
        // Mode 1 returns the whole text here, not "", just as when the delimiter is absent.
        return (mode == 1 || mode == 2) ? std::string(text) : std::string();
    }
    switch (mode) {
        case 0:
            if (delimiter == ".") {
                const std::size_t sep = text.rfind(kPathSeparator);
                const std::size_t from = sep == std::string_view::npos ? 0 : sep + 1;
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
    // An empty path stays empty; adding a separator would turn it into the root folder.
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
    const std::size_t dot = vyx::platform::ExtensionDot(p);
    // A name without an extension is used whole, so a bare "mp4" matches "*.mp4".
    const std::string ext = dot == std::string::npos ? p : p.substr(dot + 1);
    // The search below looks for the pattern anywhere in the list, so a single letter would match
    // the start of many entries.
    if (vb::Len(ext) < 2) return false;
    return vb::InStr(filterList, "*." + ext, 1, vb::Compare::Text) > 0;
}

}  // namespace modMain
