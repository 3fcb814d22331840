// Handmade ID3 tags: frames of each version, tags with padding, extended
// header or footer, and a stand-in for the audio after them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tag_fixtures {

inline std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s += static_cast<char>(v);
    return s;
}

inline std::string Synchsafe(std::uint32_t v) {
    return {char((v >> 21) & 0x7F), char((v >> 14) & 0x7F), char((v >> 7) & 0x7F), char(v & 0x7F)};
}
inline std::string BigEndian(std::uint32_t v) {
    return {char((v >> 24) & 0xFF), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

// One frame of a tag of the version (2: three-character IDs).
inline std::string Frame(int version, const std::string& id, const std::string& data, char flags2 = 0) {
    if (version == 2) {
        const auto s = static_cast<std::uint32_t>(data.size());
        return id + std::string{char((s >> 16) & 0xFF), char((s >> 8) & 0xFF), char(s & 0xFF)} + data;
    }
    const auto s = static_cast<std::uint32_t>(data.size());
    return id + (version == 3 ? BigEndian(s) : Synchsafe(s)) + std::string{0, flags2} + data;
}

// A text frame's data: encoding byte 0 and the text.
inline std::string Text(const std::string& s) { return std::string(1, '\0') + s; }

// The APIC data of a picture: encoding, MIME type, type, description, bytes.
inline std::string Apic(const std::string& picture, char type = 3, const std::string& mime = "image/jpeg",
                        char encoding = 0, const std::string& description = std::string(1, '\0')) {
    return std::string(1, encoding) + mime + std::string(1, '\0') + std::string(1, type) + description + picture;
}
inline std::string Pic(const std::string& picture, char type = 3) {
    return std::string(1, '\0') + "JPG" + std::string(1, type) + std::string(1, '\0') + picture;
}

// The tag: header, the frames, `padding` zero bytes, and a footer when asked.
inline std::string Tag(int version, const std::vector<std::string>& frames, std::size_t padding = 0,
                       char flags = 0, bool footer = false) {
    std::string body;
    for (const auto& f : frames) body += f;
    body.append(padding, '\0');
    const auto size = static_cast<std::uint32_t>(body.size());
    if (footer) flags = static_cast<char>(flags | 0x10);
    std::string tag = std::string("ID3") + char(version) + '\0' + flags + Synchsafe(size) + body;
    if (footer) tag += std::string("3DI") + char(version) + '\0' + flags + Synchsafe(size);
    return tag;
}

// A few bytes that stand for MPEG audio.
inline std::string Audio(std::size_t n = 400) {
    std::string a;
    for (std::size_t i = 0; i < n; ++i) a += static_cast<char>(i % 4 == 0 ? 0xFF : (i * 37) & 0x7F);
    return a;
}

}  // namespace tag_fixtures
