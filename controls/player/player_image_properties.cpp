// The shown picture's properties: the picture itself (a file or a picture
// object), its backdrop, zoom and offsets, and the text about it.
#include <cmath>

#include "app/file_routines.h"
#include "controls/player/ctl_ds_player.h"

namespace vyx::controls::player {

bool ctlDSPlayer::ShownPicturePresent() {
    return (!s_.DefaultImage.empty() && FileExists(s_.DefaultImage)) || s_.DefaultStdPicture != nullptr;
}

// A face left without a picture fades out with the plain cross-fade when any
// transition is chosen; everything else takes the chosen transition.
std::int32_t ctlDSPlayer::ShownPictureTransition() const {
    return s_.DefaultImage.empty() && !s_.DefaultStdPicture && s_.ImageTransEffects != 0 ? 1 : 0;
}

void ctlDSPlayer::AfterShownPictureSet(const char* name) {
    s_.DefaultImageZoom = 0.95f;
    s_.DefaultImageOffsetX = 0;
    s_.DefaultImageOffsetY = 0;
    s_.ImageDragOffsetX = 0;
    s_.ImageDragOffsetY = 0;
    Mark(name);
    Mark("mDefaultImageZoom");
    Mark("mDefaultImageOffsetX");
    Mark("mDefaultImageOffsetY");
    Repaint(true, ShownPictureTransition(), name);
}

void ctlDSPlayer::SetDefaultImage(std::string value) {
    try {
        auto alive = alive_;
        s_.DefaultImage = std::move(value);
        AfterShownPictureSet("DefaultImage");
        if (!*alive) return;
        // The handler gets the stored path itself and may change it.
        DefaultImageChanged(s_.DefaultImage);
        if (!*alive) return;
        if (!s_.DefaultImage.empty() && FileExists(s_.DefaultImage)) Opened();
        else Closed();
    } catch (...) {
    }
}

void ctlDSPlayer::SetDefaultStdPicture(PictureValue value) {
    try {
        auto alive = alive_;
        const bool set = value != nullptr;
        s_.DefaultStdPicture = std::move(value);
        AfterShownPictureSet("DefaultStdPicture");
        if (!*alive) return;
        std::string name = set ? "StdPicture" : "";
        DefaultImageChanged(name);
        if (!*alive) return;
        if (set) Opened();
        else Closed();
    } catch (...) {
    }
}

void ctlDSPlayer::SetDefaultImageBackStyle(std::int32_t value) {
    s_.DefaultImageBackStyle = value;
    Mark("DefaultImageBackStyle");
    Repaint(true, ShownPictureTransition(), "DefaultImageBackStyle");
}

void ctlDSPlayer::SetDefaultImageZoom(float value) {
    try {
        if (!(value >= 0.2f)) value = 0.2f;  // also a value that is not a number
        const double previous = s_.DefaultImageZoom;
        auto rescale = [&](double offset) {
            const double v = std::nearbyint(offset / previous * value);
            return std::isfinite(v) && std::fabs(v) < 2147483647.0 ? v : 0.0;
        };
        s_.DefaultImageOffsetX = static_cast<float>(rescale(s_.DefaultImageOffsetX));
        s_.DefaultImageOffsetY = static_cast<float>(rescale(s_.DefaultImageOffsetY));
        s_.ImageDragOffsetX = static_cast<std::int32_t>(rescale(s_.ImageDragOffsetX));
        s_.ImageDragOffsetY = static_cast<std::int32_t>(rescale(s_.ImageDragOffsetY));
        s_.DefaultImageZoom = value;
        auto alive = alive_;
        ImageZoomChange();
        if (!*alive) return;
        RedrawPlayer(false, 0, false, false, "DefaultImageZoom");
        Mark("DefaultImageZoom");
    } catch (...) {
    }
}

void ctlDSPlayer::SetImageZoomStep(float value) {
    s_.ImageZoomStep = value;
    RedrawPlayer(false, 0, false, false, "ImageZoomStep");
    Mark("ImageZoomStep");
}

namespace {
// The offsets are stored as whole pixels.
float WholeOffset(float v) {
    const double r = std::nearbyint(static_cast<double>(v));
    return std::isfinite(r) && std::fabs(r) < 2147483647.0 ? static_cast<float>(r) : 0.0f;
}
}  // namespace

void ctlDSPlayer::SetDefaultImageOffsetX(float value) {
    s_.DefaultImageOffsetX = WholeOffset(value);
    Mark("DefaultImageOffsetX");
    Repaint(true, s_.ImageTransEffects > 0 ? 1 : 0, "DefaultImageOffsetX");
}

void ctlDSPlayer::SetDefaultImageOffsetY(float value) {
    s_.DefaultImageOffsetY = WholeOffset(value);
    Mark("DefaultImageOffsetY");
    Repaint(true, s_.ImageTransEffects > 0 ? 1 : 0, "DefaultImageOffsetY");
}

// "name ( size, WxH )" of the shown picture, "" when there is none.
std::string ctlDSPlayer::DefaultImageFileInfo() const {
    try {
        // Reading the text refreshes the remembered picture size.
        auto* self = const_cast<ctlDSPlayer*>(this);
        if (!self->ShownPicturePresent()) return "";
        self->s_.ImageFileWidth = 0;
        self->s_.ImageFileHeight = 0;
        const std::string& path = s_.DefaultImage;
        return self->GetFileString(path, "/", 1) + " ( " + modMain::FormatFileSize(path) + ", " +
               self->GetImageFileDimensions(path) + " )";
    } catch (...) {
        return "";
    }
}

}  // namespace vyx::controls::player
