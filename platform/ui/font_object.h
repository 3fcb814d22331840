// The font object of the control host: what a control's Font property holds
// and what the ambient font is. A plain value: controls copy it into their
// constituents. Size is in points with its fraction (9.75 stays 9.75).
// Bold and Weight are separate fields, kept in step by SetBold / SetWeight:
// SetBold(true) makes Weight 700, SetBold(false) 400; SetWeight(w) makes Bold
// true when w is above 550, as the platform's font object reads it.
#pragma once

#include <optional>
#include <string>

#include "platform/draw/font.h"
#include "platform/ui/desktop_services.h"

namespace vyx::platform::ui {

struct FontObject {
    std::string Name = "Trebuchet MS";
    float Size = 9.0f;          // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    int Charset = 0;
    int Weight = 400;

    void SetBold(bool b) {
        Bold = b;
        Weight = b ? 700 : 400;
    }
    void SetWeight(int w) {
        Weight = w;
        Bold = w > 550;
    }
    // The logical font at `pixelsPerInch` (height = -points * ppi / 72, rounded).
    draw::LogFont ToLogFont(int pixelsPerInch = 96) const;
    draw::Font ToFont(int pixelsPerInch = 96) const { return draw::Font(ToLogFont(pixelsPerInch)); }
    // The font dialog's record (the size keeps its fraction).
    FontChoice ToChoice() const;
    static FontObject FromChoice(const FontChoice& c);

    friend bool operator==(const FontObject&, const FontObject&) = default;
};

// The stored form of a font in a control's description: its fields joined by
// ", " as the font setting text has them, the size with its fraction. No
// value for a text that is not such a font.
std::string StoredFontText(const FontObject& f);
std::optional<FontObject> FontFromStoredText(const std::string& text);

// The ambient font of a control host: the UI font, Trebuchet MS 9 points.
FontObject AmbientFont();

}  // namespace vyx::platform::ui
