// The progress timer: elapsed, remaining and total time and output sizes.
#include "engine/ffmpegx.h"

namespace vyx::engine {

void FFmpegX::EnableProgressTimer(bool on) { timerOn_ = on; }
void FFmpegX::ProgressTimerTick() {}
void FFmpegX::PollProgressTimer() {}

}  // namespace vyx::engine
