// What the tool said of a media file, kept while neither the file nor the
// tool has changed: the Filename setter probes a source and the command-line
// builder probes the same tool input a moment later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vyx::engine {

// Size and modification time of a file: equal stamps, an unchanged file.
struct ProbeStamp {
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;
    bool operator==(const ProbeStamp&) const = default;
};
// Nothing when the file is missing (or, with regularOnly, no regular file).
std::optional<ProbeStamp> StampOfFile(const std::string& path, bool regularOnly = false);

class ProbeCache {
public:
    // The stored description of `path` as `core` gave it; nothing when either
    // file is missing or its size or modification time differs from the
    // probe's (a rewritten file is probed again).
    std::optional<std::string> Find(const std::string& core, const std::string& path) const;
    // The same for a caller that has both stamps in hand.
    std::optional<std::string> Find(const std::string& core, const std::string& path, const ProbeStamp& coreStamp,
                                    const ProbeStamp& fileStamp) const;
    // Keeps the newest few descriptions; an unreadable file is not kept.
    void Store(const std::string& core, const std::string& path, std::string description);
    void Clear() { entries_.clear(); }

private:
    using Stamp = ProbeStamp;
    struct Entry {
        std::string core, path;
        Stamp coreStamp, fileStamp;
        std::string description;
    };
    static constexpr std::size_t kEntries = 8;
    std::vector<Entry> entries_;  // newest last
};

}  // namespace vyx::engine
