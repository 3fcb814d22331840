// Program-wide routines that ask the system for folders and the program's
// own path, and the after-run power actions.
#pragma once

#include <cstdint>
#include <string>

namespace modMain {

// The user's special folder with the Windows number (16 desktop folder,
// 9 SendTo, 14 videos, 5 documents, 13 music, 39 pictures, ...) without
// trailing "/"; not created when missing; "" for numbers without one.
std::string GetSpecialFolder(std::intptr_t ownerWindow, std::int32_t folderId);
// The system library folder, with a trailing "/".
std::string GetSystemFolder();
// The program's private temporary folder, with a trailing "/"; "" when none
// can be made.
std::string GetTempFolder();
// Full path of the running program file; "" on failure.
std::string GetProgramFileName();

// 0 shut down, 1 restart, 2 log off; any other mode does nothing. Not forced;
// returns at once.
void ShutdownSystem(std::int16_t mode);

}  // namespace modMain
