/*
 * Finds, counts, cuts out and adds picture frames in an ID3v2 tag at the start of a file held in
 * memory. OpenTag reads the header into a view, WalkPictures steps from frame to frame over it,
 * and FindPictureFrame decodes the chosen one. Removal and insertion take their offsets from that
 * result, join the pieces into a new string, then rewrite the header's size and the footer's copy
 * of it. Positions inside the walk are 10 less than file offsets, and results are turned back into
 * file offsets.
 */
#include "controls/player/metadata/album_art.h"

#include <algorithm>

namespace vyx::controls::player::album_art {

namespace {

// The tag as the walkers see it: byte p of the buffer is file byte p + 10;
// bytes outside the tag or the file read as 0.
struct TagView {
    // Not owned: the viewed string must stay alive and unchanged while the view is used.
    std::string_view file;
    std::uint64_t length = 0;       // the tag's whole length (TagLength)
    std::uint64_t contentEnd = 0;   // 10 + the header's size: where the frames end
    int version = 0;
    std::uint8_t flags = 0;

    std::uint8_t At(std::uint64_t p) const {
        const std::uint64_t f = p + 10;
        if (p + 10 >= length || f >= file.size()) return 0;
        return static_cast<std::uint8_t>(file[static_cast<std::size_t>(f)]);
    }
    // The buffer positions that can hold anything but zeros.
    std::uint64_t Filled() const {
        // Bounds the walk by the real file too, so a header that claims far more than the file
        // holds does not send it through a long run of zeros.
        const std::uint64_t inFile = file.size() > 10 ? file.size() - 10 : 0;
        return std::min<std::uint64_t>(length > 10 ? length - 10 : 0, inFile);
    }
};

std::optional<TagView> OpenTag(std::string_view file) {
    TagView t;
    t.file = file;
    t.length = TagLength(file, t.version);
    if (t.length == 0) return std::nullopt;
    std::uint8_t size[4];
    for (int i = 0; i < 4; ++i) size[i] = static_cast<std::uint8_t>(file[6 + i]);
    // Unlike length, this leaves out a footer, so it is the limit for frames and the base for new
    // sizes.
    t.contentEnd = 10 + std::uint64_t(DecodeSizeBytes(size, true));
    t.flags = static_cast<std::uint8_t>(file[5]);
    return t;
}

struct FrameRef {
    std::uint64_t pos = 0;   // buffer position of the header
    std::uint64_t size = 0;  // data size
};

// Calls visit(ref) for every picture frame until it returns false.
template <class Visit>
void WalkPictures(const TagView& t, Visit&& visit) {
    const std::uint64_t limit = t.Filled();
    std::uint64_t p = 0;
    if (t.version <= 2) {
        while (p + 7 < t.length && p < limit) {
            const std::uint64_t s = (std::uint64_t(t.At(p + 3)) << 16) | (std::uint64_t(t.At(p + 4)) << 8) | t.At(p + 5);
            if (t.At(p) == 'P' && t.At(p + 1) == 'I' && t.At(p + 2) == 'C' && !visit(FrameRef{p, s})) return;
            // The header's 6 bytes are added even when the size is 0, so the walk moves on through
            // zero padding and comes to an end.
            p += s + 6;
        }
    } else {
        while (p + 11 < t.length && p < limit) {
            const std::uint8_t b[4] = {t.At(p + 4), t.At(p + 5), t.At(p + 6), t.At(p + 7)};
            // Version 3 sizes are plain and later ones synchsafe: the bytes 00 00 01 00 mean 256
            // in version 3 but 128 in version 4.
            const std::uint64_t s = DecodeSizeBytes(b, t.version != 3);
            if (t.At(p) == 'A' && t.At(p + 1) == 'P' && t.At(p + 2) == 'I' && t.At(p + 3) == 'C' &&
                !visit(FrameRef{p, s}))
                return;
            p += s + 10;
        }
    }
}

// Where the picture bytes start after a description at `from` that ends as
// its encoding says: 0 and 3 at the first zero byte, 1 and 2 at a zero pair
// aligned to its start. `end` when there is no end.
std::uint64_t AfterDescription(const TagView& t, std::uint64_t from, std::uint64_t end, std::uint8_t encoding) {
    if (encoding == 1 || encoding == 2) {
        // Steps of two keep to whole 16-bit characters: in 41 00 00 01 the two middle zeros belong
        // to different characters and do not end the text.
        for (std::uint64_t q = from; q + 1 < end; q += 2)
            if (t.At(q) == 0 && t.At(q + 1) == 0) return q + 2;
        return end;
    }
    for (std::uint64_t q = from; q < end; ++q)
        if (t.At(q) == 0) return q + 1;
    return end;
}

// The picture type's position and the picture's start of APIC data at `d`.
struct ApicLayout {
    std::uint64_t typeAt = 0, pictureAt = 0;
};
ApicLayout LayApic(const TagView& t, std::uint64_t d, std::uint64_t end) {
    const std::uint8_t encoding = t.At(d);
    std::uint64_t q = d + 1;
    while (q < end && t.At(q) != 0) ++q;  // the MIME type ends at a zero byte
    ApicLayout l;
    // q stands on the zero that ends the MIME type, so the type byte follows it and the
    // description starts one further. Without that zero typeAt lands past the end, which the
    // caller checks, while pictureAt is held to the end.
    l.typeAt = q + 1;
    l.pictureAt = std::min(AfterDescription(t, q + 2, end, encoding), end);
    return l;
}

// Picture bytes with every 0xFF 0x00 pair read as 0xFF.
std::string Resynchronise(const TagView& t, std::uint64_t from, std::uint64_t end) {
    std::string out;
    out.reserve(static_cast<std::size_t>(end > from ? end - from : 0));
    for (std::uint64_t q = from; q < end; ++q) {
        const std::uint8_t b = t.At(q);
        out += static_cast<char>(b);
        // Skips just one zero per 0xFF, so FF 00 00 becomes FF 00. A 0xFF in the last place stays
        // as it is.
        if (b == 0xFF && q + 1 < end && t.At(q + 1) == 0) ++q;
    }
    return out;
}

std::string Bytes(const TagView& t, std::uint64_t from, std::uint64_t end) {
    std::string out;
    for (std::uint64_t q = from; q < end; ++q) out += static_cast<char>(t.At(q));
    return out;
}

void PutSize(std::string& file, std::size_t at, std::uint64_t value) {
    std::uint8_t b[4];
    // Written synchsafe whatever the tag's version, as the tag header needs; the value must be
    // below 2^28 or its upper bits are lost.
    EncodeSizeBytes(static_cast<std::uint32_t>(value), true, b);
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(b[i]);
}

// After a change of the header's size to `newSize`: a v4 footer, now at
// 10 + newSize, gets the same size.
void FixFooter(std::string& file, const TagView& t, std::uint64_t newSize) {
    // Version and flags come from the view taken before the edit, which still holds because an
    // edit changes neither. The "3DI" check keeps other data from being overwritten when no footer
    // stands there.
    if (t.version < 4 || !(t.flags & 0x10)) return;
    const std::uint64_t at = 10 + newSize;
    if (at + 10 <= file.size() && file.compare(static_cast<std::size_t>(at), 3, "3DI") == 0)
        PutSize(file, static_cast<std::size_t>(at + 6), newSize);
}

}  // namespace

// The bytes 00 00 02 01 give 257 when synchsafe and 513 when plain. One byte of 0x80 or more makes
// a synchsafe request fall back to the plain reading, so 00 00 01 80 gives 384.
std::uint32_t DecodeSizeBytes(const std::uint8_t b[4], bool synchsafe) {
    if (synchsafe && b[0] < 0x80 && b[1] < 0x80 && b[2] < 0x80 && b[3] < 0x80)
        return (std::uint32_t(b[0]) << 21) | (std::uint32_t(b[1]) << 14) | (std::uint32_t(b[2]) << 7) | b[3];
    if (b[0] >= 0x80) return 0;
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

void EncodeSizeBytes(std::uint32_t v, bool synchsafe, std::uint8_t out[4]) {
    if (synchsafe) {
        out[0] = (v >> 21) & 0x7F, out[1] = (v >> 14) & 0x7F, out[2] = (v >> 7) & 0x7F, out[3] = v & 0x7F;
    } else {
        out[0] = (v >> 24) & 0xFF, out[1] = (v >> 16) & 0xFF, out[2] = (v >> 8) & 0xFF, out[3] = v & 0xFF;
    }
}

std::uint64_t TagLength(std::string_view head, int& version) {
    if (head.size() < 10) {
        version = head.size() > 3 ? static_cast<std::uint8_t>(head[3]) : 0;
        return 0;
    }
    version = static_cast<std::uint8_t>(head[3]);
    if (head.substr(0, 3) != "ID3") return 0;
    std::uint8_t b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(head[6 + i]);
    std::uint64_t length = std::uint64_t(DecodeSizeBytes(b, true)) + 10;
    // The size in the header counts neither the header nor the footer, so a footer adds 10 more.
    if (version >= 4 && (static_cast<std::uint8_t>(head[5]) & 0x10)) length += 10;
    return length;
}

std::int32_t CountPictureFrames(std::string_view file) {
    auto t = OpenTag(file);
    if (!t) return 0;
    std::int32_t n = 0;
    // The visitor returns false at the largest 32-bit count, which ends the walk before n can
    // overflow.
    WalkPictures(*t, [&](const FrameRef&) { return ++n < 0x7FFFFFFF; });
    return n;
}

PictureFrame FindPictureFrame(std::string_view file, std::int32_t index, int& version) {
    PictureFrame f;
    auto t = OpenTag(file);
    // Set before the index is checked, so the caller learns the version even when no frame is
    // found.
    version = t ? t->version : (file.size() > 3 ? static_cast<std::uint8_t>(file[3]) : 0);
    if (!t || index < 1) return f;
    std::int32_t n = 0;
    FrameRef chosen;
    WalkPictures(*t, [&](const FrameRef& r) {
        if (++n < index) return true;
        chosen = r;
        f.found = true;
        return false;
    });
    if (!f.found) return f;
    const std::uint64_t p = chosen.pos, s = chosen.size;
    const std::uint64_t header = t->version <= 2 ? 6 : 10;
    f.frameOffset = p + 10;
    f.frameSize = s + header;
    // Measured against contentEnd, so a frame reaching into the footer does not count as inside.
    // The editing functions rely on this before they cut or insert.
    f.insideTag = f.frameOffset + f.frameSize <= t->contentEnd && f.frameOffset + f.frameSize <= file.size();
    const std::uint64_t d = p + header, end = std::min(d + s, t->length);
    f.dataLength = static_cast<std::uint32_t>(std::min<std::uint64_t>(s, 0xFFFFFFFFu));
    if (t->version <= 2) {
        // Version 2 data holds the encoding at p + 6, a three-letter format, the type at p + 10
        // and then the description.
        f.pictureType = t->At(p + 10);
        f.typeRead = true;
        const std::uint64_t start = std::min(AfterDescription(*t, p + 11, end, t->At(d)), end);
        f.pictureBytes = Bytes(*t, start, end);
        return f;
    }
    // A version 4 frame may open with a data length (its flag, or a length
    // that matches the picture once unsynchronisation is undone).
    bool lengthFirst = false, unsynchronised = false;
    std::uint32_t declared = 0;
    if (t->version == 4 && s >= 4) {
        const std::uint8_t b[4] = {t->At(d), t->At(d + 1), t->At(d + 2), t->At(d + 3)};
        declared = DecodeSizeBytes(b, true);
        const std::uint8_t flags2 = t->At(p + 9);
        // With the flag set the length is taken as given, and the zero bytes are undone if either
        // the frame or the whole tag is marked unsynchronised.
        if (flags2 & 0x01) {
            lengthFirst = true;
            unsynchronised = (flags2 & 0x02) || (t->flags & 0x80);
        } else if (declared < s) {
            const ApicLayout l = LayApic(*t, d + 4, end);
            // The declared length counts what follows its own 4 bytes, so the fields before the
            // picture are taken off: 5014 declared with the picture 18 bytes into the data leaves
            // 5000. The length is accepted only if the picture has exactly that many bytes once
            // resynchronised. Signed arithmetic lets a picture start beyond the declared length
            // come out negative and be refused.
            const std::int64_t expected = std::int64_t(declared) + 4 - std::int64_t(l.pictureAt - d);
            if (expected >= 0 && std::int64_t(Resynchronise(*t, l.pictureAt, end).size()) == expected) {
                lengthFirst = unsynchronised = true;
            }
        }
    }
    const ApicLayout l = LayApic(*t, lengthFirst ? d + 4 : d, end);
    f.pictureType = t->At(l.typeAt);
    // False when the MIME type ran to the end of the data; pictureType then holds no real type.
    f.typeRead = l.typeAt < end;
    if (lengthFirst) f.dataLength = declared;
    f.pictureBytes = unsynchronised ? Resynchronise(*t, l.pictureAt, end) : Bytes(*t, l.pictureAt, end);
    return f;
}

std::optional<std::string> RemovePictureFrame(std::string_view file, std::int32_t index) {
    auto t = OpenTag(file);
    if (!t) return std::nullopt;
    int version = 0;
    const PictureFrame f = FindPictureFrame(file, index, version);
    // A frame inside the tag ends by contentEnd and by the file's end, so the substr calls below
    // stay in range and the size subtraction cannot wrap.
    if (!f.found || !f.insideTag) return std::nullopt;
    std::string out;
    out.reserve(file.size() - static_cast<std::size_t>(f.frameSize));
    out.append(file.substr(0, static_cast<std::size_t>(f.frameOffset)));
    out.append(file.substr(static_cast<std::size_t>(f.frameOffset + f.frameSize)));
    // With contentEnd at 2010 and a frame of 510 bytes, the header's size goes from 2000 to 1500.
    const std::uint64_t newSize = t->contentEnd - 10 - f.frameSize;
    PutSize(out, 6, newSize);
    FixFooter(out, *t, newSize);
    return out;
}

std::string BuildPictureFrame(int version, std::string_view jpeg, std::int32_t pictureType) {
    const char type = static_cast<char>(pictureType >= 0 && pictureType <= 20 ? pictureType : 3);
    const std::uint64_t n = jpeg.size();
    std::string f;
    if (version <= 2) {
        // The 6 bytes before the picture are the encoding, "JPG", the type and the zero of an
        // empty description; the frame's own header is not counted.
        const std::uint64_t s = n + 6;
        f = "PIC";
        f += static_cast<char>((s >> 16) & 0xFF);
        f += static_cast<char>((s >> 8) & 0xFF);
        f += static_cast<char>(s & 0xFF);
        f += '\0';
        f += "JPG";
        f += type;
        f += '\0';
    } else {
        std::uint8_t b[4];
        // Encoding, "image/jpeg" with its zero, type and empty description make 14 bytes. A
        // picture of 5000 bytes gives 5014, stored as 00 00 13 96 in version 3 and 00 00 27 16 in
        // version 4.
        EncodeSizeBytes(static_cast<std::uint32_t>(n + 14), version != 3, b);
        f = "APIC";
        f.append(reinterpret_cast<const char*>(b), 4);
        f.append(2, '\0');
        f += '\0';
        f += "image/jpeg";
        f += '\0';
        f += type;
        f += '\0';
    }
    f.append(jpeg);
    return f;
}

std::optional<std::string> InsertPictureFrame(std::string_view file, std::int32_t index, std::string_view jpeg,
                                              std::int32_t pictureType) {
    std::string work;
    int version = 0;
    if (TagLength(file, version) == 0) {
        // The explicit length is needed because the literal contains zero bytes, at which a plain
        // C string would end.
        work.assign("ID3\x03\0\0\0\0\0\0", 10);
        work.append(file);
    } else {
        work.assign(file);
    }
    // The view points into work, so work must not change from here on; the result is built in a
    // separate string.
    auto t = OpenTag(work);
    if (!t) return std::nullopt;
    const PictureFrame f = FindPictureFrame(work, index, version);
    if (f.found && !f.insideTag) return std::nullopt;
    if (t->contentEnd > work.size()) return std::nullopt;  // a tag the file does not hold
    // An index with no frame, such as 0, puts the new picture first in the tag, ahead of the
    // existing frames.
    const std::uint64_t at = f.found ? f.frameOffset + f.frameSize : 10;
    const std::string frame = BuildPictureFrame(t->version, jpeg, pictureType);
    const std::uint64_t newSize = t->contentEnd - 10 + frame.size();
    // Four bytes of 7 bits hold at most 2^28 - 1, so a larger tag is refused before anything is
    // built.
    if (newSize >= (1u << 28)) return std::nullopt;  // beyond what the size bytes hold
    std::string out;
    out.reserve(work.size() + frame.size());
    out.append(work, 0, static_cast<std::size_t>(at));
    out.append(frame);
    out.append(work, static_cast<std::size_t>(at), std::string::npos);
    PutSize(out, 6, newSize);
    FixFooter(out, *t, newSize);
    return out;
}

}  // namespace vyx::controls::player::album_art
