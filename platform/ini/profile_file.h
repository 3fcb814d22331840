// Private-profile calls on an INI file: read a value with the caller's
// default, write a value (creating file, section and key), list sections.
// Every write rewrites the whole file atomically.
#pragma once

#include "platform/ini/ini_document.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::platform::ini {

// Utf8: bytes are kept as they are. Ansi: read by the ANSI rule (UTF-8 when
// valid, else GBK) and written as GBK, as files of the program's code page.
enum class IniEncoding { Utf8, Ansi };

// The parsed file; an empty document when it is missing, no value when it
// exists but cannot be read (a folder, no permission).
std::optional<IniDocument> LoadIniFile(const std::string& path, IniEncoding encoding = IniEncoding::Utf8);
bool SaveIniFile(const std::string& path, const IniDocument& doc, IniEncoding encoding = IniEncoding::Utf8);

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view fallback, IniEncoding encoding = IniEncoding::Utf8);
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value, IniEncoding encoding = IniEncoding::Utf8);
std::vector<std::string> ReadProfileSectionNames(const std::string& path, IniEncoding encoding = IniEncoding::Utf8);

}  // namespace vyx::platform::ini
