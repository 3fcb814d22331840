// The media libraries (libavformat, libavcodec, libswscale, libavutil) are
// loaded when media is first read in this process, not with the program:
// with the codec libraries they bring they are about half of what a start
// would load, and the first window reads no media. The program is not
// linked to them; the functions it calls are served by this loader.
#pragma once

#include <string>
#include <thread>
#include <vector>

namespace vyx::platform::media {

// The libraries' file names, the versions the program was built against; or
// the names VYX_MEDIA_LIBRARIES lists, separated by ":" (names or paths; a
// name that loads nothing stands for a machine without them).
std::vector<std::string> MediaLibraryNames();
// Loads the libraries if no call did yet; false when one cannot be loaded or
// lacks a function the program calls. Safe from any thread.
bool LoadMediaLibraries();
// Why media cannot be read in this process, "" when it may be. Before the
// first load it only looks for the files where the loader would (nothing is
// loaded); after a failed load it gives the loader's own reason.
std::string MediaLibraryProblem();

// Loads the libraries on a thread of its own, at a low priority, so that
// the first read of media (a task's start, the info panel) finds them
// loaded instead of waiting a tenth of a second for the dynamic loader; a
// read that comes first waits for this load, there is never a second one.
// The thread is joined when the object goes.
class MediaLibrariesLoadedAhead {
public:
    MediaLibrariesLoadedAhead();
    ~MediaLibrariesLoadedAhead();
    MediaLibrariesLoadedAhead(const MediaLibrariesLoadedAhead&) = delete;
    MediaLibrariesLoadedAhead& operator=(const MediaLibrariesLoadedAhead&) = delete;

private:
    std::thread loader_;
};

}  // namespace vyx::platform::media
