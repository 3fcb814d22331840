#include "platform/ui/font_object.h"

#include <cmath>

namespace vyx::platform::ui {

draw::LogFont FontObject::ToLogFont(int pixelsPerInch) const {
    draw::LogFont lf;
    lf.faceName = Name;
    lf.height = -static_cast<int>(std::nearbyint(static_cast<double>(Size) * pixelsPerInch / 72.0));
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
