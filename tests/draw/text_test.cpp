/*
 * Checks text output on small canvases: family substitution, rounding, measuring, alignment,
 * ellipses, clipping and the layouts kept between calls. A typical test selects a font into a
 * canvas's device context, draws or measures, then looks at returned sizes, pixel counts or the
 * bounds of the ink. Rasterised positions are compared with a tolerance, while two calls that must
 * agree are compared exactly. The "fonts missing" switch reaches other threads too, so a test that
 * turns it on has to call ResetDrawSwitches before it ends, or the tests after it would resolve
 * families differently.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/draw_switches.h"
#include "platform/draw/font.h"
#include "platform/draw/glyph_fonts.h"
#include "platform/draw/text_engine.h"
#include "platform/draw/text_layouts.h"
#include "draw_test_util.h"

namespace vyx::platform::draw {
namespace {

using namespace test;  // the canvas and its colours

// The sign of the height matters: a negative one, as most tests pass, sets the em size (-12 is a
// 12-pixel em), a positive one the whole cell including ascent and descent.
Font Sans(int height, bool bold = false) {
    LogFont lf;
    lf.height = height;
    lf.weight = bold ? font_weight::Bold : font_weight::Normal;
    lf.faceName = "Trebuchet MS";
    return Font(lf);
}

TEST(FontTest, SubstitutionTable) {
    EXPECT_TRUE(LoadFontSubstitutions());
    EXPECT_EQ(ResolveFontFamily("Trebuchet MS"), "DejaVu Sans");
    EXPECT_EQ(ResolveFontFamily("verdana"), "DejaVu Sans");
    EXPECT_EQ(ResolveFontFamily("Arial"), "DejaVu Sans");
    // The Chinese name and its Latin alias have to reach the same family, since a font may be
    // asked for under either.
    EXPECT_EQ(ResolveFontFamily("黑体"), "WenQuanYi Zen Hei");
    EXPECT_EQ(ResolveFontFamily("SimHei"), "WenQuanYi Zen Hei");
    EXPECT_EQ(ResolveFontFamily("No Such Font 123"), "DejaVu Sans");
    // An unknown name resolves to the same family as a substituted one, so ResolveFontFamily
    // cannot tell them apart. FontInstalled can: true for "Trebuchet MS", which has a substitute,
    // and false for "No Such Font 123".
    EXPECT_TRUE(FontInstalled("Trebuchet MS"));
    EXPECT_TRUE(FontInstalled("Webdings"));
    EXPECT_TRUE(FontInstalled("DejaVu Sans"));
    EXPECT_FALSE(FontInstalled("No Such Font 123"));
    // With the switch on, substituted names count as not installed and even the Chinese name drops
    // to the default family, although the table loaded above has an entry for it.
    SetFontsMissing(true);
    EXPECT_FALSE(FontInstalled("Trebuchet MS"));
    EXPECT_EQ(ResolveFontFamily("黑体"), "DejaVu Sans");
    ResetDrawSwitches();
}

// A text drawn again after the "fonts missing" switch turned on is shaped
// in the family the switch gives, not taken from what was drawn before it.
TEST(FontTest, DrawnTextFollowsTheFontsMissingSwitch) {
    // Draws on a new canvas and copies out its 80 x 24 pixels, so the only thing that can carry
    // over from one call to the next is what the text code itself keeps.
    auto picture = [](const std::string& face) {
        auto c = std::make_unique<Canvas>(80, 24);
        LogFont lf = Sans(-16).Log();
        lf.faceName = face;
        c->dc.SelectFont(Font(lf));
        c->dc.SetBkMode(bk_mode::Transparent);
        Rect r{0, 0, 80, 24};
        c->dc.DrawText("Wavy Hill", r, dt::SingleLine | dt::NoPrefix);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 24; ++y) pixels.insert(pixels.end(), c->dib->Row(y), c->dib->Row(y) + 80);
        return pixels;
    };
    const auto serif = picture("DejaVu Serif");
    SetFontsMissing(true);
    const auto missing = picture("DejaVu Serif");
    const auto sans = picture("DejaVu Sans");
    ResetDrawSwitches();
    // The first check shows that the switch changed the picture at all; without it the second
    // could pass on a serif face that had never been available. The last one, after the reset,
    // shows that the layout made under the switch is not reused either.
    EXPECT_NE(serif, missing);
    EXPECT_EQ(missing, sans);
    EXPECT_EQ(picture("DejaVu Serif"), serif);
}

TEST(FontTest, MulDivRoundsHalvesAway) {
    EXPECT_EQ(MulDiv(9, 96, 72), 12);
    // 8 * 96 / 72 is 10.67 and gives 11, so the quotient is rounded, not truncated.
    EXPECT_EQ(MulDiv(8, 96, 72), 11);
    EXPECT_EQ(MulDiv(20, 96, 72), 27);
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    // -1.5 goes to -2, away from zero; adding a half and rounding down would give -1.
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    // A zero divisor returns -1 instead of dividing.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    // 9 points at 96 dots per inch are 12 pixels, stored negative because a point size describes
    // the em and not the cell.
    EXPECT_EQ(Font::FromPoints("Arial", 9).Log().height, -12);
    EXPECT_EQ(Font::FromPoints("Arial", 10.5).Log().height, -13);  // 10.5 points round to 10
}

TEST(FontTest, GlyphFontTable) {
    EXPECT_EQ(MapGlyphText("Webdings", "4"), "\u25B6");
    EXPECT_EQ(MapGlyphText("Webdings", "r"), "\u2716");
    // The text is mapped character by character, so two letters give two symbols, and the font
    // name matches whatever its case.
    EXPECT_EQ(MapGlyphText("marlett", "a3"), "\u2713\u25C0");
    // A font that is not a glyph font gets its text back unchanged.
    EXPECT_EQ(MapGlyphText("Arial", "r"), "r");
    EXPECT_TRUE(IsGlyphFont("WEBDINGS"));
    EXPECT_FALSE(IsGlyphFont("Verdana"));
}

TEST(TextTest, ExtentsAreDeterministicAndScale) {
    Canvas c;
    c.dc.SelectFont(Sans(-12));
    const Size a = c.dc.GetTextExtent("Hello");
    EXPECT_EQ(a, c.dc.GetTextExtent("Hello"));
    EXPECT_GT(a.cx, 10);
    EXPECT_GE(a.cy, 12);
    EXPECT_LE(a.cy, 16);
    EXPECT_GT(c.dc.GetTextExtent("Hello Hello").cx, a.cx);
    EXPECT_EQ(c.dc.GetTextExtent("").cx, 0);
    c.dc.SelectFont(Sans(-24));
    const Size big = c.dc.GetTextExtent("Hello");
    // Twice the em gives about twice the width; the 3 pixels allow for each extent being rounded
    // on its own.
    EXPECT_NEAR(big.cx, 2 * a.cx, 3);
    // Names served by the same family measure alike; unknown names fall back to it.
    LogFont lf = Sans(-12).Log();
    lf.faceName = "No Such Font 123";
    c.dc.SelectFont(Font(lf));
    EXPECT_EQ(c.dc.GetTextExtent("Hello"), a);
    // A positive height is the cell height.
    c.dc.SelectFont(Sans(20));
    EXPECT_NEAR(c.dc.GetTextMetrics().height, 20, 1);
    EXPECT_GT(c.dc.GetTextExtent("中文").cx, 0);
    // The unrounded width rounds up to the extent.
    c.dc.SelectFont(Sans(-12));
    const auto [w, h] = c.dc.MeasureText("Hello");
    // GetTextExtent has to round up: rounding to nearest could make a box slightly narrower than
    // its text, which would then wrap or be cut.
    EXPECT_EQ(static_cast<int>(std::ceil(w)), a.cx);
    EXPECT_EQ(h, a.cy);
    // MeasureText counts the line break, so two lines are twice the height of one.
    EXPECT_EQ(c.dc.MeasureText("a\nb").second, 2 * a.cy);
}

TEST(TextTest, CalcRectSingleLineAndWordBreak) {
    Canvas c;
    c.dc.SelectFont(Sans(-12));
    const int lineH = c.dc.GetTextMetrics().height;
    const std::string text = "The quick brown fox jumps over the lazy dog";
    // The box starts as a single pixel, so the size found afterwards must come from the text. Its
    // left edge has to stay at 5, because CalcRect moves the far edges and not the origin.
    Rect one{5, 5, 6, 6};
    EXPECT_EQ(c.dc.DrawText(text, one, dt::CalcRect | dt::SingleLine), lineH);
    EXPECT_EQ(one.Width(), c.dc.GetTextExtent(text).cx);
    EXPECT_EQ(one.Height(), lineH);
    EXPECT_EQ(one.left, 5);
    Rect wrapped{0, 0, 80, 0};
    const int h = c.dc.DrawText(text, wrapped, dt::CalcRect | dt::WordBreak);
    // The text needs at least three lines at 80 pixels. The 2 pixels of slack are for line heights
    // that are fractional before the total is rounded.
    EXPECT_GE(h, 3 * lineH - 2);
    EXPECT_EQ(wrapped.Height(), h);
    EXPECT_LE(wrapped.right, 80);
    EXPECT_EQ(c.Count(kWhite), 32 * 32);  // nothing drawn
    // Line breaks count without the single-line flag.
    Rect lines{0, 0, 200, 0};
    // CR LF counts as one break, so the text has three lines and not four.
    EXPECT_NEAR(c.dc.DrawText("a\r\nb\nc", lines, dt::CalcRect), 3 * lineH, 3);
    Rect single{0, 0, 200, 0};
    EXPECT_EQ(c.dc.DrawText("a\r\nb\nc", single, dt::CalcRect | dt::SingleLine), lineH);
    // On one line each break (CR LF, CR or LF) shows as one blank, so the
    // lines are not glued together.
    EXPECT_EQ(single.Width(), c.dc.GetTextExtent("a b c").cx);
}

TEST(TextTest, PrefixCharacters) {
    Canvas c;
    Rect a{0, 0, 0, 0}, b{0, 0, 0, 0}, raw{0, 0, 0, 0};
    // The ampersand is taken as a prefix mark and adds no width, so the box equals that of "File".
    // With NoPrefix it is an ordinary character and makes the text wider.
    c.dc.DrawText("&File", a, dt::CalcRect | dt::SingleLine);
    c.dc.DrawText("File", b, dt::CalcRect | dt::SingleLine);
    c.dc.DrawText("&File", raw, dt::CalcRect | dt::SingleLine | dt::NoPrefix);
    EXPECT_EQ(a, b);
    EXPECT_GT(raw.Width(), b.Width());
}

TEST(TextTest, EndEllipsisStaysInsideTheRectangle) {
    const std::string text = "An overly long caption that cannot fit";
    Canvas plain(400, 30), cut(400, 30);
    for (Canvas* c : {&plain, &cut}) {
        c->dc.SelectFont(Sans(-12));
        c->dc.SetBkMode(bk_mode::Transparent);
    }
    Rect r1{0, 0, 60, 30}, r2{0, 0, 60, 30};
    // NoClip is needed here: with clipping, the uncut text would also end at 60 and the two
    // canvases could not show what the ellipsis does.
    plain.dc.DrawText(text, r1, dt::SingleLine | dt::NoClip);
    cut.dc.DrawText(text, r2, dt::SingleLine | dt::NoClip | dt::EndEllipsis);
    EXPECT_GT(plain.InkBounds(kWhite).right, 100);
    // 61 rather than 60 leaves one pixel for antialiasing at the edge. The lower bound of 30 makes
    // sure that the text was shortened and not dropped.
    EXPECT_LE(cut.InkBounds(kWhite).right, 61);
    EXPECT_GT(cut.InkBounds(kWhite).right, 30);
    // Clipping without the no-clip flag.
    Canvas clipped(400, 30);
    Rect r3{0, 0, 60, 30};
    clipped.dc.SetBkMode(bk_mode::Transparent);
    clipped.dc.DrawText(text, r3, dt::SingleLine);
    EXPECT_LE(clipped.InkBounds(kWhite).right, 60);
}

TEST(TextTest, CentringBothWays) {
    Canvas c(200, 60);
    c.dc.SelectFont(Sans(-16));
    c.dc.SetBkMode(bk_mode::Transparent);
    Rect r{0, 0, 200, 60};
    c.dc.DrawText("Centre", r, dt::SingleLine | dt::Center | dt::VCenter);
    const Rect ink = c.InkBounds(kWhite);
    ASSERT_FALSE(ink.IsEmpty());
    // The middle of a 200-pixel box is 100 and of a 60-pixel one 30. The vertical tolerance is
    // wider because the line is centred, not the ink, and "Centre" leaves the room for descenders
    // empty.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100.0, 2.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30.0, 4.0);
    Canvas right(200, 30);
    right.dc.SetBkMode(bk_mode::Transparent);
    Rect rr{0, 0, 200, 30};
    right.dc.DrawText("Right", rr, dt::SingleLine | dt::Right);
    EXPECT_GE(right.InkBounds(kWhite).right, 196);
    EXPECT_LE(right.InkBounds(kWhite).right, 200);
}

TEST(TextTest, BottomAlignmentAndPathEllipsis) {
    Canvas c(200, 60);
    c.dc.SelectFont(Sans(-16));
    c.dc.SetBkMode(bk_mode::Transparent);
    Rect r{0, 0, 200, 60};
    const int h = c.dc.DrawText("Bottom", r, dt::SingleLine | dt::Bottom);
    EXPECT_EQ(h, 60);  // offset of the text's bottom from the rectangle's top
    const Rect ink = c.InkBounds(kWhite);
    EXPECT_GE(ink.top, 40);
    EXPECT_LE(ink.bottom, 60);
    Canvas p(300, 30);
    p.dc.SetBkMode(bk_mode::Transparent);
    Rect pr{0, 0, 80, 30};
    p.dc.DrawText("/home/user/videos/a very long folder name/clip.mp4", pr, dt::SingleLine | dt::PathEllipsis | dt::NoClip);
    // The ink has to end inside the 80 pixels, again with one to spare, yet reach past 50: the
    // path is shortened just enough to fit, not cut down to a stub.
    EXPECT_LE(p.InkBounds(kWhite).right, 81);
    EXPECT_GT(p.InkBounds(kWhite).right, 50);
}

TEST(TextTest, TextOutColourBackgroundAndBaseline) {
    Canvas c(100, 40);
    c.dc.SelectFont(Sans(-20));
    c.dc.SetTextColor(Rgb(255, 0, 0));
    c.dc.SetBkColor(Rgb(0, 0, 255));
    c.dc.TextOut(2, 2, "HH");
    const Size sz = c.dc.GetTextExtent("HH");
    EXPECT_EQ(c.At(2, 2), Rgb(0, 0, 255));  // opaque background box
    // The last pixel of the box is at origin plus extent minus one, so this corner ties the
    // background that TextOut fills to the size that GetTextExtent reports.
    EXPECT_EQ(c.At(2 + sz.cx - 1, 2 + sz.cy - 1), Rgb(0, 0, 255));
    EXPECT_GT(c.Count(Rgb(255, 0, 0)), 20);
    Canvas t(100, 40);
    t.dc.SelectFont(Sans(-20));
    t.dc.SetBkMode(bk_mode::Transparent);
    t.dc.SetTextAlign(text_align::Baseline);
    t.dc.TextOut(2, 30, "H");
    // With baseline alignment y = 30 is where the letter stands, not the top of its cell. "H" has
    // no descender, so its ink ends there.
    EXPECT_NEAR(t.InkBounds(kWhite).bottom, 30, 1);
    EXPECT_NEAR(t.InkBounds(kWhite).top, 30 - 15, 2);  // cap height of a 20-pixel em
}

TEST(TextTest, ShadowTextDrawsBothColours) {
    Canvas c(100, 30);
    c.dc.SelectFont(Sans(-16, true));
    c.dc.SetTextColor(kBlack);
    Rect r{0, 0, 100, 30};
    // Both colours come from the arguments. The text colour set before the call is a third one, so
    // the check after it can tell whether the device context got its own state back.
    c.dc.DrawShadowText("Shadow", r, dt::SingleLine, Rgb(255, 255, 0), Rgb(0, 0, 255), 2, 2);
    EXPECT_GT(c.Count(Rgb(255, 255, 0)), 10);
    EXPECT_GT(c.Count(Rgb(0, 0, 255)), 5);
    EXPECT_EQ(c.dc.TextColor(), kBlack);  // restored
    EXPECT_EQ(c.dc.BkMode(), bk_mode::Opaque);
}

TEST(TextTest, GlyphFontDrawsSymbols) {
    Canvas c(40, 40);
    LogFont lf;
    lf.height = -24;
    lf.faceName = "Webdings";
    lf.charSet = kSymbolCharset;
    c.dc.SelectFont(Font(lf));
    c.dc.SetBkMode(bk_mode::Transparent);
    Rect r{0, 0, 40, 40};
    c.dc.DrawText("4", r, dt::SingleLine | dt::Center | dt::VCenter);
    EXPECT_GT(c.Count(kBlack), 40);  // a filled triangle, not a thin digit
}

// A status bar's caption and the format the button draws it with.
const std::string kCaption = "  状态: 45.00%, SPD: 312fps, ETC: 00:01:23, CPU: 12%";
constexpr unsigned kBarFormat = dt::SingleLine | dt::VCenter | dt::Center | dt::PathEllipsis;

// One text with everything that decides its layout. The name in what appears only in failure
// traces.
struct TextCase {
    const char* what;
    LogFont font;
    std::string text;
    Rect box;
    unsigned format;
    bool missing = false;
};

// Takes the font by value, so the change lands on a copy and the base font stays the same for the
// other cases.
template <typename Change>
LogFont Changed(LogFont font, Change change) {
    change(font);
    return font;
}

// A text drawn or measured again comes from the layout the thread kept; it
// gives what a thread that never laid a text out gives, for each change of
// font, text, box, format or family switch from the call before it.
TEST(TextTest, KeptLayoutsGiveWhatAFreshThreadGives) {
    const LogFont base = Sans(-12).Log();
    const LogFont serif = Changed(base, [](LogFont& f) { f.faceName = "DejaVu Serif"; });
    // Neighbouring rows differ in few properties, because a kept layout wrongly taken for the next
    // call shows up only where the two calls are nearly alike. "The box moved" has the same 228 x
    // 24 size as the first box, so only its position may change the picture. Checks at the end of
    // the test use row numbers; a row added above them shifts those.
    const std::vector<TextCase> cases = {
        {"status caption", base, kCaption, {2, 0, 230, 24}, kBarFormat},
        {"the next report's caption", base, "  状态: 45.50%, SPD: 312fps, ETC: 00:01:22, CPU: 12%", {2, 0, 230, 24}, kBarFormat},
        {"the caption in bold", Changed(base, [](LogFont& f) { f.weight = font_weight::Bold; }), kCaption,
         {2, 0, 230, 24}, kBarFormat},
        {"a larger font", Changed(base, [](LogFont& f) { f.height = -15; }), kCaption, {2, 0, 230, 24}, kBarFormat},
        {"underlined", Changed(base, [](LogFont& f) { f.underline = true; }), kCaption, {2, 0, 230, 24}, kBarFormat},
        {"a box too narrow: ellipsis", base, kCaption, {2, 0, 120, 24}, kBarFormat},
        {"the box moved", base, kCaption, {9, 3, 237, 27}, kBarFormat},
        {"end ellipsis", base, kCaption, {2, 0, 120, 24}, dt::SingleLine | dt::EndEllipsis},
        {"right aligned", base, kCaption, {2, 0, 230, 24}, dt::SingleLine | dt::Right | dt::Bottom},
        {"plain, as TextOut lays it", base, kCaption, {0, 0, 240, 40}, 0},
        {"wrapped", base, kCaption, {0, 0, 110, 40}, dt::WordBreak | dt::Center},
        {"wrapped with an ellipsis", base, kCaption, {0, 0, 110, 20}, dt::WordBreak | dt::EndEllipsis},
        {"serif", serif, kCaption, {2, 0, 230, 24}, kBarFormat},
        {"serif with fonts missing", serif, kCaption, {2, 0, 230, 24}, kBarFormat, true},
        {"empty", base, "", {2, 0, 230, 24}, kBarFormat},
    };
    // Everything a caller can observe from one text. The defaulted comparison covers all members,
    // so a difference in any of them fails the case.
    struct Result {
        std::vector<std::uint32_t> pixels;
        int height = 0;
        Rect calc;
        Size extent;
        std::pair<double, double> measured;
        bool operator==(const Result&) const = default;
    };
    // Draws, calculates and measures the same text in turn, so within one run the later calls
    // already meet a layout kept by the earlier ones. The boxes end at row 40 or above and TextOut
    // starts there, which keeps the two drawings apart on the 64 rows.
    auto run = [](const TextCase& c) {
        Canvas canvas(240, 64);
        canvas.dc.SelectFont(Font(c.font));
        canvas.dc.SetBkMode(bk_mode::Transparent);
        Result r;
        Rect box = c.box;
        r.height = canvas.dc.DrawText(c.text, box, c.format);
        // CalcRect writes into the rectangle, so it gets its own copy of the case's box.
        r.calc = c.box;
        canvas.dc.DrawText(c.text, r.calc, c.format | dt::CalcRect);
        canvas.dc.SetTextColor(kRed);
        canvas.dc.TextOut(4, 40, c.text);
        r.extent = canvas.dc.GetTextExtent(c.text);
        r.measured = canvas.dc.MeasureText(c.text);
        for (int y = 0; y < 64; ++y) r.pixels.insert(r.pixels.end(), canvas.dib->Row(y), canvas.dib->Row(y) + 240);
        return r;
    };
    std::vector<Result> fresh;
    for (const TextCase& c : cases) {
        SetFontsMissing(c.missing);
        Result r;
        // A new thread has no kept layouts, which makes its result the reference. It is joined at
        // once, so the switch set just before cannot change while the thread draws.
        std::thread([&] { r = run(c); }).join();
        fresh.push_back(std::move(r));
    }
    // Twice over on one thread: each call after a neighbour, then each from
    // what it left.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(std::string(cases[i].what) + (round ? ", again" : ""));
            SetFontsMissing(cases[i].missing);
            const Result kept = run(cases[i]);
            EXPECT_TRUE(kept == fresh[i]);
            // The comparison above only says that something differs; these two narrow it down to a
            // size when the layout itself is wrong.
            EXPECT_EQ(kept.height, fresh[i].height);
            EXPECT_EQ(kept.extent.cx, fresh[i].extent.cx);
        }
    }
    // A run's worth of new captions pushes every kept layout out, and a
    // text laid out again in its room gives what it gave before.
    SetFontsMissing(false);
    // The number makes 400 different captions, so none of them can be served from an earlier one's
    // layout.
    for (int i = 0; i < 400; ++i) {
        Canvas canvas(240, 24);
        canvas.dc.SelectFont(Font(base));
        Rect box{2, 0, 230, 24};
        canvas.dc.DrawText("  状态: " + std::to_string(i) + ".00%", box, kBarFormat);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].what) + ", after the captions");
        SetFontsMissing(cases[i].missing);
        EXPECT_TRUE(run(cases[i]) == fresh[i]);
    }
    ResetDrawSwitches();
    // The cases differ from each other where they should.
    EXPECT_NE(fresh[0].pixels, fresh[1].pixels);
    EXPECT_NE(fresh[0].pixels, fresh[2].pixels);
    // Rows 12 and 13 are the serif face without and with fonts missing. They can differ only if
    // the switch set on the main thread reached the thread that drew.
    EXPECT_NE(fresh[12].pixels, fresh[13].pixels);
}

// A text drawn through a clip of a few columns (a progress step under a
// caption) draws only the glyphs that reach them, with the pixels a whole
// drawing leaves there, and nothing outside the clip.
TEST(TextTest, TextClippedToColumnsGivesTheWholeDrawingsPixels) {
    const LogFont base = Sans(-12).Log();
    const std::vector<TextCase> cases = {
        {"status caption", base, kCaption, {0, 0, 300, 24}, kBarFormat},
        // The same layout again, with the glyph places the first drawing
        // kept, drawn at another place.
        {"the same caption moved", base, kCaption, {7, 5, 307, 29}, kBarFormat},
        {"not antialiased", Changed(base, [](LogFont& f) { f.quality = font_quality::NonAntialiased; }), kCaption,
         {0, 0, 300, 24}, kBarFormat},
        {"bold italic, glyphs overhang", Changed(Sans(-17, true).Log(), [](LogFont& f) { f.italic = true; }),
         "fffff ÆVAWAV jyjy Tj", {3, 1, 300, 30}, dt::SingleLine},
        {"underlined", Changed(base, [](LogFont& f) { f.underline = true; }), kCaption, {0, 0, 300, 24}, kBarFormat},
        {"chinese family", Changed(base, [](LogFont& f) { f.faceName = "黑体"; }), "输出文件不完整：视频只有 1 个数据包", {0, 0, 300, 24}, kBarFormat},
        {"ellipsized in the middle", base, kCaption, {10, 0, 150, 24}, kBarFormat},
        {"right aligned", base, kCaption, {0, 0, 300, 24}, dt::SingleLine | dt::Right | dt::Bottom},
        {"wrapped over lines", base, kCaption + " " + kCaption, {5, 0, 140, 60}, dt::WordBreak | dt::Center},
    };
    // Narrow columns across the whole width, a box inside the text, the whole.
    std::vector<Rect> bands = {{150, 2, 190, 20}, {0, 0, 300, 64}};
    // Strips start every 13 pixels and are 1 to 4 wide: x = 13 gives 13..15, x = 39 gives 39..43.
    // The last one, 299..303, runs past the canvas edge, so a clip partly outside is tried too.
    for (int x = 0; x < 300; x += 13) bands.push_back(Rect{x, 0, x + 1 + x % 4, 64});
    // Every second column gets a colour that depends on x. Antialiased edges blend with what lies
    // under them, so a glyph shifted by a pixel or blended twice gives different values.
    auto striped = [] {
        auto c = std::make_unique<Canvas>(300, 64);
        for (int x = 0; x < 300; x += 2) c->dc.FillRect(Rect{x, 0, x + 1, 64}, Brush::Solid(Rgb(40 + x % 200, 90, 160)));
        return c;
    };
    for (const TextCase& c : cases) {
        auto whole = striped();
        whole->dc.SelectFont(Font(c.font));
        whole->dc.SetBkMode(bk_mode::Transparent);
        whole->dc.SetTextColor(Rgb(250, 240, 10));
        Rect box = c.box;
        whole->dc.DrawText(c.text, box, c.format);
        const auto blank = striped();
        for (const Rect& band : bands) {
            SCOPED_TRACE(std::string(c.what) + ", columns " + std::to_string(band.left) + ".." +
                         std::to_string(band.right));
            auto part = striped();
            part->dc.SelectFont(Font(c.font));
            part->dc.SetBkMode(bk_mode::Transparent);
            part->dc.SetTextColor(Rgb(250, 240, 10));
            part->dc.IntersectClipRect(band);
            // Every drawing starts from the case's own box, since DrawText may write to the
            // rectangle it is given.
            box = c.box;
            part->dc.DrawText(c.text, box, c.format);
            int wrong = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 300; ++x) {
                    const bool inside = band.Contains(Point{x, y});
                    // Inside the band the pixel must equal the whole drawing, outside it the
                    // untouched stripes. Counting the differences gives one failure for a band
                    // instead of up to 19,200.
                    wrong += part->dib->Row(y)[x] != (inside ? whole : blank)->dib->Row(y)[x];
                }
            EXPECT_EQ(wrong, 0);
        }
    }
    // A few columns in the middle of a kCaption take a few of its glyphs.
    const text::LaidOut& laid = text::Layout(base, kCaption);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 600, 24);
    // Each count needs a new context: cairo_clip only ever narrows the clip, so on a shared one
    // the second column would be cut by the first.
    auto glyphs = [&](double left, double width) {
        cairo_t* cr = cairo_create(surface);
        cairo_rectangle(cr, left, 0, width, 24);
        cairo_clip(cr);
        const int n = text::ShowLayout(cr, laid, 0, 0);
        cairo_destroy(cr);
        return n;
    };
    const int all = glyphs(0, 600);
    // The caption has 50 characters with its blanks, so more than 40 means that nearly all of it
    // counts as drawn.
    EXPECT_GT(all, 40);
    // A clip larger than the surface on both sides takes no more glyphs than one that just covers
    // it.
    EXPECT_EQ(glyphs(-20, 700), all);
    EXPECT_EQ(glyphs(100, 0), 0);
    EXPECT_GT(glyphs(100, 4), 0);
    // Four pixels touch few glyphs, though more than one may count because of overhang.
    EXPECT_LT(glyphs(100, 4), 6);
    // The clip starts 6 pixels past the measured width, beyond the reach of an overhanging last
    // glyph.
    EXPECT_EQ(glyphs(laid.CeilSize().cx + 6, 10), 0);
    cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace vyx::platform::draw
