// Finding the files (or folders) below a folder that match a wildcard and a
// set of attribute bits, optionally at every depth. Matches of the folder
// itself come first, then those of its sub-folders level by level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class clsFindFileApi {
public:
    // Selector bits of FindAttribute; every other bit set must be carried by
    // the entry too (1 read-only, 2 hidden, 4 system, 0x20 archive).
    static constexpr std::int32_t kTakeFiles = 8;
    static constexpr std::int32_t kTakeFolders = 0x10;

    // Replaces the result with the entries found below `Path`. Folders that
    // cannot be read are skipped; each real folder is searched once, so
    // symbolic-link loops end. An empty Path finds nothing.
    void FindFiles(const std::string& Path, const std::string& Wildcard = "*.*",
                   std::int32_t FindAttribute = kTakeFiles, bool SubFolder = true);

    std::int32_t Count() const { return std::int32_t(found_.size()); }
    // The full path of the index-th entry, 1 to Count (a fractional index is
    // rounded half to even); no value outside that range.
    std::optional<std::string> Files(double index) const;
    // Total size of the entries found, in bytes (exact above 4 GiB).
    std::uint64_t Size() const { return size_; }

private:
    std::vector<std::string> found_;
    std::uint64_t size_ = 0;
};
