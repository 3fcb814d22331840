// Finding the outside tools. A Windows tool name ("ffmpeg.exe") is
// looked for in the tools folder with and without ".exe", then on PATH
// without it; on a 64-bit build its "_x64" twin is preferred where present.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/program_state.h"

namespace modMain {

// True when "_x64" twins apply: the program is a 64-bit build.
bool IsWow64();
// Tests choose the word size; no value returns to the build's own.
void SetWow64Override(std::optional<bool> value);

// A path exists as a file or a folder; the empty path never does.
bool ToolFileExists(const std::string& path);

// The path of one tool: the first that exists of its twin (when IsWow64) and
// its plain name, in the tools folder, then on PATH (programs only); when
// neither exists, the tools folder followed by the plain name.
std::string ResolveToolPath(std::string_view toolsFolder, std::string_view file, std::string_view twin);

// Sets Program().ToolPaths from Program().ToolsFolder.
void LoadToolPaths();
// coreOnly: the core tool exists; otherwise ffmpeg, mencoder, MP4Box, AsfBin,
// the RealMedia editor and mkvmerge all exist.
bool CheckCoreTools(bool coreOnly);
// AviSynth with its DirectShow source plug-in (never in the variants that
// have no script features).
bool IsAviSynthInstalled();

}  // namespace modMain
