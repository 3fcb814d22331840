/*
 * Finds where each outside tool lives and checks whether the needed ones exist. LoadToolPaths
 * passes each row of kTools through ResolveToolPath, which searches the tools folder and then
 * PATH, and stores the results in Program().ToolPaths. CheckCoreTools looks only at those stored
 * paths, so the paths must be loaded first. IsAviSynthInstalled works apart from them, from the
 * registry and the system folder.
 */
#include "app/tool_locator.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "app/file_routines.h"
#include "app/path_routines.h"
#include "app/product_variant.h"
#include "app/settings/registry.h"
#include "app/system_routines.h"

namespace modMain {
namespace {

// Guards g_wow64 alone; the program state used further down is not covered by it.
std::mutex g_locatorMutex;
std::optional<bool> g_wow64;

// The member pointer says which field of ToolPathSet receives the path, so one loop can fill them
// all.
struct ToolRow {
    std::string ToolPathSet::*path;
    std::string_view file;
    std::string_view twin;
};

// A new tool needs a field in ToolPathSet, a row here and a larger array size.
constexpr std::array<ToolRow, 11> kTools{{
    {&ToolPathSet::FFmpegPath, "ffmpeg.exe", "ffmpeg_x64.exe"},
    {&ToolPathSet::MEncoderPath, "mencoder.exe", "mencoder_x64.exe"},
    {&ToolPathSet::MP4BoxPath, "mp4box.exe", "mp4box_x64.exe"},
    {&ToolPathSet::MkvMergePath, "mkvmerge.exe", "mkvmerge_x64.exe"},
    {&ToolPathSet::RmEditorPath, "rmeditor.exe", "rmeditor_x64.exe"},
    {&ToolPathSet::ProducerPath, "producer.exe", "producer_x64.exe"},
    {&ToolPathSet::AsfBinPath, "asfbin.exe", "asfbin_x64.exe"},
    {&ToolPathSet::VSFilterPath, "VSFilter.dll", "VSFilter_x64.dll"},
    {&ToolPathSet::PictureShowPath, "PictureShow.dll", "PictureShow_x64.dll"},
    {&ToolPathSet::KlmCodecPath, "klmcodec.exe", "klmcodec_x64.exe"},
    {&ToolPathSet::AviSynthSetupPath, "AviSynth.exe", "AviSynth_x64.exe"},
}};

constexpr std::string_view kExe = ".exe";

bool EndsWithExe(std::string_view name) {
    if (name.size() < kExe.size()) return false;
    auto tail = name.substr(name.size() - kExe.size());
    // Only the name is lowered, so kExe itself must stay in lower case. The cast is needed because
    // tolower is undefined for negative char values.
    for (std::size_t i = 0; i < kExe.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != kExe[i]) return false;
    return true;
}

// Tries the name as given, then without ".exe": "ffmpeg.exe" before "ffmpeg". An empty folder
// finds nothing, so the name is not tried against the current folder.
std::optional<std::string> InFolder(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::nullopt;
    std::string base = cPath(folder);
    std::string exact = base + std::string(name);
    if (ToolFileExists(exact)) return exact;
    if (EndsWithExe(name)) {
        std::string bare = base + std::string(name.substr(0, name.size() - kExe.size()));
        if (ToolFileExists(bare)) return bare;
    }
    return std::nullopt;
}

// The first match from left to right wins. Only the name without ".exe" is tried, and unlike
// InFolder the match must be a regular file with execute permission.
std::optional<std::string> OnPath(std::string_view name) {
    if (!EndsWithExe(name)) return std::nullopt;  // plug-ins are never on PATH
    std::string bare(name.substr(0, name.size() - kExe.size()));
    const char* env = std::getenv("PATH");
    if (!env) return std::nullopt;
    std::string_view dirs(env);
    while (!dirs.empty()) {
        auto colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        // The rest is cut off before the empty-entry test, so that its continue still moves
        // forward.
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty()) continue;  // an empty entry would mean the current folder
        std::string candidate = cPath(dir) + bare;
        struct stat st {};
        // Folders usually pass the X_OK test too, so the regular-file test is what keeps them out.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

}  // namespace

bool IsWow64() {
    std::lock_guard lock(g_locatorMutex);
    if (g_wow64) return *g_wow64;
    return sizeof(void*) == 8;
}

void SetWow64Override(std::optional<bool> value) {
    std::lock_guard lock(g_locatorMutex);
    g_wow64 = value;
}

bool ToolFileExists(const std::string& path) { return FileExists(path); }

// On a 64-bit build the order is twin in the folder, plain name in the folder, twin on PATH, plain
// name on PATH. A plain tool in the tools folder therefore beats a twin on PATH.
std::string ResolveToolPath(std::string_view toolsFolder, std::string_view file, std::string_view twin) {
    const bool wow64 = IsWow64();
    if (wow64)
        if (auto p = InFolder(toolsFolder, twin)) return *p;
    if (auto p = InFolder(toolsFolder, file)) return *p;
    if (wow64)
        if (auto p = OnPath(twin)) return *p;
    if (auto p = OnPath(file)) return *p;
    // The result is not proof that the tool exists; callers have to test it with ToolFileExists.
    return cPath(toolsFolder) + std::string(file);
}

void LoadToolPaths() {
    ProgramState& state = Program();
    for (const auto& row : kTools) state.ToolPaths.*row.path = ResolveToolPath(state.ToolsFolder, row.file, row.twin);
}

bool CheckCoreTools(bool coreOnly) {
    const ToolPathSet& p = Program().ToolPaths;
    if (coreOnly) return ToolFileExists(p.FFmpegPath);
    // VSFilter, PictureShow, Producer, klmcodec and the AviSynth setup are not tested, so they may
    // be absent while this returns true.
    return ToolFileExists(p.FFmpegPath) && ToolFileExists(p.MEncoderPath) && ToolFileExists(p.MP4BoxPath) &&
           ToolFileExists(p.AsfBinPath) && ToolFileExists(p.RmEditorPath) && ToolFileExists(p.MkvMergePath);
}

bool IsAviSynthInstalled() {
    // These variants answer before the registry or the disk is read.
    switch (Program().ProductVariant) {
        case SegmentVariant:
        case BackdropVariant:
        case AudioOnlyVariant:
        case CaptionFormatsVariant:
        case CaptionTimingVariant:
        case ThumbnailVariant:
        case TrimVariant: return false;
        default: break;
    }
    std::string pluginFolder =
        modRegistry::GetSetting(modRegistry::HKEY_LOCAL_MACHINE, "SOFTWARE\\AviSynth", "plugindir2_5", "");
    // Without the value there is no plug-in folder to look in (never the root).
    if (pluginFolder.empty()) return false;
    std::string systemFolder = GetSystemFolder();
    if (systemFolder.empty()) return false;
    return ToolFileExists(cPath(systemFolder) + "avisynth.dll") &&
           ToolFileExists(cPath(pluginFolder) + "DirectShowSource.dll");
}

}  // namespace modMain

