/*
 * Holds three process-wide flags, off at start, behind setter and getter pairs; they are plain
 * bools without a lock, so a change must not overlap a read on another thread.
 */
#include "platform/draw/draw_switches.h"

namespace vyx::platform::draw {
namespace {
bool g_noGdiPlus = false;
bool g_fontsMissing = false;
bool g_noVisualStyles = false;
}  // namespace

void SetGdiPlusUnavailable(bool on) { g_noGdiPlus = on; }
bool GdiPlusUnavailable() { return g_noGdiPlus; }
void SetFontsMissing(bool on) { g_fontsMissing = on; }
bool FontsMissing() { return g_fontsMissing; }
void SetVisualStylesOff(bool on) { g_noVisualStyles = on; }
bool VisualStylesOff() { return g_noVisualStyles; }
void ResetDrawSwitches() {
    g_noGdiPlus = false;
    g_fontsMissing = false;
    g_noVisualStyles = false;
}

}  // namespace vyx::platform::draw
