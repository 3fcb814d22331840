// The program's 16 × 16 icon: the tray icon and the window's own.
#pragma once

#include "platform/draw/picture.h"

namespace vyx::mainwindow {

// A rounded blue square with a white play triangle; the four corners are
// transparent (mask set, alpha 0).
platform::draw::PicturePtr ProgramIcon();

}  // namespace vyx::mainwindow
