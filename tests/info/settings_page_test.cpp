// The settings window page: the offered groups by variant, ShowSetting,
// AviSynth and player visibility; the page reopening on the last group; and
// the left list's release router.
#include "app/product_variant.h"
#include "info_fixture.h"
#include "panels/info/settings_page.h"

namespace {

using info_test::InfoTest;
namespace info = vyx::panels::info;

// The variant's features go into the program-wide settings before the groups are asked for, and
// they stay there after the return. The code must belong to a listed variant, since the row found
// is used at once. The order is kept, so a test can check places as well as members.
std::vector<std::int32_t> Codes(std::int32_t variant, const std::string& show, bool avs, bool player) {
    modMain::Program().VariantFeatures = modMain::FindVariantRow(variant)->Features;
    std::vector<std::int32_t> c;
    for (const auto& g : info::OfferedSettingsGroups(variant, show, avs, player)) c.push_back(g.Group);
    return c;
}

TEST_F(InfoTest, OfferedGroupsByVariantShowSettingAviSynthAndPlayer) {
    using V = std::vector<std::int32_t>;
    const std::string window = "设置窗口", main = "主界面";
    EXPECT_EQ(Codes(modMain::MainVariant, window, true, true), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 99, 12}));
    // Without AviSynth and the player, 10 and 11 drop out and the rest keep their places. 99
    // stands before 12, so the order is not by number.
    EXPECT_EQ(Codes(modMain::MainVariant, window, false, false), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 99, 12}));
    EXPECT_EQ(Codes(modMain::MainVariant, main, true, true), (V{5, 6, 7, 8, 9, 10, 11, 13, 99, 12}));
    const V karaoke = Codes(modMain::KaraokeVariant, window, false, false);
    // front() below needs at least one group, so an empty answer ends the test here.
    ASSERT_FALSE(karaoke.empty());
    EXPECT_EQ(karaoke.front(), 0) << "only the karaoke build lists the music video group";
    EXPECT_EQ(Codes(modMain::KaraokeVariant, main, false, false).front(), 7);
    for (const auto& row : modMain::VariantRows()) {
        const V c = Codes(row.Code, window, false, false);
        if (row.Code != modMain::KaraokeVariant) { EXPECT_EQ(std::count(c.begin(), c.end(), 0), 0) << row.Code; }
        // A count of exactly one catches a group offered twice as well as one left out.
        for (std::int32_t always : {7, 9, 99, 12}) EXPECT_EQ(std::count(c.begin(), c.end(), always), 1) << row.Code;
        EXPECT_EQ(c.back(), 12) << "the shortcut group comes last";
    }
}

TEST(ReleaseRouter, PageByButton) {
    using R = info::ReleaseRoute;
    struct Case {
        int page, button;
        R route;
    } const cases[] = {
        {1, 1, R::Links},         {14, 2, R::Links},       {4, 1, R::ProfileChoice}, {4, 2, R::ProfileBack},
        {4, 4, R::None},          {5, 2, R::MediaRows},    {5, 1, R::None},          {6, 1, R::SettingsGroup},
        {6, 2, R::SettingsGroup}, {11, 1, R::None},        {12, 2, R::None},         {-1, 1, R::None},
    };
    for (const auto& c : cases) EXPECT_EQ(info::RouteOfRelease(c.page, c.button), c.route) << c.page << "/" << c.button;
}

// Searches by key because the shown text carries a marker in front of it. The first match wins,
// and -1 means no such row.
int RowOfKey(const vyx::controls::ctlListbox& l, const std::string& key) {
    for (int i = 0; i < l.ListCount(); ++i)
        if (l.ListKey(i) == key) return i;
    return -1;
}

TEST_F(InfoTest, SettingsPageOpensOnTheLastGroupAndSwitchesByRelease) {
    Store("ShowSystemEffect", "否");
    view.aviSynth = false;
    // Set before the page opens, so the page has to take up this group and leave it unchanged.
    modMain::Program().CurrentSettingsGroup = 99;
    panel->ShowInfo(6);
    auto& left = *view.lists[3];
    auto& right = *view.lists[4];
    ASSERT_GT(left.ListCount(), 3);
    EXPECT_EQ(left.List(0), " >  " + left.ListKey(0));
    EXPECT_EQ(left.ListIndex(), -1);
    EXPECT_EQ(left.ItemHeight(), 24);
    EXPECT_EQ(right.ItemHeight(), 30);
    EXPECT_EQ(right.TitleWidth(), 160);
    EXPECT_EQ(RowOfKey(left, "AVS 支持"), -1) << "without AviSynth";
    EXPECT_EQ(modMain::Program().CurrentSettingsGroup, 99);
    EXPECT_GT(right.ListCount(), 0);
    EXPECT_EQ(view.buttons[0].Tag, "avsenable");
    EXPECT_EQ(view.buttons[0].Caption, "打开 AVS 支持");
    EXPECT_FALSE(view.buttons[0].Enabled);
    // 700 wide: the right list ends at 670; the buttons end there.
    EXPECT_EQ(view.buttons[1].Left, 670 - 180);
    // The first button starts at 304 and the second at 490, both counted back from 670.
    EXPECT_EQ(view.buttons[0].Left, 670 - 366);

    const int output = RowOfKey(left, "输出设置");
    // The release handler ignores -1, so without this stop a missing row would show up later as a
    // wrong group.
    ASSERT_GE(output, 0);
    info::InfoListMouseUp(view, 2, output, {});
    EXPECT_EQ(modMain::Program().CurrentSettingsGroup, 7) << "a right click opens the group too";
    left.SetRefresh(false);
    info::InfoListMouseUp(view, 1, RowOfKey(left, "程序设置"), {});
    EXPECT_EQ(modMain::Program().CurrentSettingsGroup, 7) << "ignored while the list is refilled";
    left.SetRefresh(true);
    // One row before the first and one past the last: both are out of range, and the group stays
    // 7.
    info::InfoListMouseUp(view, 1, -1, {});
    info::InfoListMouseUp(view, 1, left.ListCount(), {});
    EXPECT_EQ(modMain::Program().CurrentSettingsGroup, 7);
    EXPECT_EQ(left.ListIndex(), -1) << "the handler selects nothing";

    // Another page comes in between, so page 6 is opened anew and has to find the stored 7.
    panel->ShowInfo(0);
    panel->ShowInfo(6);
    EXPECT_EQ(modMain::Program().CurrentSettingsGroup, 7) << "reopened on the last group";
}

}  // namespace
