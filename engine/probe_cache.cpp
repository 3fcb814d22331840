/*
 * Keeps a short list of descriptions, each tied to a tool and source pair and to the stamps both
 * had when it was stored. Find returns a description only while both stamps still match; an
 * outdated entry stays until Store replaces it or pushes it out.
 */
#include "engine/probe_cache.h"

#include <sys/stat.h>

#include <algorithm>

namespace vyx::engine {

std::optional<ProbeStamp> StampOfFile(const std::string& path, bool regularOnly) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || (regularOnly && !S_ISREG(st.st_mode))) return std::nullopt;
    // Seconds and nanoseconds become one number, so two writes within the same second can still
    // differ: 5 s and 20 ns give 5000000020.
    return ProbeStamp{static_cast<std::int64_t>(st.st_size),
                 static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

std::optional<std::string> ProbeCache::Find(const std::string& core, const std::string& path) const {
    const std::optional<Stamp> file = StampOfFile(path), tool = StampOfFile(core);
    if (!file || !tool) return std::nullopt;
    return Find(core, path, *tool, *file);
}

std::optional<std::string> ProbeCache::Find(const std::string& core, const std::string& path,
                                            const ProbeStamp& coreStamp, const ProbeStamp& fileStamp) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.core == core && e.path == path; });
    if (it == entries_.end() || fileStamp != it->fileStamp || coreStamp != it->coreStamp) return std::nullopt;
    return it->description;
}

void ProbeCache::Store(const std::string& core, const std::string& path, std::string description) {
    // Done before the stamps are taken, so a failed stamp also removes the old description. It
    // keeps one entry per pair, and replacing one in a full list evicts no other.
    std::erase_if(entries_, [&](const Entry& e) { return e.core == core && e.path == path; });
    const std::optional<Stamp> file = StampOfFile(path), tool = StampOfFile(core);
    if (!file || !tool) return;
    if (entries_.size() >= kEntries) entries_.erase(entries_.begin());
    entries_.push_back(Entry{core, path, *tool, *file, std::move(description)});
}

}  // namespace vyx::engine
