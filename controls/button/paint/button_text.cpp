// The text layers: the font made from Font, the comment, the title and the
// caption on the GDI+ text path or with GDI, and the GDI text with its effects.
#include <cmath>
#include <cstdlib>
#include <utility>

#include "controls/button/ctl_button.h"
#include "controls/button/paint/button_back_tone.h"
#include "platform/draw/device_context.h"
#include "platform/draw/font.h"
#include "platform/runtime/vb.h"

namespace vyx::controls {

namespace draw = platform::draw;
namespace ui = platform::ui;

namespace {

// Per Alignment: the keypad position of the GDI+ path and the GDI flags of
// the comment and the caption (0: no caption).
struct AlignmentRow {
    std::int32_t keypad;
    std::uint32_t comment, caption;
};
constexpr AlignmentRow kAlignments[] = {
    {4, 0x4060, 0x4064}, {6, 0x4062, 0x4066}, {5, 0x4061, 0x4065}, {8, 0x4061, 0x4061}, {2, 0x4069, 0x4069},
};
constexpr AlignmentRow kOtherAlignment{0, 0x4061, 0};
constexpr std::uint32_t kTitleFlags = 0x4165;

const AlignmentRow& AlignmentOf(std::int32_t a) {
    return a >= 0 && a <= 4 ? kAlignments[a] : kOtherAlignment;
}

}  // namespace

void ctlButton::FontToLogFont(const button_types::Font& font, draw::LogFont& lf) {
    // The whole name: the layer's description has no fixed-size field to cut it in.
    lf.faceName = font.Name;
    const double size = std::isfinite(font.Size) ? std::clamp(static_cast<double>(font.Size), -1e6, 1e6) : 0.0;
    lf.height = -draw::MulDiv(vb::CLng(size), 96, 72);
    lf.italic = font.Italic;
    lf.underline = font.Underline;
    lf.strikeOut = font.Strikethrough;
    lf.weight = font.Bold ? draw::font_weight::Bold : draw::font_weight::Normal;
    lf.charSet = font.Charset & 0xFF;
}

void ctlButton::DrawTexts(draw::DeviceContext& dc, std::uint32_t text, std::int32_t W, std::int32_t H,
                          const std::string& shown, bool captionOnly) {
    draw::LogFont lf;
    lf.weight = 0;
    FontToLogFont(Font_, lf);
    lf.quality = std::abs(lf.height) > 24 ? draw::font_quality::Antialiased : draw::font_quality::ClearType;
    const draw::Font previous = dc.SelectFont(draw::Font(lf));
    const bool picture = Icon_ || !IconText_.empty();
    const bool titled = !Title_.empty();
    const std::int32_t dropRoom = ShowDropDownSymbol_ != 0 ? 15 : 0;
    const AlignmentRow& align = AlignmentOf(Alignment_);
    const double points = Font_.Size;
    // One text: the GDI+ path first when asked for, GDI when it is not or fails.
    auto one = [&](const std::string& s, const ui::Rect& r, double emSize, std::int32_t keypad, std::uint32_t gdiColour,
                   std::uint32_t flags) {
        if (UseGDIPlus_) {
            // Outside the five alignments there is no position on either path.
            if (keypad == 0) return;
            std::int32_t style = Font_.Bold ? 1 : 0;
            if (DrawTextPath(dc, s, static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                             static_cast<float>(r.bottom), Font_.Name, static_cast<float>(emSize), style, text, text,
                             BackColor_, 0, 255, 255, 255, 0, 0, false, keypad))
                return;
        }
        if (flags != 0) DrawCaptionText(dc, s, r, gdiColour, flags);
    };
    if (!CaptionComment_.empty() && !captionOnly) {
        const ui::Rect r{(picture ? IconSize_ + 8 : 3) + (titled ? TitleWidth_ : 0),
                         vb::CLng((static_cast<double>(H) - 6) * 0.6 + 3), W - (picture ? 8 : 3) - dropRoom, H - 3};
        std::uint32_t colour = ShiftColor(BackColor_, LightBack(BackColor_) ? -0.35f : 0.35f);
        if (!Enabled_) colour = ForeColorDisable_;
        one(CaptionComment_, r, points * 1.3333 * 0.65, align.keypad, colour, align.comment);
    }
    if (titled && !captionOnly) one(Title_, ui::Rect{0, 0, TitleWidth_, H}, points * 1.3333, 5, text, kTitleFlags);
    const std::string& caption = Shown(shown);
    if (!caption.empty()) {
        const double below = CaptionComment_.empty() ? 0 : (static_cast<double>(H) - 6) * 0.25;
        const ui::Rect r{(picture ? IconSize_ + 8 : 0) + (titled ? TitleWidth_ : 0), 0,
                         W - (picture ? 7 : 0) - dropRoom, vb::CLng(static_cast<double>(H) - below)};
        one(caption, r, points * 1.3333, align.keypad, text, align.caption);
    }
    dc.SelectFont(previous);
}

std::optional<draw::Region> ctlButton::TextChange(int k, const std::string& from) {
    // Among these the glyph, which moves to the middle without a caption.
    if (ClipCutsSeeThroughShapes(Checked_ ? 2 : k)) return std::nullopt;
    if (Shown(from) == Shown(Caption_)) return draw::Region{};
    const std::optional<draw::Rect> old = CaptionReach(k, from), fresh = CaptionReach(k, Caption_);
    if (!old || !fresh) return std::nullopt;
    return draw::Region::FromRect(*old).United(draw::Region::FromRect(*fresh));
}

std::optional<draw::Rect> ctlButton::CaptionReach(int k, const std::string& caption) {
    if (!statePictures_[k]) return std::nullopt;
    const int W = ScaleWidth(), H = ScaleHeight();
    if (knownReach_ && knownReach_->look == lookChanges_ && knownReach_->state == k && knownReach_->width == W &&
        knownReach_->height == H && knownReach_->caption == caption)
        return knownReach_->reach;
    // A dry run over the picture: Cairo paints nothing and tells where it
    // would have drawn.
    draw::DeviceContext dry(statePictures_[k]->Bitmap());
    draw::Rect reach{};
    dry.RecordCairoReach(&reach);
    PaintRecord* record = std::exchange(paintRecord_, nullptr);
    try {
        DrawTexts(dry, 0, W, H, caption, true);
    } catch (...) {
        paintRecord_ = record;
        return std::nullopt;
    }
    paintRecord_ = record;
    knownReach_ = KnownReach{lookChanges_, k, W, H, caption, reach};
    return reach;
}

void ctlButton::DrawCaptionText(draw::DeviceContext& hDC, const std::string& Text, const ui::Rect& r,
                                std::uint32_t Color, std::uint32_t Format) {
    const double c = static_cast<double>(static_cast<std::int32_t>(Color));
    const std::uint32_t K = ShiftColor(Color, c > 8388607.5 ? -0.9f : 0.9f);
    constexpr std::int32_t kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    switch (CaptionEffects_) {
    case 1: DrawTextAt(hDC, Text, r, ShiftColor(K, 0.14f), Format, -1, -1); break;
    case 2: DrawTextAt(hDC, Text, r, ShiftColor(K, 0.14f), Format, 1, 1); break;
    case 3: DrawTextAt(hDC, Text, r, 0xC0C0C0, Format, 1, 1); break;
    case 4:
    case 5: {
        const std::uint32_t edge = ShiftColor(K, CaptionEffects_ == 4 ? 0.1f : -0.1f);
        for (const auto& d : kDiagonals) DrawTextAt(hDC, Text, r, edge, Format, d[0], d[1]);
        break;
    }
    default: break;
    }
    DrawTextAt(hDC, Text, r, Color, Format, 0, 0);
}

void ctlButton::DrawTextAt(draw::DeviceContext& hDC, const std::string& Text, const ui::Rect& r, std::uint32_t Color,
                           std::uint32_t Format, std::int32_t dx, std::int32_t dy) {
    const draw::ColorRef old = hDC.TextColor();
    ui::Rect moved = r.Offset(dx, dy);
    // The wide text call reads up to the terminating zero.
    const std::string text = Text.substr(0, Text.find('\0'));
    if (paintRecord_) {
        TextCall c;
        c.text = text;
        c.x1 = static_cast<float>(moved.left), c.y1 = static_cast<float>(moved.top);
        c.x2 = static_cast<float>(moved.right), c.y2 = static_cast<float>(moved.bottom);
        c.color1 = c.color2 = Color;
        c.fontName = hDC.CurrentFont().Log().faceName;
        c.fontSize = static_cast<float>(hDC.CurrentFont().Log().height);
        c.fontStyle = hDC.CurrentFont().Log().weight;
        c.alignment = Format;
        paintRecord_->texts.push_back(c);
    }
    hDC.SetBkMode(draw::bk_mode::Transparent);
    hDC.SetTextColor(Color);
    // No caption of the button carries an access key; its text box's text
    // (a subtitle line, a file name) shows an "&" as it is.
    hDC.DrawText(text, moved, Format | draw::dt::NoPrefix);
    hDC.SetTextColor(old);
}

}  // namespace vyx::controls
