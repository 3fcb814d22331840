// The face's memory context, the shown picture drawn into it over its
// backdrop, and the container's picture laid over the face.
#include <cmath>

#include "app/colour_routines.h"
#include "platform/draw/drawing_routines.h"
#include "controls/common/parent_blend.h"
#include "controls/player/ctl_ds_player.h"

namespace vyx::controls::player {

namespace draw = platform::draw;

// Builds a fresh face of the control's size. faceDC_ owns the returned context, so the pointer is
// good only until the face is replaced or released. A size that rounds to zero leaves both members
// empty and gives null.
draw::DeviceContext* ctlDSPlayer::NewFaceDC() {
    // The context goes before the bitmap it draws into.
    faceDC_.reset();
    faceBitmap_.reset();
    const int w = static_cast<int>(std::nearbyint(ScaleWidth())), h = static_cast<int>(std::nearbyint(ScaleHeight()));
    if (w <= 0 || h <= 0) return nullptr;
    // By the DIB convention a negative height asks for rows stored from the top down.
    faceBitmap_ = draw::Dib::Create(w, -h);
    if (!faceBitmap_) return nullptr;
    faceDC_ = std::make_unique<draw::DeviceContext>(faceBitmap_);
    return faceDC_.get();
}

// The face less its border and, while media is open, its status bar: with no
// media the bar is not drawn, so the picture has the whole face.
draw::Rect ctlDSPlayer::FaceDrawingArea() const {
    // A face of 300 × 200 with a border and an open medium with a bar of 24 gives (1, 1, 299,
    // 175), an area of 298 × 174.
    const int b = s_.ShowBorder ? 1 : 0;
    const int SW = static_cast<int>(std::nearbyint(ScaleWidth())), SH = static_cast<int>(std::nearbyint(ScaleHeight()));
    const int bar = s_.Status != 0 ? s_.StatusBarHeight : 0;
    return draw::Rect{b, b, SW - b, SH - b - bar};
}

// Draws in layers: first the backdrop chosen by DefaultImageBackStyle, then the picture over it.
// An exception ends the drawing quietly and leaves on the face what was drawn so far.
void ctlDSPlayer::DrawShownPicture(draw::DeviceContext& face, bool ImagePanning) {
    try {
        if (!ShownPicturePresent()) return;
        const draw::Rect area = FaceDrawingArea();
        const int w = area.right - area.left, h = area.bottom - area.top;
        // A status bar taller than the face makes the height negative, so this is more than a test
        // for zero.
        if (w <= 0 || h <= 0) return;
        ShowImageOptions o;
        o.src_StdPicture = s_.DefaultStdPicture;
        // A picture object takes precedence; the file name is passed on only when there is none.
        const std::string file = s_.DefaultStdPicture ? std::string() : s_.DefaultImage;
        if (s_.DefaultImageBackStyle == 1) {
            const auto back = static_cast<std::uint32_t>(s_.BackColor);
            // The pattern covers the whole face, not just the area, so it also lies under the
            // border and the status bar.
            const draw::Rect whole{0, 0, static_cast<int>(std::nearbyint(ScaleWidth())),
                                   static_cast<int>(std::nearbyint(ScaleHeight()))};
            FillCheckerPattern(face, whole, 11, static_cast<std::uint32_t>(modMain::AdjustBrightness(s_.BackColor, 0.4f)),
                               back);
        } else if (s_.DefaultImageBackStyle == 2) {
            // A copy, so that the settings for the backdrop do not carry over into the options of
            // the picture itself.
            ShowImageOptions fill = o;
            fill.out_Width = w;
            fill.out_Height = h;
            if (auto filled = ShowImage(2, file, fill)) {
                std::int32_t rx = 60, ry = 60;
                ImageBlur(filled, &face, rx, ry);
            }
        }
        o.out_Width = w;
        o.out_Height = h;
        o.src_Thumb = ImagePanning;
        o.src_Zoom = s_.DefaultImageZoom;
        // The drag offset is added to the stored one here, so a drag moves the picture without
        // changing the stored offset.
        o.out_OffsetX = static_cast<std::int32_t>(s_.DefaultImageOffsetX) + s_.ImageDragOffsetX;
        o.out_OffsetY = static_cast<std::int32_t>(s_.DefaultImageOffsetY) + s_.ImageDragOffsetY;
        o.out_ToHDC = &face;
        o.out_ToHDCX = o.out_ToHDCY = s_.ShowBorder ? 1 : 0;
        o.ShadowRange = s_.ShowShadowValue;
        o.ShadowColor = 0;
        o.AlphaShadowColor = 230;
        ShowImage(0, file, o);
    } catch (...) {
    }
}

// Without a destination the blend goes to the current face; when there is no face either, nothing
// happens.
void ctlDSPlayer::BlendParentBackground(std::uint8_t Level, DeviceContextValue DestDC) {
    try {
        draw::DeviceContext* target = DestDC ? DestDC : faceDC_.get();
        if (target) controls::BlendParentBackground(*this, *target, Level);
    } catch (...) {
    }
}

}  // namespace vyx::controls::player
