// Version texts of files: the fixed version record a Windows binary carries
// in its resources, else the version of the installed package owning the file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace modMain {

// a, b, c, d of a file version.
using FileVersionNumbers = std::array<std::uint16_t, 4>;

// mode 2 "a.b.c.d"; 1 "a.b" and " Build d" when d > 0; other modes "a.b.d".
std::string FormatVersionText(const FileVersionNumbers& v, std::int32_t mode);

// The file version of the first fixed version record (signature 0xFEEF04BD)
// in a binary's bytes.
std::optional<FileVersionNumbers> FindFixedFileVersion(std::string_view bytes);
// "1:2.30.4-5+b1" -> 2, 30, 4, 0: epoch and Debian revision dropped, missing
// parts 0, parts above 65535 cut to 65535.
std::optional<FileVersionNumbers> ParsePackageVersion(std::string_view version);

// "" when the file is missing or has no version this platform can name.
std::string GetFileVersionText(std::string_view path, std::int32_t mode);

}  // namespace modMain
