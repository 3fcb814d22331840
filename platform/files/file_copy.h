// Copies one file in chunks, reporting progress and honouring a cancel flag,
// as the Windows copy-with-progress function does.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace vyx::platform::files {

enum class CopyReason { StreamSwitch = 1, ChunkCopied = 0 };

struct CopyProgress {
    std::uint64_t totalBytes = 0;
    std::uint64_t copiedBytes = 0;
    CopyReason reason = CopyReason::ChunkCopied;
};

enum class CopyResult { Copied, Cancelled, SourceError, DestinationError };

// Copies source over destination (an existing file is replaced). The progress
// routine is called once with StreamSwitch before the data and after every
// chunk; returning false cancels. A non-zero *cancelFlag (read before every
// chunk) cancels too. A cancelled or failed copy deletes the partial
// destination. Permission bits and the modified time are copied. Copying a
// file onto itself fails without touching it.
CopyResult CopyFileWithProgress(const std::string& source, const std::string& destination,
                                const std::function<bool(const CopyProgress&)>& progress = {},
                                const volatile std::int32_t* cancelFlag = nullptr,
                                std::size_t chunkSize = 1 << 20);

}  // namespace vyx::platform::files
