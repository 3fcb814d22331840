// A font as settings store it ("FontSettingText"), as the font dialog gives
// it and as captions are written in: one record for all three.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyx::platform::draw {

struct FontSetting {
    std::string name = "Trebuchet MS";
    double size = 9;  // points; the dialog gives tenths (10.5), captions may hold fractions
    bool bold = false;
    bool italic = false;
    int charset = 0;
    bool strikethrough = false;
    bool underline = false;
    int weight = 400;
    friend bool operator==(const FontSetting&, const FontSetting&) = default;
};

// "Trebuchet MS, 20, False, False, 134, False, False, 400"; the size has a
// fraction only when it has one ("10.5").
std::string FontSettingText(const FontSetting& f);
// Reads the fields by position; missing or unreadable fields keep `base`'s
// (the size as its leading number, fraction kept).
FontSetting ParseFontSettingText(std::string_view text, FontSetting base = {});
// The text's fields as written, split at ", ", in the order above: name,
// size, bold, italic, character set, strikethrough, underline, weight. There
// may be fewer or more than eight.
std::vector<std::string> FontSettingFields(std::string_view text);

}  // namespace vyx::platform::draw
