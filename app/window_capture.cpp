/*
 * Copies pixels from a composed image of the screen into a new bitmap and wraps that as a picture.
 * The form and picture-box entries only work out the client size and pass it to CaptureWindow,
 * which does the checks and the copying.
 */
#include "app/window_capture.h"

#include "platform/draw/dib.h"
#include "platform/ui/window_system.h"

namespace modCapture {
namespace {
namespace ui = vyx::platform::ui;
namespace draw = vyx::platform::draw;
}  // namespace

draw::PicturePtr CreateBitmapPicture(draw::DibPtr bitmap) { return draw::Picture::FromDib(std::move(bitmap)); }

draw::PicturePtr CaptureWindow(Hwnd window, bool clientOnly, std::int32_t left, std::int32_t top,
                               std::int32_t width, std::int32_t height) {
    try {
        ui::WindowSystem* sys = ui::CurrentSystem();
        if (!sys || !sys->IsWindow(window) || width <= 0 || height <= 0) return nullptr;
        draw::DibPtr dib = draw::Dib::Create(width, height);
        if (!dib) return nullptr;
        // Our windows draw no frame of their own, so the client area starts
        // at the window's corner either way.
        ui::Point origin = clientOnly ? sys->ClientToScreen(window, {0, 0})
                                      : ui::Point{sys->WindowRect(window).left, sys->WindowRect(window).top};
        const ui::Surface screen = sys->ComposeScreen(0xFF000000u);
        for (int y = 0; y < height; ++y) {
            std::uint32_t* row = dib->Row(y);
            // left and top count from the origin: with origin.x 100 and left 5, column 0 reads
            // screen x 105. The OR makes each pixel opaque, so 0x00336699 is stored as 0xFF336699.
            for (int x = 0; x < width; ++x) row[x] = screen.At(origin.x + left + x, origin.y + top + y) | 0xFF000000u;
        }
        // The pixels were written straight through Row, so the bitmap is told that its contents
        // changed.
        dib->MarkDirty();
        return CreateBitmapPicture(std::move(dib));
    } catch (...) {
        return nullptr;
    }
}

draw::PicturePtr CaptureForm(const ui::Form& form) {
    // ScaleWidth and ScaleHeight are the client size in pixels whatever the ScaleMode.
    return CaptureWindow(form.hWnd(), true, 0, 0, form.ScaleWidth(), form.ScaleHeight());
}

draw::PicturePtr CapturePictureBox(Hwnd pictureBox) {
    ui::WindowSystem* sys = ui::CurrentSystem();
    if (!sys) return nullptr;
    ui::Rect client = sys->ClientRect(pictureBox);
    return CaptureWindow(pictureBox, true, 0, 0, client.Width(), client.Height());
}

}  // namespace modCapture
