// Album art of the player: the embedded pictures of a file's ID3v2 tag
// counted, read, removed and inserted, and the cover pictures beside it.
#include <sys/stat.h>

#include <fstream>

#include "controls/player/ctl_ds_player.h"
#include "controls/player/metadata/album_art.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/files/whole_file.h"

namespace vyx::controls::player {

namespace {

// The bytes of the file's tag (the whole file when it has none to measure).
std::optional<std::string> ReadTag(const std::string& path) {
    // The stream is opened at its end, so tellg gives the file size before a byte is read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string head(10, '\0');
    in.seekg(0);
    in.read(head.data(), 10);
    head.resize(static_cast<std::size_t>(in.gcount()));
    int version = 0;
    // Ten bytes are enough to measure the tag. A length of 0 means there is no tag, and the caller
    // then gets just these bytes, or fewer from a shorter file.
    const std::uint64_t length = album_art::TagLength(head, version);
    if (length == 0) return head;
    // The length stated in the tag is capped by the file size, so a damaged header cannot ask for
    // more memory than the file fills: 5000 stated in a file of 3000 bytes reads 3000.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(length, static_cast<std::uint64_t>(size)));
    std::string bytes(n, '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Looks at the owner's write bit, not at whether this process may write. A file that cannot be
// examined counts as not writable.
bool OwnerCanWrite(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR);
}

// Read-only is a missing owner write bit; it is added and not taken away again.
void ClearReadOnly(const std::string& path) {
    struct stat st {};
    // The result of chmod is not looked at; the callers test OwnerCanWrite afterwards, which also
    // catches a change that failed.
    if (::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) ::chmod(path.c_str(), st.st_mode | S_IWUSR);
}

// The file's new bytes, written beside it and renamed over it.
bool Replace(const std::string& path, const std::string& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;  // vanished meanwhile
    return platform::files::WriteFileAtomically(path, bytes);
}

// Encodes at quality 85. A missing picture, one without a bitmap, a failed encoding and an empty
// result all give nullopt, and WriteAlbumArt then leaves the file alone.
std::optional<std::string> JpegBytes(const PictureValue& picture) {
    if (!picture || !picture->Bitmap()) return std::nullopt;
    auto bitmap = platform::draw::gdip::Bitmap::FromDib(*picture->Bitmap());
    if (!bitmap) return std::nullopt;
    platform::draw::gdip::EncoderParameters params;
    params.quality = 85;
    std::vector<std::uint8_t> out;
    if (bitmap->SaveToBytes("image/jpeg", params, out) != platform::draw::gdip::Status::Ok || out.empty())
        return std::nullopt;
    return std::string(out.begin(), out.end());
}

}  // namespace

// Returns 0 for an unreadable file as well as for one without pictures. The first TagLength call
// is there for its second argument, which stores the tag version.
std::int32_t ctlDSPlayer::GetAlbumArtCount(const std::string& Filename) {
    try {
        auto tag = ReadTag(Filename);
        if (!tag) return 0;
        album_art::TagLength(*tag, albumArt_.TagVersion);
        return album_art::CountPictureFrames(*tag);
    } catch (...) {
        return 0;
    }
}

bool ctlDSPlayer::ReadAlbumArt(const std::string& Filename, std::int32_t FrameIndex, PictureValue& AlbumArt,
                               std::int32_t& PictureType, const std::string& outFileName) {
    try {
        AlbumArt = nullptr;
        // Cleared before the first step that can fail, because DeleteAlbumArt reads a frame size
        // of 0 as "no such frame".
        albumArt_.AlbumArtFrameSize = albumArt_.AlbumArtFrameOffset = 0;
        auto tag = ReadTag(Filename);
        if (!tag) return false;
        const album_art::PictureFrame f = album_art::FindPictureFrame(*tag, FrameIndex, albumArt_.TagVersion);
        if (!f.found) return false;
        // Stored before the picture is decoded, so the place of a frame stays known even when its
        // image cannot be loaded.
        albumArt_.AlbumArtFrameSize = f.frameSize;
        albumArt_.AlbumArtFrameOffset = f.frameOffset;
        albumArt_.AlbumArtDataLength = f.dataLength;
        // Without a type in the frame the caller's variable keeps the value it came with.
        if (f.typeRead) PictureType = f.pictureType;
        // The span only views the bytes held by f, so f must live until the picture is loaded.
        std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(f.pictureBytes.data()),
                                            f.pictureBytes.size());
        AlbumArt = platform::draw::Picture::LoadFromBytes(bytes);
        if (!AlbumArt) return false;
        // The export is optional, and the result of ShowImage does not enter the return value:
        // true says that the picture was decoded.
        if (!outFileName.empty()) {
            ShowImageOptions o;
            o.src_StdPicture = AlbumArt;
            o.out_FileName = outFileName;
            o.out_Format = "jpg";
            o.lngQuality = 85;
            ShowImage(0, "", o);
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Runs ReadAlbumArt into throwaway variables to set the frame size, and goes by that size instead
// of the returned bool. A frame with an undecodable image can therefore still be removed.
bool ctlDSPlayer::DeleteAlbumArt(const std::string& Filename, std::int32_t FrameIndex, bool bIgnoreReadOnly) {
    try {
        if (bIgnoreReadOnly) ClearReadOnly(Filename);
        PictureValue scratch;
        std::int32_t type = 0;
        ReadAlbumArt(Filename, FrameIndex, scratch, type);
        if (!OwnerCanWrite(Filename) || albumArt_.AlbumArtFrameSize == 0) return false;
        // The whole file is needed here, not just its tag, because Replace writes the complete new
        // content.
        auto file = platform::files::ReadFileBytes(Filename);
        if (!file) return false;
        auto changed = album_art::RemovePictureFrame(*file, FrameIndex);
        return changed && Replace(Filename, *changed);
    } catch (...) {
        return false;
    }
}

// Inserts the picture as a JPEG. The result of ReadAlbumArt is ignored, since a frame need not
// exist yet at FrameIndex; the call refreshes the stored frame and tag fields. Encoding comes
// before the file is read, so an unusable picture costs no file access beyond the tag.
bool ctlDSPlayer::WriteAlbumArt(const std::string& Filename, std::int32_t FrameIndex, const PictureValue& AlbumArt,
                                std::int32_t PictureType, bool bIgnoreReadOnly) {
    try {
        PictureValue scratch;
        std::int32_t type = 0;
        ReadAlbumArt(Filename, FrameIndex, scratch, type);
        if (bIgnoreReadOnly) ClearReadOnly(Filename);
        if (!OwnerCanWrite(Filename)) return false;
        auto jpeg = JpegBytes(AlbumArt);
        if (!jpeg) return false;
        auto file = platform::files::ReadFileBytes(Filename);
        if (!file) return false;
        auto changed = album_art::InsertPictureFrame(*file, FrameIndex, *jpeg, PictureType);
        if (!changed) return false;
        // Takes the tag version from the new bytes, which may differ from what ReadAlbumArt found
        // in the old ones.
        album_art::TagLength(*changed, albumArt_.TagVersion);
        return Replace(Filename, *changed);
    } catch (...) {
        return false;
    }
}

// Besides answering, this stores the version of the tag in albumArt_, as the other tag readers do.
bool ctlDSPlayer::ID3Exist(const std::string& Filename) {
    try {
        auto tag = ReadTag(Filename);
        return tag && album_art::TagLength(*tag, albumArt_.TagVersion) > 0;
    } catch (...) {
        return false;
    }
}

}  // namespace vyx::controls::player
