/*
 * Finds drives through the kernel's mount table and sysfs. The transfer drive is the mount point
 * of the first parsed mount whose device number leads, through sysfs, to a removable or USB
 * device; failing that, a fallback folder is returned. Separately, optical drives are listed from
 * the block class folder, and a disc's label is read straight from its device.
 */
#include "platform/files/drives.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system/user_folders.h"

namespace vyx::platform::files {
namespace fs = std::filesystem;

namespace {

// Undoes the octal escapes the mount table uses for blanks in paths: \040 becomes 0*64 + 4*8 + 0 =
// 32, a space. An incomplete escape is copied as it stands.
std::string DecodeOctal(std::string_view s) {
    const auto oct = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && oct(s[i + 1]) && oct(s[i + 2]) && oct(s[i + 3])) {
            out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string FirstLine(const fs::path& p) {
    std::ifstream in(p);
    std::string l;
    std::getline(in, l);
    return l;
}

}  // namespace

std::vector<MountedFileSystem> ParseMountInfo(std::string_view text) {
    std::vector<MountedFileSystem> out;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::vector<std::string> f;
        for (std::string w; in >> w;) f.push_back(w);
        // The number of optional fields varies, so type and source are located from the dash; at
        // index 6 or later it leaves room for the six fixed fields.
        const auto dash = std::find(f.begin(), f.end(), "-");
        // id parent major:minor root mountpoint options [optional...] - type source
        if (f.size() < 5 || dash == f.end() || dash - f.begin() < 6 || f.end() - dash < 3) continue;
        MountedFileSystem m;
        m.Device = f[2];
        // Decoded only after the split, or a space in the path would break it into two fields.
        m.MountPoint = DecodeOctal(f[4]);
        m.Type = *(dash + 1);
        m.Source = DecodeOctal(*(dash + 2));
        if (m.MountPoint.empty() || m.MountPoint[0] != '/') continue;
        out.push_back(std::move(m));
    }
    return out;
}

bool IsRemovableDevice(const std::string& sysRoot, const std::string& device) {
    std::error_code ec;
    const fs::path link = fs::path(sysRoot) / "dev" / "block" / device;
    // Follows the symlink to the real device folder; a number without an entry there fails and
    // counts as not removable.
    const fs::path real = fs::canonical(link, ec);
    if (ec) return false;
    // A partition's own folder has no "removable"; its disk's has.
    for (const fs::path& dir : {real, real.parent_path()})
        if (FirstLine(dir / "removable") == "1") return true;
    // A USB disk may report 0 in "removable", so a path part such as usb1 counts too.
    for (const fs::path& part : real)
        if (part.string().rfind("usb", 0) == 0) return true;
    return false;
}

std::string FindTransferDrive(const std::string& mountInfoPath, const std::string& sysRoot,
                              std::optional<std::string> fallback) {
    std::ifstream in(mountInfoPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    for (const MountedFileSystem& m : ParseMountInfo(text.str()))
        if (IsRemovableDevice(sysRoot, m.Device)) return m.MountPoint;
    return fallback ? *fallback : system::HomeFolder();
}

std::optional<std::string> ReadIsoVolumeLabel(const std::string& devicePath) {
    std::ifstream in(devicePath, std::ios::binary);
    if (!in) return std::nullopt;
    char sector[2048];
    // The volume descriptors start at byte 16 * 2048 = 32768. Type 1 with CD001 marks the primary
    // one, whose label is 32 space-padded bytes from offset 40; a blank label gives an empty
    // string, not none.
    in.seekg(16 * 2048);
    if (!in.read(sector, sizeof sector)) return std::nullopt;
    if (sector[0] != 1 || std::string_view(sector + 1, 5) != "CD001") return std::nullopt;
    std::string label;
    for (int i = 40; i < 72; ++i) {
        const unsigned char c = static_cast<unsigned char>(sector[i]);
        if (c >= 0x20 && c < 0x7f) label += static_cast<char>(c);
    }
    while (!label.empty() && label.back() == ' ') label.pop_back();
    return label;
}

std::vector<std::string> OpticalDrives(const std::string& sysRoot, const std::string& devRoot) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(sysRoot) / "class" / "block", ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 2 && name.rfind("sr", 0) == 0 &&
            std::all_of(name.begin() + 2, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            out.push_back(devRoot + "/" + name);
    }
    // Directory order is unspecified; the sort is by text, so sr10 precedes sr2.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace vyx::platform::files
