// Edits of the settings page: saved at once under the row's key, and the live
// keys acting on the window's players, lists, engine and fields with the
// value read back from the store.
#include <filesystem>
#include <fstream>
#include <functional>

#include "panels/settings/settings_edits.h"
#include "recording_view.h"

namespace {

using settings_test::RecordingView;
using settings_test::ViewTest;

// Edits go in through the fifth list, whose ValueChange ViewTest::SetUp connects to
// modCore::SettingsValueChange. No test here calls the handler itself, so the wiring is exercised
// too.
class LiveEffectsTest : public ViewTest {
protected:
    // A row of the key on the settings list, then its value set as an editor would.
    void Edit(const std::string& key, const std::string& value) {
        auto& list = SettingsList();
        // A row is added only when the list is empty or the row found does not carry the key. A
        // second edit of the same key therefore reuses its row.
        if (list.ListCount() == 0 || list.ListKey(list.ListIndexFromKey(key)) != key) list.AddItem(key, "");
        SettingsList().SetListFromKey(key, value);
    }
};

// One edit and what must be seen on the view after it; check runs once the value has been saved.
struct LiveCase {
    const char* key;
    const char* value;
    std::function<void(RecordingView&)> check;
};

TEST_F(LiveEffectsTest, EveryLiveKeyActsWithTheStoredValue) {
    using P = settings_test::RecordingPlayer;
    // Expects the line exactly once, so an effect that runs twice fails as well as one that is
    // missing.
    auto call = [](std::string c) {
        return [c](RecordingView& v) { EXPECT_EQ(v.Count(c), 1) << c; };
    };
    // Applies the expectation to all three players, which shows that the first player's value
    // reached the other two.
    auto players = [](std::function<void(const P&)> each) {
        return [each](RecordingView& v) {
            for (const P& p : v.players) each(p);
        };
    };
    // Halves round to the even neighbour: 250.5 gives 250 and 251.5 gives 252. Text that is no
    // number and negative numbers give 0, and 1e12 stops at 2147483647, the largest 32-bit value.
    // For Log, "yes" counts as off while 是 turns it on. The AVS button names the opposite of the
    // stored state, so 是 gives the 关闭 caption.
    const LiveCase cases[] = {
        {"SplitMode", "去头尾", call("CutTitles 去开始 去结束")},
        {"SplitMode", "点到点", call("CutTitles 开始点 结束点")},
        {"SplitMode", "别的", call("CutTitles 开始点 结束点")},
        {"AVSEnable", "是", call("AvsButton 关闭 AVS 支持")},
        {"AVSEnable", "否", call("AvsButton 打开 AVS 支持")},
        {"Log", "是", call("EngineLog 1")},
        {"Log", "yes", call("EngineLog 0")},
        {"StatusRefreshInterval", "250.5", call("RefreshInterval 250")},
        {"StatusRefreshInterval", "251.5", call("RefreshInterval 252")},
        {"StatusRefreshInterval", "0", call("RefreshInterval 0")},
        {"StatusRefreshInterval", "快", call("RefreshInterval 0")},
        {"StatusRefreshInterval", "-40", call("RefreshInterval 0")},
        {"StatusRefreshInterval", "1e12", call("RefreshInterval 2147483647")},
        {"ImageTransEffects", "随机平移", players([](const P& p) { EXPECT_EQ(p.transition, -2); })},
        {"ImageTransEffects", "随机", players([](const P& p) { EXPECT_EQ(p.transition, -1); })},
        {"ImageTransEffects", "无", players([](const P& p) { EXPECT_EQ(p.transition, 0); })},
        {"ImageTransEffects", "渐变", players([](const P& p) { EXPECT_EQ(p.transition, 1); })},
        {"ImageTransEffects", "渐变打开", players([](const P& p) { EXPECT_EQ(p.transition, 24); })},
        {"ImageTransEffects", "旋转", players([](const P& p) { EXPECT_EQ(p.transition, -2); })},
        {"Aspect", "拉伸画面", players([](const P& p) { EXPECT_EQ(p.aspect, 1); })},
        {"Aspect", "居中缩放", players([](const P& p) { EXPECT_EQ(p.aspect, 2); })},
        {"Aspect", "铺满", players([](const P& p) { EXPECT_EQ(p.aspect, 0); })},
        {"PlayerRepeat", "重复", players([](const P& p) { EXPECT_TRUE(p.repeat); })},
        {"SystemVolume", "是", players([](const P& p) { EXPECT_TRUE(p.systemVolume); })},
        {"AllowLoadSubtitle", "是", players([](const P& p) { EXPECT_TRUE(p.allowSubtitle); })},
        {"SubtitleTimeOffset", "-0.45", players([](const P& p) { EXPECT_DOUBLE_EQ(p.offset, -0.45); })},
        {"MediaPlayerFontName", "Verdana", players([](const P& p) {
             // Setting the font must be followed by one refresh request, not one per property or
             // none.
             EXPECT_EQ(p.font, "Verdana");
             EXPECT_EQ(p.refreshes, 1);
         })},
        {"VideoCropLeft", "8", players([](const P& p) { EXPECT_EQ(p.correctAspects, 1); })},
        {"VideoCropBottom", "4", players([](const P& p) { EXPECT_EQ(p.correctAspects, 1); })},
        {"ShowItemFocus", "是", [](RecordingView& v) { EXPECT_TRUE(v.lists[1]->ShowFocus()); }},
        {"ShowSystemScrollBar", "是", [](RecordingView& v) {
             for (const auto& l : v.lists) EXPECT_TRUE(l->ShowSystemScrollBar());
         }},
        {"ShowSetting", "主界面", [](RecordingView& v) {
             // Two effects of one edit: page 6 is filled again and the third list is rebuilt. Its
             // row 0 is a group header without a key, so the first key stands in row 1.
             EXPECT_EQ(v.Count("FillInfoGroupList 6"), 1);
             EXPECT_EQ(v.lists[2]->ListKey(1), "VideoCodec") << "side list rebuilt in quick mode";
         }},
    };
    for (const LiveCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        view.calls.clear();
        // Fresh players start with transition and aspect at 99, so an expected 0 proves that the
        // value was written. The rows and stored values stay from case to case; only the calls and
        // players start over.
        for (auto& p : view.players) p = settings_test::RecordingPlayer{};
        Edit(c.key, c.value);
        EXPECT_EQ(Stored(c.key), c.value) << "saved as the row shows it";
        c.check(view);
    }
}

TEST_F(LiveEffectsTest, OtherPlayersCopyWhatTheFirstAccepted) {
    // The first player cuts 30 down to 10. The other two keep their limit of 1e9, so they would
    // show 30 if they were given the text's value instead of the one read back.
    view.players[0].jumpLimit = 10;
    Edit("TimeJumpValue", "30");
    EXPECT_EQ(view.players[0].jump, 10.0f);
    EXPECT_EQ(view.players[1].jump, 10.0f);
    EXPECT_EQ(view.players[2].jump, 10.0f);
}

TEST_F(LiveEffectsTest, NothingOutsideTheSettingsPageAndNothingForAnEmptyKey) {
    // Page 6 is the one on which edits act; on these four neither the store nor the window may
    // change.
    for (int page : {4, -1, 0, 16}) {
        view.page = page;
        Edit("SplitMode", "去头尾");
        EXPECT_EQ(Stored("SplitMode"), "<none>") << page;
    }
    EXPECT_TRUE(view.calls.empty());
    view.page = 6;
    SettingsList().AddItem("", "");
    // The row just added is the last one and is addressed by its index, since its key is empty.
    SettingsList().SetList(SettingsList().ListCount() - 1, "值");
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(StoreFileBytes(), "<none>") << "an empty key saves nothing";
    Edit("FileNameAddStringBefore", "a&b");
    EXPECT_EQ(Stored("FileNameAddStringBefore"), "a&b");
    EXPECT_TRUE(view.calls.empty()) << "a key that is not live only saves";
}

TEST_F(LiveEffectsTest, AFailedSaveActsWithTheDefault) {
    // A settings folder below a file cannot be made: every write fails.
    std::ofstream(home_.file("blocker")) << "x";
    ::setenv("VYX_CONFIG_HOME", home_.file("blocker/config").c_str(), 1);
    // Each effect uses the value read back from the store, so the edited text is lost and the
    // fallback acts. 渐变打开 would give transition 24 but gives 1, and an interval of 40 becomes 500.
    Edit("SplitMode", "去头尾");
    Edit("ImageTransEffects", "渐变打开");
    Edit("StatusRefreshInterval", "40");
    EXPECT_EQ(view.Count("CutTitles 开始点 结束点"), 1);
    EXPECT_EQ(view.players[1].transition, 1);
    EXPECT_EQ(view.Count("RefreshInterval 500"), 1);
}

TEST_F(LiveEffectsTest, SystemEffectsSwitchReappliesTheThemeAndSaysSo) {
    // Starts as true, so the false expected below can only come from the edit.
    modMain::Program().ShowSystemEffect = true;
    SettingsList().AddItem("ShowSystemEffect", "");
    // The message is built from the row's title, which Edit would leave empty because it adds rows
    // with a key only.
    SettingsList().SetTitleText(SettingsList().ListCount() - 1, "显示系统效果");
    Edit("ShowSystemEffect", "否");
    EXPECT_FALSE(modMain::Program().ShowSystemEffect);
    // The digits are the three arguments of ApplyTheme in order: true, false, true.
    EXPECT_EQ(view.Count("ApplyTheme 101"), 1);
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{"显示系统效果 已经应用"});
}

TEST_F(LiveEffectsTest, HidingWhenMinimisedNeedsTheTrayIcon) {
    // Only the first case meets all three conditions: the value 是, window state 1 and a tray icon.
    // Each of the others breaks exactly one of them.
    struct Case {
        const char* value;
        int state;
        bool tray;
        int hides;
    } cases[] = {{"是", 1, true, 1}, {"是", 1, false, 0}, {"是", 0, true, 0}, {"否", 1, true, 0}};
    for (const Case& c : cases) {
        view.calls.clear();
        view.windowState = c.state;
        // The desktop lives for the whole test, so an icon from the round before has to go first.
        desktop.RemoveTrayIcon();
        if (c.tray) desktop.AddTrayIcon({}, nullptr);
        Edit("HideWindowWhenMinimized", c.value);
        EXPECT_EQ(view.Count("HideWindow"), c.hides) << c.value << c.state << c.tray;
    }
}

TEST_F(LiveEffectsTest, AviSynthSwitchRebuildsTheShownGroup) {
    ShowGroup(10);
    // The count is taken after the group is shown and before the edit; more rows afterwards prove
    // that the list was built again without a second ShowGroup.
    const int before = SettingsList().ListCount();
    Edit("AVSEnable", "是");
    EXPECT_GT(SettingsList().ListCount(), before) << "the AviSynth rows follow the switch";
    EXPECT_EQ(modMain::Program().CurrentSettingsGroup, 10);
}

TEST_F(LiveEffectsTest, ThumbnailRefreshAsksThenFillsTasksWithoutPicture) {
    auto& tasks = *view.lists[1];
    // One task for each path through the refresh: an image, a video, an audio file, and a video
    // that is given a picture below.
    const char* paths[] = {"/m/a.jpg", "/m/b.mp4", "/m/c.mp3", "/m/d.avi"};
    for (const char* p : paths) {
        vyx::controls::AddItemArgs a;
        a.Text = p;
        a.TextPath = p;
        tasks.AddItem(a);
    }
    auto kept = std::make_shared<vyx::platform::draw::Picture>();
    tasks.SetListImage(3, kept);
    // The thumbnail size follows from these three values: 100 - 2 * 4 = 92 wide and 60 - 2 * 4 =
    // 52 high.
    tasks.SetTitleWidth(100);
    tasks.Setpadding(4);
    tasks.SetItemHeight(60);

    // The answer serves one box only; the later question finds the queue empty and gets Yes.
    answers = {7};  // No
    Edit("CheckMediaInfo", "是");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"是否立即刷新所有列表内任务的预览图像？"});
    EXPECT_EQ(boxes[0].second, 4u + 32 + 256) << "Yes/No, No by default";
    EXPECT_TRUE(view.pictures.calls.empty());

    boxes.clear();
    // Back to 否 first, so that the next edit changes the stored value to 是 again.
    Edit("CheckMediaInfo", "否");
    Edit("CheckMediaInfo", "是");
    EXPECT_EQ(view.Count("ShowInfo 0 -1 1 1"), 1);
    // The image is asked for at its final size. The video gives a frame at second 5, which is then
    // scaled in a second call. The last two tasks make no call.
    EXPECT_EQ(view.pictures.calls,
              (std::vector<std::string>{"file /m/a.jpg 92x52", "frame /m/b.mp4 5", "picture 92x52"}));
    EXPECT_EQ(tasks.ListThumbPictureType(0), 5);
    EXPECT_EQ(tasks.ListImage(1), view.pictures.picture);
    EXPECT_EQ(tasks.ListImage(2), nullptr) << "audio is skipped";
    EXPECT_EQ(tasks.ListImage(3), kept) << "a task with a picture keeps it";
    // The bar steps once per task, including those skipped, and goes back to 0 at the end.
    EXPECT_EQ(view.status.values, (std::vector<double>{1, 2, 3, 4, 0}));
    EXPECT_EQ(view.status.caption, "  已经完成任务搜索。");
    EXPECT_EQ(view.status.max, 100);
}

TEST_F(LiveEffectsTest, ThumbnailRefreshSurvivesTasksRemovedWhilePumping) {
    auto& tasks = *view.lists[1];
    for (int i = 0; i < 5; ++i) {
        vyx::controls::AddItemArgs a;
        a.TextPath = "/m/" + std::to_string(i) + ".avi";
        tasks.AddItem(a);
    }
    // Each pump drops the last task, so the list shrinks under the running loop. A count or index
    // kept from before the pump would then point past the end.
    view.onPump = [&] {
        if (tasks.ListCount() > 0) tasks.RemoveItem(tasks.ListCount() - 1);
    };
    Edit("CheckMediaInfo", "是");
    // At most one value for each of the five tasks and the closing 0; fewer when tasks vanish in
    // time.
    EXPECT_LE(view.status.values.size(), 6u);
    EXPECT_EQ(view.status.caption, "  已经完成任务搜索。");
}

TEST_F(LiveEffectsTest, NoQuestionForAnEmptyTaskList) {
    // Switching on asks first only when there is something to refresh.
    Edit("CheckMediaInfo", "是");
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
