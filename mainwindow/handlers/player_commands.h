// The preview player's commands as the transport buttons, the Player menu
// and the keys share them, and the small pieces of arithmetic behind them.
#pragma once

#include <cstdint>

namespace vyx::mainwindow {

enum class PlayerCommand {
    None,
    ToCutStart,
    StepBackSeconds,
    FrameBack,
    TogglePause,
    FrameForward,
    StepForwardSeconds,
    ToCutEnd,
    Close,
};

// Transport button 0-7 (to the start … 6 to the end, 7 stop); None outside.
PlayerCommand TransportCommand(int index);
// Player menu entries 0-8 that move or close the medium; None for the rest.
PlayerCommand PlayerMenuCommand(int index);

// One frame of a medium whose frame rate the player reports as a whole
// number: 1/r seconds, or 0.03 s when it knows none (0, or 0.5 rounded).
double FrameStepSeconds(std::int32_t wholeFrameRate);

// The crop rectangle over the shown video: the place inside the video
// window and its size, whole pixels; empty when nothing is left of it.
struct CropFrame {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool fits() const { return width > 0 && height > 0; }
};
CropFrame CropFrameFor(double cropTop, double cropBottom, double cropLeft, double cropRight, float W, float H,
                       float PerW, float PerH);

}  // namespace vyx::mainwindow
