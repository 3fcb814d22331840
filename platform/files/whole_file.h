// Whole-file reads and writes of raw bytes, and the atomic replace that the
// settings store and other writers of important files use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vyx::platform::files {

// All bytes of a regular file; no value when it is missing, a folder, or
// cannot be read. maxBytes guards against reading a huge file by mistake.
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes = std::size_t(1) << 31);

// Writes every byte to an open descriptor, through short writes and
// interrupted calls; false on the first error.
bool WriteAllBytes(int fd, std::string_view bytes);

// Writes the bytes (creating the file, or truncating it unless append).
bool WriteFileBytes(const std::string& path, std::string_view bytes, bool append = false);

// Replaces the file's contents at once: a temp file beside it, fsync, rename
// over the old one, fsync of the folder. Readers see the old or the new
// contents, never a half-written file. An existing file keeps its permission
// bits (a new one gets 0666 less the umask) unless `mode` names the bits to
// give it; a symbolic link is replaced by a file only when it dangles,
// otherwise its target is written.
// waitForDisk false leaves out both fsyncs: the rename still swaps whole
// files, but after a crash the file may be the older one, or (on a file
// system that does not write a replacing file's data before its rename) an
// empty one. For writers that have nothing safe on disk to lose.
inline constexpr int kKeepFileMode = -1;
bool WriteFileAtomically(const std::string& path, std::string_view bytes, int mode = kKeepFileMode,
                         bool waitForDisk = true);

// The same replace for contents written in pieces as they are made: the
// pieces go to the temp file beside the target (the disk write of each is
// started at once, so the one fsync at the end has little left to wait for);
// Commit puts the file in place. Until then, and when anything fails, the
// old file stays as it was; a writer that is not committed removes its temp
// file. The temp file is locked while it is written; a writer of the same
// target removes the unlocked ones, which a save killed midway left behind.
class AtomicFileWriter {
public:
    // syncFolder false leaves out the folder's fsync after the rename: the
    // file's bytes are on disk before it is renamed, so a crash still leaves
    // the old file or the whole new one, only which of them is the file
    // system's next commit to say (for outputs that can be made again).
    explicit AtomicFileWriter(const std::string& path, int mode = kKeepFileMode, bool syncFolder = true);
    // Commit renames without any fsync (see WriteFileAtomically's waitForDisk).
    void LeaveDiskWaitOut() { syncFile_ = syncFolder_ = false; }
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once anything failed (also when the temp file could not be made).
    bool Ok() const { return fd_ >= 0; }
    bool Append(std::string_view bytes);
    // Bytes appended so far.
    std::size_t Size() const { return written_; }
    // fsync, rename over the target, fsync of the folder (unless left out);
    // false (and the old file untouched) on any failure.
    bool Commit();
    // Drops the temp file; the target stays as it was.
    void Abandon();
    // The system's error (an errno value) of the step that failed; 0 while
    // nothing did.
    int Error() const { return error_; }

private:
    std::string folder_, target_, temp_;
    int fd_ = -1;
    unsigned bits_ = 0666;
    bool syncFolder_ = true;
    bool syncFile_ = true;
    std::size_t written_ = 0;
    std::size_t flushedTo_ = 0;  // start of the range whose disk write is not started yet
    int error_ = 0;
};

bool RemoveFile(const std::string& path);  // files only; true when gone
bool RenamePath(const std::string& from, const std::string& to);

}  // namespace vyx::platform::files
