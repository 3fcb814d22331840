/*
 * Compresses 32-bit pixels to JPEG in memory, asking a callback for one row at a time. The
 * overload for a contiguous array wraps it in such a callback and calls the other, which checks
 * the size, adjusts quality and resolution and copies the result out. Compress alone talks to
 * libjpeg and turns its errors into false by a long jump.
 */
#include "platform/draw/gdip/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <bit>

#include <jpeglib.h>

namespace vyx::platform::draw::codec {

namespace {

// libjpeg reports errors by calling error_exit, which must not return.
struct ErrorJump {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// The cast holds because mgr is the first member of ErrorJump, so both share one address.
void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }
void NoMessage(j_common_ptr) {}

// Only plain data lives in this frame, so the jump out of libjpeg skips no
// destructor (the row source is the caller's). The buffer is libjpeg's (malloc).
bool Compress(int width, int height, const JpegRowSource& rowAt, int quality, bool withDpi, int dpiX, int dpiY,
              unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct c;
    ErrorJump err;
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnError;
    err.mgr.output_message = NoMessage;
    // Set before the first libjpeg call that can fail; an error in a later call lands here with a
    // nonzero value.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        return false;
    }
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, buffer, size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    // jpeg_set_defaults derives the file's colour space from the input space, so that is set
    // first. The change after it affects only how the input rows are read.
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    // The pixels are read as they lie in memory: blue, green, red and the
    // unused byte on a little-endian machine.
    c.in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    c.input_components = 4;
    jpeg_set_quality(&c, quality, TRUE);
    if (withDpi) {
        // Unit 1 means dots per inch. The density must be set before compression starts, as it
        // goes into the header.
        c.density_unit = 1;
        c.X_density = static_cast<UINT16>(dpiX);
        c.Y_density = static_cast<UINT16>(dpiY);
    }
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // jpeg_write_scanlines advances next_scanline, so rows are requested once each from the
        // top. A null row abandons the picture.
        const std::uint32_t* pixels = rowAt(static_cast<int>(c.next_scanline));
        if (!pixels) {
            jpeg_destroy_compress(&c);
            return false;
        }
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<std::uint32_t*>(pixels));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return true;
}

}  // namespace

bool WriteJpeg(int width, int height, const std::uint32_t* argb, int quality, std::optional<std::pair<int, int>> dpi,
               std::vector<std::uint8_t>& out) {
    out.clear();
    if (!argb) return false;
    const JpegRowSource rows = [argb, width](int y) { return argb + static_cast<std::size_t>(y) * width; };
    return WriteJpeg(width, height, rows, quality, dpi, out);
}

bool WriteJpeg(int width, int height, const JpegRowSource& rowAt, int quality, std::optional<std::pair<int, int>> dpi,
               std::vector<std::uint8_t>& out) {
    out.clear();
    if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION || !rowAt) return false;
    if (quality < 0) quality = 0;
    if (quality > 100) quality = 100;
    // The header fields have 16 bits: 70000 would be stored as 4464. An unfit pair is dropped
    // whole and the picture is written without it.
    if (dpi && (dpi->first < 0 || dpi->first > 65535 || dpi->second < 0 || dpi->second > 65535)) dpi.reset();
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = Compress(width, height, rowAt, quality, dpi.has_value(), dpi ? dpi->first : 0,
                             dpi ? dpi->second : 0, &buffer, &size);
    if (ok && buffer && size > 0) out.assign(buffer, buffer + size);
    std::free(buffer);
    return ok && !out.empty();
}

}  // namespace vyx::platform::draw::codec
