// Records of the background generator and its strand brush.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace modAlgae {

// The picture's pixel memory seen as 4-byte pixels: Pixels[i][0..3] are
// blue, green, red and the fourth byte of pixel i.
class PixelBytes {
public:
    PixelBytes() = default;
    PixelBytes(std::uint8_t* data, std::size_t count) : data_(data), count_(count) {}
    std::uint8_t* operator[](std::size_t i) const { return data_ + 4 * i; }
    std::size_t size() const { return count_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t count_ = 0;
};

// The generator's canvas over a bottom-up 32-bit picture: pixel (x, y) is at
// index y × Width + x, storage row 0 being the picture's bottom row.
struct AlgaeCanvas {
    PixelBytes Pixels;
    std::span<std::uint32_t> PixelValues;  // the same memory, one value per pixel
    std::int32_t LastColumn = -1;
    std::int32_t LastRow = -1;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // The picture without transient dots, indexes 0 to Width × Height.
    std::vector<std::uint32_t> Backup;
    // One entry per recorded transient dot (entries 0 to BoxCount - 1): the
    // first pixel of its clipped box, the first pixel of the box's last row
    // and the number of columns minus one.
    std::vector<std::int64_t> BoxFirst;
    std::vector<std::int64_t> BoxLast;
    std::vector<std::int64_t> BoxSpan;
    std::int32_t BoxCount = 0;
};

// Brush values at one end of a segment.
struct BrushKey {
    float Red = 0;
    float Green = 0;
    float Blue = 0;
    float Alpha = 0;
    float Intensity = 0;
    float Size = 0;
};

struct AlgaeStrand {
    float AnchorX = 0;
    float AnchorY = 0;
    BrushKey StartKey;
    float InnerAngleStep = 0;
    float InnerAngle = 0;
    float InnerAngleDrift = 0;
    float InnerAngleStart = 0;
    BrushKey EndKey;
    float OuterAngleStep = 0;
    float OuterAngle = 0;
    float OuterAngleDrift = 0;
    float OuterAngleStart = 0;
    float RedStep = 0;
    float GreenStep = 0;
    float BlueStep = 0;
    float AlphaStep = 0;
    float IntensityStep = 0;
    float SizeStep = 0;
    std::int32_t SegmentCount = 0;
    std::int32_t StepCount = 0;
    float InnerRadius = 0;
    float OuterRadius = 0;
    bool Transient = false;
    bool SolidDot = false;
};

// What every stamp reads; kept between calls.
struct BrushState {
    std::uint8_t BrushRed = 0;
    std::uint8_t BrushGreen = 0;
    std::uint8_t BrushBlue = 0;
    std::uint8_t BrushAlpha = 0;
    std::int32_t DoubleAlpha = 0;
    float BrushIntensity = 0;
    float BrushWidth = 0;
    float HalfWidth = 0;
    float HalfHeight = 0;
    float AlphaScale = 0;
    float PeakValue = 0;
};

}  // namespace modAlgae
