/*
 * Turns the raw bytes of ID3 tags into frames and into the fields of an ID3TagInfo. ReadID3v1Tag
 * and ReadID3v2Frames load just the part of the file they need and hand it to the matching Parse
 * function, which works on bytes alone. ParseID3v2Frames only cuts the tag into frames;
 * ApplyTextFrames is a separate second step that decodes the text frames and writes the record. No
 * state is kept between calls.
 */
#include "controls/player/metadata/id3_tags.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

#include "engine/subtitles/text_helpers.h"
#include "platform/files/whole_file.h"
#include "platform/text/codec.h"

namespace vyx::controls::player::id3 {

namespace {

std::uint8_t B(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

// Joins four bytes of seven bits each, high byte first, ignoring the top bits: 00 00 02 01 gives 2
// * 128 + 1 = 257. The caller must make sure that four bytes are there.
std::uint64_t Synchsafe(std::string_view s, std::size_t at) {
    return (std::uint64_t(B(s, at) & 0x7F) << 21) | (std::uint64_t(B(s, at + 1) & 0x7F) << 14) |
           (std::uint64_t(B(s, at + 2) & 0x7F) << 7) | std::uint64_t(B(s, at + 3) & 0x7F);
}
std::uint64_t BigEndian(std::string_view s, std::size_t at) {
    return (std::uint64_t(B(s, at)) << 24) | (std::uint64_t(B(s, at + 1)) << 16) |
           (std::uint64_t(B(s, at + 2)) << 8) | std::uint64_t(B(s, at + 3));
}

std::string Ansi(std::string_view bytes) { return platform::text::DecodeAnsi(bytes); }

std::string TrimBlanks(std::string s) { return std::string(subtitles::TrimBlanks(s)); }

// A field of the ID3v1 block: zero bytes removed wherever they stand.
std::string V1Text(std::string_view field) {
    std::string s;
    for (char c : field)
        if (c != '\0') s += c;
    return TrimBlanks(Ansi(s));
}

// A number the text reads as in whole (VB's conversion of a text).
std::optional<double> Number(std::string_view text) {
    // std::stod accepts a number with other text after it ("12abc" gives 12), so the whole text is
    // tested first; a value out of double's range makes it throw.
    if (!subtitles::IsNumericText(text)) return std::nullopt;
    try {
        return std::stod(std::string(subtitles::TrimBlanks(text)));
    } catch (...) {
        return std::nullopt;
    }
}

// Rounds first and tests the range after: with a limit of 255 the value 255.4 is stored as 255,
// while 255.5 rounds to 256 and is refused. A refused or unreadable text leaves the field as it
// was.
template <typename T>
void SetWhole(T& field, std::string_view text, double low, double high) {
    auto v = Number(text);
    if (!v) return;
    const double r = std::nearbyint(*v);
    if (r < low || r > high) return;
    field = static_cast<T>(r);
}

bool FrameIdByte(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

bool LooksTagged(std::string_view head) {
    if (head.size() >= 3) {
        auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
        if (lower(head[0]) == 'i' && lower(head[1]) == 'd' && head[2] == '3') return true;
    }
    return head.size() >= 5 && B(head, 0) == 0xFF && B(head, 4) == 0x00;
}

bool ParseID3v1Tag(std::string_view file, ID3TagInfo& info) {
    if (file.size() < 128) return false;
    const std::string_view b = file.substr(file.size() - 128);
    if (b.substr(0, 3) != "TAG") return false;
    info.Title = V1Text(b.substr(3, 30));
    info.Artist = V1Text(b.substr(33, 30));
    info.Album = V1Text(b.substr(63, 30));
    // SetWhole leaves its field alone when the text is no number, so without this reset an earlier
    // year would remain.
    info.Year = 0;
    SetWhole(info.Year, Ansi(b.substr(93, 4)), -32768, 32767);
    info.Genre = B(b, 127);
    const std::string_view comment = b.substr(97, 30);
    // A zero in byte 28 of the comment field means that byte 29 holds the track number and the
    // text has 28 bytes; otherwise all 30 bytes are text and the track is 0.
    if (comment[28] == '\0') {
        info.Comment = V1Text(comment.substr(0, 28));
        info.Track = static_cast<std::uint8_t>(comment[29]);
    } else {
        info.Comment = V1Text(comment);
        info.Track = 0;
    }
    return true;
}

bool ReadID3v1Tag(const std::string& path, ID3TagInfo& info) {
    try {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) return false;
        const std::streamoff size = in.tellg();
        if (size < 128) return false;
        std::string tail(128, '\0');
        in.seekg(size - 128);
        in.read(tail.data(), 128);
        if (in.gcount() != 128) return false;
        return ParseID3v1Tag(tail, info);
    } catch (...) {
        return false;
    }
}

std::vector<ID3v2Frame> ParseID3v2Frames(std::string_view file) {
    std::vector<ID3v2Frame> frames;
    if (file.size() <= 20 || file.substr(0, 3) != "ID3") return frames;
    const int major = B(file, 3);
    // The stored size leaves out the ten header bytes: a size of 257 puts the tag's end at 267.
    const std::uint64_t tagEnd = 10 + Synchsafe(file, 6);
    std::uint64_t pos = 10;
    if (B(file, 5) & 0x40) {
        if (file.size() < 16) return frames;
        const std::uint64_t ext = Synchsafe(file, 10);
        pos = 16 + (ext > 6 ? ext - 6 : 0);
    }
    const std::uint64_t end = std::min<std::uint64_t>(tagEnd, file.size());
    while (pos < tagEnd) {
        if (pos + 10 > file.size()) break;  // a header cut off by the end of the file
        const std::string_view h = file.substr(static_cast<std::size_t>(pos), 10);
        // Padding is made of zero bytes, which are no ID characters, so the walk stops there.
        if (!std::all_of(h.begin(), h.begin() + 4, FrameIdByte)) break;
        ID3v2Frame f;
        f.ID = std::string(h.substr(0, 4));
        const std::uint8_t f1 = B(h, 8), f2 = B(h, 9);
        f.TagAlterPreservation = f1 & 0x40;
        f.FileAlterPreservation = f1 & 0x20;
        f.ReadOnly = f1 & 0x10;
        f.Grouping = f2 & 0x40;
        f.Compression = f2 & 0x08;
        f.Encryption = f2 & 0x04;
        f.Unsynchronisation = f2 & 0x02;
        f.DataLengthIndicator = f2 & 0x01;
        // Major version 3 is read with full bytes, the others with seven bits each: 00 00 01 00 is
        // 256 in the first case and 128 in the second.
        const std::uint64_t size = major == 3 ? BigEndian(h, 4) : Synchsafe(h, 4);
        pos += 10;
        const std::uint64_t dataEnd = pos + size;
        const std::uint64_t have = std::min<std::uint64_t>(dataEnd, end);
        std::uint64_t at = pos;
        if (f.Grouping && at < have) f.GroupId = B(file, static_cast<std::size_t>(at++));
        if (f.DataLengthIndicator) {
            if (at + 4 <= have)
                f.DataLength = std::uint32_t(B(file, at)) | std::uint32_t(B(file, at + 1)) << 8 |
                               std::uint32_t(B(file, at + 2)) << 16 | std::uint32_t(B(file, at + 3)) << 24;
            at += 4;
        }
        // A group byte or length bytes come off the front, so Data can be shorter than the frame's
        // size. In a frame cut short, at can lie beyond have; the test keeps the length from
        // wrapping.
        if (at < have) f.Data = std::string(file.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(have - at)));
        frames.push_back(std::move(f));
        if (dataEnd > end) break;  // the frame runs past the tag or the file
        // Even a frame of size 0 has moved pos on by its ten header bytes, so the loop ends.
        pos = dataEnd;
    }
    return frames;
}

std::vector<ID3v2Frame> ReadID3v2Frames(const std::string& path) {
    try {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) return {};
        const std::streamoff size = in.tellg();
        if (size <= 20) return {};
        in.seekg(0);
        std::string bytes(10, '\0');
        in.read(bytes.data(), 10);
        if (in.gcount() != 10 || bytes.compare(0, 3, "ID3") != 0) return {};
        // The tag and nothing of the audio after it.
        const std::uint64_t want =
            std::min<std::uint64_t>({10 + Synchsafe(bytes, 6) + 10, static_cast<std::uint64_t>(size), 1ull << 31});
        bytes.resize(static_cast<std::size_t>(want));
        in.read(bytes.data() + 10, static_cast<std::streamsize>(want - 10));
        // After a short read the rest of the buffer still holds zero bytes; they are cut off so
        // that the parser sees only bytes from the file.
        bytes.resize(10 + static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        return ParseID3v2Frames(bytes);
    } catch (...) {
        return {};
    }
}

std::string DecodeID3Text(std::string_view data) {
    try {
        if (data.size() <= 2) return TrimBlanks(Ansi(data));
        const std::uint8_t enc = B(data, 0);
        if (enc > 3) return TrimBlanks(Ansi(data));
        std::string_view body = data.substr(1);
        if (enc == 0 || enc == 3) return TrimBlanks(Ansi(body));
        bool bigEndian = enc == 2;
        // A byte order mark wins over the encoding byte, even for encoding 2, and is removed so
        // that it does not become part of the text.
        if (body.size() >= 2 && B(body, 0) == 0xFF && B(body, 1) == 0xFE) {
            bigEndian = false;
            body.remove_prefix(2);
        } else if (body.size() >= 2 && B(body, 0) == 0xFE && B(body, 1) == 0xFF) {
            bigEndian = true;
            body.remove_prefix(2);
        }
        body = body.substr(0, body.size() & ~std::size_t(1));
        return TrimBlanks(platform::text::Decode(
            body, bigEndian ? platform::text::CodePage::Utf16BE : platform::text::CodePage::Utf16LE));
    } catch (...) {
        return {};
    }
}

void ApplyTextFrames(const std::vector<ID3v2Frame>& frames, ID3TagInfo& info) {
    // The record is shown as text: neither the encoding byte of a two-byte
    // frame ("5" of a track) nor a frame's terminator belongs to it.
    auto DecodeID3Text = [](std::string_view data) {
        std::string t;
        // The two bytes 03 35 give "5" here, without the encoding byte. For encodings 1 and 2 the
        // one byte left is no whole UTF-16 unit, so the text stays empty.
        if (data.size() == 2 && B(data, 0) <= 3) {
            if (B(data, 0) == 0 || B(data, 0) == 3) t = TrimBlanks(Ansi(data.substr(1)));
        } else {
            t = id3::DecodeID3Text(data);
        }
        while (!t.empty() && t.back() == '\0') t.pop_back();
        return t;
    };
    // Frames are applied in file order, so a repeated one overwrites the earlier. Text fields take
    // even an empty text, while SetWhole keeps the old number when the new one does not convert or
    // fit.
    for (const ID3v2Frame& f : frames) {
        const std::string& id = f.ID;
        if (id == "TIT2") info.Title = DecodeID3Text(f.Data);
        else if (id == "TPE2" || id == "TPE1") info.Artist = DecodeID3Text(f.Data);
        else if (id == "TALB") info.Album = DecodeID3Text(f.Data);
        else if (id == "TYER") SetWhole(info.Year, DecodeID3Text(f.Data), -32768, 32767);
        else if (id == "COMM") info.Comment = DecodeID3Text(f.Data);
        else if (id == "TCON") SetWhole(info.Genre, DecodeID3Text(f.Data), 0, 255);
        else if (id == "TRCK") SetWhole(info.Track, DecodeID3Text(f.Data), 0, 255);
    }
}

}  // namespace vyx::controls::player::id3
