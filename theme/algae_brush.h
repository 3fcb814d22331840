// The strand brush: strands of soft dots, their start values, the dot stamp
// and the erasure of transient dots. The brush state and the speed factor
// are module-wide and kept between calls (user-interface thread only).
#pragma once

#include <cstdint>

#include "theme/algae_records.h"

namespace modAlgae {

// 2π as a Single.
inline constexpr float kTwoPi = 6.2831855f;

BrushState& Brush();
// 0 until MeasureSpeedFactor runs, then its latest result.
float& SpeedFactor();

// floor(X), plus 1 when the rest is above 0.5: an exact half rounds down
// (2.5 -> 2, -2.5 -> -3). NaN gives 0; values past the 32-bit range clamp.
std::int32_t RoundToNearest(float X);

void SetKeyColor(BrushKey& Key, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue);
void SetKeyBrush(BrushKey& Key, float Intensity, std::uint8_t Alpha, float Size);
void SetBrushColor(std::uint8_t Alpha, float Intensity);
void SetBrushSize(float Width, float Height);

// Stamps one dot of the current brush centred at (X, Y): solid (the value cut
// flat at BrushAlpha) or a ring (folded down above it), clipped to the
// canvas. A transient dot records its box for RestoreStampedAreas; a
// permanent one writes its pixels through to Backup. The fourth byte of a
// pixel is never changed. A width of 0 or less, or a position that is not a
// number, draws nothing.
void StampStrandDot(AlgaeCanvas& Canvas, float X, float Y, bool Transient, bool SolidDot);
// Copies Backup over every recorded box; BoxCount becomes 0.
void RestoreStampedAreas(AlgaeCanvas& Canvas);

// Fills every field of the strand but InnerAngle and OuterAngle. Modes: 0
// spokes of several dots, 1 one solid dot, 2 one ring, 3 one solid dot of
// intensity 0.5, 4 one of 1 to 3, 5 one of 0 to 3; others draw nothing.
// Color and the alphas take -1 for random values.
void InitStrand(const AlgaeCanvas& Canvas, AlgaeStrand& Strand, std::uint8_t MaxSteps, std::int32_t MinSegments,
                std::int32_t SegmentRange, float MinSize, float SizeRange, float MinIntensity, float IntensityRange,
                bool Transient, std::int32_t Color, std::int32_t MaxAlpha, std::int32_t MinAlpha, bool SampleColors,
                std::int32_t StrandMode);

// Busy-runs RunTimingLoad for at least 150 ms of a real steady clock and sets
// SpeedFactor to the milliseconds per run × Scale, at most 15.
void MeasureSpeedFactor(float Scale);
// A fixed amount of processor work (2000 random draws, roots and squares).
void RunTimingLoad();

}  // namespace modAlgae
