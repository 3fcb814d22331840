// The property model: defaults, derived colours, the bag in both directions
// and a read that stops at a bad value.
#include <variant>

#include "button_fixture.h"
#include "platform/draw/dib.h"
#include "platform/draw/picture.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/timer_control.h"

namespace vyx::controls::testing {
namespace {

using ColourGetter = std::uint32_t (ctlButton::*)() const;
// One row of a colour table: the getter is a pointer to member, so a single loop can call a
// different property for each row and name it on failure.
struct ColourCase {
    const char* name;
    ColourGetter get;
    // The derived defaults shift each channel of the base by a fixed amount and stop at 0 and
    // 0xFF. BackColorHover adds 0x0D (0xD7 becomes 0xE4), while FadeColorDisable adds 0x34, which
    // takes 0xD7 past the top to 0xFF and 0xC5 to 0xF9.
    std::uint32_t expected;
};

// The colours of a newly placed control (BackColor 0xD7C5C6).
const ColourCase kDefaultColours[] = {
    {"ForeColor", &ctlButton::ForeColor, 0x000000},
    {"ForeColorHover", &ctlButton::ForeColorHover, 0x000000},
    {"ForeColorPressed", &ctlButton::ForeColorPressed, 0x000000},
    {"ForeColorDisable", &ctlButton::ForeColorDisable, 0x808080},
    {"BackColor", &ctlButton::BackColor, 0xD7C5C6},
    {"BackColorHover", &ctlButton::BackColorHover, 0xE4D2D3},
    {"BackColorPressed", &ctlButton::BackColorPressed, 0xBDABAC},
    {"BackColorDisable", &ctlButton::BackColorDisable, 0xF1DFE0},
    {"LightColor", &ctlButton::LightColor, 0xFFFFFF},
    {"BorderColor", &ctlButton::BorderColor, 0xBDABAC},
    {"BorderColorHover", &ctlButton::BorderColorHover, 0xCAB8B9},
    {"BorderColorPressed", &ctlButton::BorderColorPressed, 0x978586},
    {"BorderColorDisable", &ctlButton::BorderColorDisable, 0xD7C5C6},
    {"FadeColor", &ctlButton::FadeColor, 0xF1DFE0},
    {"FadeColorHover", &ctlButton::FadeColorHover, 0xFEECED},
    {"FadeColorPressed", &ctlButton::FadeColorPressed, 0xD7C5C6},
    {"FadeColorDisable", &ctlButton::FadeColorDisable, 0xFFF9FA},
    {"ProgressColor", &ctlButton::ProgressColor, 0xA49293},
    {"InnerLineColor", &ctlButton::InnerLineColor, 0xFFFFFF},
};

TEST_F(ButtonTest, NewControlHasTheDefaultsAndNeitherMarksNorDraws) {
    auto b = std::make_unique<ctlButton>();
    // The ambient font has to be in place before LoadNew, which takes the control's own font from
    // it; the editor and the drop-down list are then expected to have that same font.
    b->Ambient().Font.Name = "Verdana";
    b->Ambient().Font.Size = 10.5f;
    ASSERT_TRUE(b->Create(form->hWnd(), form.get(), "b", 0, 0, 80, 30));
    // Drops whatever Create requested, so that the empty list checked at the end speaks for
    // LoadNew alone.
    b->ClearRedrawRequests();
    b->LoadNew();
    for (const ColourCase& c : kDefaultColours) EXPECT_EQ(((*b).*c.get)(), c.expected) << c.name;
    EXPECT_TRUE(b->Enabled());
    EXPECT_TRUE(b->Refresh());
    EXPECT_EQ(b->Status(), 0);
    EXPECT_EQ(b->Style(), 15);
    EXPECT_EQ(b->ShowBorder(), 1);
    EXPECT_TRUE(b->ShowCorner());
    EXPECT_TRUE(b->SmoothingCorner());
    EXPECT_EQ(b->Alignment(), 2);
    EXPECT_EQ(b->TitleWidth(), 64);
    EXPECT_EQ(b->IconSize(), 32);
    EXPECT_EQ(b->IconFontName(), "Webdings");
    EXPECT_EQ(b->EffectSpeed(), 10);
    EXPECT_EQ(b->InnerLineWidth(), 1);
    EXPECT_EQ(b->InnerLinePadding(), 1);
    EXPECT_EQ(b->TimerDuration(), 1000);
    EXPECT_EQ(b->TimerInterval(), 10);
    EXPECT_EQ(b->TooltipType(), 1);
    EXPECT_EQ(b->ThreadPriority(), 32);
    EXPECT_EQ(b->WindowSizeMaxWidth(), 800);
    EXPECT_EQ(b->WindowSizeMaxHeight(), 600);
    EXPECT_EQ(b->WindowSizeMinWidth(), 640);
    EXPECT_EQ(b->WindowSizeMinHeight(), 480);
    EXPECT_EQ(b->FileFilter(), "*.*|*.*");
    EXPECT_DOUBLE_EQ(b->Max(), 100);
    EXPECT_EQ(b->Icon(), nullptr);
    EXPECT_EQ(b->Font().Name, "Verdana");
    EXPECT_FLOAT_EQ(b->Font().Size, 10.5f);
    EXPECT_EQ(b->txtText()->Font(), b->Font());
    EXPECT_EQ(b->cmbCombo()->Font(), b->Font());
    EXPECT_FALSE(b->tmrTimer()->Enabled());
    EXPECT_EQ(b->tmrTimerHover()->Interval(), 1u);
    EXPECT_TRUE(b->IsWinNT());
    EXPECT_TRUE(b->HoldsShellLibrary());
    EXPECT_TRUE(b->ChangedProperties().empty());
    EXPECT_TRUE(b->RedrawRequests().empty());
    // LoadNew leaves the control unhooked, unlike a bag read that runs to its end.
    EXPECT_FALSE(b->Hooked());
}

// Each case stores a single colour and looks at another one that was not stored, which must then
// be worked out from the stored one.
TEST_F(ButtonTest, DerivedColoursComeFromTheColoursAlreadyRead) {
    struct Case {
        const char* key;
        std::int64_t value;
        ColourGetter get;
        std::uint32_t expected;
    };
    // Worked values: black plus 0x0D gives 0x0D0D0D, white minus 0x1A gives 0xE5E5E5, and 0x80
    // minus 0x33 gives 0x4D. White cannot get lighter nor black darker, so LightColor and
    // ProgressColor stay at the ends of the range.
    const Case cases[] = {
        {"BackColor", 0x000000, &ctlButton::BackColorHover, 0x0D0D0D},
        {"BackColor", 0xFFFFFF, &ctlButton::BackColorPressed, 0xE5E5E5},
        {"BackColor", 0xFFFFFF, &ctlButton::LightColor, 0xFFFFFF},
        {"BackColor", 0x000000, &ctlButton::ProgressColor, 0x000000},
        // BorderColorPressed follows the stored BorderColorHover.
        {"BorderColorHover", 0x808080, &ctlButton::BorderColorPressed, 0x4D4D4D},
    };
    for (const Case& c : cases) {
        ui::PropertyBag bag;
        // The third argument is the default to compare with; no case uses -1, so the value does go
        // into the bag.
        bag.WriteProperty(c.key, c.value, std::int64_t{-1});
        ctlButton& b = Add(0, 0, 80, 30, bag);
        EXPECT_EQ((b.*c.get)(), c.expected) << c.key << " " << c.value;
        EXPECT_EQ(b.ForeColorDisable(), 0x808080u) << "a read derives nothing beyond the defaults";
    }
}

// Saves one control, loads a second from the result, and compares both the properties and a second
// save. A property lost or altered on either way shows up in one of them.
TEST_F(ButtonTest, RoundTripLeavesDefaultsOutOfTheBag) {
    ctlButton& a = Add(0, 0);
    a.SetCaption("转换");
    a.SetStyle(5);
    a.SetTransparent(40);
    a.SetRefresh(false);
    a.SetUseGDIPlus(true);
    a.SetTooltip("提示");
    a.SetMax(250.5);
    ui::PropertyBag bag = a.Save();
    // Colours equal to their derivation from the stored base stay out.
    EXPECT_FALSE(bag.Contains("FadeColor"));
    EXPECT_FALSE(bag.Contains("ProgressColor"));
    EXPECT_FALSE(bag.Contains("Enabled"));
    EXPECT_FALSE(bag.Contains("ID"));
    // The Tooltip property is stored under the key TooltipText, so the property's own name must
    // not appear.
    EXPECT_TRUE(bag.Contains("TooltipText"));
    EXPECT_FALSE(bag.Contains("Tooltip"));
    // Refresh is written second, UseGDIPlus after the picker switches.
    const std::vector<std::string> keys = bag.Keys();
    // Guards the indexing below: a short list ends the test here instead of being read past its
    // end.
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys[0], "Refresh");
    EXPECT_EQ(keys[1], "Caption");
    // Seven setters ran before Save, yet nothing counts as changed after it.
    EXPECT_TRUE(a.ChangedProperties().empty());

    ctlButton& b = Add(0, 40, 80, 30, bag);
    EXPECT_EQ(b.Caption(), "转换");
    EXPECT_EQ(b.Style(), 5);
    // A control loaded through a bag has this BackColor here, not the 0xD7C5C6 that LoadNew gives.
    EXPECT_EQ(b.BackColor(), 0x776455u);
    EXPECT_EQ(b.FadeColor(), a.FadeColor());
    EXPECT_EQ(b.ProgressColor(), a.ProgressColor());
    // Only Transparent was set; TransparentDisable comes out of the read with the same 40.
    EXPECT_EQ(b.TransparentDisable(), 40);
    EXPECT_FALSE(b.Refresh());
    EXPECT_TRUE(b.UseGDIPlus());
    EXPECT_EQ(b.Tooltip(), "提示");
    EXPECT_DOUBLE_EQ(b.Max(), 250.5);
    EXPECT_EQ(b.ForeColor(), 0xFFFFFFu);
    // Saving the loaded control must give an equal bag, so repeated loading and saving does not
    // drift.
    EXPECT_EQ(b.Save(), bag);
}

TEST_F(ButtonTest, FontAndIconGoThroughTheBag) {
    ctlButton& a = Add(0, 0);
    button_types::Font f;
    f.Name = "黑体";
    f.Size = 10.5;
    f.SetBold(true);
    f.Charset = 134;
    a.SetFont(f);
    // The editor and the drop-down list keep the font they were given at loading.
    EXPECT_EQ(a.txtText()->Font().Name, "Trebuchet MS");
    auto dib = platform::draw::Dib::Create(4, 3);
    ASSERT_NE(dib, nullptr);
    // A single marked pixel at x 2, y 1. In a picture 4 wide, mirroring would move it to x 1, so
    // its place is checked as well as its colour.
    dib->Row(1)[2] = 0xFF123456u;
    a.SetIcon(platform::draw::Picture::FromDib(dib));
    ui::PropertyBag bag = a.Save();
    ASSERT_NE(bag.Find("Font"), nullptr);
    // The font travels as one comma-separated text of eight fields, with the name first, the size
    // second, bold third and the charset fifth.
    EXPECT_EQ(std::get<std::string>(*bag.Find("Font")), "黑体, 10.5, True, False, 134, False, False, 700");

    ctlButton& b = Add(0, 40, 80, 30, bag);
    EXPECT_EQ(b.Font(), f);
    // Here the font came from the bag during loading, so the editor has it too; in the first
    // control SetFont came after loading and did not reach the editor.
    EXPECT_EQ(b.txtText()->Font(), f);
    ASSERT_NE(b.Icon(), nullptr);
    EXPECT_EQ(b.Icon()->WidthPixels(), 4);
    EXPECT_EQ(b.Icon()->HeightPixels(), 3);
    // The top byte is masked off, so only the 24 colour bits have to survive the bag.
    EXPECT_EQ(b.Icon()->Bitmap()->Row(1)[2] & 0xFFFFFFu, 0x123456u);
}

// Properties are read in a fixed order, and the first value that cannot be converted ends the
// read. What was read before it stays, what follows keeps its zero value, and the control is
// neither hooked nor redrawn.
TEST_F(ButtonTest, BadValueEndsTheReadAtItsKey) {
    struct Case {
        const char* key;
        ui::PropertyValue value;
    };
    // The values fail in different ways: a number out of range, text that is no number, bytes
    // where a number belongs, a font text with two of its eight fields, bytes that form no
    // picture, and a number with text after it.
    const Case cases[] = {
        {"Transparent", std::int32_t{300}},  // a Byte does not wrap to 44
        {"TitleWidth", std::string("宽")},
        {"Mode", std::string("abc")},
        {"Style", ui::Bytes{1, 2}},
        {"Font", std::string("Arial, 9")},
        {"Icon", ui::Bytes{1, 2, 3, 4}},
        {"EffectSpeed", std::string("10 ms")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ui::PropertyBag bag;
        bag.WriteProperty("Caption", std::string("保留"), std::string());
        bag.WriteProperty(c.key, c.value, std::string("never"));
        log.clear();
        ctlButton& b = Add(0, 0, 80, 30, bag);
        EXPECT_EQ(b.Caption(), "保留");       // read before the bad key
        EXPECT_FALSE(b.Refresh());            // read near the end: never reached
        // A complete read of a new control's settings would show 10 here, so 0 means the read
        // never got this far.
        EXPECT_EQ(b.TimerInterval(), 0);
        // Holds for the Transparent case too: the rejected 300 leaves nothing behind, not even a
        // clamped 255.
        EXPECT_EQ(b.Transparent(), 0);
        EXPECT_FALSE(b.Hooked());
        EXPECT_TRUE(b.RedrawRequests().empty());
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(ButtonTest, KeysCompareCaseInsensitivelyAndUnknownKeysAreIgnored) {
    ui::PropertyBag bag;
    bag.WriteProperty("caption", std::string("小写"), std::string());
    bag.WriteProperty("NoSuchKey", std::int32_t{5}, std::int32_t{0});
    // Text that is wholly a number is converted, unlike the "10 ms" of the test above.
    bag.WriteProperty("Transparent", std::string("200"), std::string());
    // The value does not fit a positive 32-bit integer, so it is stored as -2147483630 and must
    // come back with the same bits as an unsigned colour.
    bag.WriteProperty("ForeColor", std::int32_t{static_cast<std::int32_t>(0x80000012u)}, std::int32_t{0});
    ctlButton& b = Add(0, 0, 80, 30, bag);
    EXPECT_EQ(b.Caption(), "小写");
    EXPECT_EQ(b.Transparent(), 200);
    EXPECT_EQ(b.ForeColor(), 0x80000012u);
    EXPECT_TRUE(b.Hooked());
}

TEST_F(ButtonTest, TimerAndPriorityAreNotStartedByARead) {
    ui::PropertyBag bag;
    bag.WriteProperty("TimerEnabled", true, false);
    bag.WriteProperty("ThreadPriority", std::int32_t{64}, std::int32_t{32});
    bag.WriteProperty("ID", std::int32_t{7}, std::int32_t{0});
    ctlButton& b = Add(0, 0, 80, 30, bag);
    EXPECT_TRUE(b.TimerEnabled());
    EXPECT_EQ(b.ThreadPriority(), 64);
    // The hook start gives the count-down timer the index of the control window.
    EXPECT_EQ(b.Save().ReadProperty<std::int32_t>("ID", -1), -1);
}

}  // namespace
}  // namespace vyx::controls::testing
