// The value types of the button's properties.
#pragma once

#include <cstdint>
#include <string>

#include "platform/draw/picture.h"
#include "platform/ui/font_object.h"

namespace vyx::controls::button_types {

using Bool = bool;
using Int32 = std::int32_t;
using Byte = std::uint8_t;
using Double = double;
using Text = std::string;
// 0x00BBGGRR, or a system colour with the top bit set.
using Colour = std::uint32_t;
using Font = platform::ui::FontObject;
using Picture = platform::draw::PicturePtr;

}  // namespace vyx::controls::button_types
