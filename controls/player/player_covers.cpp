// Cover pictures beside a media file: named after the file first, then the
// folder's own "cover" and "folder" pictures.
#include "controls/player/ctl_ds_player.h"
#include "controls/player/metadata/beside_media.h"

namespace vyx::controls::player {

// Returns the first hit, or an empty text. Names built on the media file win over the folder's
// shared ones; within each list jpg comes before png, bmp and gif, so the order of the entries is
// the priority.
std::string ctlDSPlayer::CheckAblumImage(const std::string& Filename) {
    try {
        static const char* const named[] = {".jpg", ".cover.jpg", ".folder.jpg", ".png", ".cover.png", ".folder.png",
                                            ".bmp", ".cover.bmp", ".folder.bmp", ".gif", ".cover.gif", ".folder.gif"};
        static const char* const shared[] = {"cover.jpg", "folder.jpg", "cover.png", "folder.png",
                                             "cover.bmp", "folder.bmp", "cover.gif", "folder.gif"};
        if (Filename.empty()) return "";
        // One finder serves the whole search, at most 12 + 8 = 20 lookups.
        beside::Finder finder;
        const std::string base = beside::BaseName(Filename);
        for (const char* s : named)
            if (auto found = finder.Find(base + s)) return *found;
        // The shared names are appended directly, so the folder text has to bring its own trailing
        // separator.
        const std::string folder = beside::FolderOf(Filename);
        for (const char* s : shared)
            if (auto found = finder.Find(folder + s)) return *found;
        return "";
    } catch (...) {
        return "";
    }
}

}  // namespace vyx::controls::player
