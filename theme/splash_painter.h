// The splash window's painter: the background generator and the shared
// drawing routines.
#pragma once

#include <memory>

#include "app/splash_window.h"

namespace modTheme {

std::shared_ptr<modMain::SplashPainter> MakeSplashPainter();

}  // namespace modTheme
