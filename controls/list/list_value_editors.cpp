// The value editors' services: colour texts, the colour and font dialogs,
// the commit-and-close of the in-place editors, the drop-down sort, and the
// thumbnail routine with its two drawing helpers.
#include <cmath>

#include "controls/list/ctl_listbox.h"
#include "platform/runtime/vb.h"
#include "platform/text/hex_digits.h"
#include "platform/ui/desktop_services.h"

namespace vyx::controls {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

// A pair of hex digits, 0 when either is no digit.
std::uint32_t HexPair(const std::string& two) {
    if (two.size() != 2) return 0;
    const int hi = platform::text::HexDigitValue(two[0]), lo = platform::text::HexDigitValue(two[1]);
    // With "7F" this gives 7 * 16 + 15 = 127. A negative digit value marks a character that is no
    // hex digit, and one such character zeroes the whole pair.
    return hi < 0 || lo < 0 ? 0u : static_cast<std::uint32_t>(hi * 16 + lo);
}

// The face name as the font description holds it: at most 31 bytes in the
// two-byte code page of the program (ASCII one byte, others two), cut at a character.
std::string FaceName31(const std::string& name) {
    std::string out;
    int bytes = 0;
    for (std::int32_t i = 1; i <= vb::Len(name); ++i) {
        const std::string c = vb::Mid(name, i, 1);
        // A character of one byte is ASCII; a longer one counts as two bytes however many it takes
        // in this string.
        const int n = c.size() == 1 ? 1 : 2;
        // Fifteen two-byte characters make 30 bytes and a sixteenth would make 32, so the name
        // ends at 30 rather than with half a character.
        if (bytes + n > 31) break;
        bytes += n;
        out += c;
    }
    return out;
}

}  // namespace

// Writes no leading zeros: pure red, 0x0000FF, becomes "FF". TextToColor pads them back, so a
// colour of up to 24 bits survives the round trip.
std::string ctlListbox::ColorToText(std::uint32_t colour) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", colour);
    return buf;
}

std::uint32_t ctlListbox::TextToColor(std::string_view text) {
    std::string t = vb::Right(text, 6);
    const std::int32_t len = vb::Len(t);
    // Puts back the zeros that ColorToText leaves out, so that the pairs stand at fixed places.
    // "FF" becomes "0000FF", which is red 255, and an empty text becomes black.
    if (len < 6) t = std::string(static_cast<std::size_t>(6 - len), '0') + t;
    // Characters 5-6 red, 3-4 green, 1-2 blue.
    const std::uint32_t blue = HexPair(vb::Mid(t, 1, 2));
    const std::uint32_t green = HexPair(vb::Mid(t, 3, 2));
    const std::uint32_t red = HexPair(vb::Mid(t, 5, 2));
    return red | (green << 8) | (blue << 16);
}

// The bool is true when there is no colour to use, whether the dialog was cancelled or something
// threw. The colour is 0 then, which is also plain black, so a caller has to test the bool first.
std::pair<std::uint32_t, bool> ctlListbox::ShowColorDialog(Hwnd owner, std::uint32_t initial) {
    try {
        ui::ColorDialogRequest r;
        r.owner = owner;
        r.initial = initial;
        r.fullOpen = true;
        // The dialog works on a copy, so a cancelled or failed dialog leaves the kept custom
        // colours as they were.
        ui::CustomColors custom = customColors_;
        auto chosen = ui::ShowColorDialog(r, custom);
        if (!chosen) return {0, true};
        customColors_ = custom;  // as the dialog left them
        return {*chosen, false};
    } catch (...) {
        return {0, true};
    }
}

// Returns the chosen font as a setting text. Cancelling, a choice without a face name and an
// exception all give the empty string, so the caller cannot tell them apart.
std::string ctlListbox::ShowFontDialog(const ui::FontObject& font, std::uint32_t colour) {
    try {
        ui::FontDialogRequest r;
        r.owner = UserControl::hWnd();
        r.color = colour;
        r.initial.name = FaceName31(font.Name);
        // Whole points, with halves going to the even number under the default rounding mode: 8.25
        // becomes 8 and 10.5 becomes 10.
        r.initial.size = std::nearbyint(static_cast<double>(font.Size));
        r.initial.weight = font.Bold ? 700 : 400;
        r.initial.bold = font.Bold;
        r.initial.italic = font.Italic;
        r.initial.underline = font.Underline;
        r.initial.strikethrough = font.Strikethrough;
        r.initial.charset = font.Charset;
        auto got = ui::ShowFontDialog(r);
        if (!got || got->font.name.empty()) return {};
        ui::FontChoice f = got->font;
        // The bold flag follows from the weight alone: exactly 700 sets it, while 600 or 900
        // clears it.
        f.bold = f.weight == 700;
        return ui::FontSettingText(f);
    } catch (...) {
        return {};
    }
}

// The handle is tested before the style because an editor may have no window yet. Without a window
// system neither editor counts as open.
bool ctlListbox::EditorOpen() const {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return false;
    return (txtText.hWnd() && sys->HasVisibleStyle(txtText.hWnd())) ||
           (cmbCombo.hWnd() && sys->HasVisibleStyle(cmbCombo.hWnd()));
}

// Acts only while at least one editor is visible. The edited text is committed first, whichever
// way visible is set, and the windows are shown or hidden after that.
void ctlListbox::SetVisible(bool visible) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return;
    const bool textShown = txtText.hWnd() && sys->HasVisibleStyle(txtText.hWnd());
    const bool comboShown = cmbCombo.hWnd() && sys->HasVisibleStyle(cmbCombo.hWnd());
    if (!textShown && !comboShown) return;
    // The ValueChange handler may destroy this control. The weak pointer lives on the stack, so it
    // can still be asked afterwards, before any member is touched.
    std::weak_ptr<bool> alive = alive_;
    if (editIndex_ >= 0) {
        if (ListItem* r = Row(editIndex_)) {
            // The text box wins if both editors are visible.
            const std::string editor = textShown ? txtText.Text() : cmbCombo.Text();
            if (editor != r->Text) {
                // The row is written before the event, so a handler that reads the row finds the
                // new text. An unchanged text raises no event. r is not used after the event,
                // since a handler may change the rows.
                r->Text = editor;
                std::int32_t index = editIndex_, count = ListCount();
                ValueChange(index, count);
                if (alive.expired()) return;
            }
        }
    }
    // The handles are read again after the event and checked with IsWindow, because the handler
    // may have closed them. SW_SHOWNA shows a window without activating it.
    for (Hwnd h : {txtText.hWnd(), cmbCombo.hWnd()})
        if (h && sys->IsWindow(h)) sys->ShowWindow(h, visible ? ui::SW_SHOWNA : ui::SW_HIDE);
    if (!visible) {
        cmbCombo.ShowDropDown(false);
        RedrawList(0, -1, "SetVisible", false);
    }
}

// Sorts a copy of the texts, then refills the box; nothing but the texts is carried over.
// Comparison is by bytes, so "Z" comes before "a", and duplicates stay. With b, c, a the last
// place is settled first: b swaps with a, giving a, c, b, then c swaps with b, giving a, b, c.
void ctlListbox::SortComboItems(ui::ComboBox& combo) {
    std::vector<std::string> texts;
    for (int i = 0; i < combo.ListCount(); ++i) texts.push_back(combo.List(i));
    // From the last place down, every earlier entry is compared with that place.
    for (std::size_t j = texts.size(); j-- > 1;)
        for (std::size_t i = 0; i < j; ++i)
            if (texts[i] > texts[j]) std::swap(texts[i], texts[j]);
    combo.Clear();
    for (const std::string& t : texts) combo.AddItem(t);
}

// The largest scale at which the whole picture fits the box with its proportions kept. A 400 by
// 200 picture in a 100 by 100 box has ratios 4 and 2, so the width decides: 100 / 400 = 0.25,
// drawn as 100 by 50.
double ctlListbox::FitScale(std::int32_t PictureWidth, std::int32_t PictureHeight, std::int32_t BoxWidth,
                            std::int32_t BoxHeight) {
    // Tested first because every later return divides by a picture side. RenderThumb then gets a
    // drawn side of 0 and stops.
    if (PictureWidth == 0 || PictureHeight == 0) return 1;
    if (BoxWidth == 0 || BoxHeight == 0) return static_cast<double>(BoxWidth) / PictureWidth;
    const double across = static_cast<double>(PictureWidth) / BoxWidth;
    const double down = static_cast<double>(PictureHeight) / BoxHeight;
    return across > down ? static_cast<double>(BoxWidth) / PictureWidth : static_cast<double>(BoxHeight) / PictureHeight;
}

void ctlListbox::FillGradientRect(draw::DeviceContext& dc, std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                                  std::int32_t Y2, std::int32_t Mode, std::uint32_t Color1, std::uint32_t Color2) {
    auto vertex = [](int x, int y, std::uint32_t c) {
        draw::TriVertex v;
        v.x = x;
        v.y = y;
        // A vertex channel has 16 bits, so the byte goes into the upper half: 0x80 becomes 0x8000.
        // The colour holds red in its low byte, then green, then blue.
        v.red = static_cast<std::uint16_t>((c & 0xFF) << 8);
        v.green = static_cast<std::uint16_t>(((c >> 8) & 0xFF) << 8);
        v.blue = static_cast<std::uint16_t>(((c >> 16) & 0xFF) << 8);
        return v;
    };
    const draw::TriVertex vs[2] = {vertex(X1, Y1, Color1), vertex(X2, Y2, Color2)};
    // Indices into vs: the first vertex is the upper left corner, the second the lower right. Mode
    // 0 runs the gradient from left to right, mode 1 from top to bottom.
    const draw::GradientRect rect{0, 1};
    dc.GradientFill(std::span<const draw::TriVertex>(vs, 2), std::span<const draw::GradientRect>(&rect, 1), Mode);
}

void ctlListbox::RenderThumb(draw::DeviceContext& dc, const draw::PicturePtr& picture, std::int32_t Left,
                             std::int32_t Top, std::int32_t Width, std::int32_t Height) {
    try {
        // Painted before the picture is tested, so a row without a usable picture still gets its
        // black box.
        if (mThumbBlack) FillGradientRect(dc, Left, Top, Left + Width, Top + Height, 1, 0, 0);
        if (!picture || !picture->Bitmap() || picture->Type() != draw::PictureType::Bitmap) return;
        // The size in pixels from hundredths of a millimetre, halves to even.
        const auto toPixels = [](long himetric) {
            // At 96 pixels and 2540 units to the inch, 1270 units make 48 pixels.
            return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(himetric) * 96.0 / 2540.0));
        };
        const std::int32_t pw = toPixels(picture->WidthHimetric());
        const std::int32_t ph = toPixels(picture->HeightHimetric());
        const double scale = FitScale(pw, ph, Width, Height);
        const auto dw = static_cast<std::int32_t>(std::nearbyint(scale * pw));
        const auto dh = static_cast<std::int32_t>(std::nearbyint(scale * ph));
        // A very flat or narrow picture can round to no pixels on one side, and then there is
        // nothing to blend.
        if (dw <= 0 || dh <= 0) return;
        // Centres the picture on the side it does not fill. A width of 100 and a drawn width of 51
        // leave 24.5, which rounds to 24.
        const std::int32_t ox = dw < Width ? static_cast<std::int32_t>(std::nearbyint((Width - dw) / 2.0)) : 0;
        const std::int32_t oy = dh < Height ? static_cast<std::int32_t>(std::nearbyint((Height - dh) / 2.0)) : 0;
        draw::DeviceContext mem;
        // The bitmap belongs to the picture and is only lent to mem, so the former one is selected
        // again once the blend is done.
        draw::DibPtr old = mem.SelectBitmap(picture->Bitmap());
        draw::BlendFunction blend;
        // Full constant alpha: the blend adds no fading of its own.
        blend.sourceConstantAlpha = 255;
        dc.AlphaBlend(Left + ox, Top + oy, dw, dh, mem, 0, 0, pw, ph, blend);
        mem.SelectBitmap(old);
    } catch (...) {
    }
}

}  // namespace vyx::controls
