/*
 * Streams a source file into a destination through one reused buffer, with a single result value
 * steering both the loop and the clean-up. Source and destination are opened and checked before
 * any data moves. From then on every outcome leaves through the same tail: both descriptors are
 * closed, mode and times are set on success, and the destination is unlinked on anything else.
 */
#include "platform/files/file_copy.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files/whole_file.h"

namespace vyx::platform::files {

CopyResult CopyFileWithProgress(const std::string& source, const std::string& destination,
                                const std::function<bool(const CopyProgress&)>& progress,
                                const volatile std::int32_t* cancelFlag, std::size_t chunkSize) {
    if (source.empty() || destination.empty()) return CopyResult::SourceError;
    if (cancelFlag && *cancelFlag != 0) return CopyResult::Cancelled;
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return CopyResult::SourceError;
    struct stat st {};
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(in);
        return CopyResult::SourceError;
    }
    // Must come before the open below: when both names lead to one inode, O_TRUNC would empty the
    // source before a byte was read.
    struct stat dst {};
    if (::stat(destination.c_str(), &dst) == 0 && dst.st_dev == st.st_dev && dst.st_ino == st.st_ino) {
        ::close(in);
        return CopyResult::DestinationError;
    }
    // A new file stays private to its owner while it fills; the source's bits come at the end.
    int out = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return CopyResult::DestinationError;
    }
    CopyResult result = CopyResult::Copied;
    CopyProgress p;
    p.totalBytes = static_cast<std::uint64_t>(st.st_size);
    p.reason = CopyReason::StreamSwitch;
    if (progress && !progress(p)) result = CopyResult::Cancelled;
    // A size of 0 falls back to 64 KiB, since a read into an empty buffer returns 0 and would pass
    // for end of file.
    std::vector<char> buf(chunkSize == 0 ? 65536 : chunkSize);
    while (result == CopyResult::Copied) {
        if (cancelFlag && *cancelFlag != 0) {
            result = CopyResult::Cancelled;
            break;
        }
        ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result = CopyResult::SourceError;
            break;
        }
        if (n == 0) break;
        if (!WriteAllBytes(out, std::string_view(buf.data(), static_cast<std::size_t>(n)))) {
            result = CopyResult::DestinationError;
            break;
        }
        p.copiedBytes += static_cast<std::uint64_t>(n);
        p.reason = CopyReason::ChunkCopied;
        // This also holds after the last chunk: a false there deletes a destination that already
        // has all the bytes.
        if (progress && !progress(p)) result = CopyResult::Cancelled;
    }
    ::close(in);
    // The times are set after the last write, which would otherwise move the modified time again.
    if (result == CopyResult::Copied) {
        ::fchmod(out, st.st_mode & 07777);
        timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
    }
    // Close can report a delayed write error. It replaces only a success, so an earlier cause is
    // kept.
    if (::close(out) != 0 && result == CopyResult::Copied) result = CopyResult::DestinationError;
    if (result != CopyResult::Copied) ::unlink(destination.c_str());
    return result;
}

}  // namespace vyx::platform::files
