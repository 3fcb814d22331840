// Value types of the engine's properties, as the settings table names them.
#pragma once

#include <cstdint>
#include <string>

namespace vyx::engine::prop {

using Text = std::string;
using Long = std::int32_t;
using Int = std::int16_t;
using Single = float;
using Bool = bool;

}  // namespace vyx::engine::prop
