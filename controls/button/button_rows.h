// The property table of the button as data: one row per property, the bag
// orders, and typed access to a property's value as a bag value.
#pragma once

#include <vector>

#include "controls/button/ctl_button.h"

namespace vyx::controls {

enum class RowType { Bool, Int32, Byte, Double, Text, Colour, Font, Picture, Computed };
enum class SetterKind { Std, Guard, Colour, Keep, Own, None, Hidden };

struct PropertyRow {
    const char* name;
    const char* key;  // "" when not saved
    RowType type;
    SetterKind setter;
    bool rerender;
    bool fadeIn;
    int read;   // place in the bag when reading, 0 none
    int write;  // place when writing
    ButtonProp base;  // derived colour: ShiftColor(base, factor)
    float factor;
};

const PropertyRow& Row(ButtonProp p);
const std::vector<ButtonProp>& ReadOrder();
const std::vector<ButtonProp>& WriteOrder();

// The font as one text: name, size, bold, italic, character set,
// strikethrough, underline, weight.
std::string FontText(const button_types::Font& f);
// No value when a field is missing or unreadable.
std::optional<button_types::Font> ParseFontText(std::string_view text);

struct ButtonRows {
    // The property's value as the bag keeps it.
    static platform::ui::PropertyValue Current(const ctlButton& b, ButtonProp p);
    // Its default, derived colours from the current value of their base.
    static platform::ui::PropertyValue Default(const ctlButton& b, ButtonProp p);
    // Stores a bag value; false when it has the wrong type or range.
    static bool Assign(ctlButton& b, ButtonProp p, const platform::ui::PropertyValue& v);
};

}  // namespace vyx::controls
