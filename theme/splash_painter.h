// The splash window's painter: the background generator and an invisible
// engine control's drawing services.
#pragma once

#include <memory>

#include "app/splash_window.h"

namespace modTheme {

std::shared_ptr<modMain::SplashPainter> MakeSplashPainter();

}  // namespace modTheme
