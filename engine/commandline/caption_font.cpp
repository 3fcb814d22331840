/*
 * Turns a font setting text into a caption font and measures a caption in that font. Reading fills
 * gaps from a default, so the result is complete even for an empty setting. Measuring splits the
 * text into lines and adds up their extents on a device context of its own.
 */
#include "engine/commandline/caption_font.h"

#include <cmath>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/font.h"
#include "platform/runtime/vb.h"
#include "platform/draw/font_setting.h"

namespace vyx::engine {

namespace {

// Must keep all eight fields: ReadCaptionFont takes a fallback field by its position without
// checking the count.
constexpr std::string_view kDefaultCaptionFont = "Trebuchet MS, 20, False, False, 0, False, False, 400";

bool IsTrue(std::string_view field) { return vb::TextEquals(vb::Trim(field), "True"); }

// Line breaks of any platform split a text into lines.
std::vector<std::string> Lines(std::string_view text) {
    // Starts with one line, so an empty text still counts as a line, and a break at the end adds
    // an empty one.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A CR LF pair is one break, so its second character is skipped.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

}  // namespace

CaptionFont ReadCaptionFont(std::string_view fontSettingText) {
    const std::vector<std::string> given = platform::draw::FontSettingFields(fontSettingText);
    const std::vector<std::string> fallback = platform::draw::FontSettingFields(kDefaultCaptionFont);
    auto field = [&](std::size_t n) -> std::string {
        // The fallback works for each field alone: a setting with a name but a blank size keeps
        // its name and gets size 20.
        if (n <= given.size() && !vb::Trim(given[n - 1]).empty()) return given[n - 1];
        return fallback[n - 1];
    };
    CaptionFont f;
    f.name = field(1);
    f.size = static_cast<float>(vb::Val(field(2)));
    f.bold = IsTrue(field(3));
    f.italic = IsTrue(field(4));
    f.charset = vb::CLng(vb::Val(field(5)));
    f.strikethrough = IsTrue(field(6));
    f.underline = IsTrue(field(7));
    f.weight = vb::CLng(vb::Val(field(8)));
    return f;
}

CaptionTextSize MeasureCaptionText(const CaptionFont& font, std::string_view text) {
    CaptionTextSize size;
    try {
        platform::draw::LogFont log;
        // A negative height asks for the character height without internal leading. Points become
        // pixels at 96 per inch: 20 points are 26.67, so -27.
        log.height = -static_cast<int>(std::nearbyint(static_cast<double>(font.size) * 96.0 / 72.0));
        log.weight = font.weight;
        log.italic = font.italic;
        log.underline = font.underline;
        log.strikeOut = font.strikethrough;
        log.charSet = font.charset;
        log.faceName = font.name;
        platform::draw::DeviceContext dc;
        dc.SelectFont(platform::draw::Font(log));
        for (const std::string& line : Lines(text)) {
            const platform::draw::Size s = dc.GetTextExtent(line);
            // The widest line sets the width, while the heights add up.
            size.width = std::max(size.width, static_cast<double>(s.cx));
            size.height += s.cy;
        }
    } catch (...) {
        // an unmeasurable text counts as size 0
    }
    return size;
}

}  // namespace vyx::engine
