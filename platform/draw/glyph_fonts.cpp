#include "platform/draw/glyph_fonts.h"

#include <cstring>
#include <strings.h>

namespace vyx::platform::draw {
namespace {

struct GlyphEntry {
    char ch;
    const char* symbol;  // UTF-8
};

// Characters of the symbol fonts the program draws, and the Unicode symbol
// that stands for each.
constexpr GlyphEntry kWebdings[] = {
    {'3', "\u25C0"},  // left triangle
    {'4', "\u25B6"},  // right triangle (play)
    {'5', "\u25B2"},  // up triangle
    {'6', "\u25BC"},  // down triangle
    {'7', "\u23EA"},  // rewind
    {'8', "\u23E9"},  // fast forward
    {'9', "\u23EE"},  // to start
    {':', "\u23ED"},  // to end
    {';', "\u23F8"},  // pause
    {'<', "\u25A0"},  // stop
    {'=', "\u25CF"},  // record
    {'@', "\u2699"},  // tools
    {'a', "\u2714"},  // tick
    {'i', "\u2139"},  // information
    {'r', "\u2716"},  // cross
    {'s', "\u2753"},  // question
    {'x', "\u2716"},  // cross
    {'L', "\u2315"},  // search
    {'N', "\u2630"},  // list
    {'2', "\u2022"},  // dot
    {'1', "\u25A1"},  // window
    {'0', "\u2212"},  // minimise
};

constexpr GlyphEntry kMarlett[] = {
    {'0', "\u2212"},  // minimise
    {'1', "\u25A1"},  // maximise
    {'2', "\u2750"},  // restore
    {'3', "\u25C0"},  // left triangle
    {'4', "\u25B6"},  // right triangle
    {'5', "\u25B2"},  // up triangle
    {'6', "\u25BC"},  // down triangle
    {'a', "\u2713"},  // tick
    {'b', "\u2022"},  // bullet
    {'h', "\u2022"},  // dot
    {'n', "\u25CF"},  // radio dot
    {'o', "\u25CB"},  // radio ring
    {'r', "\u2715"},  // close cross
    {'s', "?"},       // help
    {'t', "\u25BE"},  // small down triangle
    {'u', "\u25B4"},  // small up triangle
    {'v', "\u2715"},  // small cross
};

template <std::size_t N>
const char* Lookup(const GlyphEntry (&table)[N], char c) {
    for (const auto& e : table)
        if (e.ch == c) return e.symbol;
    return nullptr;
}

bool SameFace(std::string_view a, const char* b) {
    return a.size() == std::strlen(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

}  // namespace

bool IsGlyphFont(std::string_view faceName) { return SameFace(faceName, "Webdings") || SameFace(faceName, "Marlett"); }

std::string MapGlyphText(std::string_view faceName, std::string_view text) {
    const bool webdings = SameFace(faceName, "Webdings");
    if (!webdings && !SameFace(faceName, "Marlett")) return std::string(text);
    std::string out;
    for (char c : text) {
        const char* sym = webdings ? Lookup(kWebdings, c) : Lookup(kMarlett, c);
        if (sym)
            out += sym;
        else
            out += c;
    }
    return out;
}

}  // namespace vyx::platform::draw
