// 32-bit pixel pictures whose memory the background generator writes into.
#pragma once

#include <cstdint>

#include "platform/draw/picture.h"

namespace modAlgae {

// A new, all-zero bitmap picture of Width × Height over a Dib (a positive
// Height is bottom-up: the first row in memory is the bottom row; a negative
// one top-down). Nothing when a side is 0, the width is negative, the size
// passes the drawing layer's limit or BitCount is not 32. The picture owns
// the bitmap and frees it with its last reference.
vyx::platform::draw::PicturePtr CreateDIBPicture(std::int32_t Width, std::int32_t Height, std::int32_t BitCount);

}  // namespace modAlgae
