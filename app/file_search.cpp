/*
 * Collects matching entries in two passes: the first gathers the folders to search, level by
 * level, and the second lists each of them with the wildcard and tests the attributes. Results
 * build up in local variables and replace the members at the end, so Count, Files and Size
 * describe the same search.
 */
#include "app/file_search.h"

#include "app/path_routines.h"
#include "platform/files/folder_listing.h"
#include "platform/runtime/vb.h"

#include <filesystem>
#include <set>

namespace {

namespace files = vyx::platform::files;

// The folder's real identity, so a folder reached twice (through a link) is
// searched once.
std::string RealFolder(const std::string& folder) {
    std::error_code ec;
    const auto real = std::filesystem::canonical(folder, ec);
    return ec ? folder : real.string();
}

bool Takes(std::int32_t want, std::uint32_t attributes) {
    const auto a = std::int32_t(attributes);
    // The other selector bit is left out of the comparison, so 0x18 takes files and folders alike.
    // With 0x0A a file must also be hidden: attributes 0x28 give 8, not 0x0A, and the file is
    // passed over.
    if ((want & clsFindFileApi::kTakeFiles) && (want & a) == (want & ~clsFindFileApi::kTakeFolders)) return true;
    return (want & clsFindFileApi::kTakeFolders) && (want & a) == (want & ~clsFindFileApi::kTakeFiles);
}

}  // namespace

void clsFindFileApi::FindFiles(const std::string& Path, const std::string& Wildcard, std::int32_t FindAttribute,
                               bool SubFolder) {
    std::vector<std::string> found;
    std::uint64_t size = 0;
    std::vector<std::string> folders;
    if (!Path.empty()) folders.push_back(modMain::cPath(Path));

    if (SubFolder && !folders.empty()) {
        std::set<std::string> seen{RealFolder(folders.front())};
        // Breadth-first; the list grows while it is walked, so index it.
        for (std::size_t i = 0; i < folders.size(); ++i) {
            // Listed without the wildcard, since a sub-folder whose own name does not match may
            // still hold matches.
            const auto entries = files::ListFolder(folders[i]);
            if (!entries) continue;
            // A copy, because push_back below may move the list's strings.
            const std::string parent = folders[i];
            for (const auto& e : *entries) {
                if (!e.info.isFolder || e.name == "." || e.name == "..") continue;
                const std::string sub = parent + e.name + "/";
                if (seen.insert(RealFolder(sub)).second) folders.push_back(sub);
            }
        }
    }

    files::ListOptions options;
    options.pattern = Wildcard;
    for (const auto& folder : folders) {
        const auto entries = files::ListFolder(folder, options);
        if (!entries) continue;
        for (const auto& e : *entries) {
            if (e.name == "." || e.name == "..") continue;
            std::uint32_t attributes = e.info.attributes;
            // Marks a non-folder with the selector bit that Takes compares.
            if (!e.info.isFolder) attributes |= std::uint32_t(kTakeFiles);
            if (!Takes(FindAttribute, attributes)) continue;
            found.push_back(folder + e.name);
            if (!e.info.isFolder) size += e.info.size;
        }
    }
    found_ = std::move(found);
    size_ = size;
}

std::optional<std::string> clsFindFileApi::Files(double index) const {
    // Written as a negated range so that NaN is refused too, before the conversion. Afterwards 2.5
    // becomes 2, and 0.5 becomes 0 and gives no value.
    if (!(index >= -2e9 && index <= 2e9)) return std::nullopt;
    const std::int64_t i = vyx::vb::CLngLng(index);
    if (i < 1 || i > std::int64_t(found_.size())) return std::nullopt;
    return found_[std::size_t(i - 1)];
}
