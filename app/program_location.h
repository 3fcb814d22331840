// Where the program file stands: the folder beside which the diagnostics log,
// the tool package and the Tools folder are looked for.
#pragma once

#include <string>
#include <string_view>

namespace modMain {

// The folder of the executable (/proc/self/exe) with a trailing "/".
std::string ProgramFolder();
// The executable's file name without its extension ("vyx").
std::string ProgramBaseName();
// Where the program writes the files the tools read or leave beside them
// (job files, console logs): the tools folder when it can be written to,
// else $XDG_DATA_HOME/vyx/ (made when missing). With a trailing "/".
std::string ToolsWriteFolder();

// Tests place the program elsewhere; empty texts return to the real location.
void SetProgramLocation(std::string folder, std::string baseName);

}  // namespace modMain

namespace modMain {

// Where the program keeps a folder that it would put beside itself and
// writes into: "<program folder>/<name>/" when the program folder can be
// written, else "$XDG_DATA_HOME/vyx/<name>/" (~/.local/share/vyx/<name>/).
// Nothing is created. An empty name gives the folder itself.
std::string WritableProgramFolder(std::string_view name);

}  // namespace modMain
