#pragma once
// GDI logical fonts, served by Pango over fontconfig.
#include <string>
#include <string_view>
#include <vector>

namespace vyx::platform::draw {

namespace font_weight {
constexpr int DontCare = 0, Normal = 400, Bold = 700;
}
namespace font_quality {
constexpr int Default = 0, Draft = 1, Proof = 2, NonAntialiased = 3, Antialiased = 4, ClearType = 5;
}
constexpr int kSymbolCharset = 2;

// LOGFONT fields the code uses. A negative height is the character height
// (em size) in pixels, a positive one the cell height (ascent + descent).
struct LogFont {
    int height = 0;
    int width = 0;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int weight = font_weight::Normal;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 0;
    int quality = font_quality::Default;
    std::string faceName;
    friend bool operator==(const LogFont&, const LogFont&) = default;
};

class Font {
public:
    Font();  // the default GUI font
    explicit Font(LogFont log) : log_(std::move(log)) {}
    // A font of a point size at 96 dpi (height = -MulDiv(points, 96, 72)).
    static Font FromPoints(std::string face, double points, bool bold = false, bool italic = false,
                           bool underline = false, bool strikeOut = false);
    static Font DefaultGui();
    const LogFont& Log() const { return log_; }
    friend bool operator==(const Font& a, const Font& b) { return a.log_ == b.log_; }

private:
    LogFont log_;
};

// The fontconfig family that serves a face name: the substitution table,
// else the face itself when installed, else the sans family.
std::string ResolveFontFamily(std::string_view faceName);
// Whether a face is available (an installed family, a substituted name, or a
// glyph font of our own table); false for every face with "font missing" on.
bool FontInstalled(std::string_view faceName);
// The installed font families (fontconfig through Pango), in the order the
// platform lists them; none with "font missing" on.
std::vector<std::string> InstalledFontFamilies();
// Loads platform/draw/fonts.conf into fontconfig once; later calls do nothing.
// Returns whether the file was loaded.
bool LoadFontSubstitutions();

// Windows' MulDiv: a * b / c rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

}  // namespace vyx::platform::draw
