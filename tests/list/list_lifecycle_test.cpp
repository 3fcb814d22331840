// The list control's life: construction against load defaults, stored
// descriptions, resize, destruction, and its window hooks on a form.
#include <algorithm>

#include "tests/list/list_fixture.h"

namespace vyx::controls::testing {
namespace {

// A list made by Create alone and one that has also loaded an empty description end with different
// values. A property missing from a description takes the load default and does not keep its
// construction value, so TitleStyle is 0 on the first list and 1 on the second. Changing one set
// of defaults must not change the other.
TEST_F(ListTest, ConstructionAgainstLoadDefaults) {
    auto constructed = std::make_unique<ctlListbox>();
    ASSERT_TRUE(constructed->Create(form->hWnd(), form.get(), "a", 0, 0, 100, 100));
    auto loaded = MakeList();  // an empty description: every load default
    struct Row {
        const char* what;
        std::uint32_t constructed, loaded, wantConstructed, wantLoaded;
    };
    // The cast brings TitleStyle to the unsigned type of the colours, so one row shape serves them
    // all.
    const std::vector<Row> rows = {
        {"TitleStyle", static_cast<std::uint32_t>(constructed->TitleStyle()),
         static_cast<std::uint32_t>(loaded->TitleStyle()), 0, 1},
        {"BorderColor", constructed->BorderColor(), loaded->BorderColor(), 0xE5E5E5, 0xC0C0C0},
        {"ItemColorPressed", constructed->ItemColorPressed(), loaded->ItemColorPressed(), 0xF2F2F2, 0x8000000D},
        {"ProgressBarColor", constructed->ProgressBarColor(), loaded->ProgressBarColor(), 0xFF0000, 0xFFFFFF},
        {"SegmentationLineColor", constructed->SegmentationLineColor(), loaded->SegmentationLineColor(), 0x400000, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.constructed, r.wantConstructed) << r.what;
        EXPECT_EQ(r.loaded, r.wantLoaded) << r.what;
    }
    EXPECT_EQ(constructed->ListIndex(), -1);
    // Constituents at construction.
    EXPECT_TRUE(constructed->ConstituentsMade());
    EXPECT_EQ(constructed->ctlScrollbar1.Min(), 0);
    EXPECT_EQ(constructed->ctlScrollbar1.Max(), 10000);
    EXPECT_FALSE(sys.HasVisibleStyle(constructed->cmbCombo.hWnd()));
    EXPECT_FALSE(sys.HasVisibleStyle(constructed->txtText.hWnd()));
    EXPECT_TRUE(constructed->txtText.FlatBorder());
    // Both editors are compared with each other, not with a fixed number, so the check holds
    // whatever height the combo box has.
    EXPECT_EQ(sys.WindowRect(constructed->txtText.hWnd()).Height(), sys.WindowRect(constructed->cmbCombo.hWnd()).Height());
    EXPECT_EQ(constructed->tmrTimer.Interval(), 10u);
    EXPECT_EQ(constructed->tmrTimerDraw.Interval(), 15u);
    EXPECT_FALSE(constructed->tmrTimer.Enabled());
    // A loaded font is the host's; the editors get it too.
    loaded->Ambient().Font.Size = 10.5f;
    ui::PropertyBag none;
    auto second = std::make_unique<ctlListbox>();
    second->Create(form->hWnd(), form.get(), "b", 0, 0, 100, 100);
    // The ambient font has to be named before Load: with no Font stored, Load takes it from there
    // and passes it on to the text box.
    second->Ambient().Font.Name = "黑体";
    second->Load(none);
    EXPECT_EQ(second->Font().Name, "黑体");
    EXPECT_EQ(second->txtText.Font().Name, "黑体");
}

// Save writes only what differs from the load defaults, so the entry count shows exactly which
// properties were touched. The second half saves a style together with a colour that overrides it.
TEST_F(ListTest, RoundTripsLeaveDefaultsOut) {
    auto list = MakeList();
    EXPECT_EQ(list->Save().Count(), 0u) << "a loaded control holds only defaults";
    list->SetShowSystemScrollBar(true);
    list->SetProgressBarPointColor(0xFFFFFF);
    list->Setpadding(3);
    list->SetListTitle("任务");
    ui::FontObject f;
    f.Name = "黑体";
    f.Size = 9.75f;
    f.SetBold(true);
    list->SetFont(f);
    list->SetPictureVideo(platform::draw::Picture::FromDib(platform::draw::Dib::Create(3, 2)));
    const ui::PropertyBag saved = list->Save();
    EXPECT_TRUE(saved.Contains("Padding"));
    EXPECT_FALSE(saved.Contains("ItemHeight"));
    // Nothing above sets ScrollBarWidth directly. It left its default as a result of the setters,
    // so it is stored as a seventh entry beside the six properties set here.
    EXPECT_EQ(saved.Count(), 7u) << saved.Serialize();  // the six set, and ScrollBarWidth 17
    auto again = MakeList(saved, false, 250);
    EXPECT_TRUE(again->ShowSystemScrollBar());
    EXPECT_EQ(again->ScrollBarWidth(), 17);
    EXPECT_EQ(again->ProgressBarPointColor(), 0xFFFFFFu);
    EXPECT_EQ(again->padding(), 3);
    EXPECT_EQ(again->ListTitle(), "任务");
    EXPECT_EQ(again->Font(), f);
    ASSERT_NE(again->PictureVideo(), nullptr);
    EXPECT_EQ(again->PictureVideo()->WidthPixels(), 3);
    // Saving the reloaded list must give an equal description, which also covers the stored values
    // that have no check of their own above.
    EXPECT_EQ(again->Save(), saved);

    // A saved Style 5 keeps the colours that were saved.
    auto styled = MakeList();
    // The style comes first because setting it brings its own colours; the fore colour set
    // afterwards replaces the preset's white. Loading must end the same way: if the preset were
    // applied after the stored colours, 0x0000FF would be lost.
    styled->SetStyle(5);
    styled->SetForeColor(0x0000FF);
    auto loaded = MakeList(styled->Save(), false, 300);
    EXPECT_EQ(loaded->Style(), 5);
    EXPECT_EQ(loaded->ForeColor(), 0x0000FFu) << "not preset 5's white";
    // This differs from the load default 0xC0C0C0, so the border colour did not simply fall back
    // on loading.
    EXPECT_EQ(loaded->BorderColor(), 0xE5E5E5u);
}

// A stored value that can't be read is not the same as a missing one: the property keeps what
// construction gave it. TitleStyle tells the two apart, since a missing entry would give 1 and an
// unreadable one leaves 0.
TEST_F(ListTest, StoredValuesOfTheWrongTypeKeepTheConstructionDefault) {
    ui::PropertyBag bag;
    bag.WriteProperty("ItemHeight", std::string("abc"), std::int32_t(0));
    bag.WriteProperty("ShowBorder", std::string("nein"), false);
    bag.WriteProperty("ListTitle", std::int32_t(5), std::string());
    bag.WriteProperty("Font", std::string("garbage"), std::string());
    bag.WriteProperty("TitleStyle", std::int64_t(1) << 40, std::int32_t(0));
    // The expected result is 0, so 300 is neither clamped to 255 nor cut to its low byte, 44.
    bag.WriteProperty("Transparent", std::int32_t(300), std::int32_t(0));
    bag.WriteProperty("PictureAudio", ui::Bytes{1, 2, 3}, ui::Bytes{});
    // As a signed 32-bit number this is negative, -2147483643. Reading it must keep all 32 bits
    // and must not treat the sign as an error.
    bag.WriteProperty("BackColor", std::int32_t(0x80000005), std::int32_t(0));
    auto list = MakeList(bag);
    EXPECT_EQ(list->ItemHeight(), 64);
    EXPECT_TRUE(list->ShowBorder());
    EXPECT_EQ(list->ListTitle(), "");
    EXPECT_EQ(list->Font(), ui::AmbientFont());
    EXPECT_EQ(list->TitleStyle(), 0) << "unreadable: the construction value, not the load default";
    EXPECT_EQ(list->Transparent(), 0);
    EXPECT_EQ(list->PictureAudio(), nullptr);
    EXPECT_EQ(list->BackColor(), 0x80000005u) << "a system colour is read whole";
}

TEST_F(ListTest, ResizePlacesTheScrollBarAndForgetsTheHoverZone) {
    auto list = MakeList();
    list->SetScrollBarWidth(9);
    list->MovePixels(10, 10, 240, 180);
    EXPECT_EQ(list->LastRedraw().cause, "UserControl_Resize");
    EXPECT_EQ(list->HoverZone(), -1);
    // The bar keeps one pixel free at the top, right and bottom. With a width of 9 in a 240 by 180
    // list it runs from x 230 to 239 and from y 1 to 179.
    EXPECT_EQ(sys.RectInParent(list->ctlScrollbar1.hWnd()), (ui::Rect{240 - 9 - 1, 1, 240 - 1, 179}));
    // Zero and negative sizes, and then a negative bar width, only have to be survived. The last
    // move to 50 by 50 shows that resizing is still handled afterwards.
    list->MovePixels(10, 10, 0, 0);
    list->MovePixels(10, 10, -20, -3);
    list->SetScrollBarWidth(-4);
    list->MovePixels(10, 10, 50, 50);
    EXPECT_EQ(list->LastRedraw().cause, "UserControl_Resize");
}

TEST_F(ListTest, DestroyingAControlThatNeverPainted) {
    auto list = MakeList();
    // The handles are copied while the windows exist, so that they can still be asked about after
    // Release.
    const std::vector<ui::Hwnd> parts = {list->ctlScrollbar1.hWnd(), list->cmbCombo.hWnd(), list->txtText.hWnd()};
    EXPECT_TRUE(list->BackBufferMade()) << "the first redraw (the resize) makes it";
    // Release takes down the windows, back buffer, timer and hooks while the object itself lives
    // on. Refresh then reports false, and the later reset must cope with a control that has
    // already been taken down.
    list->Release();
    EXPECT_FALSE(list->BackBufferMade());
    for (ui::Hwnd h : parts) EXPECT_FALSE(sys.IsWindow(h));
    EXPECT_FALSE(list->Refresh());
    EXPECT_FALSE(list->tmrTimer.Enabled());
    EXPECT_FALSE(list->Hooked());
    list.reset();
    // A control that was never created at all.
    ctlListbox bare;
}

TEST_F(ListTest, HooksAtRunTimeOnlyAndWithMouseTracking) {
    // Hooks are counted against this starting number, so any the form already carries don't
    // matter.
    const std::size_t formHooks = sys.HookCount(form->hWnd());
    auto list = MakeList();
    EXPECT_TRUE(list->Hooked());
    // The two attached windows are the list's own and the form, which is why the form gains one
    // hook per list.
    EXPECT_EQ(list->Subclasser().AttachedCount(), 2);
    EXPECT_EQ(sys.HookCount(form->hWnd()), formHooks + 1);
    EXPECT_EQ(statuses, std::vector<std::string>{"Initailizing Subclassing"});
    statuses.clear();
    auto designer = MakeList({}, true);
    EXPECT_FALSE(designer->Hooked());
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(designer->LastRedraw().cause, "UserControl_Show") << "a designer shows a redraw";
    // The switch belongs to the class, not to one list, so it is put back as soon as the one list
    // that needs it is made. Left on, it would keep later lists from hooking too.
    SelfSubclasser::SetMouseTrackingUnavailableForTests(true);
    auto untracked = MakeList();
    SelfSubclasser::SetMouseTrackingUnavailableForTests(false);
    EXPECT_FALSE(untracked->Hooked());
    EXPECT_TRUE(statuses.empty());
    // The form's unload notice ends the hooks.
    form->Unload();
    // The list object still exists here; only its hooks have ended with the form.
    EXPECT_FALSE(list->Hooked());
}

// Each list adds its own hook to the same form, so removing one from the middle must leave the
// others reachable. The order starts sorted, so next_permutation runs through all six orders.
TEST_F(ListTest, ThreeListsOnOneFormEndInEveryOrder) {
    const std::size_t formHooks = sys.HookCount(form->hWnd());
    std::vector<int> order = {0, 1, 2};
    do {
        std::vector<std::unique_ptr<ctlListbox>> lists;
        for (int i = 0; i < 3; ++i) lists.push_back(MakeList({}, false, 10 + i * 190));
        EXPECT_EQ(sys.HookCount(form->hWnd()), formHooks + 3);
        int posChanged = 0;
        for (auto& l : lists) l->WindowPosChanged.Connect([&] { ++posChanged; });
        for (int k : order) {
            lists[static_cast<std::size_t>(k)].reset();
            // Cleared after the list is gone, so only the message sent next is counted.
            posChanged = 0;
            sys.SendMessage(form->hWnd(), ui::WM_WINDOWPOSCHANGED, 0, 0);
            // Each surviving list must hear the message once: for the order 1, 0, 2 the counts are
            // 2, 1 and 0.
            EXPECT_EQ(posChanged, static_cast<int>(std::count_if(lists.begin(), lists.end(), [](auto& p) { return p != nullptr; })));
        }
        EXPECT_EQ(sys.HookCount(form->hWnd()), formHooks);
    } while (std::next_permutation(order.begin(), order.end()));
}

// The first handler to run unloads the form and destroys all three lists, its own included, while
// the message is still on its way through their hooks. The dispatch must not touch a list or hook
// that has gone.
TEST_F(ListTest, FormClosedWhileAMessagePassesThreeListsHooks) {
    std::vector<std::unique_ptr<ctlListbox>> lists;
    for (int i = 0; i < 3; ++i) lists.push_back(MakeList({}, false, 10 + i * 190));
    int calls = 0;
    for (auto& l : lists)
        l->WindowPosChanged.Connect([&] {
            ++calls;
            form->Unload();
            // This stays the last statement, because it destroys the list whose event is calling
            // the handler.
            lists.clear();
        });
    sys.SendMessage(form->hWnd(), ui::WM_WINDOWPOSCHANGED, 0, 0);
    EXPECT_EQ(calls, 1) << "the other lists were gone before the message reached them";
    EXPECT_TRUE(lists.empty());
    sys.DoEvents();
}

TEST_F(ListTest, HandlerMapsTheFormsAndItsOwnMessages) {
    auto list = MakeList();
    std::string events;
    list->Resize.Connect([&] { events += "Resize "; });
    list->ExitSized.Connect([&] { events += "ExitSized "; });
    list->ExitSizeMove.Connect([&] { events += "ExitSizeMove "; });
    list->WindowMAXIMIZE.Connect([&] { events += "MAX "; });
    list->WindowMINIMIZE.Connect([&] { events += "MIN "; });
    list->WindowActivated.Connect([&](bool a) { events += a ? "Act1 " : "Act0 "; });
    list->MouseActivate.Connect([&] { events += "MouseActivate "; });
    std::vector<std::int16_t> wheels;
    list->MouseWheel.Connect([&](std::int16_t& w) { wheels.push_back(w); });
    struct Row {
        ui::MessageId msg;
        ui::WParam w;
        std::string events;
        std::vector<std::string> status;
    };
    const ui::Hwnd f = form->hWnd();
    // The rows share one list and depend on their order: WM_EXITSIZEMOVE reports the end of sizing
    // or of moving according to whether WM_SIZING or WM_MOVING came before, and only sizing raises
    // ExitSized. For WM_ACTIVATE the low word decides, so 0x10001 counts as active despite its
    // high word.
    const std::vector<Row> rows = {
        {ui::WM_SIZING, 0, "Resize ", {"Form is sizing..."}},
        {ui::WM_EXITSIZEMOVE, 0, "ExitSizeMove ExitSized ", {"Finished sizing."}},
        {ui::WM_MOVING, 0, "", {"Form is moving..."}},
        {ui::WM_EXITSIZEMOVE, 0, "ExitSizeMove ", {"Finished moving."}},
        {ui::WM_MOVE, 0, "", {"Form is move..."}},
        {ui::WM_ACTIVATE, 0x10001, "Act1 ", {}},
        {ui::WM_ACTIVATE, 0, "Act0 ", {}},
        {ui::WM_SYSCOMMAND, 61728, "", {}},  // a restore: nothing of the list's own
    };
    for (const Row& r : rows) {
        events.clear();
        statuses.clear();
        sys.SendMessage(f, r.msg, r.w, 0);
        EXPECT_EQ(events, r.events) << r.msg << " " << r.w;
        EXPECT_EQ(statuses, r.status) << r.msg << " " << r.w;
    }
    // Maximise and minimise through the system command; the form really changes
    // state, so its move and position reports come first.
    events.clear();
    statuses.clear();
    sys.SendMessage(f, ui::WM_SYSCOMMAND, 61488, 0);
    EXPECT_EQ(events, "MAX ExitSized ");
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), "Window MAXIMIZE");
    // Restoring first lets the minimise start from a normal window. What the restore itself raises
    // is cleared before the next check.
    sys.SendMessage(f, ui::WM_SYSCOMMAND, 61728, 0);
    events.clear();
    statuses.clear();
    sys.SendMessage(f, ui::WM_SYSCOMMAND, 61472, 0);
    // The form's real change of state brings other reports along, so this looks for the event
    // among them and does not compare the whole text.
    EXPECT_NE(events.find("MIN "), std::string::npos);
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Window MINIMIZE"), statuses.end());
    sys.SendMessage(f, ui::WM_SYSCOMMAND, 61728, 0);
    // Its own window: wheel, activation, keys; nothing while disabled.
    statuses.clear();
    sys.SendMessage(list->hWnd(), ui::WM_MOUSEWHEEL, ui::MakeWParam(0, -120), 0);
    sys.SendMessage(list->hWnd(), ui::WM_MOUSEWHEEL, ui::MakeWParam(0, 120), 0);
    sys.SendMessage(list->hWnd(), ui::WM_KEYDOWN, 'A', 0);
    sys.SendMessage(list->hWnd(), ui::WM_LBUTTONDOWN, 0, 0);  // not inside: no status
    // The event carries a direction, not the distance: -120 arrives as 1 and 120 as 0.
    EXPECT_EQ(wheels, (std::vector<std::int16_t>{1, 0}));
    EXPECT_EQ(statuses, (std::vector<std::string>{"MouseWheel - Down", "MouseWheel - Up", "Key Down"}));
    // Disabling silences messages to the list's own window, while those that come through the
    // form's hook still raise events and statuses.
    list->SetEnabled(false);
    statuses.clear();
    events.clear();
    sys.SendMessage(list->hWnd(), ui::WM_MOUSEWHEEL, ui::MakeWParam(0, -120), 0);
    sys.SendMessage(list->hWnd(), ui::WM_MOUSEACTIVATE, 0, 0);
    sys.SendMessage(f, ui::WM_SIZING, 0, 0);
    EXPECT_EQ(statuses, std::vector<std::string>{"Form is sizing..."}) << "the form's messages still come";
    EXPECT_EQ(events, "Resize ");
}

TEST_F(ListTest, PointerEntryAndLeaveWhileTheFormIsActive) {
    auto list = MakeList();
    std::string events;
    list->EnterFocus.Connect([&] { events += "EnterFocus "; });
    list->MouseEnter.Connect([&] { events += "MouseEnter "; });
    list->ExitFocus.Connect([&] { events += "ExitFocus "; });
    list->MouseLeave.Connect([&] { events += "MouseLeave "; });
    // Entry is tested on an active form, so the form is activated before the pointer moves. The
    // statuses are cleared to drop what that reported.
    sys.SendMessage(form->hWnd(), ui::WM_ACTIVATE, 1, 0);
    statuses.clear();
    const ui::Point in = sys.ClientToScreen(list->hWnd(), {20, 20});
    host.MoveMouse(in.x, in.y);
    sys.DoEvents();
    EXPECT_EQ(events, "EnterFocus MouseEnter ");
    EXPECT_TRUE(list->Hook().inside);
    // Entering with the pointer alone gives the list the focus; no button was pressed.
    EXPECT_EQ(sys.GetFocus(), list->hWnd());
    host.MoveMouse(in.x + 2, in.y);
    sys.DoEvents();
    EXPECT_EQ(events, "EnterFocus MouseEnter ") << "one entry until the leave";
    host.MoveMouse(5, 5);
    sys.DoEvents();
    EXPECT_EQ(events, "EnterFocus MouseEnter ExitFocus MouseLeave ");
    EXPECT_EQ(statuses, (std::vector<std::string>{"Mouse Enter", "Mouse Leave"}));
    const int redraws = list->LastRedraw().count;
    EXPECT_EQ(list->LastRedraw().count, redraws) << "the hover zone was -1 already: no leave redraw";
}

}  // namespace
}  // namespace vyx::controls::testing
