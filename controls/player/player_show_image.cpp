// The player's general picture routine: load a picture (file, file bytes or
// picture object), shrink it to a thumbnail, place it by a style with zoom,
// cut rectangle and offsets, decorate it (back picture, dark bands and frame,
// soft shadow, reflection, opacity) and draw it into a device context, save
// it as a file or return it as a picture.
#include <cmath>
#include <memory>
#include <span>

#include "platform/draw/drawing_routines.h"
#include "controls/player/ctl_ds_player.h"
#include "controls/player/show_image_geometry.h"
#include "engine/pictures/picture_files.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/draw/gdip/gdip_graphics.h"
#include "platform/files/whole_file.h"
#include "platform/runtime/vb_random.h"

namespace vyx::controls::player {

namespace gdip = platform::draw::gdip;

namespace {

// Ties GDI+ startup and shutdown to a scope. Shutdown runs only after a successful startup, so the
// two stay paired on every way out, exceptions included.
class Session {
public:
    Session() { ok_ = gdip::Startup(token_) == gdip::Status::Ok; }
    ~Session() {
        if (ok_) gdip::Shutdown(token_);
    }
    bool Ok() const { return ok_; }

private:
    std::uintptr_t token_ = 0;
    bool ok_ = false;
};

// The second way to load a picture: the whole file is read into memory and decoded from there. An
// unreadable file gives null.
std::unique_ptr<gdip::Bitmap> FromFileBytes(const std::string& path) {
    auto bytes = platform::files::ReadFileBytes(path);
    if (!bytes) return nullptr;
    std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    return gdip::Bitmap::FromBytes(b);
}

// A picture object takes precedence over the path, and if it holds no bitmap the result is null
// without trying the file. For a path, fromBytes chooses whether memory or file decoding is tried
// first; the other one is the fallback.
std::unique_ptr<gdip::Bitmap> LoadPicture(const std::string& path, const PictureValue& picture, bool fromBytes) {
    if (picture) return picture->Bitmap() ? gdip::Bitmap::FromDib(*picture->Bitmap()) : nullptr;
    if (fromBytes) {
        auto b = FromFileBytes(path);
        if (b && b->Width() > 0 && b->Height() > 0) return b;
        return gdip::Bitmap::FromFile(path);
    }
    if (auto b = gdip::Bitmap::FromFile(path)) return b;
    return FromFileBytes(path);
}

// Halves go to the even neighbour in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4.
std::int32_t NearestWhole(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

gdip::InterpolationMode Interpolation(std::int32_t mode) {
    // A mode outside 0 to 7 is replaced by 7, so the cast cannot produce a value beyond that
    // range.
    return static_cast<gdip::InterpolationMode>(mode >= 0 && mode <= 7 ? mode : 7);
}

// The image upside down, in place.
bool FlipVertically(std::unique_ptr<gdip::Bitmap>& image) {
    // Drawing goes to a new bitmap that replaces the old one only when finished, so a failure
    // leaves the caller's image as it was.
    auto flipped = gdip::Bitmap::Create(image->Width(), image->Height(), gdip::pixel_format::Argb32);
    if (!flipped) return false;
    {
        auto g = gdip::Graphics::FromImage(*flipped);
        if (!g) return false;
        // Scaling by -1 alone would put the picture above the canvas. Together with the shift, row
        // y lands at height - y, back inside.
        g->TranslateTransform(0, static_cast<float>(image->Height()));
        g->ScaleTransform(1, -1);
        g->DrawImage(*image, 0, 0);
    }
    image = std::move(flipped);
    return true;
}

// The soft shadow: the picture shrunk into a canvas of about 1/s pixels a
// side through a colour matrix that tints it, then stretched back under the
// image, which blurs its silhouette.
bool DrawSoftShadow(gdip::Graphics& target, const gdip::Bitmap& image, const ShowImagePlacement& p, double left,
                    double top, const ShowImageOptions& o) {
    const double s = o.ShadowRange, Wd = p.width, Hd = p.height;
    // ShadowRange is a fraction of the picture size. With 0.1, a 200x100 picture gets margins of
    // 20 and 10 and a canvas of 10x10, whatever its proportions.
    const double sx = Wd * s, sy = Hd * s;
    // No extent means no shadow, which counts as success so that the caller goes on drawing.
    if (!(sx > 0) || !(sy > 0)) return true;
    const std::int32_t cw = NearestWhole(Wd / sx), ch = NearestWhole(Hd / sy);
    auto small = gdip::Bitmap::Create(cw, ch, gdip::pixel_format::Argb32);
    if (!small) return false;
    {
        // The inner block ends the drawing on the small canvas before that canvas is itself used
        // as a source.
        auto g = gdip::Graphics::FromImage(*small);
        if (!g) return false;
        g->SetSmoothingMode(gdip::SmoothingMode::HighQuality);
        g->SetTextRenderingHint(gdip::TextRenderingHint::AntiAliasGridFit);
        g->SetInterpolationMode(gdip::InterpolationMode::HighQualityBilinear);
        // From here on coordinates are given in picture pixels: in the example, 20 across and 10
        // down make one canvas pixel.
        g->ScaleTransform(static_cast<float>(1 / sx), static_cast<float>(1 / sy));
        g->TranslateTransform(static_cast<float>(-1 / sx), static_cast<float>(-1 / sy));
        std::int32_t r = 0, gr = 0, b = 0;
        ColorToRGB(static_cast<std::uint32_t>(o.ShadowColor), r, gr, b);
        gdip::ImageAttributes tint;
        gdip::ColorMatrix m;
        // Scales the picture's own alpha, so the shadow follows its transparent parts. A shadow
        // alpha of 192 gives 0.5 and 128 gives 0; ImageAlpha counts squared, so 0.5 there reduces
        // 0.5 to 0.125.
        m.m[3][3] = static_cast<float>((o.AlphaShadowColor - 128) / 128.0 * o.ImageAlpha * o.ImageAlpha);
        // The last matrix row is added to the colours. A channel of 128 adds nothing and 0 adds
        // -1, so a black shadow colour turns any picture colour black.
        m.m[4][0] = static_cast<float>((r - 128) / 128.0);
        m.m[4][1] = static_cast<float>((gr - 128) / 128.0);
        m.m[4][2] = static_cast<float>((b - 128) / 128.0);
        tint.matrix = m;
        // The silhouette leaves one margin free at the left and top of the canvas: 180x90 placed
        // at 20, 10 in the example. From a range of 1 upwards nothing remains and the canvas stays
        // empty.
        const std::int32_t tw = NearestWhole(Wd - sx), th = NearestWhole(Hd - sy);
        if (tw > 0 && th > 0) {
            if (auto thumb = image.GetThumbnail(tw, th)) {
                const gdip::RectF dest{static_cast<float>(NearestWhole(sx)), static_cast<float>(NearestWhole(sy)),
                                       static_cast<float>(tw), static_cast<float>(th)};
                const gdip::RectF src{static_cast<float>(NearestWhole(p.srcX)), static_cast<float>(NearestWhole(p.srcY)),
                                      static_cast<float>(thumb->Width()), static_cast<float>(thumb->Height())};
                g->DrawImage(*thumb, dest, src, &tint);
            }
        }
    }
    // Stretching to the picture plus a margin on both sides gives 240x120 in the example, so a
    // canvas pixel covers 24x12. The silhouette, starting one pixel in, then runs from 4 right of
    // the picture's left edge to 20 beyond its right edge: the shadow falls right and down.
    const gdip::RectF dest{static_cast<float>(left - sx), static_cast<float>(top - sy),
                           static_cast<float>(Wd + 2 * sx), static_cast<float>(Hd + 2 * sy)};
    target.DrawImage(*small, dest, gdip::RectF{0, 0, static_cast<float>(cw), static_cast<float>(ch)});
    return true;
}

void DrawBackEffect(gdip::Graphics& g, const ShowImagePlacement& p, const ShowImageOptions& o, std::int32_t outW,
                    std::int32_t outH) {
    const float w = static_cast<float>(outW), h = static_cast<float>(outH);
    // The bands take the top and bottom 30 percent of the output: at a height of 400 the first
    // ends at 119 and the second starts at 280.
    DrawRectangleToGraphics(g, 0, 0, w, h * 0.3f - 1, 3, nullptr, 0, 0, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 1, 230, 0,
                            255, 255, false, 0, 0, 0, 0, 120, 4);
    DrawRectangleToGraphics(g, 0, h * 0.7f, w - 1, h, 3, nullptr, 0, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 0, 1, 0, 230,
                            255, 255, false, 0, 0, 0, 0, 120, 4);
    const double x = p.x + o.out_OffsetX, y = p.y + o.out_OffsetY;
    // The frame lies outside the picture, by 6 at the left, top and right and by 7 at the bottom,
    // so the picture drawn later does not cover it.
    DrawRectangleToGraphics(g, static_cast<float>(x - 6), static_cast<float>(y - 6),
                            static_cast<float>(x + p.width + 6), static_cast<float>(y + p.height + 7), 1, nullptr,
                            0, 0, 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 1, 255, 255, 255, 255, false, 0, 0, 0, 0,
                            120, 0);
}

bool SaveResult(const gdip::Bitmap& result, const ShowImageOptions& o) {
    const std::string& f = o.out_Format;
    if (f == "gif" || f == "gif_t") {
        // GIF is written with empty parameters, so lngQuality has no effect on it. "gif_t" first
        // goes through WhiteTransparentCopy; other formats are left to ScreenshotEncoder.
        gdip::EncoderParameters params;
        if (f == "gif") return engine::pictures::SavePicture(result, o.out_FileName, "image/gif", params);
        auto copy = engine::pictures::WhiteTransparentCopy(result);
        return copy && engine::pictures::SavePicture(*copy, o.out_FileName, "image/gif", params);
    }
    const auto choice = engine::pictures::ScreenshotEncoder(f, o.lngQuality);
    return engine::pictures::SavePicture(result, o.out_FileName, choice.mime, choice.params);
}

}  // namespace

// Gives a picture back only when the result was neither drawn into a device context nor meant for
// a file. In those two cases null is returned after success as well, so null alone does not mean
// failure.
PictureValue ctlDSPlayer::ShowImage(std::int16_t Style, const std::string& src_FileName, const ShowImageOptions& o) {
    try {
        // Declared before the bitmaps and graphics, hence destroyed after them: they must be
        // released while GDI+ is still running.
        Session session;
        if (!session.Ok()) return nullptr;
        auto image = LoadPicture(src_FileName, o.src_StdPicture, o.LoadFromByte);
        std::vector<std::uint8_t> exif;
        // Read before shrinking, because the thumbnail replaces the loaded picture.
        if (o.out_KeepExif && image) exif = image->ExifSegment();

        std::int32_t outW = o.out_Width, outH = o.out_Height;
        const double Z = o.src_Zoom;
        if (o.src_Thumb && image) {
            const double W0 = image->Width(), H0 = image->Height();
            // An output side of -1 means the picture's own size times the zoom: 800 at 0.5 gives
            // 400. The value found here is also used for the placement below.
            if (outW == -1) outW = NearestWhole(W0 * Z);
            if (outH == -1) outH = NearestWhole(H0 * Z);
            if (!(W0 <= outW && H0 <= outH)) {
                std::int32_t tw = 0, th = 0;
                // The shorter output side sets the scale, and the other one may run past its
                // limit: 1600x900 for an output of 400x300 becomes 533x300.
                if (outH < outW) {
                    th = outH;
                    tw = NearestWhole(outH / (H0 / W0));
                } else {
                    tw = outW;
                    th = NearestWhole(outW / (W0 / H0));
                }
                auto thumb = tw > 0 && th > 0 ? image->GetThumbnail(tw, th) : nullptr;
                if (!thumb) return nullptr;
                image = std::move(thumb);
            }
        }
        // Measured again after shrinking. Without a picture both are 0 and the work goes on, so a
        // back picture or bands can still be drawn.
        const double W0 = image ? image->Width() : 0, H0 = image ? image->Height() : 0;

        std::unique_ptr<gdip::Bitmap> result;
        // A negative style skips placement and decoration: the loaded, perhaps shrunk, picture is
        // the result, even if a device context was given.
        if (Style < 0) {
            result = std::move(image);
            if (!result) return nullptr;
        } else {
            if (StyleSeedsRandom(Style)) vb::Randomize();
            ShowImageGeometryArgs ga;
            ga.style = Style;
            ga.imageWidth = W0, ga.imageHeight = H0;
            ga.outWidth = outW, ga.outHeight = outH;
            ga.cutX = o.CutX, ga.cutY = o.CutY, ga.cutW = o.CutW, ga.cutH = o.CutH;
            ga.margin = o.CutOffset;
            ga.zoom = o.src_Zoom;
            // The random number is drawn here and handed over, so the placement receives it as
            // plain input.
            if (Style == 5) ga.random = vb::Rnd();
            const auto p = PlaceShowImage(ga);
            if (!p) return nullptr;

            std::unique_ptr<gdip::Graphics> g;
            // Either a new bitmap or the caller's device context is the target. In the second case
            // result stays null, which is why that way must return before the saving part.
            if (!o.out_ToHDC) {
                result = gdip::Bitmap::Create(p->outWidth, p->outHeight, gdip::pixel_format::Argb32);
                if (!result) return nullptr;
                g = gdip::Graphics::FromImage(*result);
            } else {
                g = gdip::Graphics::FromDC(*o.out_ToHDC);
            }
            if (!g) return nullptr;
            g->SetSmoothingMode(gdip::SmoothingMode::AntiAlias);
            g->SetInterpolationMode(Interpolation(o.QualityMode));

            // What is drawn later covers what came before: back picture, bands and frame, shadow,
            // picture, reflection.
            if (o.out_BackImage && o.out_BackImage->Bitmap()) {
                if (auto back = gdip::Bitmap::FromDib(*o.out_BackImage->Bitmap()))
                    g->DrawImage(*back, outW / 2.0f - back->Width() / 2.0f, outH / 2.0f - back->Height() / 2.0f);
            }
            if (o.out_BackEffect) DrawBackEffect(*g, *p, o, outW, outH);

            // Shadow, picture and reflection share this corner, so the offsets move them together.
            const double left = p->x + o.out_OffsetX + o.out_ToHDCX, top = p->y + o.out_OffsetY + o.out_ToHDCY;
            if (o.ShadowRange > 0 && image && !DrawSoftShadow(*g, *image, *p, left, top, o)) return nullptr;
            const gdip::RectF src{static_cast<float>(p->srcX), static_cast<float>(p->srcY),
                                  static_cast<float>(p->srcW), static_cast<float>(p->srcH)};
            if (image) {
                const gdip::RectF dest{static_cast<float>(left), static_cast<float>(top),
                                       static_cast<float>(p->width), static_cast<float>(p->height)};
                if (o.out_Alpha != 1.0) {
                    const auto a = gdip::ImageAttributes::WithAlpha(static_cast<float>(o.out_Alpha));
                    g->DrawImage(*image, dest, src, &a);
                } else {
                    g->DrawImage(*image, dest, src);
                }
                if (o.out_Reflection > 0) {
                    // This turns the loaded picture itself over, so it has to come after the
                    // upright one is drawn.
                    if (!FlipVertically(image)) return nullptr;
                    const gdip::RectF below{static_cast<float>(left), static_cast<float>(top + p->height),
                                            static_cast<float>(p->width), static_cast<float>(p->height)};
                    const auto a = gdip::ImageAttributes::WithAlpha(static_cast<float>(o.out_Reflection));
                    g->DrawImage(*image, below, src, &a);
                }
            }
            // The graphics object is released before the bitmap is saved or converted, so no
            // drawing is still tied to it.
            g.reset();
            if (o.out_ToHDC) return nullptr;
        }

        if (!o.out_FileName.empty()) {
            // The resolution is changed only if both values are given; one alone is ignored.
            if (o.out_DPIx != 0 && o.out_DPIy != 0) result->SetResolution(o.out_DPIx, o.out_DPIy);
            if (o.out_KeepExif && !exif.empty()) result->SetExifSegment(exif);
            // The outcome of saving is not passed on; the caller has to look at the file.
            SaveResult(*result, o);
            return nullptr;
        }
        auto dib = result->ToDib(static_cast<platform::draw::ColorRef>(o.out_BackColor));
        return dib ? platform::draw::Picture::FromDib(std::move(dib)) : nullptr;
    } catch (...) {
        // By now the objects of the try block are gone, bitmaps first and the GDI+ session last,
        // so nothing is left to release.
        return nullptr;
    }
}

}  // namespace vyx::controls::player
