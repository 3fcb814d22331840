// The full face repaint: the face is composed layer by layer in the back
// buffer FaceDC (background by Style or the wallpaper, header text, the idle
// caption or the title and information line of audio, the status bar, the
// border, the see-through blend) and then copied to the canvas at once or
// handed to an image transition.
#include <cmath>

#include "app/settings/registry.h"
#include "platform/draw/drawing_routines.h"
#include "controls/common/parent_blend.h"
#include "controls/player/ctl_ds_player.h"
#include "controls/player/paint/face_band_rows.h"
#include "controls/player/paint/face_layer_memo.h"
#include "platform/draw/visual_styles.h"
#include "platform/runtime/vb.h"
#include "platform/runtime/vb_random.h"
#include "controls/common/kept_records.h"

namespace vyx::controls::player {

namespace draw = platform::draw;

namespace {
constexpr std::int32_t kFormatHeader = 0x2010;   // word break, edit control
constexpr std::int32_t kFormatCaption = 0x4965;  // centred on one line, path ellipsis
constexpr std::int32_t kFormatTitle = 0x25;      // centred on one line
constexpr std::int32_t kFormatInfo = 0x4062;     // right, one line, path ellipsis
}  // namespace

// Resolves a band's base and shift against the control's current colours at paint time. Bar takes
// BarColor; Face, like the remaining bases, takes BackColor.
Colour ctlDSPlayer::ShadeOf(const paint::Shade& s) const {
    const Colour base = s.base == paint::Base::Face ? s_.BackColor
                        : s.base == paint::Base::Bar ? s_.BarColor
                                                     : s_.BackColor;
    // A shift of 0 must give the exact colour the user set, so it skips the brightness routine.
    if (s.shift == 0) return base;
    return static_cast<Colour>(controls::AdjustColorBrightness(static_cast<std::uint32_t>(base), s.shift));
}

// Rows hold fractions, not pixels. The unit is the face height, or the bar height when bar is set,
// and rows are painted in table order, so a later row covers an earlier one where they overlap.
void ctlDSPlayer::PaintBands(draw::DeviceContext& dc, std::span<const paint::BandRow> rows, bool bar, int W,
                             int H) {
    const double unit = bar ? s_.StatusBarHeight : H;
    for (const paint::BandRow& r : rows) {
        // Each row has its own try, so a gradient that fails costs that band and the rows after it
        // are still painted.
        try {
            // Bar rows are measured upwards from the bottom edge. With H = 200 and a bar of 40,
            // top = 1 gives 160, the bar's upper edge, and top = 0.5 gives 180; a face row with
            // top = 0.5 gives 100.
            const int top = bar ? vb::CLng(H - r.top * unit) : vb::CLng(r.top * unit);
            // toBottom takes whatever is left below top, so rounding two fractions cannot leave an
            // unpainted row at the lower edge.
            const int height = r.toBottom ? H - top : vb::CLng(r.height * unit);
            // Left and width scale with the height unit too, not with W, so a band keeps its
            // proportions when the face gets wider. A negative width means up to the right edge.
            const int left = vb::CLng(r.left * unit);
            const int width = r.width < 0 ? W - left : vb::CLng(r.width * unit);
            controls::DrawGradient(dc, left, top, width, height, r.angle, static_cast<std::uint32_t>(ShadeOf(r.from)),
                                   static_cast<std::uint32_t>(ShadeOf(r.to)));
        } catch (...) {
        }
    }
}

std::string ctlDSPlayer::WallpaperPath() {
    return GetSetting(modRegistry::HKEY_CURRENT_USER, "Control Panel\\Desktop", "Wallpaper", "", "");
}

// A text of the face in the font and size given; GDI+ path text while
// UseGDIPlus is on (size in pixels), else the caption routine (size in points).
void ctlDSPlayer::FaceText(draw::DeviceContext& dc, const std::string& text, const FaceTextStyle& t) {
    // The two routines read different fields: this one gdipFamily, gdipPixels, alignment and
    // outline, the other one points and format, with the family from Font. A caller has to fill
    // both sets, or its text changes when UseGDIPlus is switched.
    if (s_.UseGDIPlus) {
        std::int32_t style = t.bold ? 1 : 0;
        controls::DrawTextGDIP(dc, text, static_cast<float>(t.x1), static_cast<float>(t.y1), static_cast<float>(t.x2),
                               static_cast<float>(t.y2), t.gdipFamily, t.gdipPixels, &style, 1,
                               static_cast<std::uint32_t>(t.colour), static_cast<std::uint32_t>(t.colour),
                               static_cast<std::uint32_t>(s_.BackColor),
                               static_cast<std::uint32_t>(controls::ContrastShade(t.colour, 0.5f)), 255, 255, 255, 60,
                               t.outline ? 1.0f : 0.0f, t.shadow, t.alignment, 1, 0);
        return;
    }
    controls::DrawCaptionEx(dc, text, static_cast<std::uint32_t>(t.colour), t.x1, t.y1, t.x2, t.y2, t.format, 0, 0,
                            s_.Font.Name, t.points, t.bold, s_.Font.Italic, s_.Font.Underline,
                            s_.Font.Strikethrough, true, t.shadow, t.shadowColour);
}

// The context goes before the bitmap, since GDI does not delete a bitmap that is still selected
// into a context. Afterwards FinishFace finds no faceDC_ and skips the copy.
void ctlDSPlayer::ReleaseFace() {
    faceDC_.reset();
    faceBitmap_.reset();
}

void ctlDSPlayer::RedrawPlayer(bool Animate, std::int32_t Transition, bool ImagePanning, bool HideCaption,
                               const std::string& CallerTag) {
    // With Refresh off the call leaves no trace: nothing is recorded, composed or shown.
    if (!s_.Refresh) return;
    KeepRecord(redraws_, Animate, Transition, ImagePanning, HideCaption, CallerTag);
    // A copy of the shared flag outlives the control. FinishFace lets messages run, and one of
    // them may destroy the control, so the flag is tested before any member is touched again.
    auto alive = alive_;
    bool startedGdip = false;
    if (s_.UseGDIPlus && !s_.GdiplusStarted) {
        s_.GdiplusStarted = true;
        startedGdip = true;
    }
    // While this is set DrawPlaybackOverlay returns at once. Without it a play tick handled during
    // FinishFace could draw the overlay in the middle of the repaint.
    s_.FaceRepainting = true;
    const int W = vb::CLng(ScaleWidth()), H = vb::CLng(ScaleHeight());
    UserControl::SetBackColor(platform::ui::PixelFromColorRef(static_cast<std::uint32_t>(s_.BackColor)));
    try {
        // A new face bitmap is black where no layer paints it.
        if (draw::DeviceContext* face = NewFaceDC()) ComposeFace(*face, W, H, ImagePanning, HideCaption);
    } catch (...) {
    }
    // Runs even when composing threw or gave no context, so the layers that did succeed are shown
    // and the transition state is set either way.
    FinishFace(Animate, Transition, W, H);
    if (!*alive) return;
    s_.FaceRepainting = false;
    if (startedGdip || s_.GdiplusStarted) s_.GdiplusStarted = false;
}

// Paints from back to front, with a try around the background, the header and the content, so a
// layer that fails leaves the ones below it visible. A picture takes precedence over both the idle
// caption and the open-media face.
void ctlDSPlayer::ComposeFace(draw::DeviceContext& dc, int W, int H, bool ImagePanning, bool HideCaption) {
    const bool open = s_.Status != StatusClosed;
    // Open media keeps the header text clear of the bar; a closed face has no bar to avoid. With H
    // = 200 and a bar of 40 the text ends at 154 when open and at 194 when closed.
    const int openBar = open ? s_.StatusBarHeight : 0;
    const bool picture = PictureShown();

    // Background.
    try {
        // TransparentBack is tested first and so overrides the picture backdrop, the wallpaper and
        // each Style.
        if (s_.TransparentBack) {
            controls::BlendParentBackground(*this, dc, 255);
        } else if (picture && s_.DefaultImageBackStyle > 0) {
            // the backdrop comes with the picture
        } else if (s_.Style == 24) {
            // The parent's background goes down first because a themed button can leave its
            // corners undrawn. If the theme cannot be opened, that background stays as the whole
            // backdrop.
            controls::BlendParentBackground(*this, dc, 255);
            if (auto theme = draw::OpenThemeData(UserControl::hWnd(), "Button")) {
                const draw::Rect r{0, 0, W, H};
                draw::DrawThemeBackground(theme, dc, draw::theme_part::PushButton, 1, r, &r);
                draw::CloseThemeData(theme);
            }
        } else if (s_.Style == -1 && PaintWallpaper(dc, W, H)) {
            // the wallpaper covers the whole face
        } else {
            // Style -1 also arrives here when PaintWallpaper returns false, so a desktop without a
            // wallpaper file gets the bands listed for -1.
            PaintBands(dc, paint::FaceBands(s_.Style), false, W, H);
        }
    } catch (...) {
    }

    // Header.
    try {
        if (H - s_.StatusBarHeight > 0 && !s_.Text.empty()) {
            FaceTextStyle t;
            t.x1 = 6, t.y1 = 6, t.x2 = W - 6, t.y2 = H - openBar - 6;
            t.colour = s_.ForeColor;
            t.format = kFormatHeader;
            t.points = 8;
            t.gdipFamily = "Trebuchet MS";
            t.gdipPixels = 11;
            t.bold = s_.Font.Bold;
            t.outline = true;
            t.alignment = 7;
            FaceText(dc, s_.Text, t);
        }
    } catch (...) {
    }

    // Content.
    if (picture) {
        try {
            DrawShownPicture(dc, ImagePanning);
        } catch (...) {
        }
    } else if (!open) {
        try {
            // The idle caption gives way to header text, which would share the same area, and a
            // caller can suppress it with HideCaption.
            if (s_.Text.empty() && !s_.Caption.empty() && !HideCaption) {
                FaceTextStyle t;
                t.x1 = 0, t.y1 = 0, t.x2 = W - 1, t.y2 = H - 1;
                t.colour = s_.ForeColor;
                t.format = kFormatCaption;
                t.points = vb::CLng(s_.Font.Size);
                t.gdipFamily = s_.Font.Name;
                // Points to pixels at 96 dpi: a 9 point font becomes about 12 pixels, so both text
                // routines draw at a similar size.
                t.gdipPixels = static_cast<float>(s_.Font.Size * 1.3333);
                t.bold = s_.Font.Bold;
                t.outline = true;
                t.alignment = 5;
                FaceText(dc, s_.Caption, t);
            }
        } catch (...) {
        }
    } else {
        // Both dimensions at 0 mark media without video; video covers the face itself and needs no
        // title here.
        if (s_.MediaWidth == 0 && s_.MediaHeight == 0) {
            try {
                PaintAudioFace(dc, W, H);
            } catch (...) {
            }
        }
        PaintStatusBar(dc, W, H);
        // PaintStatusBar has already drawn the border and made the see-through blend. Going on to
        // the lines below would blend the parent in a second time.
        return;
    }
    PaintBorder(dc, W, H);
    try {
        // The blend comes last so that it acts on the finished face, border included.
        controls::BlendParentBackground(*this, dc, s_.Transparent);
    } catch (...) {
    }
}

// The frame goes over the finished layers on the outermost pixels; the layers are not inset to
// make room for it.
void ctlDSPlayer::PaintBorder(draw::DeviceContext& dc, int W, int H) {
    if (!s_.ShowBorder) return;
    const auto c = static_cast<std::uint32_t>(s_.BorderColor);
    constexpr std::int32_t kCopyPen = 13;
    controls::DrawLine(dc, 0, 0, W - 1, 0, 1, c, kCopyPen);
    controls::DrawLine(dc, 0, 0, 0, H - 1, 1, c, kCopyPen);
    controls::DrawLine(dc, 0, H - 1, W, H - 1, 1, c, kCopyPen);
    controls::DrawLine(dc, W - 1, 0, W - 1, H, 1, c, kCopyPen);
}

// The title and the information line of media without a picture.
void ctlDSPlayer::PaintAudioFace(draw::DeviceContext& dc, int W, int H) {
    const ID3TagInfo& tag = s_.TagInfo;
    // Has to come first: it sets ArtSource, which the information line reads, and its result
    // decides whether the large title is drawn or the cover takes that place.
    const bool art = PaintAlbumArt(dc, W, H);
    const std::string fileTitle = GetFileString(s_.Filename, ".", 0);
    std::string title = vb::Trim(tag.Title).empty() ? fileTitle : tag.Title;
    // A title that starts with a NUL character is not empty to std::string but would show as
    // nothing, so it also falls back to the file name.
    if (title.empty() || title[0] == '\0') title = fileTitle;
    if (!art) {
        FaceTextStyle t;
        const std::int32_t n = controls::ScaleCapped(H - s_.StatusBarHeight, 0.125f, 24);
        t.x1 = 5, t.y1 = 5, t.x2 = W - 6, t.y2 = H - 6;
        t.colour = s_.ForeColor;
        t.format = kFormatTitle;
        t.points = n;
        t.gdipFamily = "Trebuchet MS";
        t.gdipPixels = static_cast<float>(n * 1.3333);
        t.bold = s_.Font.Bold;
        t.alignment = 5;
        FaceText(dc, title, t);
    }
    const std::string line = AudioInformationLine(tag, s_.ArtSource, title);
    FaceTextStyle t;
    const std::int32_t m = controls::ScaleCapped(H - s_.StatusBarHeight, 0.055f, 12);
    t.x1 = 10, t.y1 = 10, t.x2 = W - 11, t.y2 = H - 11;
    t.colour = controls::ContrastShade(s_.BackColor, 0.5f);
    t.format = kFormatInfo;
    t.points = m;
    t.gdipFamily = "Trebuchet MS";
    t.gdipPixels = static_cast<float>(m * 1.3333);
    t.bold = false;
    t.shadow = true;
    t.shadowColour = controls::ContrastShade(s_.BackColor, -0.5f);
    t.alignment = 9;
    FaceText(dc, line, t);
}

// Album "Blue" and artist "Ann" give "Blue - Ann". With neither album, artist nor ArtSource the
// line is empty.
std::string ctlDSPlayer::AudioInformationLine(const ID3TagInfo& tag, const std::string& artSource,
                                              const std::string& title) {
    std::string line;
    // An album equal to the title is skipped as a repeat. Then the title stands in if there is an
    // art source, because a drawn cover replaces the large title and the name would otherwise
    // appear nowhere.
    if (!tag.Album.empty() && tag.Album != tag.Title) line = tag.Album;
    else if (!artSource.empty()) line = title;
    if (!tag.Artist.empty()) line += (line.empty() ? "" : " - ") + tag.Artist;
    return line;
}

bool ctlDSPlayer::PaintWallpaper(draw::DeviceContext& dc, int W, int H) {
    const std::string path = WallpaperPath();
    // False lets ComposeFace fall back to colour bands. A file that exists but does not load
    // returns true below and so gets no bands.
    if (path.empty() || !FileExists(path)) return false;
    auto picture = draw::Picture::LoadFromFile(path);
    if (!picture || picture->WidthPixels() <= 0 || picture->HeightPixels() <= 0) return true;  // no picture: the face stays
    // Cover the face, centred, the overflow cut off.
    const double scale = std::max(static_cast<double>(W) / picture->WidthPixels(),
                                  static_cast<double>(H) / picture->HeightPixels());
    const int w = vb::CLng(picture->WidthPixels() * scale), h = vb::CLng(picture->HeightPixels() * scale);
    // The larger of the two ratios makes the picture cover both directions. An 800x400 picture on
    // a 400x300 face scales by 0.75 to 600x300 and starts at x = -100, which cuts 100 pixels off
    // each side.
    picture->Render(dc, (W - w) / 2, (H - h) / 2, w, h);
    return true;
}

// The tag's first picture, else a cover picture beside the file, in the face
// above the bar (over all of it with a see-through bar); false for neither.
bool ctlDSPlayer::PaintAlbumArt(draw::DeviceContext& dc, int W, int H) {
    const int artBar = s_.TransparentStatusBar ? 0 : s_.StatusBarHeight;
    // Filters the face bitmap in place, so it has to run after the background and before the
    // cover, or the cover would be filtered as well. Styles other than -1 are left alone.
    auto dimWallpaper = [&] {
        if (s_.Style != -1 || !faceBitmap_) return;
        const std::string wall = WallpaperPath();
        if (!wall.empty() && FileExists(wall)) ImageFilter(*faceBitmap_, *faceBitmap_, W, H, -1, -1, -1, -1, 2);
    };
    // `source` names the picture's file for the memo ("" draws without it).
    auto draw = [&](const PictureValue& picture, const std::string& file, std::int32_t shadowLevel,
                    const std::string& source) {
        ShowImageOptions o;
        o.src_StdPicture = picture;
        o.out_Width = W;
        o.out_Height = H - artBar;
        o.src_Zoom = 0.9f;
        o.out_ToHDC = &dc;
        o.ShadowRange = s_.ShowShadowValue;
        o.ShadowColor = 0;
        o.AlphaShadowColor = static_cast<std::uint8_t>(shadowLevel);
        auto paintCover = [&] { ShowImage(0, file, o); };
        const auto& bitmap = dc.Bitmap();
        // Without a bitmap there are no pixels to compare, and without a source nothing tells one
        // picture from another. The memo is emptied so that an older result cannot be taken for
        // this drawing.
        if (!bitmap || source.empty()) {
            coverMemo_.Clear();
            paintCover();
            return;
        }
        // The key has to hold each input that can change the cover's pixels; the clip box counts
        // because it limits what is drawn. Zoom and shadow colour are constants here. If one
        // becomes variable, it must join the key.
        const auto clip = dc.ClipBox();
        std::string key = source;
        for (double v : {double(W), double(H), double(artBar), double(s_.ShowShadowValue), double(shadowLevel),
                         double(o.QualityMode), double(clip.left), double(clip.top), double(clip.right),
                         double(clip.bottom)})
            key += '|' + std::to_string(v);
        // The pixels underneath are compared by the memo itself, so a new background colour or
        // wallpaper causes a fresh drawing even under an equal key.
        coverMemo_.Draw(*bitmap, key, paintCover);
    };
    PictureValue art;
    std::int32_t type = 0;
    if (ReadAlbumArt(s_.Filename, 1, art, type) && art) {
        s_.ArtSource = "Album Art";
        dimWallpaper();
        const std::string media = paint::FileKey(s_.Filename);
        // The prefix keeps a picture inside a file apart from the file used as a picture, which
        // could share one path. An empty FileKey stays empty, so the memo is bypassed for a
        // missing file.
        draw(art, "", 230, media.empty() ? media : "tag\n" + media);
        return true;
    }
    // Assigned even when no cover is found, which drops the value left by the previous media
    // before the information line reads it.
    s_.ArtSource = CheckAblumImage(s_.Filename);
    if (!s_.ArtSource.empty() && FileExists(s_.ArtSource)) {
        dimWallpaper();
        const std::string cover = paint::FileKey(s_.ArtSource);
        draw(nullptr, s_.ArtSource, 150, cover.empty() ? cover : "file\n" + cover);
        return true;
    }
    return false;
}

// The finish of a repaint: a transition, or the face copied at once.
void ctlDSPlayer::FinishFace(bool Animate, std::int32_t Transition, int W, int H) {
    auto alive = alive_;
    const bool animate = Animate && HostUserMode() && s_.ShowEffect;
    if (animate && (s_.ImageTransEffects != 0 || Transition != 0)) {
        // A transition asked for by the caller wins over the ImageTransEffects setting.
        if (Transition != 0) {
            s_.TransitionMode = Transition;
        } else if (s_.ImageTransEffects == -1) {
            vb::Randomize();
            // Rnd is below 1 and CLng rounds to nearest, so the result runs from 1 to 21: 0.5
            // gives 11 and 0.99 gives 21. The same rounding makes the other draw run from 18 to
            // 21.
            s_.TransitionMode = vb::CLng(vb::Rnd() * 20.0 + 1);
        } else if (s_.ImageTransEffects == -2) {
            vb::Randomize();
            s_.TransitionMode = vb::CLng(vb::Rnd() * 3.0 + 18);
        } else {
            s_.TransitionMode = s_.ImageTransEffects;
        }
        // The face is not copied here. The timer takes over from alpha 0, and while it is enabled
        // DrawPlaybackOverlay keeps off the canvas.
        s_.TransitionAlpha = 0;
        tmrTimer.SetInterval(1);
        tmrTimer.SetEnabled(true);
        return;
    }
    s_.TransitionMode = -1;
    s_.TransitionAlpha = 255;
    try {
        // Either side can be missing: no target without DestHDC or a canvas, no faceDC_ when the
        // back buffer could not be made.
        if (draw::DeviceContext* target = FaceTarget(); target && faceDC_)
            target->AlphaBlend(0, 0, W, H, *faceDC_, 0, 0, W, H, draw::BlendFunction{});
        // Has to follow the copy: the stored picture is what Cls brings back before each overlay,
        // so the face must be on the canvas by now.
        KeepCanvasAsPicture();
        Refresh();
    } catch (...) {
    }
    // Stays last, because a message handled here may destroy the control and no member may be used
    // after it.
    LetMessagesRun();
}

draw::DeviceContext* ctlDSPlayer::FaceTarget() { return s_.DestHDC ? s_.DestHDC : CanvasDC(); }

void ctlDSPlayer::KeepCanvasAsPicture() {
    // Builds a new Surface from the canvas instead of sharing it, as the overlay goes on drawing
    // on the canvas itself.
    if (platform::ui::Surface* c = Canvas()) SetPicture(std::make_shared<platform::ui::Surface>(*c));
}

}  // namespace vyx::controls::player
