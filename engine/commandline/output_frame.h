// The output frame size of a build and the pieces of the FFmpeg picture
// group that depend only on sizes and settings: the requested size, the
// automatic border that brings the picture to a target ratio, the manual crop
// and pad, and the display aspect.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vyx::engine {

struct OutputFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string sizeOption;  // "" or " -s WxH"
};

// From the requested size text ("" / "WxH" / "N%") and the probed source size
// (below 1 when none was found). With AviSynth turning the picture by 90 or
// 270 degrees the option names the turned size; width and height keep their order.
OutputFrame OutputFrameSize(std::string_view videoSize, std::int32_t sourceWidth,
                            std::int32_t sourceHeight, bool avsEnabled, std::int32_t avsRotate);

struct AutoBorder {
    std::string option;      // "" or " -vf pad=…" / " -vf crop=…"
    std::int64_t added = 0;  // rows added by the pad (p), 0 without one
    std::int64_t cut = 0;    // rows cut by the crop (c), 0 without one
};

// Bars above and below (too wide) or rows cut (too tall) so that W:H meets
// `padBorder`; nothing for a ratio of 0 or below or an unknown size.
AutoBorder AutomaticBorder(std::int32_t width, std::int32_t height, float padBorder,
                           std::string_view colour);

struct CropPad {
    std::int32_t cropTop = 0, cropBottom = 0, cropLeft = 0, cropRight = 0;
    std::int32_t padTop = 0, padBottom = 0, padLeft = 0, padRight = 0;
};

// " -vf crop=…" when the crop values add up to more than 0, on the probed size.
std::string ManualCrop(const CropPad& c, std::int32_t sourceWidth, std::int32_t sourceHeight);
// " -vf pad=…" when the pad values add up to more than 0.
std::string ManualPad(const CropPad& c, std::int32_t sourceWidth, std::int32_t sourceHeight,
                      std::string_view colour);

// " -aspect …": the set aspect when not 0; else for the formats that need it
// (`automatic`) the ratio of the bordered picture as "#.####"; else "".
std::string AspectOption(float videoAspect, bool automatic, std::int32_t width, std::int32_t height,
                         const AutoBorder& border);

// The border colour text "0x" RRGGBB of a colour setting (hex digits in
// blue-green-red order); an empty or unreadable setting is black.
std::string PadColourText(std::string_view colourSetting);

}  // namespace vyx::engine
