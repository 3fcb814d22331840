// Light or dark button backs: the text, picture and decoration layers shade
// their colours away from the back's tone.
#pragma once

#include <cstdint>

namespace vyx::controls {

// A back above 8388607.5 as a signed number is light; system colours are
// negative and count as dark.
inline bool LightBack(std::uint32_t back) { return static_cast<double>(static_cast<std::int32_t>(back)) > 8388607.5; }

}  // namespace vyx::controls
