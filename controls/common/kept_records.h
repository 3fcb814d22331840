// The records a control keeps of what it did (redraws, blends, marked keys),
// which its callers read back. A program runs for hours and a run adds
// several a second, so a list keeps only its latest entries: once it holds
// kKeptRecords, the older half goes.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace vyx::controls {

inline constexpr std::size_t kKeptRecords = 1024;

template <class T, class... Args>
void KeepRecord(std::vector<T>& records, Args&&... args) {
    if (records.size() >= kKeptRecords)
        records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(kKeptRecords / 2));
    records.push_back(T{std::forward<Args>(args)...});
}

}  // namespace vyx::controls
