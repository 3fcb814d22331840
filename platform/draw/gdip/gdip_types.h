#pragma once
// The GDI+ subset: status codes, colours and enumerations of the flat API.
#include <cstdint>

namespace vyx::platform::draw::gdip {

// Angles in degrees turn into radians with it.
inline constexpr double kPi = 3.14159265358979323846;

enum class Status {
    Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, ObjectBusy = 4,
    InsufficientBuffer = 5, NotImplemented = 6, Win32Error = 7, WrongState = 8, Aborted = 9,
    FileNotFound = 10, ValueOverflow = 11, AccessDenied = 12, UnknownImageFormat = 13,
    FontFamilyNotFound = 14, FontStyleNotFound = 15, NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17, GdiplusNotInitialized = 18
};

// 0xAARRGGBB, straight (not premultiplied) alpha.
using Argb = std::uint32_t;
constexpr Argb MakeArgb(int a, int r, int g, int b) {
    return (static_cast<Argb>(a & 0xFF) << 24) | (static_cast<Argb>(r & 0xFF) << 16) |
           (static_cast<Argb>(g & 0xFF) << 8) | static_cast<Argb>(b & 0xFF);
}
// An alpha and a colour reference (0x00BBGGRR).
constexpr Argb ArgbFromColorRef(int alpha, std::uint32_t colorRef) {
    return MakeArgb(alpha, colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}
constexpr int ArgbAlpha(Argb c) { return static_cast<int>(c >> 24); }
constexpr int ArgbRed(Argb c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr int ArgbGreen(Argb c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int ArgbBlue(Argb c) { return static_cast<int>(c & 0xFF); }

struct PointF {
    float x = 0, y = 0;
};
struct RectF {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class SmoothingMode { Default = 0, HighSpeed = 1, HighQuality = 2, None = 3, AntiAlias = 4 };
enum class InterpolationMode {
    Default = 0, LowQuality = 1, HighQuality = 2, Bilinear = 3, Bicubic = 4, NearestNeighbor = 5,
    HighQualityBilinear = 6, HighQualityBicubic = 7
};
enum class TextRenderingHint { SystemDefault = 0, SingleBitPerPixelGridFit = 1, SingleBitPerPixel = 2,
                               AntiAliasGridFit = 3, AntiAlias = 4, ClearTypeGridFit = 5 };
enum class FillMode { Alternate = 0, Winding = 1 };
enum class WrapMode { Tile = 0, TileFlipX = 1, TileFlipY = 2, TileFlipXY = 3, Clamp = 4 };
enum class LinearGradientMode { Horizontal = 0, Vertical = 1, ForwardDiagonal = 2, BackwardDiagonal = 3 };
enum class DashStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };
enum class StringAlignment { Near = 0, Center = 1, Far = 2 };

namespace font_style {
constexpr int Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3, Underline = 4, Strikeout = 8;
}

// Pixel formats of the flat API.
namespace pixel_format {
constexpr int Indexed8 = 0x00030803;
constexpr int Rgb24 = 0x00021808;
constexpr int Rgb32 = 0x00022009;
constexpr int Argb32 = 0x0026200A;
constexpr int PArgb32 = 0x000E200B;
}

// LockBits modes.
namespace lock_mode {
constexpr unsigned Read = 1, Write = 2, UserInputBuffer = 4;
}

// Starting GDI+ fails with the "GDI+ unavailable" switch on.
Status Startup(std::uintptr_t& token);
void Shutdown(std::uintptr_t token);
// Open sessions (for tests that check every start is matched).
int OpenSessions();

}  // namespace vyx::platform::draw::gdip
