// The command-line presets page: its two boxes' place and colours by theme,
// the stored and pending texts, and the six buttons.
#include "info_fixture.h"
#include "panels/info/presets_page.h"

namespace {

using info_test::InfoTest;
namespace info = vyx::panels::info;

TEST(PresetColours, BackByThemeStyleAndTextByBrightness) {
    struct Case {
        int style;
        std::int32_t theme, back, text;
    } const cases[] = {
        {0, 0x202020, 0x202020, 0xD2D2D2},  // dark: light text (+178)
        {0, 0xE0E0E0, 0xE0E0E0, 0x000000},  // above 8388608: black
        {25, 0xE0E0E0, 0x0F0F0F, 0xC1C1C1},
        {26, 0x000000, 0x0F0F0F, 0xC1C1C1},
        {27, 0x804020, 0x201008, 0xD2C2BA},  // a quarter of each channel
        {27, 0x000003, 0x000001, 0xB2B2B3},  // 0.75 rounds half to even
    };
    // Style 27 quarters each channel: 0x80, 0x40, 0x20 become 0x20, 0x10, 0x08. Adding 178 to each
    // then gives the text colour, 210, 194 and 186, or 0xD2C2BA. Styles 25 and 26 give 0x0F0F0F
    // for both themes tried, and 15 + 178 = 193 is 0xC1.
    for (const auto& c : cases) {
        const auto got = info::PresetBoxColoursFor(c.style, c.theme);
        EXPECT_EQ(got.Back, c.back) << c.style << " " << c.theme;
        EXPECT_EQ(got.Text, c.text) << c.style << " " << c.theme;
    }
}

TEST_F(InfoTest, PresetsPageShowsStoredAndPendingOptions) {
    Store("AdditionalScripts", "-threads 2");
    Store("ShowSystemEffect", "否");
    // Pending text is handed over through the program state and taken once: the page shows it in
    // the second box and empties it.
    modMain::Program().PendingPresetText = "-crf 20 -preset slow";
    panel->ShowInfo(16);
    EXPECT_EQ(view.textBoxes[0], "-threads 2");
    EXPECT_EQ(view.textBoxes[1], "-crf 20 -preset slow");
    EXPECT_EQ(modMain::Program().PendingPresetText, "") << "taken by the page";
    // 700 x 540: boxes of (540 - 140) / 2 = 200, the second 8 below the first.
    const auto& a = view.textBoxModels[0];
    const auto& b = view.textBoxModels[1];
    EXPECT_EQ(std::make_tuple(a.Left, a.Top, a.Width, a.Height), std::make_tuple(30, 30, 640, 200));
    EXPECT_EQ(std::make_tuple(b.Left, b.Top, b.Width, b.Height), std::make_tuple(30, 238, 640, 200));
    // The stored options are for reading; the pending ones in the second box can be edited.
    EXPECT_TRUE(a.Locked);
    EXPECT_FALSE(b.Locked);
    EXPECT_TRUE(a.Visible && b.Visible);
    const char* words[] = {"presetreplace", "presetadditional", "presetclean", "presetfile", "presetpass1", "cancel"};
    const char* captions[] = {"替换", "追加", "清除", "从文件载入", "编辑主命令", "取消"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(view.buttons[i].Tag, words[i]);
        EXPECT_EQ(view.buttons[i].Caption, captions[i]);
        EXPECT_EQ(view.buttons[i].Top, 445);
        // The first five stand 106 apart, 100 wide with a gap of 6. The cancel button is
        // right-aligned with the boxes: 520 + 150 = 670 = 30 + 640.
        EXPECT_EQ(view.buttons[i].Left, i < 5 ? 30 + 106 * i : 520);
        EXPECT_EQ(view.buttons[i].Width, i < 5 ? 100 : 150);
    }
    EXPECT_EQ(panel->ButtonCount(), 6);
}

}  // namespace
