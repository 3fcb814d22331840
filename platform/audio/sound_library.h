// The sound server's client libraries (libpulse, libpulse-simple) are loaded
// when a sound is first played, the volume first asked for or the spectrum
// first recorded, not with the program: with the codec libraries they bring
// they are a dozen libraries a start never needs. The program is not linked
// to them; the functions it calls are served by this loader, and without
// the libraries they fail as they would without a server.
#pragma once

#include <string>
#include <vector>

namespace vyx::platform::audio {

// The libraries' file names; or the names VYX_SOUND_LIBRARIES lists,
// separated by ":" (names or paths; a name that loads nothing stands for a
// machine without them).
std::vector<std::string> SoundLibraryNames();
// Loads the libraries if no call did yet; false when one cannot be loaded or
// lacks a function the program calls. Safe from any thread.
bool LoadSoundLibrary();
// Why no sound can be played in this process, "" when it may be. Before the
// first load it only looks for the files where the loader would (nothing is
// loaded); after a failed load it gives the loader's own reason.
std::string SoundLibraryProblem();

}  // namespace vyx::platform::audio
