#pragma once
// Windows colour references are 0x00BBGGRR, with the high bit
// marking an index into the system colour table.
#include <cstdint>

namespace vyx::platform::draw {

using ColorRef = std::uint32_t;

constexpr ColorRef kInvalidColor = 0xFFFFFFFFu;  // CLR_INVALID
constexpr ColorRef kSystemColorFlag = 0x80000000u;

constexpr ColorRef Rgb(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

// System colour indexes (GetSysColor).
namespace sys_color {
constexpr int ScrollBar = 0, Background = 1, ActiveCaption = 2, InactiveCaption = 3, Menu = 4,
              Window = 5, WindowFrame = 6, MenuText = 7, WindowText = 8, CaptionText = 9,
              ActiveBorder = 10, InactiveBorder = 11, AppWorkspace = 12, Highlight = 13,
              HighlightText = 14, BtnFace = 15, BtnShadow = 16, GrayText = 17, BtnText = 18,
              InactiveCaptionText = 19, BtnHighlight = 20, DkShadow3D = 21, Light3D = 22,
              InfoText = 23, InfoBk = 24, HotLight = 26, GradientActiveCaption = 27,
              GradientInactiveCaption = 28, MenuHilight = 29, MenuBar = 30;
constexpr int Count = 31;
}  // namespace sys_color

// The colour of a system colour index; black for an unknown index.
ColorRef GetSysColor(int index);
// Tests may repaint the table; ResetSysColors restores the defaults.
void SetSysColor(int index, ColorRef color);
void ResetSysColors();

// A colour reference with the high bit set (0x80000000 + index) becomes the
// system colour; any other value is returned with its high byte cleared.
// OleTranslateColor-style.
ColorRef TranslateColor(ColorRef color);

// Cairo keeps 0xAARRGGBB in memory order B, G, R, A; a colour reference is
// 0x00BBGGRR. These convert between the two (the fourth byte is given).
constexpr std::uint32_t ToPixel(ColorRef c, std::uint32_t fourth = 0) {
    return (static_cast<std::uint32_t>(RedOf(c)) << 16) | (static_cast<std::uint32_t>(GreenOf(c)) << 8) |
           static_cast<std::uint32_t>(BlueOf(c)) | (fourth << 24);
}
constexpr ColorRef FromPixel(std::uint32_t p) {
    return Rgb(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF));
}

}  // namespace vyx::platform::draw
