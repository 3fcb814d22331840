#pragma once
// Bitwise raster operations of GDI on 24-bit colour values.
#include <cstdint>

namespace vyx::platform::draw::raster {

// ROP2 mode (1..16) of pen P over destination D.
inline std::uint32_t Rop2(int mode, std::uint32_t p, std::uint32_t d) {
    const unsigned table = static_cast<unsigned>(mode - 1) & 0xF;
    std::uint32_t r = 0;
    if (table & 1) r |= ~p & ~d;
    if (table & 2) r |= ~p & d;
    if (table & 4) r |= p & ~d;
    if (table & 8) r |= p & d;
    return r;
}

// Ternary raster operation: bits 16..23 of rop are the truth table over
// pattern P, source S and destination D (index P*4 + S*2 + D).
inline std::uint32_t Rop3(std::uint32_t rop, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    const unsigned t = (rop >> 16) & 0xFF;
    switch (t) {
        case 0xCC: return s;
        case 0xF0: return p;
        case 0x00: return 0;
        case 0xFF: return 0xFFFFFFFFu;
        case 0x55: return ~d;
        case 0x66: return s ^ d;
        case 0x88: return s & d;
        case 0xEE: return s | d;
        case 0x5A: return p ^ d;
        case 0x33: return ~s;
        default: break;
    }
    std::uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(t & (1u << i))) continue;
        const std::uint32_t pp = (i & 4) ? p : ~p;
        const std::uint32_t ss = (i & 2) ? s : ~s;
        const std::uint32_t dd = (i & 1) ? d : ~d;
        r |= pp & ss & dd;
    }
    return r;
}

inline bool RopUsesSource(std::uint32_t rop) {
    const unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 2) & 0x33) != (t & 0x33);
}
inline bool RopUsesPattern(std::uint32_t rop) {
    const unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}

// Rounded division by 255 for values up to 255 * 255 * 2.
inline std::uint32_t Div255(std::uint32_t x) { return (x + 127) / 255; }

}  // namespace vyx::platform::draw::raster
