// The player's library (libmpv) is loaded when a player first calls into it,
// not with the program: it brings some two hundred libraries of its own,
// which a start that shows no clip never needs. The program is not linked
// to it; its functions are served by this loader.
#pragma once

#include <string>

namespace vyx::platform::media {

// The library's file name, or VYX_PLAYER_LIBRARY when that is set (a name
// or a path; a name that loads nothing stands for a machine without it).
std::string PlayerLibraryName();
// Loads the library if no call did yet; false when it cannot be loaded.
bool LoadPlayerLibrary();
// Why there is no player, "" when there may be one. Before the first load it
// only looks for the file where the loader would (nothing is loaded); after
// a failed load it gives the loader's own reason.
std::string PlayerLibraryProblem();

}  // namespace vyx::platform::media
