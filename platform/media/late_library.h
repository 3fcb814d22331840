// Shared libraries that the program loads when they are first needed rather
// than with the program (the player's, the media libraries): a start that
// shows no clip never pays for their loading.
#pragma once

#include <string>

namespace vyx::platform::media {

// Why the dynamic loader would not find `name`, "" when it would: a name
// with a "/" is a path taken as it is, a bare name is looked for where the
// loader looks. Nothing is loaded.
std::string LibraryFileProblem(const std::string& name);

}  // namespace vyx::platform::media
