// Copying what a window shows on the screen into a picture object.
#pragma once

#include <cstdint>

#include "platform/draw/picture.h"
#include "platform/ui/form.h"

namespace modCapture {

using vyx::platform::ui::Hwnd;

// The rectangle, relative to the client area (clientOnly) or to the whole
// window, as the screen shows it: parts covered by other windows come out
// covered, parts off the screen black. nullptr for a dead handle or an
// empty size.
vyx::platform::draw::PicturePtr CaptureWindow(Hwnd window, bool clientOnly, std::int32_t left, std::int32_t top,
                                              std::int32_t width, std::int32_t height);
// The whole client area of a form.
vyx::platform::draw::PicturePtr CaptureForm(const vyx::platform::ui::Form& form);
// The whole client area of a picture box (any child window).
vyx::platform::draw::PicturePtr CapturePictureBox(Hwnd pictureBox);
// A picture that owns the bitmap (true-colour displays have no palette).
vyx::platform::draw::PicturePtr CreateBitmapPicture(vyx::platform::draw::DibPtr bitmap);

}  // namespace modCapture
