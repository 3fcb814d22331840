// A value step draws again only what the fill changed, a new caption only
// the boxes of the old and the new text: the picture left must be the
// picture a whole render draws, byte for byte, for every face, mode and
// layer over the fill.
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "tests/button/paint_fixture.h"

namespace vyx::controls::testing {
namespace {

struct Look {
    const char* what;
    std::int32_t mode;
    void (*set)(ctlButton&);
};

class FillChangeTest : public PaintTest {
protected:
    // A 231 x 24 button of the look and style, at 1000 steps, drawn once.
    ctlButton& Placed(const Look& look, std::int32_t style, const std::string& caption) {
        ctlButton& b = Add(13, 29, 231, 24);
        b.SetRefresh(false);
        b.SetMode(look.mode);
        b.SetStyle(style);
        b.SetBackColor(0x3060C0);
        b.SetProgressColor(0x20A040);
        b.SetCaptionNullText("不指定");
        b.SetCaption(caption);
        look.set(b);
        b.SetMax(1000);
        b.SetRefresh(true);
        return b;
    }
    // A see-through status bar with its grip at 100 steps on the shown form.
    ctlButton& ShownStatusBar() {
        FillPattern();
        ctlButton& b = Add(13, 29, 231, 24);
        b.SetMode(5);
        b.SetStyle(25);
        b.SetTransparent(90);
        b.SetStatusBarResize(true);
        b.SetMax(100);
        ShowForm();
        return b;
    }
    // The first byte position where the state picture differs from a whole
    // render of the same look, or the back buffer the window shows from the
    // state picture, as "x,y"; empty when none does.
    std::string DiffersFromWholeRender(ctlButton& b) {
        const draw::Dib* kept = b.StatePicture(b.Status());
        if (!kept) return "no picture";
        const draw::DibPtr whole = Paint(b, b.Checked() ? 2 : b.Status());
        if (std::string at = FirstDifference(*kept, *whole); !at.empty()) return at + " from a whole render";
        const draw::Dib* shown = b.BackBuffer();
        if (!shown) return "no back buffer";
        if (std::string at = FirstDifference(*shown, *kept); !at.empty()) return at + " in the back buffer";
        return {};
    }
    static std::string FirstDifference(const draw::Dib& a, const draw::Dib& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height()) return "size";
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.PixelAt(x, y) != b.PixelAt(x, y)) {
                    char at[64];
                    std::snprintf(at, sizeof at, "%d,%d: %08X, not %08X", x, y, a.PixelAt(x, y), b.PixelAt(x, y));
                    return at;
                }
        return {};
    }
};

const Look kLooks[] = {
    {"status bar with its grip, half see-through", 5,
     [](ctlButton& b) {
         b.SetTransparent(128);
         b.SetStatusBarResize(true);
         b.SetShowBorder(8);
         b.SetShowCorner(false);
     }},
    {"command button in GDI+", 0, [](ctlButton& b) { b.SetUseGDIPlus(true); }},
    {"glyph", 0, [](ctlButton& b) { b.SetIconText("4"); }},
    {"hovered with light, separators, inner line, drop-down symbol", 0,
     [](ctlButton& b) {
         b.SetShowLight(true);
         b.SetShowSeparator(true);
         b.SetShowInnerLine(1);
         b.SetShowDropDownSymbol(1);
         b.SetStatus(1);
     }},
    {"pressed in GDI+ with the light", 0,
     [](ctlButton& b) {
         b.SetUseGDIPlus(true);
         b.SetShowLight(true);
         b.SetStatus(2);
     }},
    {"checked check box", 1, [](ctlButton& b) { b.SetChecked(true); }},
    {"status bar showing the container", 5, [](ctlButton& b) { b.SetTransparentBack(true); }},
};

TEST_F(FillChangeTest, EveryValueStepLeavesThePictureOfAWholeRender) {
    FillPattern();
    // Rises of many steps, a rise of one step, falls, the end and back to none.
    const double values[] = {137, 600, 601, 250, 1000, 999.6, 0, 40};
    for (const Look& look : kLooks) {
        for (std::int32_t style = 0; style <= 28; ++style) {
            SCOPED_TRACE(std::string(look.what) + ", style " + std::to_string(style));
            ctlButton& b = Placed(look, style, "  状态: 41%, SPD: 250fps, ETC: 00:01:12");
            for (double v : values) {
                b.SetValue(v);
                EXPECT_EQ(DiffersFromWholeRender(b), "") << "value " << v;
            }
        }
    }
}

// Looks whose texts sit elsewhere or are drawn more than once.
const Look kTextLooks[] = {
    {"caption with its four-sided edge, on the left", 0,
     [](ctlButton& b) {
         b.SetCaptionEffects(4);
         b.SetAlignment(0);
     }},
    {"status bar, caption on the right with a comment and a title", 5,
     [](ctlButton& b) {
         b.SetAlignment(1);
         b.SetCaptionComment("注释");
         b.SetTitle("标题");
         b.SetTitleWidth(40);
     }},
    {"icon beside the caption, shadowed text", 0,
     [](ctlButton& b) {
         auto dib = draw::Dib::Create(16, 16);
         for (int y = 0; y < 16; ++y) std::fill(dib->Row(y), dib->Row(y) + 16, 0xFF2040A0u);
         b.SetIcon(draw::Picture::FromDib(dib));
         b.SetIconSize(16);
         b.SetCaptionEffects(2);
     }},
};

TEST_F(FillChangeTest, EveryCaptionChangeLeavesThePictureOfAWholeRender) {
    FillPattern();
    struct Step {
        const char* caption;
        double value;
        bool report;  // set as a progress report does: Refresh off, the same Max, Refresh on, then the value
    };
    const Step steps[] = {
        {"  状态: 12.50%, SPD: 250fps, ETC: 00:01:12, CPU: 31%", 125, true},
        {"  状态: 12.75%, SPD: 251fps, ETC: 00:01:11, CPU: 30%", 128, true},
        {"  完成", 1000, false},
        {"", 1000, false},  // the null text shows
        {"一段更长的文字，比按钮还宽，一直写到另一边去也写不完的那种文字", 400, true},
        {"W", 0, true},
        {"  状态: 99.00%", 990, false},
    };
    std::vector<Look> looks(std::begin(kLooks), std::end(kLooks));
    looks.insert(looks.end(), std::begin(kTextLooks), std::end(kTextLooks));
    std::uint64_t parts = 0, changes = 0;
    for (const Look& look : looks) {
        for (std::int32_t style = 0; style <= 28; ++style) {
            SCOPED_TRACE(std::string(look.what) + ", style " + std::to_string(style));
            ctlButton& b = Placed(look, style, "  正在启动任务");
            for (const Step& step : steps) {
                if (step.report) {
                    b.SetRefresh(false);
                    b.SetMax(1000);
                    b.SetCaption(step.caption);
                    b.SetRefresh(true);
                    EXPECT_EQ(DiffersFromWholeRender(b), "") << step.caption;
                    b.SetValue(step.value);
                } else {
                    b.SetValue(step.value);
                    b.SetCaption(step.caption);
                }
                EXPECT_EQ(DiffersFromWholeRender(b), "") << step.caption;
            }
            parts += b.PartRenders();
            changes += std::size(steps);
        }
    }
    // Most of the changes were drawn in parts.
    EXPECT_GT(parts, changes);
}

TEST_F(FillChangeTest, AReportDrawsOnlyTheTextsAndAChangedMaxDrawsTheWhole) {
    ctlButton& b = ShownStatusBar();
    b.SetCaption("  状态: 10%");
    auto report = [&b](double max, const char* caption) {
        const std::uint64_t before = b.PartRenders();
        b.SetRefresh(false);
        b.SetMax(max);
        b.SetCaption(caption);
        b.SetRefresh(true);
        return b.PartRenders() - before;
    };
    EXPECT_EQ(report(100, "  状态: 11%"), 1u);
    EXPECT_EQ(DiffersFromWholeRender(b), "");
    EXPECT_EQ(report(200, "  状态: 12%"), 0u);
    EXPECT_EQ(DiffersFromWholeRender(b), "");
    EXPECT_EQ(report(200, "  状态: 12%"), 1u);  // nothing changed: an empty part
}

TEST_F(FillChangeTest, OnlyTheValueStepsDrawInPartsAndAnyOtherChangeDrawsTheWhole) {
    ctlButton& b = ShownStatusBar();
    const std::uint64_t before = b.PartRenders();
    b.SetValue(30);
    // The steps of a rise and the value itself.
    EXPECT_GE(b.PartRenders() - before, 2u);
    EXPECT_EQ(DiffersFromWholeRender(b), "");

    struct Change {
        const char* what;
        void (*apply)(ctlButton&);
        bool drawsItself;  // else the next step draws the whole picture
    };
    const Change changes[] = {
        {"caption", [](ctlButton& x) { x.SetCaption("另一段文字"); }, true},
        {"a caption set while Refresh is off",
         [](ctlButton& x) {
             x.SetRefresh(false);
             x.SetCaption("关闭刷新时的文字");
             x.SetRefresh(true);
         },
         true},
        {"progress colour", [](ctlButton& x) { x.SetProgressColor(0x0000FF); }, true},
        {"moved over another part of the pattern", [](ctlButton& x) { x.Move(41, 57, 231, 24); }, false},
        {"resized", [](ctlButton& x) { x.Move(41, 57, 180, 30); }, true},
    };
    double v = 30;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply(b);
        const std::uint64_t partial = b.PartRenders();
        v += 9;
        b.SetValue(v);
        EXPECT_EQ(DiffersFromWholeRender(b), "");
        const std::uint64_t parts = b.PartRenders() - partial;
        if (c.drawsItself) { EXPECT_GE(parts, 2u); }
        else EXPECT_EQ(parts, 1u);  // the first step drew the whole picture
    }
}

}  // namespace
}  // namespace vyx::controls::testing
