// The decorative background generator of the splash window and the
// information panel: a new 32-bit picture with a ground (waves, a corner
// gradient, a flat colour or the caller's picture), shaded around a centre
// and toned, one picture effect, and soft strands grown over it in one or
// more animation frames.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/picture.h"
#include "theme/algae_params.h"
#include "theme/algae_records.h"

namespace modAlgae {

// Paints a new Width × Height picture into Picture. A picture passed in is
// the source of mode 3 (forced then): it is copied top-down into the overlap
// of the two sizes and the reference is dropped. Height < 1 leaves Picture
// as passed; Width < 1 or a size past the drawing layer's limit leaves it
// empty. Every call re-seeds Rnd from the clock. Pending messages run once
// after each animation frame; a call made from there while another runs
// returns at once with Picture untouched.
void DrawAlgaeBackground(vyx::platform::draw::PicturePtr& Picture, std::int32_t Width, std::int32_t Height,
                         std::int32_t StrandColor, std::int32_t BackColor, std::int32_t StrandCount,
                         std::int32_t StrandMode, float StrandSize, std::int32_t StrandMaxAlpha,
                         std::int32_t StrandMinAlpha, std::int32_t Iterations, std::int32_t RepeatFlag,
                         std::int32_t BackgroundMode, std::uint8_t StrandTone, std::uint8_t BackTone,
                         bool SampleColors, std::int32_t CenterX, std::int32_t CenterY, std::uint8_t Shading,
                         std::int32_t Effect, double EffectFactor, float WaveStartX, float WaveEndX, float WaveEndY,
                         float WaveStartY);
void DrawAlgaeBackground(vyx::platform::draw::PicturePtr& Picture, const AlgaeBackgroundParams& params);

// Ends a run's frames before the next one (a RepeatFlag run goes on until
// then); every call clears the request at its start.
void RequestStop();
bool StopRequested();

// The strands of the last call that drew strands (element 0 unused).
const std::vector<AlgaeStrand>& Strands();
// Number of strands beyond which a call draws none (their array would not fit).
inline constexpr std::int32_t kMaxStrands = 1 << 20;

}  // namespace modAlgae
