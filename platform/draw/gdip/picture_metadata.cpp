/*
 * Reads the stored dots per inch out of encoded picture bytes and edits headers or segments in
 * those bytes, without decoding pixels. ReadResolution picks a format reader by signature, and
 * each reader gives an empty optional when it finds no usable value. The JPEG functions share one
 * segment walk, whose callback gets offsets into the caller's bytes and decides when to stop. BMP
 * headers hold pixels per metre, so reading and patching them convert with the same constant.
 */
#include "platform/draw/gdip/picture_metadata.h"

#include <cmath>
#include <algorithm>
#include <cstring>

namespace vyx::platform::draw::meta {
namespace {

// Bytes are widened to unsigned before the shift, so a top byte of 0x80 or more cannot run into
// the sign bit of an int. The caller must make sure that four bytes are readable.
std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint16_t Be16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
void PutLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

constexpr double kMetersPerInch = 0.0254;

// Calls visit(at, marker, length) for each segment of a JPEG after its start
// marker, up to the image data or the end marker: `at` is the offset of the
// segment's 0xFF, `length` its length field (which counts itself). The walk
// also ends at a byte that starts no segment, or when visit returns false.
// False when a length runs past the end of the bytes.
template <typename Visit>
bool WalkJpegSegments(std::span<const std::uint8_t> b, Visit&& visit) {
    std::size_t i = 2;
    while (i + 4 <= b.size() && b[i] == 0xFF) {
        const std::uint8_t marker = b[i + 1];
        // After 0xDA comes compressed scan data, which is not made of length-prefixed segments, so
        // the walk cannot step through it.
        if (marker == 0xD9 || marker == 0xDA) break;
        const std::size_t len = Be16(&b[i + 2]);
        // The length field covers its own two bytes, so a value below 2 is malformed. Once this
        // test passes, visit may read up to at + 2 + length.
        if (len < 2 || i + 2 + len > b.size()) return false;
        if (!visit(i, marker, len)) break;
        // The length leaves out the two marker bytes: a segment at 2 with length 16 is followed by
        // one at 20.
        i += 2 + len;
    }
    return true;
}

bool IsExifSegment(std::span<const std::uint8_t> b, std::size_t at, std::uint8_t marker, std::size_t len) {
    // Eight is the two length bytes plus the six signature bytes, so the comparison stays inside
    // the segment.
    return marker == 0xE1 && len >= 8 && std::memcmp(&b[at + 4], "Exif\0\0", 6) == 0;
}

std::optional<std::pair<float, float>> JpegResolution(std::span<const std::uint8_t> b) {
    std::optional<std::pair<float, float>> found;
    WalkJpegSegments(b, [&](std::size_t i, std::uint8_t marker, std::size_t len) {
        // A length of 14 puts the segment's end at i + 16 or later, which covers the last density
        // byte at i + 15.
        if (!(marker == 0xE0 && len >= 14 && std::memcmp(&b[i + 4], "JFIF\0", 5) == 0)) return true;
        const std::uint8_t units = b[i + 11];
        const float x = Be16(&b[i + 12]), y = Be16(&b[i + 14]);
        if (units == 1) found = std::make_pair(x, y);
        // Dots per centimetre become dots per inch: 100 gives 254. With any unit other than 1 or 2
        // the result stays empty, and the walk still ends at this first JFIF segment.
        if (units == 2) found = std::make_pair(x * 2.54f, y * 2.54f);
        return false;
    });
    return found;
}

std::optional<std::pair<float, float>> PngResolution(std::span<const std::uint8_t> b) {
    std::size_t i = 8;
    while (i + 12 <= b.size()) {
        const std::uint32_t len = Be32(&b[i]);
        // The loop condition keeps the subtraction from wrapping, and comparing this way avoids
        // adding an untested 32-bit length to the offset.
        if (len > b.size() - i - 12) break;
        if (std::memcmp(&b[i + 4], "pHYs", 4) == 0 && len >= 9) {
            const std::uint32_t x = Be32(&b[i + 8]), y = Be32(&b[i + 12]);
            if (b[i + 16] != 1) return std::nullopt;
            // Pixels per metre become dots per inch with two decimals: 3780 gives 96.012, returned
            // as 96.01.
            return std::make_pair(static_cast<float>(std::round(x * kMetersPerInch * 100) / 100),
                                  static_cast<float>(std::round(y * kMetersPerInch * 100) / 100));
        }
        // In a PNG, pHYs comes before the image data, so there is nothing to find past the first
        // IDAT.
        if (std::memcmp(&b[i + 4], "IDAT", 4) == 0) break;
        // The 12 bytes are the chunk's length, type and checksum, four each.
        i += 12 + len;
    }
    return std::nullopt;
}

std::optional<std::pair<float, float>> TiffResolution(std::span<const std::uint8_t> b) {
    if (b.size() < 8) return std::nullopt;
    const bool le = b[0] == 'I';
    auto u16 = [&](std::size_t o) -> std::uint32_t {
        // A read outside the buffer gives 0 instead of failing, so a bad directory offset looks
        // like a directory with no entries.
        if (o + 2 > b.size()) return 0;
        return le ? (b[o] | (b[o + 1] << 8)) : Be16(&b[o]);
    };
    auto u32 = [&](std::size_t o) -> std::uint32_t {
        if (o + 4 > b.size()) return 0;
        return le ? Le32(&b[o]) : Be32(&b[o]);
    };
    const std::size_t ifd = u32(4);
    const std::uint32_t n = u16(ifd);
    float x = 0, y = 0;
    // Inches are assumed when the directory has no tag 296.
    int unit = 2;
    for (std::uint32_t k = 0; k < n && k < 512; ++k) {
        const std::size_t e = ifd + 2 + k * 12;
        if (e + 12 > b.size()) break;
        const std::uint32_t tag = u16(e), type = u16(e + 2);
        if ((tag == 282 || tag == 283) && type == 5) {
            // A rational does not fit in the entry's four value bytes, so these hold the offset of
            // the numerator, with the denominator right after it.
            const std::size_t off = u32(e + 8);
            const std::uint32_t num = u32(off), den = u32(off + 4);
            const float v = den ? static_cast<float>(num) / static_cast<float>(den) : 0.0f;
            (tag == 282 ? x : y) = v;
        } else if (tag == 296) {
            unit = static_cast<int>(u16(e + 8));
        }
    }
    // A missing tag, a zero denominator and an offset outside the buffer all leave 0 and end here.
    if (x <= 0 || y <= 0) return std::nullopt;
    if (unit == 3) return std::make_pair(x * 2.54f, y * 2.54f);
    return std::make_pair(x, y);
}

std::optional<std::pair<float, float>> BmpResolution(std::span<const std::uint8_t> b) {
    if (b.size() < 46) return std::nullopt;
    const std::uint32_t x = Le32(&b[38]), y = Le32(&b[42]);
    if (x == 0 || y == 0) return std::nullopt;
    // Rounds to whole dots per inch, so 3780 pixels per metre reads as 96.
    return std::make_pair(static_cast<float>(std::round(x * kMetersPerInch)), static_cast<float>(std::round(y * kMetersPerInch)));
}

}  // namespace

std::optional<std::pair<float, float>> ReadResolution(std::span<const std::uint8_t> b) {
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) return JpegResolution(b);
    if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG", 4) == 0) return PngResolution(b);
    if (b.size() >= 4 && (std::memcmp(b.data(), "II*\0", 4) == 0 || std::memcmp(b.data(), "MM\0*", 4) == 0))
        return TiffResolution(b);
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return BmpResolution(b);
    return std::nullopt;
}

std::vector<std::uint8_t> ExtractExifSegment(std::span<const std::uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return {};
    std::vector<std::uint8_t> segment;
    WalkJpegSegments(b, [&](std::size_t i, std::uint8_t marker, std::size_t len) {
        if (!IsExifSegment(b, i, marker, len)) return true;
        // Copies the marker as well as the payload, so the result has the leading 0xFF 0xE1 that
        // InsertExifSegment asks for.
        segment.assign(b.begin() + static_cast<long>(i), b.begin() + static_cast<long>(i + 2 + len));
        return false;
    });
    return segment;
}

bool InsertExifSegment(std::vector<std::uint8_t>& jpeg, std::span<const std::uint8_t> seg) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return false;
    if (seg.size() < 4 || seg[0] != 0xFF || seg[1] != 0xE1) return false;
    // Drop every existing EXIF segment, then insert after SOI and APP0.
    for (;;) {
        std::optional<std::pair<std::size_t, std::size_t>> exif;  // offset, bytes
        const bool whole = WalkJpegSegments(jpeg, [&](std::size_t i, std::uint8_t marker, std::size_t len) {
            if (IsExifSegment(jpeg, i, marker, len)) exif = std::make_pair(i, 2 + len);
            // Stops at the first match: erasing it moves everything behind it, so the outer loop
            // walks again from the start with fresh offsets.
            return !exif;
        });
        if (!whole) return false;
        if (!exif) break;
        jpeg.erase(jpeg.begin() + static_cast<long>(exif->first),
                   jpeg.begin() + static_cast<long>(exif->first + exif->second));
    }
    // Without an APP0 segment the new one goes directly behind the two-byte start marker. With
    // several, it goes behind the last one.
    std::size_t insertAt = 2;
    WalkJpegSegments(jpeg, [&](std::size_t i, std::uint8_t marker, std::size_t len) {
        if (marker == 0xE0) insertAt = i + 2 + len;
        return true;
    });
    jpeg.insert(jpeg.begin() + static_cast<long>(insertAt), seg.begin(), seg.end());
    return true;
}

bool PatchBmpResolution(std::vector<std::uint8_t>& bmp, float dpiX, float dpiY) {
    if (bmp.size() < 46 || bmp[0] != 'B' || bmp[1] != 'M') return false;
    // 96 dpi is stored as 3780 (3779.53 rounded), which BmpResolution turns back into 96.
    PutLe32(&bmp[38], static_cast<std::uint32_t>(std::lround(dpiX / kMetersPerInch)));
    PutLe32(&bmp[42], static_cast<std::uint32_t>(std::lround(dpiY / kMetersPerInch)));
    return true;
}

bool ZeroBmpRowPadding(std::vector<std::uint8_t>& bmp) {
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M' || Le32(&bmp[30]) != 0) return false;
    const std::uint64_t offset = Le32(&bmp[10]);
    const std::int64_t width = static_cast<std::int32_t>(Le32(&bmp[18]));
    const std::int64_t height = static_cast<std::int32_t>(Le32(&bmp[22]));
    const std::uint64_t bits = static_cast<std::uint64_t>(bmp[28]) | (static_cast<std::uint64_t>(bmp[29]) << 8);
    if (width <= 0 || height == 0 || bits == 0) return false;
    // A row of 5 pixels at 24 bits uses 15 bytes and has a stride of 16, so one byte per row is
    // cleared. At 32 bits both are equal and the loop does not run.
    const std::uint64_t used = (static_cast<std::uint64_t>(width) * bits + 7) / 8;
    const std::uint64_t stride = (used + 3) & ~std::uint64_t{3};
    // A negative height marks a top-down bitmap; only the number of rows matters here, as the
    // padding sits at the end of each row either way.
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    for (std::uint64_t r = 0; r < rows && used < stride; ++r) {
        const std::uint64_t from = offset + r * stride + used, to = offset + (r + 1) * stride;
        // Rows that the buffer does not hold in full are left alone, and the call still returns
        // true.
        if (to > bmp.size()) break;
        std::fill(bmp.begin() + static_cast<long>(from), bmp.begin() + static_cast<long>(to), std::uint8_t{0});
    }
    return true;
}

}  // namespace vyx::platform::draw::meta
