/*
 * Wraps a new 32-bit bitmap as a picture and turns each failure, whether thrown or returned, into
 * a null pointer for the caller.
 */
#include "theme/dib_picture.h"

namespace modAlgae {

vyx::platform::draw::PicturePtr CreateDIBPicture(std::int32_t Width, std::int32_t Height, std::int32_t BitCount) {
    try {
        if (BitCount != 32) return nullptr;
        auto dib = vyx::platform::draw::Dib::Create(Width, Height);
        if (!dib || dib->Handle() == 0) return nullptr;
        return vyx::platform::draw::Picture::FromDib(std::move(dib));
    } catch (...) {
        return nullptr;
    }
}

}  // namespace modAlgae
