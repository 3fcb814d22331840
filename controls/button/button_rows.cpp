/*
 * Converts the button's properties to and from bag values, driven by a table generated from the
 * property list. Saving goes from a field through Current and the matching ToBag; loading goes
 * from a bag value through Assign and the matching FromBag, which refuses what it can't read and
 * leaves the field as it was. Default supplies the value a property has when none is set, in the
 * same bag form. ReadOrder and WriteOrder give the sequences in which properties take part, sorted
 * by the places in the table. Overloads chosen by the field's C++ type tie the generated switches
 * to the conversions.
 */
#include "controls/button/button_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/runtime/vb.h"
#include "platform/ui/desktop_services.h"

namespace vyx::controls {

namespace ui = platform::ui;

namespace {

constexpr ButtonProp None = ButtonProp::None;

// Row() indexes this by the ButtonProp value, so the rows must stand in the order of the
// enumerators. The assertion below compares the counts and would not notice two rows swapped.
const PropertyRow kRows[] = {
#define BUTTON_PROP(type, name, key, def, base, factor, setter, rr, fd, rd, wr) \
    {#name, key, RowType::type, SetterKind::setter, rr != 0, fd != 0, rd, wr, ButtonProp::base, factor},
#include "controls/button/button_properties.inc"
#undef BUTTON_PROP
};
static_assert(std::size(kRows) == static_cast<std::size_t>(ButtonProp::Count));

// Takes the member to sort by, so one function serves both the read and the write places. A place
// of 0 or less leaves the property out of the list.
std::vector<ButtonProp> OrderBy(int PropertyRow::*place) {
    std::vector<ButtonProp> order;
    for (int i = 0; i < static_cast<int>(ButtonProp::Count); ++i)
        if (kRows[i].*place > 0) order.push_back(static_cast<ButtonProp>(i));
    // std::sort is not stable: two rows with the same place would come out in an unspecified
    // order, so places should differ within a column.
    std::sort(order.begin(), order.end(),
              [place](ButtonProp a, ButtonProp b) { return Row(a).*place < Row(b).*place; });
    return order;
}

// A text that is a number as a whole (blanks around it allowed).
std::optional<double> NumericText(const std::string& s) {
    std::string t = vb::Trim(s);
    // Without this, strtod would leave end on the terminator of an empty text and blank would pass
    // as 0.
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // "12px" stops at the p and is refused; "inf", "nan" and an overflowing "1e999" do parse, but
    // fail the finite test.
    if (!end || *end != '\0' || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<double> AsNumber(const ui::PropertyValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return NumericText(*s);
    if (std::holds_alternative<ui::Bytes>(v)) return std::nullopt;
    return ui::PropertyAsDouble(v);
}

// Rounds before the range test, with ties going to the even number in the default rounding mode:
// for 0 to 255, 2.5 gives 2 and 255.4 gives 255, while 255.5 becomes 256 and is refused, not
// wrapped.
std::optional<std::int64_t> AsWhole(const ui::PropertyValue& v, std::int64_t lo, std::int64_t hi) {
    auto d = AsNumber(v);
    if (!d) return std::nullopt;
    double r = std::nearbyint(*d);
    if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) return std::nullopt;
    return static_cast<std::int64_t>(r);
}

// ---- bag value of each type
ui::PropertyValue ToBag(bool v) { return v; }
ui::PropertyValue ToBag(std::int32_t v) { return v; }
ui::PropertyValue ToBag(std::uint8_t v) { return static_cast<std::int32_t>(v); }
ui::PropertyValue ToBag(double v) { return v; }
ui::PropertyValue ToBag(const std::string& v) { return v; }
// Widened to 64 bits so that a pattern with the top bit set stays positive: 0xFF000000 is stored
// as 4278190080.
ui::PropertyValue ToBag(std::uint32_t v) { return static_cast<std::int64_t>(v); }
ui::PropertyValue ToBag(const button_types::Font& v) { return FontText(v); }
ui::PropertyValue ToBag(const button_types::Picture& v) {
    // Empty bytes stand for no picture; FromBag turns them back into a null pointer.
    if (!v) return ui::Bytes{};
    return v->SaveToBytes();
}

bool FromBag(const ui::PropertyValue& v, bool& out) {
    if (auto* s = std::get_if<std::string>(&v)) {
        // The comma expression assigns out and then returns true, so "False" also reports success.
        // Other texts must be numbers, where any non-zero value, such as "-1", means true.
        if (vb::TextEquals(vb::Trim(*s), "True")) return out = true, true;
        if (vb::TextEquals(vb::Trim(*s), "False")) return out = false, true;
    }
    auto d = AsNumber(v);
    if (!d) return false;
    out = *d != 0;
    return true;
}
bool FromBag(const ui::PropertyValue& v, std::int32_t& out) {
    auto n = AsWhole(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (!n) return false;
    out = static_cast<std::int32_t>(*n);
    return true;
}
bool FromBag(const ui::PropertyValue& v, std::uint8_t& out) {
    auto n = AsWhole(v, 0, 255);
    if (!n) return false;
    out = static_cast<std::uint8_t>(*n);
    return true;
}
bool FromBag(const ui::PropertyValue& v, double& out) {
    auto d = AsNumber(v);
    if (!d) return false;
    out = *d;
    return true;
}
bool FromBag(const ui::PropertyValue& v, std::string& out) {
    if (std::holds_alternative<ui::Bytes>(v)) return false;
    auto t = ui::PropertyAsText(v);
    if (!t) return false;
    out = *t;
    return true;
}
// A colour is a 32-bit pattern: signed or unsigned readings both name it.
bool FromBag(const ui::PropertyValue& v, std::uint32_t& out) {
    // The range spans both readings: -1 and 4294967295 end up as 0xFFFFFFFF, since the cast below
    // wraps modulo 2^32.
    auto n = AsWhole(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max());
    if (!n) return false;
    out = static_cast<std::uint32_t>(*n);
    return true;
}
bool FromBag(const ui::PropertyValue& v, button_types::Font& out) {
    auto* s = std::get_if<std::string>(&v);
    if (!s) return false;
    auto f = ParseFontText(*s);
    if (!f) return false;
    out = *f;
    return true;
}
bool FromBag(const ui::PropertyValue& v, button_types::Picture& out) {
    auto* b = std::get_if<ui::Bytes>(&v);
    if (!b) return false;
    if (b->empty()) {
        out = nullptr;
        return true;
    }
    // Loaded into a local first, so bytes that are no picture leave the present one in place.
    auto p = platform::draw::Picture::LoadFromBytes(*b);
    if (!p) return false;
    out = std::move(p);
    return true;
}

std::optional<bool> FontFlag(const std::string& s) {
    if (vb::TextEquals(s, "True")) return true;
    if (vb::TextEquals(s, "False")) return false;
    if (auto d = NumericText(s)) return *d != 0;
    return std::nullopt;
}

}  // namespace

// The index is not checked, which is why Default compares a row's base with None before looking it
// up.
const PropertyRow& Row(ButtonProp p) { return kRows[static_cast<int>(p)]; }

// Sorted once, on the first call; the reference stays valid for later calls.
const std::vector<ButtonProp>& ReadOrder() {
    static const std::vector<ButtonProp> order = OrderBy(&PropertyRow::read);
    return order;
}
const std::vector<ButtonProp>& WriteOrder() {
    static const std::vector<ButtonProp> order = OrderBy(&PropertyRow::write);
    return order;
}

// The order of the eight fields is a stored format shared with ParseFontText: change both
// together.
std::string FontText(const button_types::Font& f) {
    return f.Name + ", " + vb::CStr(f.Size) + ", " + vb::CStr(f.Bold) + ", " + vb::CStr(f.Italic) + ", " +
           std::to_string(f.Charset) + ", " + vb::CStr(f.Strikethrough) + ", " + vb::CStr(f.Underline) + ", " +
           std::to_string(f.Weight);
}

// All or nothing: one bad field, an empty name or a size of 0 or less refuses the whole font.
// Fields past the eighth are ignored.
std::optional<button_types::Font> ParseFontText(std::string_view text) {
    std::vector<std::string> fields = ui::FontSettingFields(text);
    if (fields.size() < 8) return std::nullopt;
    button_types::Font f;
    f.Name = fields[0];
    auto size = NumericText(fields[1]);
    auto bold = FontFlag(fields[2]);
    auto italic = FontFlag(fields[3]);
    auto charset = NumericText(fields[4]);
    auto strike = FontFlag(fields[5]);
    auto underline = FontFlag(fields[6]);
    auto weight = NumericText(fields[7]);
    if (f.Name.empty() || !size || *size <= 0 || !bold || !italic || !charset || !strike || !underline || !weight)
        return std::nullopt;
    f.Size = static_cast<float>(*size);
    f.Bold = *bold;
    f.Italic = *italic;
    // Charset and weight drop a fraction instead of rounding it: 400.7 becomes 400.
    f.Charset = static_cast<int>(*charset);
    f.Strikethrough = *strike;
    f.Underline = *underline;
    f.Weight = static_cast<int>(*weight);
    return f;
}

// One case is generated per property with a field. Computed ones expand to nothing and reach the
// default branch, which yields 0.
ui::PropertyValue ButtonRows::Current(const ctlButton& b, ButtonProp p) {
    switch (p) {
#define BUTTON_CURRENT_Computed(name)
#define BUTTON_CURRENT_OTHER(name) \
    case ButtonProp::name:         \
        return ToBag(b.name##_);
#define BUTTON_CURRENT_Bool BUTTON_CURRENT_OTHER
#define BUTTON_CURRENT_Int32 BUTTON_CURRENT_OTHER
#define BUTTON_CURRENT_Byte BUTTON_CURRENT_OTHER
#define BUTTON_CURRENT_Double BUTTON_CURRENT_OTHER
#define BUTTON_CURRENT_Text BUTTON_CURRENT_OTHER
#define BUTTON_CURRENT_Colour BUTTON_CURRENT_OTHER
#define BUTTON_CURRENT_Font BUTTON_CURRENT_OTHER
#define BUTTON_CURRENT_Picture BUTTON_CURRENT_OTHER
#define BUTTON_PROP(type, name, ...) BUTTON_CURRENT_##type(name)
#include "controls/button/button_properties.inc"
#undef BUTTON_PROP
    default:
        return std::int32_t{0};
    }
}

ui::PropertyValue ButtonRows::Default(const ctlButton& b, ButtonProp p) {
    const PropertyRow& r = Row(p);
    // A derived colour follows the present value of its base, not the base's own default, so the
    // base has to be loaded before this is asked. If the base can't be read as a colour, 0 is
    // shifted.
    if (r.base != None) {
        std::uint32_t base = 0;
        FromBag(Current(b, r.base), base);
        return ToBag(b.ShiftColor(base, r.factor));
    }
    // The font default comes from the container at the time of the call, so its macro below
    // generates no case.
    if (r.type == RowType::Font) {
        return ToBag(b.Ambient().Font);
    }
    switch (p) {
#define BUTTON_DEFAULT_Computed(name, def)
#define BUTTON_DEFAULT_OTHER(type, name, def)        \
    case ButtonProp::name: {                         \
        static const button_types::type value = def; \
        return ToBag(value);                         \
    }
#define BUTTON_DEFAULT_Bool(name, def) BUTTON_DEFAULT_OTHER(Bool, name, def)
#define BUTTON_DEFAULT_Int32(name, def) BUTTON_DEFAULT_OTHER(Int32, name, def)
#define BUTTON_DEFAULT_Byte(name, def) BUTTON_DEFAULT_OTHER(Byte, name, def)
#define BUTTON_DEFAULT_Double(name, def) BUTTON_DEFAULT_OTHER(Double, name, def)
#define BUTTON_DEFAULT_Text(name, def) BUTTON_DEFAULT_OTHER(Text, name, def)
#define BUTTON_DEFAULT_Colour(name, def) BUTTON_DEFAULT_OTHER(Colour, name, def)
#define BUTTON_DEFAULT_Font(name, def)
#define BUTTON_DEFAULT_Picture(name, def) BUTTON_DEFAULT_OTHER(Picture, name, def)
#define BUTTON_PROP(type, name, key, def, ...) BUTTON_DEFAULT_##type(name, def)
#include "controls/button/button_properties.inc"
#undef BUTTON_PROP
    default:
        return std::int32_t{0};
    }
}

// Writes the field directly: no setter runs, hence no guard, Mark, event or redraw. False means
// the value could not be read or the property is computed.
bool ButtonRows::Assign(ctlButton& b, ButtonProp p, const ui::PropertyValue& v) {
    switch (p) {
#define BUTTON_ASSIGN_Computed(name)
#define BUTTON_ASSIGN_OTHER(name) \
    case ButtonProp::name:        \
        return FromBag(v, b.name##_);
#define BUTTON_ASSIGN_Bool BUTTON_ASSIGN_OTHER
#define BUTTON_ASSIGN_Int32 BUTTON_ASSIGN_OTHER
#define BUTTON_ASSIGN_Byte BUTTON_ASSIGN_OTHER
#define BUTTON_ASSIGN_Double BUTTON_ASSIGN_OTHER
#define BUTTON_ASSIGN_Text BUTTON_ASSIGN_OTHER
#define BUTTON_ASSIGN_Colour BUTTON_ASSIGN_OTHER
#define BUTTON_ASSIGN_Font BUTTON_ASSIGN_OTHER
#define BUTTON_ASSIGN_Picture BUTTON_ASSIGN_OTHER
#define BUTTON_PROP(type, name, ...) BUTTON_ASSIGN_##type(name)
#include "controls/button/button_properties.inc"
#undef BUTTON_PROP
    default:
        return false;
    }
}

}  // namespace vyx::controls
