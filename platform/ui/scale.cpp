/*
 * Converts between container units and pixels with the current window system's factor; modes other
 * than Twips count as pixels already.
 */
#include "platform/ui/scale.h"

#include "platform/runtime/vb.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

float TwipsPerPixelX() {
    WindowSystem* s = WindowSystem::Current();
    return s ? s->TwipsPerPixelX() : 15.0f;
}
float TwipsPerPixelY() {
    WindowSystem* s = WindowSystem::Current();
    return s ? s->TwipsPerPixelY() : 15.0f;
}

// Multiplied as double and narrowed once at the end, so only the result is rounded to a Single.
float PixelsToUnitsX(float px, ScaleMode mode) {
    return mode == ScaleMode::Twips ? static_cast<float>(static_cast<double>(px) * TwipsPerPixelX()) : px;
}
float PixelsToUnitsY(float px, ScaleMode mode) {
    return mode == ScaleMode::Twips ? static_cast<float>(static_cast<double>(px) * TwipsPerPixelY()) : px;
}
// At 15 twips per pixel, 100 twips are 6.67 and give 7, while 37.5 twips are 2.5 and give 2.
int UnitsToPixelsX(float units, ScaleMode mode) {
    double px = mode == ScaleMode::Twips ? static_cast<double>(units) / TwipsPerPixelX() : units;
    return vyx::vb::CLng(px);
}
int UnitsToPixelsY(float units, ScaleMode mode) {
    double px = mode == ScaleMode::Twips ? static_cast<double>(units) / TwipsPerPixelY() : units;
    return vyx::vb::CLng(px);
}

}  // namespace vyx::platform::ui
