// ctlSlider's properties as one table: key, field and what setting it does;
// the defaults are those of a new control (SliderProperties' initialisers).
// Loading and saving walk the table in their own key orders.
#include <array>
#include <cmath>
#include <string_view>
#include <variant>

#include "controls/small/slider.h"
#include "platform/runtime/vb.h"

namespace vyx::controls {

namespace ui = platform::ui;
namespace draw = platform::draw;

// One row ties a bag key to its field and its effect, so loading, saving and the generated setters
// share a single definition. The row's pointer to member carries the field type, and std::visit
// turns that into the right conversion. A new property needs a row here and an entry in both order
// arrays.
struct SliderPropertyTable {
    using P = SliderProperties;
    using Field = std::variant<bool P::*, std::uint8_t P::*, std::int32_t P::*, double P::*, std::string P::*,
                               draw::PicturePtr P::*>;
    using Effect = ctlSlider::Effect;
    struct Row {
        const char* key;
        Field field;
        Effect effect;  // for Max, Min and Value the setters have their own rules
    };
    // The stated size must equal the number of rows: a row too few would leave an entry with a
    // null key, which Find cannot compare.
    static constexpr std::array<Row, 18> kRows{{
        {"Enabled", &P::Enabled, Effect::Redraw},
        {"Transparent", &P::Transparent, Effect::RedrawNotify},
        {"TransparentBack", &P::TransparentBack, Effect::RedrawNotify},
        {"BackColor", &P::BackColor, Effect::Redraw},
        {"Padding", &P::Padding, Effect::StoreOnly},
        {"ForeColor", &P::ForeColor, Effect::RedrawNotify},
        {"Max", &P::Max, Effect::StoreOnly},
        {"Min", &P::Min, Effect::StoreOnly},
        {"Value", &P::Value, Effect::StoreOnly},
        {"Precision", &P::Precision, Effect::Layout},
        {"Orientation", &P::Orientation, Effect::Layout},
        {"RailStyle", &P::RailStyle, Effect::Layout},
        {"SliderStyle", &P::SliderStyle, Effect::Layout},
        {"SliderIcon", &P::SliderIcon, Effect::Layout},
        {"RailPicture", &P::RailPicture, Effect::Layout},
        {"ShowValueTip", &P::ShowValueTip, Effect::Redraw},
        {"TipString", &P::TipString, Effect::Redraw},
        {"TipAddString", &P::TipAddString, Effect::Redraw},
    }};
    // Every name must match a row, because ReadProperties dereferences what Find returns without
    // testing it. The order does not affect the loaded fields, as each key fills its own and
    // derived values wait until the loop is done.
    static constexpr std::array<std::string_view, 18> kReadOrder{
        "BackColor", "Enabled", "Orientation", "RailStyle", "SliderStyle", "ShowValueTip",
        "TipString", "TipAddString", "Min", "Max", "Value", "Padding",
        "Transparent", "TransparentBack", "SliderIcon", "RailPicture", "Precision", "ForeColor"};
    // Here the two pictures stand beside Orientation and RailStyle instead of near the end. The
    // same rule holds: each name needs a row.
    static constexpr std::array<std::string_view, 18> kWriteOrder{
        "BackColor", "Enabled", "SliderIcon", "Orientation", "RailPicture", "RailStyle",
        "SliderStyle", "ShowValueTip", "TipString", "TipAddString", "Min", "Max",
        "Value", "Padding", "Transparent", "TransparentBack", "Precision", "ForeColor"};

    // Compares by content, not by pointer, and returns a pointer into the static table, so it
    // stays valid. An unknown key gives null, which the callers here do not expect.
    static const Row* Find(std::string_view key) {
        for (const Row& r : kRows)
            if (key == r.key) return &r;
        return nullptr;
    }

    // The stored value of one key into its field; a value that cannot be
    // read (wrong type, out of range) leaves the field as it was.
    static void Read(P& p, const ui::PropertyBag& bag, const Row& row) {
        // Built once, on the first call. A key absent from the bag resets its field to this
        // default, even if the field held something else before.
        static const P defaults;
        const ui::PropertyValue* v = bag.Find(row.key);
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(p.*member)>;
                if (!v) {
                    p.*member = defaults.*member;
                    return;
                }
                if constexpr (std::is_same_v<T, bool>) {
                    if (auto b = ui::PropertyAsBool(*v)) p.*member = *b;
                } else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int32_t>) {
                    // Both integer widths are read through double, so a stored 2.5 is accepted and
                    // becomes 2 under the default round-to-even mode.
                    auto d = ui::PropertyAsDouble(*v);
                    // NaN would pass both range comparisons below, since each is false for it, and
                    // converting it to an integer is undefined.
                    if (!d || !std::isfinite(*d)) return;
                    double r = std::nearbyint(*d);
                    // The range is tested after rounding and before the cast: for a byte field
                    // 255.4 is stored as 255, while 256 is refused and the old value stays.
                    if (r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max()) return;
                    p.*member = static_cast<T>(r);
                } else if constexpr (std::is_same_v<T, double>) {
                    if (auto d = ui::PropertyAsDouble(*v); d && std::isfinite(*d)) p.*member = *d;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    if (auto s = ui::PropertyAsText(*v)) p.*member = *s;
                } else {
                    // Empty bytes mean no picture, which is how Write stores a null one.
                    if (auto* bytes = std::get_if<ui::Bytes>(v))
                        p.*member = bytes->empty() ? nullptr : draw::Picture::LoadFromBytes(*bytes);
                }
            },
            row.field);
    }

    static void Write(const P& p, ui::PropertyBag& bag, const Row& row) {
        // The default handed over with each value comes from the same initialisers that Read uses
        // for an absent key, so a value left out of the bag for being the default loads back
        // unchanged.
        static const P defaults;
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(p.*member)>;
                // A byte is widened to a 32-bit number for the bag; Read narrows it again behind
                // its range check.
                if constexpr (std::is_same_v<T, std::uint8_t>) {
                    bag.WriteProperty(row.key, std::int32_t{p.*member}, std::int32_t{defaults.*member});
                } else if constexpr (std::is_same_v<T, draw::PicturePtr>) {
                    ui::Bytes bytes = p.*member ? (p.*member)->SaveToBytes() : ui::Bytes{};
                    bag.WriteProperty(row.key, std::move(bytes), ui::Bytes{});
                } else {
                    bag.WriteProperty(row.key, p.*member, defaults.*member);
                }
            },
            row.field);
    }
};

// Setters call this after storing, so whatever it triggers already sees the new value.
void ctlSlider::Changed(Effect e, const char* key) {
    switch (e) {
    // The notification goes out before the redraw; the fall-through is what gives RedrawNotify
    // both steps.
    case Effect::RedrawNotify: PropertyChanged(key); [[fallthrough]];
    case Effect::Redraw: DrawSlider(); break;
    case Effect::Layout: LayoutPass(); break;
    case Effect::StoreOnly: break;
    }
}

namespace {
// T must be exactly the field's type, or std::get throws: a Padding stored as anything but
// std::int32_t would fail at run time, not at compile time.
template <typename T>
void Store(SliderProperties& p, const char* key, T value) {
    const auto* row = SliderPropertyTable::Find(key);
    p.*std::get<T SliderProperties::*>(row->field) = std::move(value);
}
}  // namespace

// The generated setter does not compare old and new, so setting an equal value still runs the
// effect. SetTransparent, for example, stores the byte, notifies "Transparent" and redraws.
#define VYX_SLIDER_SETTER(Name, Key, Type)                                   \
    void ctlSlider::Set##Name(Type v) {                                     \
        Store<Type>(p_, Key, std::move(v));                                 \
        Changed(SliderPropertyTable::Find(Key)->effect, Key);               \
    }
VYX_SLIDER_SETTER(Enabled, "Enabled", bool)
VYX_SLIDER_SETTER(Transparent, "Transparent", std::uint8_t)
VYX_SLIDER_SETTER(TransparentBack, "TransparentBack", bool)
VYX_SLIDER_SETTER(padding, "Padding", std::int32_t)
VYX_SLIDER_SETTER(ForeColor, "ForeColor", std::int32_t)
VYX_SLIDER_SETTER(Precision, "Precision", std::int32_t)
VYX_SLIDER_SETTER(RailStyle, "RailStyle", std::int32_t)
VYX_SLIDER_SETTER(SliderStyle, "SliderStyle", std::int32_t)
VYX_SLIDER_SETTER(SliderIcon, "SliderIcon", draw::PicturePtr)
VYX_SLIDER_SETTER(RailPicture, "RailPicture", draw::PicturePtr)
VYX_SLIDER_SETTER(ShowValueTip, "ShowValueTip", bool)
VYX_SLIDER_SETTER(TipString, "TipString", std::string)
VYX_SLIDER_SETTER(TipAddString, "TipAddString", std::string)
#undef VYX_SLIDER_SETTER

void ctlSlider::SetBackColor(std::int32_t v) {
    // The field keeps the colour as given, and that is what gets saved; only the base class
    // receives the translated pixel form. The effect is named here directly, so editing the
    // BackColor row does not change this setter.
    p_.BackColor = v;
    UserControl::SetBackColor(ui::PixelFromColorRef(draw::TranslateColor(static_cast<draw::ColorRef>(v))));
    Changed(Effect::Redraw, "BackColor");
}

void ctlSlider::SetOrientation(std::int32_t v) {
    p_.Orientation = v;
    // The thumb's sides swap with the orientation. A value other than 0 or 1 is stored but keeps
    // the current thumb size. The size is set first so that the reset and the layout work with it.
    if (v == 0) thumbWidth_ = 8, thumbHeight_ = 16;
    else if (v == 1) thumbWidth_ = 16, thumbHeight_ = 8;
    ResetThumb();
    LayoutPass();
}

void ctlSlider::InitProperties() {
    p_ = SliderProperties{};
    UserControl::SetBackColor(ui::PixelFromColorRef(draw::TranslateColor(static_cast<draw::ColorRef>(p_.BackColor))));
    // Written out rather than computed from Max and Min as ReadProperties does, so a change to
    // those defaults must be followed here.
    valueRange_ = 100;
    lastWholeValue_ = 0;
    ResetThumb();
    propertiesSet_ = true;
}

void ctlSlider::ReadProperties(ui::PropertyBag& bag) {
    for (std::string_view key : SliderPropertyTable::kReadOrder)
        SliderPropertyTable::Read(p_, bag, *SliderPropertyTable::Find(key));
    UserControl::SetBackColor(ui::PixelFromColorRef(draw::TranslateColor(static_cast<draw::ColorRef>(p_.BackColor))));
    // Each derived field is skipped when it cannot be formed.
    std::int64_t range = static_cast<std::int64_t>(p_.Max) - p_.Min;
    // The difference is taken in 64 bits because it can exceed 32: Max 2147483647 with Min -1
    // gives 2147483648, and the previous range is kept.
    if (range >= std::numeric_limits<std::int32_t>::min() && range <= std::numeric_limits<std::int32_t>::max())
        valueRange_ = static_cast<std::int32_t>(range);
    // The bound is where rounding would leave the 32-bit range; NaN fails the comparison as well
    // and is skipped.
    if (std::fabs(p_.Value) < 2147483647.5) lastWholeValue_ = vb::CLng(p_.Value);
    if (valueRange_ != 0) {
        // The fraction is not clamped, so a Value outside Min to Max puts the thumb beyond the
        // rail's ends. Min 0, Max 100 and Value 25 give 0.25.
        double f = (p_.Value - p_.Min) / valueRange_;
        double left = (SurfaceWidth() - thumbWidth_) * f;
        // Top counts downwards while the value grows upwards, hence the subtraction: height 116,
        // thumb 16 and fraction 0.25 give 116 - 16 - 25 = 75.
        double top = SurfaceHeight() - thumbHeight_ - (SurfaceHeight() - thumbHeight_) * f;
        if (std::isfinite(left) && std::fabs(left) < 2147483647.5) thumbLeft_ = vb::CLng(left);
        if (std::isfinite(top) && std::fabs(top) < 2147483647.5) thumbTop_ = vb::CLng(top);
    }
    propertiesSet_ = true;
}

void ctlSlider::WriteProperties(ui::PropertyBag& bag) {
    // Only the fields of p_ are saved; range and thumb position are rebuilt from them on loading.
    for (std::string_view key : SliderPropertyTable::kWriteOrder)
        SliderPropertyTable::Write(p_, bag, *SliderPropertyTable::Find(key));
}

}  // namespace vyx::controls
