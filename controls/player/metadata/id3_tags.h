#pragma once
// ID3 tags read byte by byte: the ID3v1 block at the end of a file, the
// frames of an ID3v2 tag at its start, and the text of a text frame. Sizes in
// the file are untrusted: every read stays inside the tag and the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/player/player_state.h"

namespace vyx::controls::player::id3 {

struct ID3v2Frame {
    std::string ID;    // four characters
    std::string Data;  // the data bytes as the file holds them (one char per byte)
    bool TagAlterPreservation = false, FileAlterPreservation = false, ReadOnly = false;
    bool Grouping = false, Compression = false, Encryption = false, Unsynchronisation = false,
         DataLengthIndicator = false;
    std::uint8_t GroupId = 0;
    std::uint32_t DataLength = 0;  // the four data-length bytes, low byte first
};

// Whether the first bytes of a file mark it as one to read for tags: "id3" in
// any letter case, or 0xFF at byte 0 and 0x00 at byte 4.
bool LooksTagged(std::string_view head);

// The ID3v1 block of the file's last 128 bytes into the record; false when
// there is none (the record is left as it is).
bool ReadID3v1Tag(const std::string& path, ID3TagInfo& info);
// The same over the bytes of a whole file.
bool ParseID3v1Tag(std::string_view file, ID3TagInfo& info);

// The frames of the ID3v2 tag at the file's start, in file order; the walk
// ends at padding, at an ID that is not A-Z/0-9 and at the first frame that
// runs past the tag or the file (that frame stays, with the bytes there are).
std::vector<ID3v2Frame> ReadID3v2Frames(const std::string& path);
std::vector<ID3v2Frame> ParseID3v2Frames(std::string_view file);

// The text of a text frame's data, by its encoding byte: 0 and 3 the
// program's single-byte rule, 1 UTF-16 by its mark (little-endian without
// one), 2 UTF-16 big-endian; data of at most two bytes and unknown encodings
// are taken whole. Blanks are trimmed; zero characters stay.
std::string DecodeID3Text(std::string_view data);

// The text frames the player shows, put into the record (a later TPE2/TPE1
// wins; a number that does not convert leaves its field).
void ApplyTextFrames(const std::vector<ID3v2Frame>& frames, ID3TagInfo& info);

}  // namespace vyx::controls::player::id3
