// Saving an MP3 file's first embedded picture before the preview removes it
// from the tag: under a name beside the file that is not taken yet, with the
// extension of the picture's own format, and removed only once the saved
// copy reads back whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vyx::mainwindow {

// "jpg", "png", "gif", "bmp", "tif" or "webp" by the picture's first bytes;
// "jpg" for anything else (what the tag's pictures mostly are).
std::string PictureExtension(std::string_view bytes);

// "<base>.<ext>", else "<base> (1).<ext>", "<base> (2).<ext>" … the first
// that does not exist; empty when none of the first thousand is free.
std::string FreePictureName(const std::string& base, const std::string& ext);

struct AlbumArtRescue {
    bool saved = false;    // the picture is in savedPath, verified
    bool removed = false;  // and removeFirst said it went from the tag
    std::string savedPath;
};

// Picture 1 of `mediaPath` saved beside it, then `removeFirst` (which takes
// picture 1 out of the tag) called only when the saved file holds exactly
// the picture's bytes.
AlbumArtRescue RescueFirstAlbumArt(const std::string& mediaPath, const std::function<bool()>& removeFirst);

}  // namespace vyx::mainwindow
