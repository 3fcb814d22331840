/*
 * Converts a FontObject to and from a stored text line and the font dialog's record, and one way
 * into the drawing layer's logical font. FontFromStoredText reads back what StoredFontText writes,
 * so both must keep the same order of eight fields. The conversions copy Bold and Weight as they
 * stand, without SetBold or SetWeight.
 */
#include "platform/ui/font_object.h"

#include <cmath>
#include <cstdlib>

#include "platform/runtime/vb.h"

namespace vyx::platform::ui {

// Strikethrough comes before Underline here, the reverse of their order in the struct.
std::string StoredFontText(const FontObject& f) {
    auto tf = [](bool b) { return b ? std::string("True") : std::string("False"); };
    return f.Name + ", " + vb::CStr(f.Size) + ", " + tf(f.Bold) + ", " + tf(f.Italic) + ", " +
           std::to_string(f.Charset) + ", " + tf(f.Strikethrough) + ", " + tf(f.Underline) + ", " +
           std::to_string(f.Weight);
}

std::optional<FontObject> FontFromStoredText(const std::string& text) {
    std::vector<std::string> fields = FontSettingFields(text);
    if (fields.size() != 8 || fields[0].empty()) return std::nullopt;
    auto flag = [](const std::string& s) -> std::optional<bool> {
        if (vb::LCase(s) == "true") return true;
        if (vb::LCase(s) == "false") return false;
        return std::nullopt;
    };
    auto number = [](const std::string& s) -> std::optional<double> {
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        // strtod stops at the first character it can't read, so "9.75pt" leaves text at end and is
        // refused. An empty string leaves none, hence its own test.
        if (s.empty() || !end || *end) return std::nullopt;
        return d;
    };
    auto size = number(fields[1]), charset = number(fields[4]), weight = number(fields[7]);
    auto bold = flag(fields[2]), italic = flag(fields[3]), strike = flag(fields[5]), under = flag(fields[6]);
    // One bad field refuses the whole text, so no half-read font gets out.
    if (!size || *size <= 0 || !charset || !weight || !bold || !italic || !strike || !under) return std::nullopt;
    FontObject f;
    f.Name = fields[0];
    f.Size = static_cast<float>(*size);
    f.Bold = *bold;
    f.Italic = *italic;
    f.Charset = static_cast<int>(*charset);
    f.Strikethrough = *strike;
    f.Underline = *under;
    f.Weight = static_cast<int>(*weight);
    return f;
}


draw::LogFont FontObject::ToLogFont(int pixelsPerInch) const {
    draw::LogFont lf;
    lf.faceName = Name;
    // A negative height asks for character height, not cell height. At 96 pixels per inch 9 points
    // give -12 and 9.75 give -13.
    lf.height = -static_cast<int>(std::nearbyint(static_cast<double>(Size) * pixelsPerInch / 72.0));
    // A positive Weight wins over Bold; Bold decides only when Weight is zero or less.
    lf.weight = Weight > 0 ? Weight : (Bold ? draw::font_weight::Bold : draw::font_weight::Normal);
    lf.italic = Italic;
    lf.underline = Underline;
    lf.strikeOut = Strikethrough;
    lf.charSet = Charset;
    return lf;
}

FontChoice FontObject::ToChoice() const {
    FontChoice c;
    c.name = Name;
    c.size = static_cast<double>(Size);
    c.bold = Bold;
    c.italic = Italic;
    c.charset = Charset;
    c.strikethrough = Strikethrough;
    c.underline = Underline;
    c.weight = Weight;
    return c;
}

FontObject FontObject::FromChoice(const FontChoice& c) {
    FontObject f;
    f.Name = c.name;
    f.Size = static_cast<float>(c.size);
    f.Bold = c.bold;
    f.Italic = c.italic;
    f.Charset = c.charset;
    f.Strikethrough = c.strikethrough;
    f.Underline = c.underline;
    f.Weight = c.weight;
    return f;
}

FontObject AmbientFont() { return FontObject{}; }

}  // namespace vyx::platform::ui
