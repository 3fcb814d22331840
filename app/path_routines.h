// Path parts and file filters of the program's shared routines. Paths use the
// platform separator "/"; positions count characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace modMain {

// Part of `text` around `delimiter`; the whole text when the delimiter does
// not occur. mode 0: with "." the file name without folder and extension,
// with another delimiter the text before the last one; 1: after the last;
// 2: before the last; 3: before the first; other modes: empty text.
std::string GetPathPart(std::string_view text, std::string_view delimiter, std::int32_t mode);

// The path with a trailing "/" (unchanged when it already ends in "/").
// The empty text stays empty: an unset folder must never become the root.
std::string cPath(std::string_view path);

// True when the path's extension has at least two characters and "*.ext"
// occurs in the filter list ("*.jpg; *.gif"), ASCII case-insensitive.
bool MatchesFileFilter(std::string_view path, std::string_view filterList);

}  // namespace modMain
