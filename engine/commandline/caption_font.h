// The caption writer's view of a FontSettingText and the measurement of a
// caption text drawn in it (injectable, so tests need no fonts).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/draw/font_setting.h"

namespace vyx::engine {

// The size is the Single read from the text (fractions kept).
using CaptionFont = platform::draw::FontSetting;

// Fields by position after splitting at ", ": 1 name, 2 size, 3 bold,
// 4 italic, 5 character set, 6 strikethrough, 7 underline, 8 weight.
// A missing or empty field takes the value of the default caption font
// "Trebuchet MS, 20, False, False, 0, False, False, 400".
CaptionFont ReadCaptionFont(std::string_view fontSettingText);

struct CaptionTextSize {
    double width = 0;   // pixels
    double height = 0;  // pixels
};

// Width and height in pixels of a text drawn in a font; the text may hold
// line breaks (widest line, all lines' height).
using CaptionTextMeasurer = std::function<CaptionTextSize(const CaptionFont&, std::string_view)>;

// The measurement with the platform's text engine.
CaptionTextSize MeasureCaptionText(const CaptionFont& font, std::string_view text);

}  // namespace vyx::engine
