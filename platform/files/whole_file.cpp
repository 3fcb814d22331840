#include "platform/files/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vyx::platform::files {

bool WriteAllBytes(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {
bool BadPath(const std::string& p) { return p.empty() || p.find('\0') != std::string::npos; }

// The six characters mkstemp puts in place of "XXXXXX".
constexpr std::size_t kTempSuffix = 6;

bool TempSuffix(std::string_view s) {
    if (s.size() != kTempSuffix) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Removes the temp files of `name` that a save killed midway left in the
// folder. A writer holds its temp file locked while it writes it, so a temp
// file that can be locked has no live writer; it is unlinked while the lock
// is held, which a writer that has only just made it notices (see below).
void RemoveStaleTemps(const std::string& folder, const std::string& name) {
    const std::string prefix = "." + name + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dfd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entryName(entry->d_name);
        if (entryName.size() != prefix.size() + kTempSuffix || entryName.compare(0, prefix.size(), prefix) != 0 ||
            !TempSuffix(entryName.substr(prefix.size())))
            continue;
        const int fd = ::openat(dfd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dfd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            ::unlinkat(dfd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}
}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes) {
    if (BadPath(path)) return std::nullopt;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // Read a block at a time into a small buffer and appended: sizing the
    // text first would zero all of it before the read wrote it again. The
    // room is reserved once when the size is known; a file that grows
    // meanwhile is read to its end all the same.
    std::string out;
    if (S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxBytes) + 1);
    constexpr std::size_t kBlock = 65536;
    const std::unique_ptr<char[]> block(new char[kBlock]);
    while (true) {
        ssize_t n = ::read(fd, block.get(), kBlock);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        out.append(block.get(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

bool WriteFileBytes(const std::string& path, std::string_view bytes, bool append) {
    if (BadPath(path)) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
    if (fd < 0) return false;
    bool ok = WriteAllBytes(fd, bytes);
    if (::close(fd) != 0) ok = false;
    return ok;
}

AtomicFileWriter::AtomicFileWriter(const std::string& path, int mode, bool syncFolder) : syncFolder_(syncFolder) {
    if (BadPath(path)) return;
    target_ = path;
    char resolved[PATH_MAX];
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode) && ::realpath(path.c_str(), resolved))
        target_ = resolved;  // write where the link points, keep the link
    auto slash = target_.rfind('/');
    folder_ = slash == std::string::npos ? "." : (slash == 0 ? "/" : target_.substr(0, slash));
    std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    if (name.empty()) return;
    RemoveStaleTemps(folder_, name);
    const std::string pattern = (folder_ == "/" ? "" : folder_) + "/." + name + ".XXXXXX";
    for (int tries = 0; tries < 8 && fd_ < 0; ++tries) {
        temp_ = pattern;
        fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            error_ = errno;
            temp_.clear();
            return;
        }
        // Locked until it is renamed or removed: another save's sweep leaves
        // it alone. A sweep that came between its making and the lock holds
        // it or has unlinked it already; then another is made. (A file system
        // without locks leaves it unlocked, and no sweep can take it.)
        struct stat st {};
        const int locked = ::flock(fd_, LOCK_EX | LOCK_NB);
        if ((locked != 0 && errno == EWOULDBLOCK) || (locked == 0 && ::fstat(fd_, &st) == 0 && st.st_nlink == 0)) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    if (fd_ < 0) {
        temp_.clear();
        return;
    }
    struct stat old {};
    if (mode != kKeepFileMode) {
        bits_ = static_cast<unsigned>(mode) & 07777;
    } else if (::stat(target_.c_str(), &old) == 0) {
        bits_ = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        bits_ = 0666 & ~mask;
    }
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

void AtomicFileWriter::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool AtomicFileWriter::Append(std::string_view bytes) {
    if (fd_ < 0) return false;
    errno = 0;
    if (!WriteAllBytes(fd_, bytes)) {
        error_ = errno != 0 ? errno : EIO;
        Abandon();
        return false;
    }
    written_ += bytes.size();
    // Big files: the disk write of each megabyte starts while the next is made.
    constexpr std::size_t kStartWriteBytes = std::size_t(1) << 20;
    if (written_ - flushedTo_ >= kStartWriteBytes) {
        ::sync_file_range(fd_, static_cast<off_t>(flushedTo_), static_cast<off_t>(written_ - flushedTo_),
                          SYNC_FILE_RANGE_WRITE);
        flushedTo_ = written_;
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    if (fd_ < 0) return false;
    // Renamed while still open and locked, so no sweep takes it between; the
    // bytes are on disk by then, and a failed close after fsync loses none.
    errno = 0;
    const bool ok = ::fchmod(fd_, static_cast<mode_t>(bits_)) == 0 && (!syncFile_ || ::fsync(fd_) == 0) &&
                    ::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        error_ = errno != 0 ? errno : EIO;
        Abandon();
        return false;
    }
    ::close(fd_);
    fd_ = -1;
    temp_.clear();
    if (!syncFolder_) return true;
    int dfd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, int mode, bool waitForDisk) {
    AtomicFileWriter w(path, mode);
    if (!waitForDisk) w.LeaveDiskWaitOut();
    return w.Append(bytes) && w.Commit();
}

bool RemoveFile(const std::string& path) {
    if (BadPath(path)) return false;
    if (::unlink(path.c_str()) == 0) return true;
    return errno == ENOENT;
}

bool RenamePath(const std::string& from, const std::string& to) {
    if (BadPath(from) || BadPath(to)) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace vyx::platform::files
