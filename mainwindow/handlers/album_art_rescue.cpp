/*
 * Writes the first picture embedded in a media file to a new file beside it, then lets the
 * caller's callback take it out of the tag. The extension comes from the picture's leading bytes
 * and the name from the media file's own. A step that fails ends the rescue with removed still
 * false, so the callback runs only after the written copy has been read back and compared.
 */
#include "mainwindow/handlers/album_art_rescue.h"

#include <sys/stat.h>

#include "controls/player/metadata/album_art.h"
#include "platform/files/whole_file.h"

namespace vyx::mainwindow {

namespace {
// lstat does not follow links, so a dangling symbolic link also counts as a taken name.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}
bool StartsWith(std::string_view b, std::string_view p) { return b.substr(0, p.size()) == p; }
}  // namespace

std::string PictureExtension(std::string_view b) {
    if (StartsWith(b, "\x89PNG\r\n\x1a\n")) return "png";
    if (StartsWith(b, "GIF87a") || StartsWith(b, "GIF89a")) return "gif";
    if (StartsWith(b, "BM")) return "bmp";
    // The explicit length keeps the zero byte in the signature; a plain literal would end there
    // and "MM" alone would match.
    if (StartsWith(b, std::string_view("II*\0", 4)) || StartsWith(b, std::string_view("MM\0*", 4))) return "tif";
    // RIFF holds other formats too, so the type at offset 8 decides; the size test comes first
    // because substr throws when the offset lies past the end.
    if (StartsWith(b, "RIFF") && b.size() >= 12 && b.substr(8, 4) == "WEBP") return "webp";
    return "jpg";
}

std::string FreePictureName(const std::string& base, const std::string& ext) {
    std::string name = base + "." + ext;
    for (int n = 1; Exists(name); ++n) {
        // At n = 1000 the plain name and (1) to (999) have all been found taken.
        if (n > 999) return {};
        name = base + " (" + std::to_string(n) + ")." + ext;
    }
    return name;
}

AlbumArtRescue RescueFirstAlbumArt(const std::string& mediaPath, const std::function<bool()>& removeFirst) {
    AlbumArtRescue r;
    try {
        const auto file = platform::files::ReadFileBytes(mediaPath);
        if (!file) return r;
        int version = 0;
        const auto frame = controls::player::album_art::FindPictureFrame(*file, 1, version);
        if (!frame.found || frame.pictureBytes.empty()) return r;
        // The name without the extension: the folder's dots stay.
        const auto slash = mediaPath.find_last_of('/');
        const auto dot = mediaPath.find_last_of('.');
        // "/a.b/song.mp3" gives "/a.b/song"; in "/a.b/song" the last dot stands before the last
        // slash, so the path is kept whole.
        const std::string base =
            dot != std::string::npos && (slash == std::string::npos || dot > slash) ? mediaPath.substr(0, dot) : mediaPath;
        const std::string target = FreePictureName(base, PictureExtension(frame.pictureBytes));
        if (target.empty()) return r;
        if (!platform::files::WriteFileAtomically(target, frame.pictureBytes)) return r;
        const auto back = platform::files::ReadFileBytes(target);
        if (!back || *back != frame.pictureBytes) return r;
        // Set before the callback runs, so a callback that throws still leaves a result with saved
        // true and removed false.
        r.saved = true;
        r.savedPath = target;
        r.removed = removeFirst && removeFirst();
    } catch (...) {
    }
    return r;
}

}  // namespace vyx::mainwindow
