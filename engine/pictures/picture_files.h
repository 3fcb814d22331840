// Writing picture files for screenshots and conversions: the encoder found
// by MIME type (case-insensitive, as the encoder list is searched), and a
// write that never leaves a half-written file under the final name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/draw/dib.h"
#include "platform/draw/gdip/gdip_bitmap.h"

namespace vyx::engine::pictures {

// The MIME type of the first encoder that matches, ignoring case; "" when none.
std::string FindEncoder(std::string_view mimeType);

// Encodes the bitmap and writes it through a temporary file in the target's
// folder that is renamed into place. False when no encoder matches, encoding
// fails or the folder cannot be written; the target is then untouched.
bool SavePicture(const platform::draw::gdip::Bitmap& bitmap, const std::string& path, std::string_view mimeType,
                 const platform::draw::gdip::EncoderParameters& params);

// The encoder of a screenshot's format word. Words compare exactly: "JPG" is
// no JPEG word and writes a BMP; TIFF is written uncompressed in 24 bits.
struct EncoderChoice {
    std::string mime;
    platform::draw::gdip::EncoderParameters params;
};
EncoderChoice ScreenshotEncoder(const std::string& format, std::int32_t quality);

// SavePicture of a GDI+ bitmap made from `picture` (Bitmap::FromDib), the
// same bytes; an opaque picture goes to JPEG straight from its rows,
// without the bitmap's two copies of the pixels.
bool SaveDibPicture(const platform::draw::Dib& picture, const std::string& path, const EncoderChoice& encoder);

// The "gif_t" copy: a palette (of at most 256 entries) in which opaque white
// is transparent; nullptr when the palette is larger. A picture without a
// palette comes back as a plain copy.
std::unique_ptr<platform::draw::gdip::Bitmap> WhiteTransparentCopy(const platform::draw::gdip::Bitmap& picture);

}  // namespace vyx::engine::pictures
