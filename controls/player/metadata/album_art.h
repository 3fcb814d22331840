#pragma once
// Pictures embedded in an ID3v2 tag ("PIC" frames of version 2, "APIC" of
// versions 3 and 4): found by walking the tag, and removed or inserted by
// building the whole new file in memory. Every read stays inside the tag;
// a frame that runs past the tag is never cut out or written after.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vyx::controls::player::album_art {

// Four size bytes: 7 bits each when synchsafe (and none has its top bit
// set), else a plain big-endian number; 0 for values of 2^31 and more.
std::uint32_t DecodeSizeBytes(const std::uint8_t b[4], bool synchsafe);
void EncodeSizeBytes(std::uint32_t value, bool synchsafe, std::uint8_t out[4]);

// The tag's whole length from the file's start (header, size, and a v4
// footer), 0 without "ID3"; version gets the byte at offset 3 either way.
std::uint64_t TagLength(std::string_view head, int& version);

// Number of picture frames the walk meets.
std::int32_t CountPictureFrames(std::string_view file);

struct PictureFrame {
    bool found = false;
    std::uint64_t frameOffset = 0;  // the frame header's offset in the file
    std::uint64_t frameSize = 0;    // header included
    std::uint32_t dataLength = 0;   // a version 4 data-length indicator, else the data size
    bool insideTag = false;         // the whole frame lies inside the tag
    bool typeRead = false;
    std::int32_t pictureType = 0;
    std::string pictureBytes;       // unsynchronisation undone
};
// The index-th picture frame (1-based) of the file's tag.
PictureFrame FindPictureFrame(std::string_view file, std::int32_t index, int& version);

// The file without the index-th picture frame; nothing when there is no such
// frame or it runs past the tag. The header's size (and a v4 footer) follow.
std::optional<std::string> RemovePictureFrame(std::string_view file, std::int32_t index);

// A picture frame of JPEG bytes for a tag of the version (type 0-20, else 3).
std::string BuildPictureFrame(int version, std::string_view jpeg, std::int32_t pictureType);
// The file with a new picture frame after the index-th one (right after the
// tag header when there is none); a file without a tag gets an empty
// version 3 tag first. Nothing when the chosen frame runs past the tag.
std::optional<std::string> InsertPictureFrame(std::string_view file, std::int32_t index, std::string_view jpeg,
                                              std::int32_t pictureType);

}  // namespace vyx::controls::player::album_art
