/*
 * Tries two sources for a file's version and turns either into the same four 16-bit numbers, so
 * one formatter serves both. The file's bytes are scanned for a fixed version record first; when
 * that yields nothing, dpkg-query is asked which package owns the path and that package's version
 * is parsed. Failures along the way travel as empty optionals and end as an empty string. Nothing
 * is cached, so a repeated call reads the file and may start the processes again.
 */
#include "app/file_version.h"

#include "app/file_routines.h"
#include "platform/files/whole_file.h"
#include "platform/process/capture.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace modMain {

namespace {
// Builds the value from the lowest byte up, whatever the host's byte order or the alignment of b.
// The casts through unsigned char keep a byte such as 0xBD from being sign-extended over the
// higher bytes. The caller must make sure that at + 3 lies inside b.
std::uint32_t ReadLe32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::optional<FileVersionNumbers> PackageVersionOf(const std::string& path) {
    char real[PATH_MAX];
    // realpath doubles as the existence test and needs a buffer of PATH_MAX bytes.
    if (path.empty() || !::realpath(path.c_str(), real)) return std::nullopt;
    // A relative path is replaced by the resolved one, because the package database lists absolute
    // names.
    const std::string given = path[0] == '/' ? path : std::string(real);
    namespace proc = vyx::platform::process;
    proc::CaptureOptions opt;
    opt.timeout = std::chrono::milliseconds(5000);
    // the package database knows the name the package installed, which with
    // merged /usr may be the path as given rather than the resolved one
    auto owner = proc::CaptureOutput({"dpkg-query", "-S", given}, opt);
    // The second query runs only when the two names differ; a relative path already equals real
    // here and is not asked for twice.
    if ((!owner.started || owner.status.code != 0) && given != real)
        owner = proc::CaptureOutput({"dpkg-query", "-S", real}, opt);
    if (!owner.started || owner.status.code != 0) return std::nullopt;
    // "package[:arch]: /path" (first line; diversions print other lines first)
    std::string_view out = owner.output;
    std::string package;
    while (!out.empty()) {
        auto nl = out.find('\n');
        std::string_view line = out.substr(0, nl);
        out = nl == std::string_view::npos ? std::string_view{} : out.substr(nl + 1);
        // Colon plus space is the separator, so "libc6:amd64: /lib/x" keeps its architecture and
        // gives "libc6:amd64".
        auto sep = line.find(": ");
        if (sep == std::string_view::npos || line.rfind("diversion", 0) == 0) continue;
        package = std::string(line.substr(0, sep));
        break;
    }
    // A path shared by several packages is listed as "a, b: /path"; no single version applies, so
    // it counts as not found.
    if (package.empty() || package.find_first_of(", ") != std::string::npos) return std::nullopt;
    auto version = proc::CaptureOutput({"dpkg-query", "-W", "-f=${Version}", package}, opt);
    if (!version.started || version.status.code != 0) return std::nullopt;
    return ParsePackageVersion(version.output);
}
}  // namespace

// The third number appears only in mode 2: {5, 1, 0, 2600} gives "5.1.0.2600", "5.1 Build 2600"
// and "5.1.2600" for modes 2, 1 and 0.
std::string FormatVersionText(const FileVersionNumbers& v, std::int32_t mode) {
    auto n = [&](int i) { return std::to_string(v[static_cast<std::size_t>(i)]); };
    if (mode == 2) return n(0) + "." + n(1) + "." + n(2) + "." + n(3);
    if (mode == 1) return n(0) + "." + n(1) + (v[3] > 0 ? " Build " + n(3) : std::string{});
    return n(0) + "." + n(1) + "." + n(3);
}

std::optional<FileVersionNumbers> FindFixedFileVersion(std::string_view bytes) {
    static constexpr char kSignature[] = {'\xBD', '\x04', '\xEF', '\xFE'};
    std::size_t at = 0;
    // The four bytes can also occur by chance, so a hit counts only at an offset divisible by 4,
    // with 16 bytes available and a structure version whose high half is 0 or 1.
    while ((at = bytes.find(std::string_view(kSignature, 4), at)) != std::string_view::npos) {
        // signature, structure version, file version high, file version low
        if (at + 16 <= bytes.size() && at % 4 == 0 && ReadLe32(bytes, at + 4) >> 16 <= 1) {
            // Each word packs two numbers, high half first: 0x00050001 and 0x0A280000 give 5, 1,
            // 2600, 0.
            std::uint32_t ms = ReadLe32(bytes, at + 8), ls = ReadLe32(bytes, at + 12);
            return FileVersionNumbers{static_cast<std::uint16_t>(ms >> 16), static_cast<std::uint16_t>(ms & 0xFFFF),
                                      static_cast<std::uint16_t>(ls >> 16), static_cast<std::uint16_t>(ls & 0xFFFF)};
        }
        // Moves past the rejected hit; without this find would return the same position for ever.
        ++at;
    }
    return std::nullopt;
}

std::optional<FileVersionNumbers> ParsePackageVersion(std::string_view v) {
    while (!v.empty() && (v.back() == '\n' || v.back() == '\r' || v.back() == ' ')) v.remove_suffix(1);
    if (auto colon = v.find(':'); colon != std::string_view::npos) v = v.substr(colon + 1);
    // The earliest of the three signs ends the number part, so "1.2+dfsg-3" is read as "1.2".
    if (auto end = v.find_first_of("-+~"); end != std::string_view::npos) v = v.substr(0, end);
    if (v.empty() || v[0] < '0' || v[0] > '9') return std::nullopt;
    FileVersionNumbers out{0, 0, 0, 0};
    std::size_t part = 0, i = 0;
    while (part < 4 && i < v.size()) {
        std::uint32_t n = 0;
        bool digits = false;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9') {
            // Capping after each digit keeps n * 10 + 9 within 655359, so even a very long run of
            // digits cannot overflow.
            n = std::min<std::uint32_t>(n * 10 + static_cast<std::uint32_t>(v[i] - '0'), 65535);
            ++i;
            digits = true;
        }
        // An empty part ends the parse and leaves the rest 0: "1..2" gives 1, 0, 0, 0.
        if (!digits) break;
        out[part++] = static_cast<std::uint16_t>(n);
        while (i < v.size() && v[i] != '.') ++i;  // "1.2a.3": letters after a number end that part
        if (i < v.size()) ++i;
    }
    return out;
}

std::string GetFileVersionText(std::string_view path, std::int32_t mode) {
    if (!FileExists(path) || IsFolder(path)) return {};
    std::string p(path);
    if (auto bytes = vyx::platform::files::ReadFileBytes(p, std::size_t(256) << 20))
        if (auto v = FindFixedFileVersion(*bytes)) return FormatVersionText(*v, mode);
    // Reached both when no bytes could be read and when they hold no version record.
    if (auto v = PackageVersionOf(p)) return FormatVersionText(*v, mode);
    return {};
}

}  // namespace modMain
