/*
 * Compares two ways of setting a line of text: put together by LayOutInPieces, and laid out whole
 * by Pango. Whole and FromPieces bring both into the same Drawn form, with the same units, colour
 * and position, and ExpectSame compares them field by field. Lines that cannot be pieced must come
 * back as no result, after which text::Layout holds a Pango layout. The last test goes through
 * DeviceContext::DrawText and compares the canvas with Pango's drawing. Pieces are kept between
 * calls, so the order and repetition of texts are part of what is tested.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/font.h"
#include "platform/draw/text_engine.h"
#include "platform/draw/text_layouts.h"
#include "platform/draw/text_pieces.h"
#include "draw_test_util.h"

namespace vyx::platform::draw {
namespace {
namespace text_pieces_test {

// The default weight is normal; tests that need italics, underline or another quality change the
// returned copy.
LogFont Face(const char* face, int height, int weight = font_weight::Normal) {
    LogFont lf;
    lf.faceName = face;
    lf.height = height;
    lf.weight = weight;
    // As the buttons ask for their captions.
    lf.quality = font_quality::ClearType;
    return lf;
}

// The status bar's captions as a run's reports make them, each new.
std::vector<std::string> RunCaptions() {
    // Everything is computed from i, so the captions are the same on each run. For i = 5, left is
    // 7300 - 485 = 6815 seconds, printed as 01:53:35, with 35.85% and 266 fps. Even at i = 59 left
    // is 1577, so the time fields stay positive.
    std::vector<std::string> out;
    for (int i = 0; i < 60; ++i) {
        char c[160];
        const int left = 7300 - i * 97;
        std::snprintf(c, sizeof c, "  状态: %d.%02d%%, SPD: %dfps, ETC: %02d:%02d:%02d/02:01:40, %d.%dMB/%d.%dMB, CPU: %d%%",
                      i * 7 % 100, i * 37 % 100, 1 + i * 53 % 900, left / 3600, left / 60 % 60, left % 60, i * 3 % 700,
                      i % 10, 30 + i, i * 7 % 10, i * 13 % 101);
        out.push_back(c);
    }
    return out;
}

// The common form of both results. Each entry of runs starts with the address of the scaled font,
// followed by three numbers per glyph: index, x and y. Comparing addresses asks for the very same
// cairo font object, not just one that looks alike.
struct Drawn {
    PangoRectangle logical{};
    int baseline = 0;
    int lines = 0;
    // Each run's font and its glyphs' indexes and places, in 1/PANGO_SCALE pixels.
    std::vector<std::vector<std::int64_t>> runs;
    std::vector<std::uint32_t> pixels;
};

// Size of the surfaces and canvases compared. Pixels reads exactly this many pixels, so a smaller
// surface must not be passed to it.
constexpr int kW = 640, kH = 28;

// The flush finishes pending drawing before memory is read directly. Rows are found by the stride,
// in bytes, which may be larger than the row's pixels; copying just kW pixels keeps any padding
// out of the comparison.
std::vector<std::uint32_t> Pixels(cairo_surface_t* s) {
    cairo_surface_flush(s);
    std::vector<std::uint32_t> out;
    const auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < kH; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        out.insert(out.end(), row, row + kW);
    }
    return out;
}

// Gives a surface painted white, so that antialiased glyph edges blend with a known background.
// The caller owns it and must destroy it.
cairo_surface_t* Surface() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

// What a fresh Pango layout of the text gives, read from Pango itself.
Drawn Whole(const LogFont& font, const std::string& text, const text::LayoutShape& shape) {
    // The layout belongs to this function and is released at its end. Width, ellipsizing and
    // alignment are the parts of the shape applied here, so a shape that also asks for word
    // wrapping or a height limit would not be reproduced.
    PangoLayout* layout = text::MakeLayout(font, text);
    // A negative width means no limit. Pango counts in units of 1/PANGO_SCALE pixel, so 640 pixels
    // become 655360.
    if (shape.width >= 0) pango_layout_set_width(layout, shape.width * PANGO_SCALE);
    if (shape.ellipsize != PANGO_ELLIPSIZE_NONE) pango_layout_set_ellipsize(layout, shape.ellipsize);
    pango_layout_set_alignment(layout, shape.align);
    Drawn d;
    pango_layout_get_extents(layout, nullptr, &d.logical);
    d.baseline = pango_layout_get_baseline(layout);
    d.lines = pango_layout_get_line_count(layout);
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoGlyphItem* run = pango_layout_iter_get_run_readonly(it);
        // Pango gives a null run at the end of a line. In a do-while loop, continue goes on to the
        // condition, so the iterator still advances.
        if (!run) continue;
        PangoRectangle box;
        pango_layout_iter_get_run_extents(it, nullptr, &box);
        std::vector<std::int64_t> r{reinterpret_cast<std::intptr_t>(
            pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font)))};
        // The pen starts at the left of the run's logical box and moves on by each glyph's
        // advance; x_offset shifts a single glyph without moving the pen.
        int at = box.x;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& g = run->glyphs->glyphs[i];
            // Empty glyphs draw nothing and are left out of the list, but their width is still
            // added below, otherwise the glyphs after them would be recorded too far left.
            if (g.glyph != PANGO_GLYPH_EMPTY) {
                r.push_back(g.glyph);
                r.push_back(at + g.geometry.x_offset);
                // y grows downwards while the run's y_offset raises it, hence the minus; the
                // glyph's own offset is added as it is.
                r.push_back(pango_layout_iter_get_baseline(it) - run->y_offset + g.geometry.y_offset);
            }
            at += g.geometry.width;
        }
        d.runs.push_back(std::move(r));
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
    // Colour and position must stay equal to those in FromPieces, or the pixel comparison would
    // fail for reasons unrelated to the layout.
    cairo_surface_t* s = Surface();
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.1, 0.2, 0.6);
    cairo_move_to(cr, 3, 2);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    d.pixels = Pixels(s);
    cairo_surface_destroy(s);
    g_object_unref(layout);
    return d;
}

// Needs a result that holds glyph places, since laid.places is followed without a check; the first
// test passes what LayOutInPieces returned.
Drawn FromPieces(const text::LaidOut& laid) {
    Drawn d;
    d.logical = laid.logical;
    d.baseline = laid.baseline;
    d.lines = laid.lines;
    for (const text::GlyphPlaces::Run& run : laid.places->runs) {
        std::vector<std::int64_t> r{reinterpret_cast<std::intptr_t>(run.font)};
        for (const text::GlyphPlaces::Glyph& g : run.glyphs) {
            r.push_back(g.at.index);
            // Places are held in pixels and go back to Pango's units for the comparison: 5.5
            // pixels become 5632. The cast drops any fraction smaller than one unit.
            r.push_back(static_cast<std::int64_t>(g.at.x * PANGO_SCALE));
            r.push_back(static_cast<std::int64_t>(g.at.y * PANGO_SCALE));
        }
        d.runs.push_back(std::move(r));
    }
    cairo_surface_t* s = Surface();
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.1, 0.2, 0.6);
    text::ShowLayout(cr, laid, 3, 2, false);
    cairo_destroy(cr);
    d.pixels = Pixels(s);
    cairo_surface_destroy(s);
    return d;
}

// Counts differing pixels instead of comparing the vectors directly, so a failure prints one
// number and not 17920 pixel values. Both vectors come from Pixels and so have the same length.
void ExpectSame(const Drawn& pieces, const Drawn& whole) {
    EXPECT_EQ(pieces.logical.x, whole.logical.x);
    EXPECT_EQ(pieces.logical.y, whole.logical.y);
    EXPECT_EQ(pieces.logical.width, whole.logical.width);
    EXPECT_EQ(pieces.logical.height, whole.logical.height);
    EXPECT_EQ(pieces.baseline, whole.baseline);
    EXPECT_EQ(pieces.lines, whole.lines);
    EXPECT_EQ(pieces.runs, whole.runs);
    int wrong = 0;
    for (std::size_t i = 0; i < whole.pixels.size(); ++i) wrong += pieces.pixels[i] != whole.pixels[i];
    EXPECT_EQ(wrong, 0);
}

// A line put together from kept pieces gives the glyphs, places, fonts,
// box, baseline and pixels of a fresh layout of the whole line, for the
// fonts the program draws its captions in, and for texts whose pieces were
// shaped in other lines before.
TEST(TextPiecesTest, PiecesGiveWhatAWholeLayoutGives) {
    const std::vector<LogFont> fonts = {
        Face("Trebuchet MS", -12),  // the status bar's
        Face("Trebuchet MS", -12, font_weight::Bold),
        Face("Trebuchet MS", -15),
        [] {
            LogFont f = Face("Trebuchet MS", -13);
            f.italic = true;
            f.quality = font_quality::NonAntialiased;
            return f;
        }(),
        Face("DejaVu Serif", -12),
        Face("黑体", -12),
    };
    // The captions differ mainly in their digits, so they share many parts. The added texts bring
    // kerning pairs and ligature candidates, runs of spaces, full-width forms, and changes between
    // Chinese and Latin.
    std::vector<std::string> texts = RunCaptions();
    for (const char* t : {
             "  欢迎使用，界面右上角的快速使用向导可以帮助您了解操作步骤。",
             "输出文件不完整：视频只有 1 个数据包",
             "AVAWAY Tj To Yo fi ffl Te.Vo,L' \"quoted\" (x) [y] {z}",
             "  two leading, two trailing  ",
             "double  spaces   and three",
             " ",
             "0123456789 9876543210 1.1 7,7 4:4",
             "状态:50%,剩余:00:01:12",
             "全角：（１２３）ＡＢＣ　空格",
             "a",
         })
        texts.push_back(t);
    const std::vector<text::LayoutShape> shapes = {
        {},
        {kW, 0, false, PANGO_ELLIPSIZE_MIDDLE, PANGO_ALIGN_LEFT},  // the status bar's
        {kW, 0, false, PANGO_ELLIPSIZE_END, PANGO_ALIGN_LEFT},
        {-1, 0, false, PANGO_ELLIPSIZE_NONE, PANGO_ALIGN_CENTER},
    };
    // Guards against a test that passes because nothing was pieced. There are 6 fonts x 70 texts x
    // 4 shapes = 1680 cases a round and 3360 in both; the check at the end asks for more than
    // 1680.
    int pieced = 0;
    // The second round meets pieces kept from the first, so a result that depended on which line
    // shaped a piece earlier would show as a difference.
    for (int round = 0; round < 2; ++round)
        for (const LogFont& font : fonts)
            for (const std::string& t : texts)
                for (const text::LayoutShape& shape : shapes) {
                    SCOPED_TRACE(font.faceName + " " + std::to_string(font.height) + " w" +
                                 std::to_string(font.weight) + ": \"" + t + "\" shape " +
                                 std::to_string(shape.align) + (round ? ", again" : ""));
                    const std::optional<text::LaidOut> laid = text::LayOutInPieces(font, t, shape);
                    // No result is allowed here, as some fonts cannot be cut into pieces; the
                    // count below limits how often that may happen.
                    if (!laid) continue;
                    ++pieced;
                    ExpectSame(FromPieces(*laid), Whole(font, t, shape));
                }
    // Every case but the fonts whose lookups reach across the cuts.
    EXPECT_GT(pieced, static_cast<int>(fonts.size() * texts.size() * shapes.size()));
}

// Where pieces could differ from a whole layout, the line is laid out whole.
TEST(TextPiecesTest, LinesPiecesCannotGiveAreLaidOutWhole) {
    const LogFont bar = Face("Trebuchet MS", -12);
    const text::LayoutShape barShape{600, 0, false, PANGO_ELLIPSIZE_MIDDLE, PANGO_ALIGN_LEFT};
    const std::string caption = RunCaptions()[5];
    // Shows that this font, caption and shape do come from pieces, so that a refusal in the cases
    // built on them is due to the one thing each changes. If this fails, those refusals prove
    // nothing and the test stops.
    ASSERT_TRUE(text::LayOutInPieces(bar, caption, barShape));
    LogFont underlined = bar, struck = bar;
    underlined.underline = true;
    struck.strikeOut = true;
    // When adding text with hex escapes, note that an escape swallows each hex digit after it: a
    // letter from a to f or a digit straight after one would become part of the byte, while the t
    // in the combining mark case ends it.
    const struct {
        const char* what;
        LogFont font;
        std::string text;
        text::LayoutShape shape;
    } cases[] = {
        {"wrapped", bar, caption, {600, 0, false, PANGO_ELLIPSIZE_NONE, PANGO_ALIGN_LEFT}},
        {"wrapped by words", bar, caption, {600, 0, true, PANGO_ELLIPSIZE_NONE, PANGO_ALIGN_LEFT}},
        {"ellipsized over lines", bar, caption, {600, 40, true, PANGO_ELLIPSIZE_END, PANGO_ALIGN_LEFT}},
        {"too narrow: ellipsized", bar, caption, {120, 0, false, PANGO_ELLIPSIZE_MIDDLE, PANGO_ALIGN_LEFT}},
        {"centred in a width", bar, caption, {600, 0, false, PANGO_ELLIPSIZE_MIDDLE, PANGO_ALIGN_CENTER}},
        {"underlined", underlined, caption, barShape},
        {"struck out", struck, caption, barShape},
        {"a symbol face", Face("Webdings", -12), "4", {}},
        {"empty", bar, "", {}},
        {"a tab", bar, "a\tb", {}},
        {"a new line", bar, "a\nb", {}},
        {"right to left", bar, "abc שלום", {}},
        {"a combining mark", bar, "e\xCC\x81t\xC3\xA9", {}},
        {"an emoji", bar, "ok \xF0\x9F\x98\x80", {}},
        {"invalid UTF-8", bar, "ab\xFF", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(text::LayOutInPieces(c.font, c.text, c.shape));
        // The kept layout is then Pango's own.
        EXPECT_NE(text::Layout(c.font, c.text, c.shape).layout, nullptr);
    }
}

// The status bar's caption drawn on a device context with the button's
// format comes from pieces and gives the pixels of Pango's whole layout.
TEST(TextPiecesTest, StatusBarCaptionDrawnFromPieces) {
    const LogFont bar = Face("Trebuchet MS", -12);
    constexpr unsigned kFormat = dt::SingleLine | dt::VCenter | dt::PathEllipsis | dt::ExpandTabs | dt::NoPrefix;
    for (const std::string& caption : RunCaptions()) {
        SCOPED_TRACE(caption);
        test::Canvas canvas(kW, kH);
        canvas.dc.SelectFont(Font(bar));
        canvas.dc.SetBkMode(bk_mode::Transparent);
        canvas.dc.SetTextColor(Rgb(20, 40, 160));
        Rect box{3, 0, kW - 3, kH};
        canvas.dc.DrawText(caption, box, kFormat);
        // The width is that of the box, 637 - 3 = 634 pixels, and middle ellipsizing is the
        // counterpart of PathEllipsis. A null layout in the result is the sign that the line was
        // pieced.
        const text::LayoutShape shape{kW - 6, 0, false, PANGO_ELLIPSIZE_MIDDLE, PANGO_ALIGN_LEFT};
        EXPECT_EQ(text::Layout(bar, caption, shape).layout, nullptr);  // from pieces
        // Pango's own layout drawn where DrawText puts it.
        PangoLayout* layout = text::MakeLayout(bar, caption);
        pango_layout_set_width(layout, shape.width * PANGO_SCALE);
        pango_layout_set_ellipsize(layout, shape.ellipsize);
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        // The height used for centring is at least the font's own, so a line whose box is lower
        // still sits where the font's height puts it. With a height of 15, the top is (28 - 15) /
        // 2 = 6, rounded down.
        const int textH = std::max(logical.height, text::Metrics(bar).height);
        test::Canvas whole(kW, kH);
        whole.dc.WithCairo(Rect{0, 0, kW, kH}, [&](cairo_t* cr) {
            // The same colour as Rgb(20, 40, 160) above, in cairo's range of 0 to 1.
            cairo_set_source_rgb(cr, 20 / 255.0, 40 / 255.0, 160 / 255.0);
            cairo_move_to(cr, 3, (kH - textH) / 2);
            pango_cairo_show_layout(cr, layout);
        });
        g_object_unref(layout);
        int wrong = 0, ink = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                wrong += canvas.dib->Row(y)[x] != whole.dib->Row(y)[x];
                // The top left pixel serves as background, being outside the box that starts at x
                // = 3. Ink is counted because two blank canvases would also have no wrong pixels;
                // more than 300 inked pixels show that text was really drawn.
                ink += canvas.dib->Row(y)[x] != canvas.dib->Row(0)[0];
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(ink, 300);
    }
}

}  // namespace text_pieces_test
}  // namespace
}  // namespace vyx::platform::draw
