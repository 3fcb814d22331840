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
inline constexpr int kKeepFileMode = -1;
bool WriteFileAtomically(const std::string& path, std::string_view bytes, int mode = kKeepFileMode);

bool RemoveFile(const std::string& path);  // files only; true when gone
bool RenamePath(const std::string& from, const std::string& to);

}  // namespace vyx::platform::files
