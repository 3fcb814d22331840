// The tag reader of an opened file: the ID3v1 block into the tag record and
// the ID3v2 frames into the frame list.
#include <fstream>

#include "app/file_routines.h"
#include "controls/player/ctl_ds_player.h"

namespace vyx::controls::player {

// An empty path, a file that is empty, unreadable or of 2 GB and more returns before anything is
// cleared, so info and the frame list keep their values. A readable file without a tag clears
// both.
bool ctlDSPlayer::ReadTagInfo(const std::string& path, ID3TagInfo& info) {
    try {
        if (path.empty()) return false;
        const std::uint64_t size = modMain::GetFileSize64(path);
        if (size == 0 || size >= (1ull << 31)) return false;
        std::string head(300, '\0');
        {
            std::ifstream in(path, std::ios::binary);
            if (!in) return false;
            in.read(head.data(), 300);
            // A file shorter than 300 bytes ends the read early, so the buffer is cut to the bytes
            // that arrived.
            head.resize(static_cast<std::size_t>(in.gcount()));
        }
        id3Frames_.clear();
        info = ID3TagInfo{};
        if (!id3::LooksTagged(head)) return false;
        id3::ReadID3v1Tag(path, info);
        id3Frames_ = id3::ReadID3v2Frames(path);
        return true;
    } catch (...) {
        return false;
    }
}

std::int16_t ctlDSPlayer::GetID3v2FrameCount() const {
    // A lone frame without data counts as no frames at all.
    if (id3Frames_.size() == 1 && id3Frames_[0].Data.empty()) return 0;
    return static_cast<std::int16_t>(std::min<std::size_t>(id3Frames_.size(), 32767));
}

// Index counts from 1. On a bad index ID and Data are left untouched.
bool ctlDSPlayer::GetID3v2Frame(std::int16_t Index, std::string& ID, std::string& Data) const {
    if (Index < 1 || static_cast<std::size_t>(Index) > id3Frames_.size()) return false;
    ID = id3Frames_[Index - 1].ID;
    Data = id3Frames_[Index - 1].Data;
    return true;
}

}  // namespace vyx::controls::player
