// The output steps both option sets share: the extension rules, the output
// name (passes 0 and 1; pass 2 writes what pass 1 named) and its folder.
#include <filesystem>
#include <system_error>

#include "engine/commandline/option_sets.h"
#include "engine/engine_file_services.h"
#include "platform/runtime/vb.h"
#include "platform/runtime/path_separator.h"

namespace vyx::engine {

namespace {

using platform::kPathSeparator;
using platform::kPathSeparatorText;

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    if (a == b) return true;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

bool IsSource(const std::string& path, const std::vector<std::string>& sources) {
    for (const std::string& s : sources)
        if (SameFile(path, s)) return true;
    return false;
}

// The free name for `path`; a name that is one of the job's own sources is
// never free, whatever Overwrite says: the tool would write over its input.
std::string FreeOutputName(const std::string& path, bool overwrite, const std::vector<std::string>& sources) {
    // A name no file has is free, and none of the sources.
    if (!engine::FileExists(path)) return path;
    if (!IsSource(path, sources)) return engine::RenameExists(path, overwrite);
    const std::size_t dot = platform::ExtensionDot(path);
    const bool hasExt = dot != std::string::npos;
    const std::string stem = hasExt ? path.substr(0, dot) : path;
    const std::string ext = hasExt ? path.substr(dot) : std::string();
    for (int n = 1; n <= 99999; ++n) {
        std::string candidate = stem + "(" + std::to_string(n) + ")" + ext;
        if (!engine::FileExists(candidate) && !IsSource(candidate, sources)) return candidate;
    }
    return {};
}

}  // namespace

std::string OutputExtension(const EngineSettings& s, std::string extension) {
    if (s.UcaseNameSuffix) extension = vb::UCase(extension);
    if (!s.FileNameSuffix.empty()) extension = s.FileNameSuffix;
    // The extension is part of one file name in the output folder.
    std::erase(extension, kPathSeparator);
    return extension;
}

void NameOutput(EngineSettings& s, const CommandLineBuild& build, const std::string& extension) {
    try {
        if (build.pass != 2 || s.OutputFileName.empty()) {
            std::string name;
            if (!s.ForceOutputFileName.empty()) {
                name = s.ForceOutputFileName;
            } else {
                const std::string& first = build.firstSource;
                const std::string folder = s.OutputDir.empty()
                                               ? engine::cPath(engine::GetFileString(first, kPathSeparatorText, 2))
                                               : engine::cPath(s.OutputDir);
                const std::string base =
                    s.CustomFileName.empty() ? engine::GetFileString(first, ".", 0) : s.CustomFileName;
                const std::string& after = s.FileNameAddStringAfter;
                const bool afterInSource = !after.empty() && first.find(after) != std::string::npos;
                // Texts before and after the base name, and the base, stay inside the folder.
                std::string leaf = s.FileNameAddStringBefore + base + (afterInSource ? std::string() : after);
                std::erase(leaf, kPathSeparator);
                name = folder + leaf + "." + extension;
            }
            s.OutputFileName = FreeOutputName(name, s.Overwrite, vb::Split(s.Filename, "|"));
        }
    } catch (...) {
        // the name stays as it was
    }
    try {
        const std::string& out = s.OutputFileName;
        const auto slash = out.rfind(kPathSeparator);
        if (slash != std::string::npos && slash > 0) {
            const std::string folder = out.substr(0, slash);
            if (!engine::DirectoryExists(folder)) engine::MakedPath(folder);
        }
    } catch (...) {
    }
}

}  // namespace vyx::engine
