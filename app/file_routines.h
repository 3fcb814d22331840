// Program-wide routines that ask the file system about files and folders:
// existence tests, folder creation, temporary names, sizes and whole text
// files in the program's ANSI code page (GBK), lines ending in CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/free_name.h"

namespace modMain {

// False for the empty path; true when a file or a folder exists under that
// exact name (wildcards are not expanded). forceWide is kept for callers; on
// this platform every query takes the UTF-8 name as it is.
bool FileExists(std::string_view path, bool forceWide = false);
// False only for an existing entry that is not a folder: a missing path is
// searched as a folder by the file intake and then yields nothing.
bool IsFolder(std::string_view path);
// False for the empty path; true when the path is a folder that can be listed.
bool FolderExists(std::string_view path);
// Creates every missing folder along the path, going on past parts that fail.
// True when the folder exists afterwards.
bool CreateFolderPath(std::string_view path);

// A new empty file <3 characters of prefix><hex number>.tmp in the folder and
// its full path; "" on failure. An empty prefix is the program title's first
// three characters followed by "TMP"; a folder that does not exist is
// replaced, in the caller's variable too, by the temporary folder.
std::string GetTempFileNameIn(std::string_view prefix, std::string& folder);

// A free name beside the files there (platform/files/free_name.h).
using vyx::platform::files::RenameExists;

// Size in bytes (exact above 4 GiB) of the path, or of the first entry a
// pattern in its last part matches; 0 when nothing is found.
std::uint64_t GetFileSize64(std::string_view path);
// "1023B", "1.50KB", "1.00MB", "5.00GB".
std::string FormatFileSize(std::string_view path);
std::string FormatByteCount(std::uint64_t size);

// The file's lines (ending at CR LF, CR or LF), each followed by CR LF; ""
// when it is missing, empty or cannot be read. Read by the ANSI rule.
std::string ReadTextFile(std::string_view path);
// Without append an existing file is deleted first; then the text and CR LF
// are appended in GBK. False on the first failure.
bool WriteTextFile(std::string_view text, std::string_view path, bool append);

}  // namespace modMain
