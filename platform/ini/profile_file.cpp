/*
 * Each call loads and parses the whole file anew, works on that document, and for a write saves
 * all of it again. Nothing is cached between calls.
 */
#include "platform/ini/profile_file.h"

#include "platform/files/file_info.h"
#include "platform/files/whole_file.h"
#include "platform/text/codec.h"

namespace vyx::platform::ini {

std::optional<IniDocument> LoadIniFile(const std::string& path, IniEncoding encoding) {
    if (path.empty()) return std::nullopt;
    // A missing file counts as empty, which lets WriteProfileString create it.
    if (!files::PathExists(path)) return IniDocument{};
    auto bytes = files::ReadFileBytes(path, std::size_t(256) << 20);
    if (!bytes) return std::nullopt;
    // The decoded text is a temporary; Parse keeps its own copy.
    if (encoding == IniEncoding::Ansi) return IniDocument::Parse(text::DecodeAnsi(*bytes));
    return IniDocument::Parse(*bytes);
}

bool SaveIniFile(const std::string& path, const IniDocument& doc, IniEncoding encoding) {
    std::string text = doc.Serialize();
    if (encoding == IniEncoding::Ansi) text = text::EncodeAnsi(text);
    return files::WriteFileAtomically(path, text);
}

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view fallback, IniEncoding encoding) {
    auto doc = LoadIniFile(path, encoding);
    // An unreadable file gives the fallback, just as a missing section or key does.
    if (!doc) return std::string(fallback);
    return doc->Get(section, key, fallback);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value, IniEncoding encoding) {
    auto doc = LoadIniFile(path, encoding);
    // Stopping when the load failed keeps an existing but unreadable file from being replaced by
    // one holding just this key.
    if (!doc || !doc->Set(section, key, value)) return false;
    return SaveIniFile(path, *doc, encoding);
}

std::vector<std::string> ReadProfileSectionNames(const std::string& path, IniEncoding encoding) {
    auto doc = LoadIniFile(path, encoding);
    return doc ? doc->SectionNames() : std::vector<std::string>{};
}

}  // namespace vyx::platform::ini
