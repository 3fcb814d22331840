// The control host: property bags, a user control on a form with its
// lifecycle, extender units, unload notice, canvas, and control arrays.
#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/user_control.h"
#include "tests/ui/ui_fixture.h"

namespace vyx::platform::ui::testing {
namespace {

// Checks how controls keep their settings and how they live on a form. A property bag stores typed
// values by name, leaves out those written equal to their default, and turns into text and back;
// reads convert to the type asked for and fall back to the default. The Probe control counts its
// lifecycle calls, so a test can follow it through Create, LoadNew or Load, Save and the form's
// unload. The remaining tests read surfaces for colours and pictures, and check that a control
// array passes on the index of the control that raised a signal.
TEST(PropertyBagTest, DefaultsAreLeftOutAndRoundTrip) {
    PropertyBag bag;
    bag.WriteProperty("Enabled", false, false);       // default: not stored
    bag.WriteProperty("Priority", std::int32_t{64}, std::int32_t{64});
    bag.WriteProperty("StatusRefreshInterval", std::int32_t{250}, std::int32_t{500});
    bag.WriteProperty("PadBorder", 1.5f, 0.0f);
    // The line break and the backslash must survive the way through Serialize and Parse below.
    bag.WriteProperty("Caption", std::string("转换\n第二行 \\ 结束"), std::string());
    // The zero byte checks that the data is not cut off as a zero-ended string would be.
    bag.WriteProperty("Picture", Bytes{0x00, 0xFF, 0x10}, Bytes{});
    // Two of the six values equal their default and are missing; the others keep the order of
    // writing.
    EXPECT_EQ(bag.Keys(), (std::vector<std::string>{"StatusRefreshInterval", "PadBorder", "Caption", "Picture"}));

    auto back = PropertyBag::Parse(bag.Serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, bag);
    // Names are found whatever their case.
    EXPECT_EQ(back->ReadProperty("statusrefreshinterval", 500), 250);
    EXPECT_EQ(back->ReadProperty("Priority", 64), 64);  // missing: the reader's default
    EXPECT_EQ(back->ReadProperty("PadBorder", 0.0f), 1.5f);
    EXPECT_EQ(back->ReadProperty("Caption", std::string()), "转换\n第二行 \\ 结束");
    EXPECT_EQ(back->ReadProperty("Picture", Bytes{}), (Bytes{0x00, 0xFF, 0x10}));

    // Writing the default again drops the key.
    back->WriteProperty("PadBorder", 0.0f, 0.0f);
    EXPECT_FALSE(back->Contains("PadBorder"));
}

TEST(PropertyBagTest, ConversionsAndBadInput) {
    PropertyBag bag;
    bag.WriteProperty("Align", std::string("5"), std::string("2"));  // defaults given as texts
    // The reader's type decides: the stored text "5" comes back as a number.
    EXPECT_EQ(bag.ReadProperty<std::int16_t>("Align", 2), 5);
    bag.WriteProperty("Flag", true, false);
    // True reads as -1 in a signed number and as the word True in a text.
    EXPECT_EQ(bag.ReadProperty<std::int32_t>("Flag", 0), -1);
    EXPECT_EQ(bag.ReadProperty("Flag", std::string()), "True");
    // Malformed entries, such as one without a separator or a number with a letter after it, make
    // Parse return no bag. Empty text is valid and gives a bag with no entries.
    for (const char* bad : {"NoSeparator", "K = q:1", "K = i:12x", "K = b:2", "K = x:ABC"})
        EXPECT_FALSE(PropertyBag::Parse(bad)) << bad;
    EXPECT_TRUE(PropertyBag::Parse("")->Count() == 0);
}

// A stored number an integer type cannot hold reads as the default, and the
// read is logged; the bounds themselves still read.
TEST(PropertyBagTest, OutOfRangeIntegersReadAsTheDefault) {
    std::vector<std::string> logged;
    // The logger is set for all bags, and this one refers to a local vector, so it has to be taken
    // off before the test ends.
    SetPropertyBagLogger([&](const std::string& m) { logged.push_back(m); });
    PropertyBag bag;
    // The default equals none of the values stored below, so WriteProperty cannot leave one out.
    auto store = [&](const PropertyValue& v) {
        bag.Clear();
        bag.WriteProperty("V", v, std::string("default"));
    };
    // A 7 marks a type that cannot hold the value. 300 is too big for both 8-bit types but fits
    // the others; 2147483648 is one above the int32 limit, so of these six only uint32 reads it.
    struct Case {
        PropertyValue stored;
        std::int64_t u8, i8, u16, i16, u32, i32;  // what each type reads, with the default 7
    } cases[] = {
        {std::int32_t{300}, 7, 7, 300, 300, 300, 300},
        {std::int32_t{255}, 255, 7, 255, 255, 255, 255},
        {std::int32_t{-1}, 7, -1, 7, -1, 7, -1},
        {std::int32_t{-129}, 7, 7, 7, -129, 7, -129},
        {std::int32_t{40000}, 7, 7, 40000, 7, 40000, 40000},
        {std::int32_t{-32768}, 7, 7, 7, -32768, 7, -32768},
        {std::int64_t{4294967296}, 7, 7, 7, 7, 7, 7},
        {std::int64_t{2147483648}, 7, 7, 7, 7, 2147483648, 7},
        {3e9, 7, 7, 7, 7, 3000000000, 7},
        {std::string("70000"), 7, 7, 7, 7, 70000, 70000},
        {true, 7, -1, 7, -1, 7, -1},  // True is -1
    };
    for (const auto& c : cases) {
        store(c.stored);
        const std::string at = PropertyAsText(c.stored).value_or("?");
        EXPECT_EQ(bag.ReadProperty<std::uint8_t>("V", 7), c.u8) << at;
        EXPECT_EQ(bag.ReadProperty<std::int8_t>("V", 7), c.i8) << at;
        EXPECT_EQ(bag.ReadProperty<std::uint16_t>("V", 7), c.u16) << at;
        EXPECT_EQ(bag.ReadProperty<std::int16_t>("V", 7), c.i16) << at;
        EXPECT_EQ(bag.ReadProperty<std::uint32_t>("V", 7), c.u32) << at;
        EXPECT_EQ(bag.ReadProperty<std::int32_t>("V", 7), c.i32) << at;
    }
    // Beyond 32 bits but within int64; being negative, it has no uint64 value and reads as the
    // default there.
    store(std::int64_t{-5000000000});
    EXPECT_EQ(bag.ReadProperty<std::int64_t>("V", 7), -5000000000);
    EXPECT_EQ(bag.ReadProperty<std::uint64_t>("V", 7), 7u);

    // The reads above have logged as well, so the count starts afresh.
    logged.clear();
    store(std::int32_t{300});
    // 300 is above 255, so the default 1 comes back and one line names the key and the value.
    EXPECT_EQ(bag.ReadProperty<std::uint8_t>("V", 1), 1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("V = 300"), std::string::npos) << logged[0];
    EXPECT_EQ(bag.ReadProperty<std::int16_t>("V", 1), 300);
    EXPECT_EQ(logged.size(), 1u);  // a value in range is not logged
    SetPropertyBagLogger(nullptr);
}

// A small control that keeps one property and counts its lifecycle.
class Probe : public UserControl {
public:
    Event<> Click;
    int inits = 0, reads = 0, resizes = 0, unloads = 0, terminates = 0;
    std::string caption = "默认";
    // Release is called here because in the base destructor a virtual call would no longer reach
    // Probe's overrides, such as Terminate.
    ~Probe() override { Release(); }
    // The value is stored before the change is announced, so whoever reacts to the notice finds
    // the new caption.
    void SetCaption(std::string c) {
        caption = std::move(c);
        PropertyChanged("Caption");
    }

protected:
    // Runs through LoadNew, while ReadProperties runs through Load, so the two counters tell a new
    // control from a restored one.
    void InitProperties() override { ++inits; }
    void ReadProperties(PropertyBag& bag) override {
        ++reads;
        // This default must match the one in WriteProperties: a caption equal to it is not stored,
        // so another default here would bring back a different text.
        caption = bag.ReadProperty("Caption", std::string("默认"));
    }
    void WriteProperties(PropertyBag& bag) override {
        bag.WriteProperty("Caption", caption, std::string("默认"));
    }
    void Resize() override { ++resizes; }
    void ParentUnloading() override { ++unloads; }
    void Terminate() override { ++terminates; }
    // Makes a Click of the left button's release, then passes the message on, so the base class
    // keeps its own handling.
    LResult WindowProc(Hwnd h, MessageId m, WParam w, LParam l) override {
        if (m == WM_LBUTTONUP) Click();
        return UserControl::WindowProc(h, m, w, l);
    }
};

class ControlHostTest : public UiTest {};

TEST_F(ControlHostTest, LifecycleUnitsAndUnloadNotice) {
    // 1440 twips to the inch over 120 dots gives 12 twips a pixel, not the 15 of 96 dpi, so a
    // fixed factor would show.
    host.SetTwipsPerPixel(12, 12);  // 120 dpi
    Form form;
    ASSERT_TRUE(form.Create("窗体", 100, 100, 400, 300));
    auto probe = std::make_unique<Probe>();
    ASSERT_TRUE(probe->Create(form.hWnd(), &form, "Probe1", 120, 240, 1200, 600));
    // In pixels, 120 / 12 = 10, 240 / 12 = 20, 1200 / 12 = 100 and 600 / 12 = 50.
    EXPECT_EQ(sys->RectInParent(probe->hWnd()), Rect::FromSize(10, 20, 100, 50));
    EXPECT_FLOAT_EQ(probe->Left(), 120);
    EXPECT_FLOAT_EQ(probe->Width(), 1200);
    // From here on the form's unit is the pixel, so Move's numbers arrive undivided.
    form.SetScaleMode(ScaleMode::Pixels);
    probe->Move(5, 6, 70, 80);
    EXPECT_EQ(sys->RectInParent(probe->hWnd()), Rect::FromSize(5, 6, 70, 80));
    EXPECT_GE(probe->resizes, 1);

    probe->LoadNew();
    EXPECT_EQ(probe->inits, 1);
    probe->SetCaption("新");
    EXPECT_TRUE(probe->IsPropertyChanged("Caption"));
    PropertyBag saved = probe->Save();
    auto again = std::make_unique<Probe>();
    again->Create(form.hWnd(), &form, "Probe2", 0, 0, 10, 10);
    again->Load(saved);
    EXPECT_EQ(again->reads, 1);
    EXPECT_EQ(again->caption, "新");
    EXPECT_EQ(form.Controls().size(), 2u);

    // A click reaches the control and gives it the focus.
    form.Show();
    Point at = sys->ClientToScreen(probe->hWnd(), {30, 30});  // clear of Probe2
    int clicks = 0;
    probe->Click.Connect([&] { ++clicks; });
    host.Click(at.x, at.y);
    sys->DoEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sys->GetFocus(), probe->hWnd());

    // Unload: QueryUnload may cancel; otherwise the controls hear of it.
    int queried = 0;
    form.QueryUnload.Connect([&](int& cancel, int) {
        if (++queried == 1) cancel = 1;
    });
    // The first query is cancelled, so the form stays and no control is told. WM_CLOSE asks a
    // second time and goes through.
    EXPECT_FALSE(form.Unload());
    EXPECT_EQ(probe->unloads, 0);
    sys->SendMessage(form.hWnd(), WM_CLOSE);
    EXPECT_EQ(probe->unloads, 1);
    EXPECT_EQ(again->unloads, 1);
    EXPECT_FALSE(form.Loaded());
    EXPECT_EQ(probe->hWnd(), 0);  // its window went with the form
    // The control object outlives its window, and destroying it takes it off the form's list.
    probe.reset();
    EXPECT_EQ(form.Controls().size(), 1u);
}

TEST_F(ControlHostTest, AmbientAndCanvasPicture) {
    Form form;
    form.SetScaleMode(ScaleMode::Pixels);
    form.Create("f", 0, 0, 100, 100);
    Probe p;
    p.Create(form.hWnd(), &form, "P", 0, 0, 20, 20);
    EXPECT_TRUE(p.Ambient().UserMode);
    p.SetBackColor(0xFF112233u);
    // The picture covers only 5 by 5 of the 20 by 20 canvas, so after Cls (2, 2) shows the picture
    // and (10, 10) the back colour.
    auto pic = std::make_shared<Surface>(5, 5, 0xFFABCDEFu);
    p.SetPicture(pic);
    p.Canvas()->FillRect({0, 0, 20, 20}, 0xFF000000u);  // drawn over
    p.CurrentX = 7;
    p.Cls();  // restores the picture over the back colour
    EXPECT_EQ(p.Canvas()->At(2, 2), 0xFFABCDEFu);
    EXPECT_EQ(p.Canvas()->At(10, 10), 0xFF112233u);
    EXPECT_EQ(p.CurrentX, 0);
    // The container's own surface holds no child pixels.
    EXPECT_EQ(p.ContainerSurface(), sys->WindowSurface(form.hWnd()));
}

// A form's back colour fills its own surface, which a see-through control
// on it reads as its container's picture; one set before the window exists
// fills the window when it is made.
TEST_F(ControlHostTest, FormBackColourFillsTheFormsSurface) {
    Form form;
    form.SetBackColor(0xFF102030u);
    EXPECT_EQ(form.BackColor(), 0xFF102030u) << "kept without a window";
    form.SetScaleMode(ScaleMode::Pixels);
    form.Create("f", 0, 0, 60, 40);
    EXPECT_EQ(sys->WindowSurface(form.hWnd())->At(30, 20), 0xFF102030u);
    Probe p;
    p.Create(form.hWnd(), &form, "P", 10, 10, 20, 20);
    form.SetBackColor(0xFF405060u);
    EXPECT_EQ(sys->WindowSurface(form.hWnd())->At(2, 2), 0xFF405060u);
    // The control covers 10 to 29 both ways, yet the form's own surface holds the form's colour
    // there.
    EXPECT_EQ(p.ContainerSurface()->At(15, 15), 0xFF405060u) << "under the control too";
    EXPECT_EQ(sys->Compose(form.hWnd()).At(55, 35), 0xFF405060u);
}

// A designed description keeps every value, also one equal to its default.
TEST(PropertyBagTest, ADesignedDescriptionKeepsDefaultValues) {
    // ShowBorder is kept although it is false, while the entry with an empty name is left out.
    const PropertyBag bag = PropertyBag::Designed({{"ShowBorder", false}, {"Style", std::int32_t{10}}, {"", 1}});
    EXPECT_EQ(bag.Keys(), (std::vector<std::string>{"ShowBorder", "Style"}));
    // The reader's defaults, true and 15, differ from the stored values, so a lost key would show.
    EXPECT_FALSE(bag.ReadProperty("ShowBorder", true));
    EXPECT_EQ(bag.ReadProperty("Style", 15), 10);
}

TEST_F(ControlHostTest, ControlArrayDispatchesOnTheIndex) {
    Form form;
    form.SetScaleMode(ScaleMode::Pixels);
    form.Create("f", 0, 0, 300, 100);
    ControlArray<Probe> buttons;
    std::vector<int> clicked;
    // Connected while the array is still empty, so the handler must also reach controls loaded
    // later.
    buttons.On(&Probe::Click, [&](int index) { clicked.push_back(index); });
    for (int i : {0, 1, 2}) {
        auto b = std::make_unique<Probe>();
        b->Create(form.hWnd(), &form, "cmd", static_cast<float>(i * 50), 0, 40, 40, i);
        buttons.Load(i, std::move(b));
    }
    EXPECT_EQ(buttons.Count(), 3);
    EXPECT_EQ(buttons[2]->Index(), 2);
    buttons[2]->Click();
    buttons[0]->Click();
    EXPECT_EQ(clicked, (std::vector<int>{2, 0}));
    // The second argument is handed the deletion as a function, so the caller chooses when it
    // runs.
    buttons.Unload(1, [&](std::function<void()> fn) { sys->DeleteLater(std::move(fn)); });
    EXPECT_FALSE(buttons.Contains(1));
    // Unloading 1 leaves a gap: 0 and 2 keep their indexes, so the upper bound stays 2 with two
    // controls left.
    EXPECT_EQ(buttons.UBound(), 2);
    EXPECT_EQ(form.Controls().size(), 2u);
}

}  // namespace
}  // namespace vyx::platform::ui::testing
