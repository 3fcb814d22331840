// A name for a new file beside the files that are there.
#pragma once

#include <string>
#include <string_view>

namespace vyx::platform::files {

// `inFile`, or when that name is taken (and `overwrite` is off) the first
// free name "base(n).ext" for n up to 99999; "" when all are taken. A name is
// taken when it leads to a file or folder; a point inside a folder name, or
// no point at all, is no extension: the number then ends the name.
std::string RenameExists(std::string_view inFile, bool overwrite);

}  // namespace vyx::platform::files
