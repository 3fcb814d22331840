// The engine's own file and path routines, offered to the windows through
// FFmpegX. Paths use the platform separator "/". None of them reports a
// failure: a failing step is skipped and the answer is false, 0 or "".
#pragma once

#include <cstdint>
#include <string>
#include <optional>
#include <string_view>

namespace vyx::engine {

// The path exists, file or folder alike. Empty text: false.
bool FileExists(std::string_view path, bool useUnicode = false);
// The folder exists (a file is no folder). Empty text: false.
bool DirectoryExists(std::string_view folder);
inline bool DirExists(std::string_view folder) { return DirectoryExists(folder); }

// The path with one trailing "/"; the empty text stays empty, so an unset
// folder never becomes the root.
std::string cPath(std::string_view path);

// Part of a path around the last `delim`: style 0 the text before it, 1 the
// text after it, 2 the text before it; the whole path when `delim` is absent;
// other styles give "". A path ending in ":" gives the path without it.
// With "." only the last path component is searched (a dot in a folder name
// starts no extension): style 0 is always the file name without folder and
// extension.
std::string GetFileString(std::string_view path, std::string_view delim, std::int32_t style);

// `inFile`, or when it exists (and `overwrite` is off) the first free name
// "base(n).ext" for n up to 99999; "" when all are taken.
std::string RenameExists(std::string_view inFile, bool overwrite);

// Creates every folder of the path in turn; true only when no creation failed.
bool MakedPath(std::string_view folder);

// Size of a file in bytes; 0 for a missing path or a folder.
std::uint64_t GetFileSizeBytes(std::string_view path);
// FileExists and GetFileSizeBytes from one look at the file: no value for a
// missing path, 0 for a folder. For callers that ask both at every tick.
std::optional<std::uint64_t> ExistingFileSize(std::string_view path);

// The file's lines, each followed by CR LF; "" for a missing or unreadable
// file. The contents are read by the ANSI rule.
std::string ReadText(std::string_view path);
// Writes `text` and CR LF (ANSI), after deleting the file unless `append`.
void WriteText(std::string_view text, std::string_view path, bool append);

// Kinds of IsFileOfKind.
enum FileKind : std::int16_t { ImageFile = 1, VideoFile = 2, AudioFile = 3 };
bool IsFileOfKind(std::string_view path, std::int16_t kind);

// The program's private temporary folder, with a trailing "/".
std::string TempDirectory();
// Stand-ins of the Windows, system and temporary folders, each with "/".
std::string WindowsBaseDirectory();
std::string WindowsSystemDirectory();

// A new, empty, uniquely named file in `directory` whose name begins with the
// first three characters of `prefix` (empty: "VYX"); a missing folder becomes
// the temporary folder (the caller's text is changed). "" on failure.
std::string CreateTempFile(std::string_view prefix, std::string& directory);

}  // namespace vyx::engine
