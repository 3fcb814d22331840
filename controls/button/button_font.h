// The caption font of the button.
// TODO: switch to the control host's shared font object once it is in platform/ui.
#pragma once

#include <string>

namespace vyx::controls::button_types {

struct Font {
    std::string Name = "Trebuchet MS";
    double Size = 9;  // points, with their fraction
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    int Charset = 0;
    int Weight = 400;
    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace vyx::controls::button_types
