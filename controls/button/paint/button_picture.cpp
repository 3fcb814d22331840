// The icon picture and the glyph, and PaintImage with its working buffer:
// a bottom-up 32-bit picture with premultiplied alpha, larger than the
// picture by the shadow's offset, blended onto the target in one call.
#include <algorithm>
#include <cmath>

#include "controls/button/ctl_button.h"
#include "controls/button/paint/button_back_tone.h"
#include "platform/draw/device_context.h"
#include "platform/draw/font.h"
#include "platform/draw/picture.h"
#include "platform/runtime/vb.h"

namespace vyx::controls {

namespace draw = platform::draw;
namespace ui = platform::ui;

namespace {
// Draws the button's icon and glyph. For a picture, PaintImage has PrepareImage build a working
// copy in imageBuffer_, blends that onto the target and frees it again. The steps inside
// PrepareImage depend on their order: colours are copied with alpha 0, masking makes the picture's
// own pixels opaque, and the shadow then fills pixels whose alpha is still 0. The glyph takes
// another way, through DrawTextPath, with plain GDI text when that reports failure.
constexpr std::int32_t kMaxPictureSide = 8192;
}  // namespace

void ctlButton::DrawIconPicture(draw::DeviceContext& dc, std::int32_t State, std::int32_t H) {
    if (dc.SetRop2(draw::rop2::CopyPen) == 0) return;
    // Centres the icon by height: H = 30 and IconSize_ = 16 give y = 7. An icon taller than the
    // button gets a negative y and sticks out evenly at both ends.
    const std::int32_t y = vb::CLng((static_cast<double>(H) - IconSize_) / 2);
    // A disabled icon is blended at alpha 100 of 255. The mask colour 0xFF00FF matters only for
    // pictures that aren't of icon type, and the black shadow is denser, 75 against 60 percent, in
    // states 1 and 2.
    PaintImage(Icon_.get(), dc, 8, y, IconSize_, IconSize_, Enabled_ ? 255 : 100, 0xFF00FF, 0,
               (State == 1 || State == 2) ? 75 : 60, 2, 2);
}

void ctlButton::DrawGlyph(draw::DeviceContext& dc, std::int32_t State, std::int32_t W, std::int32_t H) {
    const float size = static_cast<float>(IconSize_);
    // Without a caption the glyph sits in the middle, at 34 for W = 100 and size 32; with one it
    // keeps to the left at 8.
    const float x1 = Caption_.empty() ? (static_cast<float>(W) - size) / 2 : 8.0f;
    const float y1 = (static_cast<float>(H) - size) / 2;
    const bool light = LightBack(BackColor_);
    std::uint32_t fill1 = BackColor_, fill2 = ShiftColor(BackColor_, light ? -0.5f : 0.5f);
    std::uint32_t outline = ShiftColor(BackColor_, light ? 0.3f : -0.3f);
    std::uint32_t fallback = ShiftColor(BackColor_, light ? -0.35f : 0.35f);
    // Disabled, every colour is the same and the pen is 0, which makes DrawTextPath leave out the
    // outline.
    if (!Enabled_) fill1 = fill2 = outline = fallback = BackColorDisable_;
    const float pen = !Enabled_ ? 0.0f : IconSize_ > 16 ? 3.0f : 2.0f;
    // Needs to be a variable because DrawTextPath overwrites the style it is given.
    std::int32_t style = 1;
    const bool drawn = DrawTextPath(dc, IconText_, x1, y1, x1 + size, y1 + size, "Webdings",
                                    static_cast<float>(static_cast<double>(IconSize_) * 1.3333), style, fill1, fill2,
                                    outline, 0, 255, 255, 255, (State == 1 || State == 2) ? 120 : 60, pen, true, 5);
    if (drawn) return;
    draw::LogFont lf;
    lf.faceName = "Webdings";
    // A negative height asks GDI for the character height rather than the cell height; IconSize_
    // 24 at 96 dots per inch gives -32.
    lf.height = -draw::MulDiv(IconSize_, dc.LogPixelsY(), 72);
    lf.weight = draw::font_weight::Normal;
    lf.charSet = draw::kSymbolCharset;
    const draw::Font previous = dc.SelectFont(draw::Font(lf));
    const ui::Rect r{vb::CLng(x1), vb::CLng(y1), vb::CLng(static_cast<double>(x1) + IconSize_),
                     vb::CLng(static_cast<double>(y1) + IconSize_)};
    DrawCaptionText(dc, IconText_, r, fallback, 37);
    dc.SelectFont(previous);
}

// ---- PaintImage

const draw::Dib* ctlButton::ImageBuffer() const { return imageBuffer_ ? imageBuffer_->Bitmap().get() : nullptr; }

void ctlButton::FreeImageBuffer() { imageBuffer_.reset(); }

// The old buffer goes first, so after a failure there is none and the filling, masking and shadow
// steps return at once.
bool ctlButton::CreateImageBuffer(std::int32_t BW, std::int32_t BH) {
    FreeImageBuffer();
    draw::DibPtr dib = draw::Dib::Create(BW, BH, true);
    if (!dib) return false;
    imageBuffer_ = std::make_unique<draw::DeviceContext>(std::move(dib));
    return true;
}

void ctlButton::FillImageBuffer(std::uint32_t Color) {
    if (!imageBuffer_) return;
    draw::Dib& b = *imageBuffer_->Bitmap();
    const std::uint32_t px = draw::ToPixel(draw::TranslateColor(Color), 0);
    for (int y = 0; y < b.Height(); ++y) std::fill(b.Row(y), b.Row(y) + b.Width(), px);
}

// Matches on the 24 colour bits alone. A match keeps the alpha it had, which is 0 after
// PrepareImage's copy, and every other pixel becomes opaque.
void ctlButton::ApplyMaskColor(std::uint32_t MaskColor) {
    if (!imageBuffer_) return;
    draw::Dib& b = *imageBuffer_->Bitmap();
    const std::uint32_t key = draw::ToPixel(draw::TranslateColor(MaskColor), 0);
    for (int y = 0; y < b.Height(); ++y)
        for (std::uint32_t* p = b.Row(y); p != b.Row(y) + b.Width(); ++p)
            *p = (*p & 0xFFFFFFu) == key ? (*p & 0xFF000000u) : (*p | 0xFF000000u);
}

void ctlButton::ApplyIconMask(const draw::Picture& icon) {
    if (!imageBuffer_) return;
    draw::Dib& b = *imageBuffer_->Bitmap();
    for (int y = 0; y < b.Height(); ++y) {
        std::uint32_t* row = b.Row(y);
        for (int x = 0; x < b.Width(); ++x) {
            // Only pixels inside the icon whose mask bit is clear are opaque.
            const bool opaque = x < icon.WidthPixels() && y < icon.HeightPixels() && !icon.MaskBit(x, y);
            row[x] = opaque ? (row[x] | 0xFF000000u) : (row[x] & 0xFF000000u);
        }
    }
}

// Each still empty pixel gets the mean alpha of the 3 by 3 block lying back by the offset, scaled
// by the opacity, which gives a soft edge.
void ctlButton::AddImageShadow(std::uint32_t ShadowColor, std::int32_t ShadowOpacity, std::int32_t xOffset,
                               std::int32_t yOffset) {
    if (!imageBuffer_) return;
    draw::Dib& b = *imageBuffer_->Bitmap();
    const std::int32_t opacity = std::clamp(ShadowOpacity, 0, 100);
    const draw::ColorRef c = draw::TranslateColor(ShadowColor);
    const std::int32_t R = draw::RedOf(c), G = draw::GreenOf(c), B = draw::BlueOf(c);
    const std::int32_t BW = b.Width(), BH = b.Height();
    // Rows counted from the bottom, as the bottom-up buffer stores them.
    std::uint32_t* const bits = reinterpret_cast<std::uint32_t*>(b.Bits());
    auto px = [bits, BW](std::int32_t x, std::int32_t yb) -> std::uint32_t& {
        return bits[static_cast<std::size_t>(yb) * static_cast<std::size_t>(BW) + static_cast<std::size_t>(x)];
    };
    // Rising rows let the shadow go into the buffer it is read from. With yOffset 2 and y = 10,
    // row 8 is written while rows 9 to 11 are read, so finished shadow isn't taken for picture.
    for (std::int32_t y = yOffset; y <= BH; ++y) {
        // Starts one column outside the buffer because a block centred there still touches column
        // 0; targets off the buffer are skipped below.
        for (std::int32_t x = -1; x <= BW - 1 - xOffset; ++x) {
            const std::int32_t tx = x + xOffset, ty = y - yOffset;
            if (tx < 0 || tx >= BW || ty < 0 || ty >= BH) continue;
            std::uint32_t& target = px(tx, ty);
            // The picture lies over its shadow, so pixels that already have alpha stay untouched.
            if ((target >> 24) != 0) continue;
            std::int32_t sum = 0;
            const std::int32_t x0 = std::max(x - 1, 0), x1 = std::min(x + 1, BW - 1);
            for (std::int32_t yy = std::max(y - 1, 0); yy <= std::min(y + 1, BH - 1); ++yy)
                for (std::int32_t xx = x0; xx <= x1; ++xx) sum += static_cast<std::int32_t>(px(xx, yy) >> 24);
            if (sum == 0) continue;
            // The 900 is nine pixels times 100 percent: a fully opaque block sums to 2295, and at
            // opacity 60 that gives 153, which is 60 percent of 255.
            const std::uint32_t a = static_cast<std::uint32_t>((sum * opacity) / 900);
            // Colours are premultiplied for the blend: a red of 200 at alpha 153 is stored as 120.
            target = (a << 24) | (static_cast<std::uint32_t>(R * static_cast<std::int32_t>(a) / 255) << 16) |
                     (static_cast<std::uint32_t>(G * static_cast<std::int32_t>(a) / 255) << 8) |
                     static_cast<std::uint32_t>(B * static_cast<std::int32_t>(a) / 255);
        }
    }
}

bool ctlButton::PrepareImage(const draw::Picture* Handle, std::uint32_t MaskColor, std::int64_t ShadowColor,
                             std::int32_t ShadowOpacity, std::int32_t xOffset, std::int32_t yOffset) {
    // Even an offset of 0 or less counts as 1, both for the shadow and for the buffer's size.
    xOffset = std::max(xOffset, 1);
    yOffset = std::max(yOffset, 1);
    if (!Handle || Handle->Handle() == 0) return false;
    const draw::Dib& source = *Handle->Bitmap();
    const std::int32_t bmW = source.Width(), bmH = source.Height();
    if (bmW > kMaxPictureSide || bmH > kMaxPictureSide || xOffset > kMaxPictureSide || yOffset > kMaxPictureSide)
        return false;
    const bool icon = Handle->Type() == draw::PictureType::Icon;
    // The extra pixel holds the blurred rim: a picture 16 wide with offset 2 needs columns 0 to
    // 18, as 15 + 2 + 1 = 18.
    if (!CreateImageBuffer(bmW + xOffset + 1, bmH + yOffset + 1)) return false;
    // The margin gets the mask colour too, so ApplyMaskColor leaves it at alpha 0.
    if (!icon) FillImageBuffer(MaskColor);
    draw::Dib& b = *imageBuffer_->Bitmap();
    // Colour only: the copy leaves every fourth byte 0.
    for (int y = 0; y < bmH; ++y)
        for (int x = 0; x < bmW; ++x) b.Row(y)[x] = source.Row(y)[x] & 0xFFFFFFu;
    if (icon) ApplyIconMask(*Handle);
    else ApplyMaskColor(MaskColor);
    // The 64-bit type keeps -1, for no shadow, apart from every 32-bit colour value.
    if (ShadowColor != -1) AddImageShadow(static_cast<std::uint32_t>(ShadowColor), ShadowOpacity, xOffset, yOffset);
    b.MarkDirty();
    return true;
}

void ctlButton::PaintImage(const draw::Picture* hImage, draw::DeviceContext& hdc, std::int32_t X, std::int32_t Y,
                           std::int32_t W, std::int32_t H, std::uint8_t MaxAlpha, std::uint32_t MaskColor,
                           std::int64_t ShadowColor, std::int32_t ShadowOpacity, std::int32_t xOffset,
                           std::int32_t yOffset) {
    if (PrepareImage(hImage, MaskColor, ShadowColor, ShadowOpacity, xOffset, yOffset)) {
        const draw::Dib& b = *imageBuffer_->Bitmap();
        // The whole buffer, margin included, is scaled into W by H, so the picture comes out
        // smaller than asked: 32 pixels with offset 2 make a buffer of 35, and at W = 32 the
        // picture covers about 29.
        hdc.AlphaBlend(X, Y, W, H, *imageBuffer_, 0, 0, b.Width(), b.Height(),
                       draw::BlendFunction{0, 0, MaxAlpha, draw::kAcSrcAlpha});
    }
    FreeImageBuffer();
}

}  // namespace vyx::controls
