// The player's face repaint on the headless host, checked by pixels of the
// canvas: backgrounds of every Style on a grey face, the wallpaper, caption
// and header, the border and the see-through blend, the status bar's bands
// and scales, and the transitions tick by tick on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/draw/drawing_routines.h"
#include "platform/draw/dib.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/draw/picture.h"
#include "platform/runtime/vb_random.h"
#include "platform/settings/settings_store.h"
#include "tests/player/player_fixture.h"
#include "tests/support/test_media.h"

using namespace player_test;

namespace {

// Grey has three equal channels, so it reads the same in red-first and blue-first order. It also
// lies midway, which leaves room for both lighter and darker shifts.
constexpr std::int32_t kGrey = 0x808080;

// A colour reference of a canvas pixel.
std::uint32_t Ref(ui::Pixel p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }
// Expected shades come from the controls' own brightness routine, so the tests check which factor
// lands on which pixel and not the arithmetic of the shading.
std::uint32_t S(std::int32_t c, float f) { return vyx::controls::AdjustColorBrightness(static_cast<std::uint32_t>(c), f); }
// Compares channel by channel with an inclusive tolerance and ignores the top byte: at 3, 0x838080
// is near 0x808080 and 0x848080 is not. Both colours must be in the same channel order.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 3) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}
// For failure messages. The digits come out blue first, as in Ref, and 16 bytes hold even a full
// 32-bit value of eight digits.
std::string Hex(std::uint32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "%06X", c);
    return b;
}

// Tests change properties while refresh is off and then call Redraw, so one repaint shows all the
// changes. Once a test leaves refresh on, setters repaint by themselves, which is how the
// transition tests start their effects. Clips must be in script before a player opens its first
// file, because the backend copies the list when it is made.
class Face : public PlayerFixture {
protected:
    // The base set-up creates the form that Make puts its players on. The song has a picture size
    // of 0 x 0, which makes it the audio case.
    void SetUp() override {
        PlayerFixture::SetUp();
        script.push_back({"/media/clip.mp4", {60.0, 640, 480, 0.04}});
        script.push_back({"/media/song.mp3", {60.0, 0, 0, 0}});
    }
    // The wallpaper source is set through a free function and not on a player, so it would outlast
    // the test and colour the faces of later ones.
    void TearDown() override { vyx::platform::settings::SetWallpaperSource({}); }
    // A grey face W x H without border or caption, transitions off.
    std::unique_ptr<ctlDSPlayer> Make(int w = 100, int h = 200, bool effects = false) {
        // Unlike Place, this connects no event log. The last argument of each WriteProperty is the
        // property's default, so the border and the caption are switched off by values that differ
        // from it.
        auto p = std::make_unique<ctlDSPlayer>(Services());
        EXPECT_TRUE(p->Create(form.hWnd(), &form, "ctlDSPlayer1", 10, 10, float(w), float(h)));
        ui::PropertyBag bag;
        bag.WriteProperty("ShowEffect", effects, true);
        bag.WriteProperty("ShowBorder", false, true);
        bag.WriteProperty("Caption", std::string(), std::string("DSPlayer"));
        p->Load(bag);
        // The player is handed back with refresh still off, so the caller decides when the first
        // face with the grey colour is painted.
        p->SetRefresh(false);
        p->SetBackColor(kGrey);
        return p;
    }
    // Reads the canvas itself and answers blue first, so the expected values in these tests are
    // colour references: pure red is 0x0000FF.
    static std::uint32_t At(ctlDSPlayer& p, int x, int y) { return Ref(p.Canvas()->At(x, y)); }
    void Redraw(ctlDSPlayer& p) { p.SetRefresh(true); }
    // Steps the transition timer once on the virtual clock.
    void Step() {
        // The clock jumps to the earliest due timer, whichever that is; PlayerFixture::Tick does
        // the same for the play timer. The ASSERT leaves this helper alone, so a caller's loop
        // goes on after a failure here.
        auto due = sys->NextTimerDue();
        ASSERT_TRUE(due.has_value());
        host.SetTick(*due);
        sys->DoEvents();
    }
};

// Samples one column in the middle, clear of the strip that style 20 draws at the left. Style 5,
// for example, must show grey shifted by 0.33 at y = 0 and by -0.03 at y = 199, the last of 200
// rows.
TEST_F(Face, StyleBandsTopAndBottomPixels) {
    struct Row {
        std::int32_t style;
        float top, bottom;  // shifts of the face colour at the first and the last row
    };
    const Row rows[] = {
        {-1, 0.15f, 0},   {0, 0, 0},        {1, 0.2f, 0},     {2, 0.2f, 0},      {3, 0.15f, 0},
        {4, 0.01f, -0.05f}, {5, 0.33f, -0.03f}, {6, 0.25f, 0.2f}, {7, 0.5f, 0.5f},  {8, 0.2f, -0.1f},
        {9, 0.25f, 0},    {10, 0, 0},       {11, 0.2f, 0},    {12, 0.2f, 0.2f},  {13, 0.25f, 0.25f},
        {14, 0.2f, 0},    {15, 0.15f, 0},   {16, 0.1f, 0.1f}, {17, 0.2f, 0.2f},  {18, 0, 0},
        {19, 0.5f, 0.25f}, {20, -0.3f, 0},  {21, 0, -0.1f},   {22, 0.1f, -0.05f}, {23, 0, -0.35f},
        {25, 0, 0},       {26, 0, 0},       {27, 0, 0},
    };
    auto p = Make();
    for (const Row& r : rows) {
        // Refresh is still on from the row before, so it goes off first; otherwise SetStyle would
        // repaint by itself ahead of Redraw.
        p->SetRefresh(false);
        p->SetStyle(r.style);
        Redraw(*p);
        EXPECT_TRUE(Near(At(*p, 50, 0), S(kGrey, r.top))) << r.style << " top " << Hex(At(*p, 50, 0));
        EXPECT_TRUE(Near(At(*p, 50, 199), S(kGrey, r.bottom))) << r.style << " bottom " << Hex(At(*p, 50, 199));
    }
    // Style 20's strip down the left side runs dark to light across its width 0.1 x H.
    p->SetRefresh(false);
    p->SetStyle(20);
    Redraw(*p);
    EXPECT_TRUE(Near(At(*p, 0, 100), S(kGrey, -0.3f), 4)) << Hex(At(*p, 0, 100));
    // The strip is 0.1 x 200 = 20 pixels wide, so column 19 is its last and is close to the plain
    // face colour. Column 25 lies past it.
    EXPECT_TRUE(Near(At(*p, 19, 100), kGrey, 5)) << Hex(At(*p, 19, 100));
    EXPECT_TRUE(Near(At(*p, 25, 100), kGrey)) << Hex(At(*p, 25, 100));
    // Outside -1..27 no layer paints the new face: it stays black.
    for (std::int32_t style : {-5, 99}) {
        p->SetRefresh(false);
        p->SetStyle(style);
        Redraw(*p);
        EXPECT_EQ(At(*p, 50, 100), 0u) << style;
    }
}

// One player repaints with each path in turn, from no file to a real picture, so the wallpaper has
// to appear on a player that has already painted without one.
TEST_F(Face, WallpaperCoversTheFaceWhenItsFileIsAPicture) {
    vyx::testing::TempDir dir;
    const std::string wall = dir.file("wall.png");
    {
        auto dib = vyx::platform::draw::Dib::Create(20, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) dib->SetPixelAt(x, y, 0x0030A050);  // r 0x30, g 0xA0, b 0x50
        ASSERT_TRUE(vyx::platform::draw::Picture::FromDib(dib)->Save(wall));
    }
    auto p = Make();
    p->SetStyle(-1);
    for (const std::string& path : {std::string(), dir.file("missing.png"), dir.file("not-a-picture.png"), wall}) {
        if (path == dir.file("not-a-picture.png")) {
            std::FILE* f = std::fopen(path.c_str(), "w");
            std::fputs("text", f);
            std::fclose(f);
        }
        // The path is captured by value because the source stays set until the next pass or
        // TearDown, when the loop variable is gone.
        vyx::platform::settings::SetWallpaperSource([path] { return std::optional<std::string>(path); });
        p->SetRefresh(false);
        Redraw(*p);
        if (path == wall) {
            // The file's pixels are 0x30A050 with red first; At answers blue first, so the same
            // colour reads 0x50A030.
            EXPECT_TRUE(Near(At(*p, 50, 100), 0x50A030, 2)) << Hex(At(*p, 50, 100));
            EXPECT_TRUE(Near(At(*p, 50, 199), 0x50A030, 2)) << "the bar's area too";
        } else if (path.empty() || path == dir.file("missing.png")) {
            EXPECT_TRUE(Near(At(*p, 50, 0), S(kGrey, 0.15f))) << path;
        }
    }
}

TEST_F(Face, CaptionHeaderBorderAndBlend) {
    auto p = Make();
    p->SetStyle(0);
    // Counts the pixels in a half-open box that differ from the face colour. This works as a test
    // for text because style 0 paints one flat colour, so a single shaded pixel would count as
    // ink.
    auto inked = [&](int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += At(*p, x, y) != static_cast<std::uint32_t>(kGrey);
        return n;
    };
    Redraw(*p);
    EXPECT_EQ(inked(0, 0, 100, 200), 0) << "no caption, no text";
    p->SetRefresh(false);
    p->SetCaption("DSPlayer");
    Redraw(*p);
    EXPECT_GT(inked(10, 80, 90, 120), 10) << "the idle caption in the middle";
    p->SetRefresh(false);
    p->SetText("标题");
    Redraw(*p);
    EXPECT_EQ(inked(10, 80, 90, 120), 0) << "a header text hides the caption";
    EXPECT_GT(inked(6, 6, 60, 22), 5) << "the header at the top left";
    // No room above the bar: no header.
    p->SetRefresh(false);
    // The bar now takes all 200 rows. The text is still set and keeps the caption hidden, so a
    // count of 0 over the whole face means that neither of them was drawn.
    p->SetStatusBarHeight(200);
    Redraw(*p);
    EXPECT_EQ(inked(0, 0, 100, 200), 0);
    p->SetRefresh(false);
    // Back to a bar of 17 pixels, with both texts emptied, so that the border is the one thing
    // left to differ from the face.
    p->SetStatusBarHeight(17);
    p->SetText("");
    p->SetCaption("");
    p->SetShowBorder(true);
    Redraw(*p);
    const std::uint32_t border = S(kGrey, -0.1f);
    // Four corners and the middle of two edges must have the exact border shade, while (1, 1) is
    // plain face again: the border is one pixel wide.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{99, 0}, std::pair{0, 199}, std::pair{99, 199}, std::pair{50, 0},
                        std::pair{0, 100}})
        EXPECT_EQ(At(*p, x, y), border) << x << "," << y;
    EXPECT_EQ(At(*p, 1, 1), static_cast<std::uint32_t>(kGrey));
    // The blend: 255 shows the container's own picture where the face is.
    p->SetRefresh(false);
    p->SetTransparent(255);
    Redraw(*p);
    const ui::Surface* container = sys->WindowSurface(form.hWnd());
    ASSERT_NE(container, nullptr);
    // The container's picture is addressed in the form's own coordinates, so the point goes
    // through the screen: with the player at (10, 10), (50, 100) on the face is (60, 110) on the
    // form.
    const ui::Point at = sys->ScreenToClient(form.hWnd(), sys->ClientToScreen(p->hWnd(), {50, 100}));
    EXPECT_EQ(At(*p, 50, 100), Ref(container->At(at.x, at.y)));
}

// Each row opens a file in a new player 400 pixels wide, repaints, and then probes a few pixels of
// the bar: a tick, its neighbour, the separator line and the flat area below.
TEST_F(Face, StatusBarTable) {
    struct Row {
        const char* name;
        const char* file;
        std::int32_t style, modeStyle, mode;
        bool transparentBar;
        std::int32_t barColour;
        int tickX;            // a tick of length >= 5 expected below the bar top (-1: none)
        bool separator;
        double duration;
    };
    // A tick's column is width x time / duration, rounded. On 400 pixels, 10 s of 60 s gives 66.7,
    // so 67; 15 of 90 minutes gives 67 too; 1 of 10 minutes gives 40; 2 of 30 minutes gives 26.7,
    // so 27. On the volume scale 200 is the middle.
    const Row rows[] = {
        {"video, time scale", "/media/clip.mp4", 0, 2, 0, false, kGrey, 67, true, 60},
        {"video, transparent bar ignored", "/media/clip.mp4", 0, 2, 0, true, kGrey, 67, true, 60},
        {"audio, half-transparent bar", "/media/song.mp3", 0, 2, 0, true, kGrey, 67, false, 60},
        {"ModeStyle 1: no scale", "/media/clip.mp4", 0, 1, 0, false, kGrey, -1, false, 60},
        {"volume scale", "/media/clip.mp4", 0, 2, 2, false, kGrey, 200, true, 60},
        {"style 27: no separator", "/media/clip.mp4", 27, 2, 0, false, kGrey, 67, false, 60},
        {"style 25: no separator", "/media/clip.mp4", 25, 2, 0, false, kGrey, 67, false, 60},
        {"mid bar colour takes lighter shades", "/media/clip.mp4", 0, 2, 0, false, 8388608, 67, true, 60},
        {"90 minutes", "/media/clip.mp4", 0, 2, 0, false, kGrey, 67, true, 5400},
        {"10 minutes", "/media/clip.mp4", 0, 2, 0, false, kGrey, 40, true, 600},
        {"30 minutes", "/media/clip.mp4", 0, 2, 0, false, kGrey, 27, true, 1800},
    };
    for (const Row& r : rows) {
        // The list grows with each row, and the backend receives it in order, so this row's
        // duration has to replace earlier entries for the same path. Index 7 is the first letter
        // after "/media/": 'c' marks the clip, which gets a picture size, while the song gets 0 x
        // 0.
        script.push_back({r.file, {r.duration, r.file[7] == 'c' ? 640 : 0, r.file[7] == 'c' ? 480 : 0, 0.04}});
        auto p = Make(400, 200);
        ASSERT_TRUE(p->OpenFile(r.file)) << r.name;
        p->SetRefresh(false);
        p->SetStyle(r.style);
        p->SetModeStyle(r.modeStyle);
        p->SetStatusBarHeight(28);
        p->SetTransparentStatusBar(r.transparentBar);
        p->SetBarColor(r.barColour);
        p->ClearPaintRecord();
        Redraw(*p);
        if (r.mode == 2) p->SetAudioVolume(p->AudioVolume());  // the mode only
        p->SetRefresh(false);
        // The mode changes after the file is open and painted once. Refresh is turned off again so
        // that the Redraw below shows the final mode.
        if (r.mode != 0) {
            p->SetStatusBarCurrentMode(r.mode);
            p->SetRefresh(false);
        }
        Redraw(*p);
        const int top = 200 - 28;
        // Ticks come in two contrast strengths, and the probe accepts either, so the table need
        // not say which kind stands at tickX.
        const std::uint32_t C4 = static_cast<std::uint32_t>(vyx::controls::ContrastShade(r.barColour, 0.4f));
        const std::uint32_t C3 = static_cast<std::uint32_t>(vyx::controls::ContrastShade(r.barColour, 0.3f));
        if (r.tickX >= 0) {
            // Three rows below the bar's top, which a tick of length 5 or more reaches.
            const std::uint32_t tick = At(*p, r.tickX, top + 3);
            EXPECT_TRUE(tick == C4 || tick == C3) << r.name << " " << Hex(tick);
            EXPECT_NE(At(*p, r.tickX + 1, top + 3), tick) << r.name << ": one column wide";
        } else {
            // Without a scale the same row has one colour from x = 1 to 398; the outermost columns
            // are left out.
            for (int x = 1; x < 399; ++x) ASSERT_EQ(At(*p, x, top + 3), At(*p, 1, top + 3)) << r.name << " x " << x;
        }
        const std::uint32_t sep = S(r.barColour, 0.15f);
        // Compared in both directions: rows without a separator fail if its shade shows up at the
        // bar's top.
        EXPECT_EQ(At(*p, 200, top) == sep, r.separator) << r.name << " " << Hex(At(*p, 200, top));
        // Row 195 is 23 pixels below the bar's top and clear of the ticks. Styles 25 and 27, the
        // transparent bars and the volume row are left out of this probe.
        if (!r.transparentBar && r.style == 0 && r.tickX != 200) {
            EXPECT_EQ(At(*p, 201, 195), static_cast<std::uint32_t>(r.barColour)) << r.name << ": the flat bar";
        }
    }
}

// Ordered comparisons with NaN are false, and 1e9 seconds at one tick per 15 minutes would be over
// a million ticks on 400 pixels. Both could keep a tick loop running, so the test asks that the
// repaint comes to its end and still leaves a painted bar.
TEST_F(Face, TimeScaleOfHugeOrUnknownDurationsEnds) {
    script.push_back({"http://live/nan", {std::numeric_limits<double>::quiet_NaN(), 320, 240, 0.04}});
    script.push_back({"/media/long.mp4", {1e9, 320, 240, 0.04}});
    for (const char* file : {"http://live/nan", "/media/long.mp4"}) {
        auto p = Make(400, 200);
        ASSERT_TRUE(p->OpenFile(file));
        p->SetRefresh(false);
        p->SetStyle(0);
        p->SetModeStyle(3);
        Redraw(*p);
        EXPECT_FALSE(p->State().FaceRepainting) << file;
        EXPECT_EQ(At(*p, 200, 199 - 1), static_cast<std::uint32_t>(kGrey)) << file << ": the bar below the ticks";
    }
}

// Counts the timer ticks of a transition from its start to its end. One tick more than the drawing
// ticks is expected, because the last one finishes without being a step of the effect: 25 + 1 = 26
// for effect 1, and a single tick for effect 50, which has no drawing ticks.
TEST_F(Face, TransitionsTickByTick) {
    struct Row {
        std::int32_t effects;
        int drawingTicks;
    };
    for (Row r : {Row{1, 25}, Row{24, 25}, Row{31, 17}, Row{50, 0}}) {
        // The width matters for mode 24: a strip of 2 x 200 = 400 pixels spans this face exactly
        // when alpha is 200.
        auto p = Make(400, 100, true);
        p->SetStyle(0);
        // Painted before an effect is chosen, so this grey face appears at once and gives the
        // transition something to start from.
        Redraw(*p);
        p->SetImageTransEffects(r.effects);
        p->ClearPaintRecord();
        p->SetBackColor(0xFFFFFF);  // Animate, transition 0: the configured effect
        ASSERT_TRUE(p->TransitionTimer().Enabled()) << r.effects;
        EXPECT_EQ(p->State().TransitionMode, r.effects);
        EXPECT_EQ(p->State().TransitionAlpha, 0);
        EXPECT_EQ(p->TransitionTimer().Interval(), 1u);
        EXPECT_NE(p->Face(), nullptr);
        int ticks = 0;
        // The limit of 100 turns a transition that does not end into a failed count instead of a
        // hanging test.
        while (p->TransitionTimer().Enabled() && ticks < 100) {
            if (r.effects == 24 && p->State().TransitionAlpha == 200) {
                // The strip 2a wide reaches x = 0 at a = 200.
                const std::uint32_t before = At(*p, 0, 50);
                Step();
                EXPECT_NE(At(*p, 0, 50), before) << "mode 24 at a = 200";
            } else {
                Step();
            }
            ++ticks;
            // The timer starts with an interval of 1, so the first step comes almost at once, and
            // goes on at 10 from then on.
            if (p->TransitionTimer().Enabled()) { EXPECT_EQ(p->TransitionTimer().Interval(), 10u); }
        }
        EXPECT_EQ(ticks, r.drawingTicks + 1) << r.effects;
        EXPECT_EQ(p->State().TransitionAlpha, 255);
        // The new face is held as a separate bitmap while the transition runs; once it is whole on
        // the canvas, the player lets go of it.
        EXPECT_EQ(p->Face(), nullptr) << "the face goes when the transition ends";
        EXPECT_EQ(At(*p, 0, 50), 0xFFFFFFu) << r.effects << ": the whole new face";
        EXPECT_EQ(At(*p, 399, 99), 0xFFFFFFu);
        // The canvas keeps it: the overlay's clearing restores it.
        p->Cls();
        EXPECT_EQ(At(*p, 200, 50), 0xFFFFFFu);
        // A late tick after the finish changes nothing.
        sys->SendMessage(p->hWnd(), ui::WM_TIMER, 0, 0);
        EXPECT_EQ(At(*p, 200, 50), 0xFFFFFFu);
    }
}

// The steps share one player and build on each other. Refresh stays on after the first of them, so
// each later setter repaints and may start a transition by itself.
TEST_F(Face, TransitionStartRulesAndRandomModes) {
    auto p = Make(100, 100, true);
    // ImageTransEffects 0 and no transition asked: at once.
    p->SetRefresh(true);
    EXPECT_FALSE(p->TransitionTimer().Enabled());
    EXPECT_EQ(p->State().TransitionMode, -1);
    EXPECT_EQ(p->State().TransitionAlpha, 255);
    // A style change asks for the cross-fade itself.
    p->SetStyle(3);
    EXPECT_TRUE(p->TransitionTimer().Enabled());
    EXPECT_EQ(p->State().TransitionMode, 1);
    // Without ShowEffect, or at design time: at once.
    p->SetShowEffect(false);
    p->SetStyle(4);
    EXPECT_FALSE(p->TransitionTimer().Enabled() && p->State().TransitionAlpha == 0 && p->State().TransitionMode == 1 &&
                 p->Face() == nullptr);
    // The cross-fade begun by style 3 was not stepped to its end, so the mode has to go from 1
    // back to -1 here.
    EXPECT_EQ(p->State().TransitionMode, -1);
    p->SetShowEffect(true);

    // A random source with a chosen answer. Seed does nothing, so a reseed in the player cannot
    // change the value. It is declared before the scope object that refers to it and therefore
    // outlives it.
    struct Fixed : vyx::vb::RandomSource {
        float value = 0;
        float Next() override { return value; }
        void Seed(double) override {}
    } source;
    vyx::vb::ScopedRandomSource scoped(source);
    struct Row {
        std::int32_t effects;
        float r;
        std::int32_t mode;
    };
    // The expected modes fit 1 + int(21 x r) for effect -1: 0.5 gives 10.5, so 11, and 0.999 gives
    // 20.98, so 21. For -2 they fit 18 + int(4 x r): 0.5 gives 20 and 0.999 gives 21. Values close
    // to 1 check that the upper end is not passed.
    for (Row r : {Row{-1, 0.0f, 1}, Row{-1, 0.5f, 11}, Row{-1, 0.999f, 21}, Row{-1, 0.02f, 1}, Row{-2, 0.0f, 18},
                  Row{-2, 0.5f, 20}, Row{-2, 0.999f, 21}}) {
        source.value = r.r;
        p->SetImageTransEffects(r.effects);
        // The same colour is written for each row, so the test relies on the setter starting a new
        // transition even when the value has not changed.
        p->SetBorderColor(0x123456);
        EXPECT_EQ(p->State().TransitionMode, r.mode) << r.effects << " " << r.r;
    }
    // An effect speed of 0 still ends the transition.
    p->SetImageTransEffects(1);
    p->SetEffectSpeed(0);
    p->SetBorderColor(0x123456);
    int ticks = 0;
    while (p->TransitionTimer().Enabled() && ticks < 100) {
        Step();
        ++ticks;
    }
    // The same 25 + 1 ticks as effect 1 takes at the speed a new player has.
    EXPECT_EQ(ticks, 26);
    EXPECT_EQ(p->Face(), nullptr);
}

// The label list names the values -2 to 20 in order, one name per value.
TEST_F(Face, ImageEffectsLabelsTheEffectValuesInOrder) {
    auto p = Make();
    std::vector<std::string> names;
    std::string rest = p->ImageEffects();
    // Splits at the bars. The last name has no bar after it, so it is added once the loop is done.
    for (std::size_t bar; (bar = rest.find('|')) != std::string::npos; rest.erase(0, bar + 1))
        names.push_back(rest.substr(0, bar));
    names.push_back(rest);
    // From -2 to 20 there are 23 values. The check has to stop the test on a wrong count, because
    // nameOf indexes without a bounds check: value 0 is at index 2.
    ASSERT_EQ(names.size(), 23u);
    const auto nameOf = [&](int value) { return names[static_cast<std::size_t>(value + 2)]; };
    EXPECT_EQ(nameOf(-2), "RandomizePush");
    EXPECT_EQ(nameOf(-1), "RandomizeEffect");
    EXPECT_EQ(nameOf(0), "None");
    EXPECT_EQ(nameOf(1), "Alpha");
    EXPECT_EQ(nameOf(9), "AlphaWipeImageToTop");
    EXPECT_EQ(nameOf(17), "PushImageToRightTop");
    EXPECT_EQ(nameOf(20), "OpenImagePage");
    for (const auto& n : names) EXPECT_FALSE(n.empty());
}

// A request for the overlay during a transition is put off, not lost: the count stays 0 after
// SetPosition and is exactly 1 when the transition has ended.
TEST_F(Face, OverlayWaitsForTheTransitionAndRepaintsAtItsEnd) {
    auto p = Make(200, 150, true);
    p->SetRefresh(true);
    p->SetImageTransEffects(1);
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    // Paused, and then stepped until any transition from opening the file is over, so the one
    // started below is the one under test.
    p->SetPause(true);
    while (p->TransitionTimer().Enabled()) Step();
    p->SetBorderColor(0x123456);
    ASSERT_TRUE(p->TransitionTimer().Enabled());
    // Resets the counters, so OverlayCalls covers just the new transition.
    p->ClearPaintRecord();
    p->SetPosition(5);  // asks for the overlay while paused
    EXPECT_EQ(p->OverlayCalls(), 0);
    while (p->TransitionTimer().Enabled()) Step();
    EXPECT_EQ(p->OverlayCalls(), 1) << "the finishing tick repaints the overlay once";
}

// The repaint must finish even with no pixels to paint. The huge face is also probed in its top
// row for the 0.5 shift that style 7 has there.
TEST_F(Face, ZeroAndHugeFaces) {
    for (auto [w, h] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{4000, 3000}}) {
        auto p = Make(w, h);
        p->SetStyle(7);
        Redraw(*p);
        EXPECT_FALSE(p->State().FaceRepainting) << w;
        if (w == 4000) { EXPECT_TRUE(Near(At(*p, 2000, 0), S(kGrey, 0.5f))); }
    }
}

// The cover beside the tagged song is blue and the one inside it is red, so a red centre shows
// that the tag comes first. The plain song has just the blue file, and its copy in the second
// directory has no picture near it.
TEST_F(Face, AudioArtComesFromTheTagThenTheCoverThenTheTitle) {
    namespace gdip = vyx::platform::draw::gdip;
    vyx::testing::TempDir dir, bare;
    auto picture = [&](const std::string& path, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        auto bmp = gdip::Bitmap::Create(60, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) bmp->SetPixel(x, y, gdip::MakeArgb(255, r, g, b));
        ASSERT_EQ(bmp->Save(path, "image/png"), gdip::Status::Ok);
    };
    picture(dir.file("red.png"), 220, 20, 20);
    picture(dir.file("tagged.png"), 20, 20, 220);  // covers beside both songs
    picture(dir.file("plain.png"), 20, 20, 220);
    const std::string tagged = dir.file("tagged.mp3"), plain = dir.file("plain.mp3"), none = bare.file("plain.mp3");
    using vyx::testing::RunQuiet;
    ASSERT_TRUE(vyx::testing::MakeToneMp3WithCover(tagged, dir.file("red.png"), 1));
    ASSERT_TRUE(vyx::testing::MakeToneMp3(plain, 1));
    ASSERT_EQ(RunQuiet({"cp", plain, none}), 0);
    for (const auto& f : {tagged, plain, none}) script.push_back({f, {60.0, 0, 0, 0}});
    struct Case {
        std::string file, source;
        // Colour references again: 220 is 0xDC and 20 is 0x14, so red reads 0x1414DC and blue
        // 0xDC1414.
        std::uint32_t centre;  // 0: neither picture
    } cases[] = {{tagged, "Album Art", 0x1414DC}, {plain, dir.file("plain.png"), 0xDC1414}, {none, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto p = Make(200, 200);
        p->SetStyle(0);
        Redraw(*p);
        ASSERT_TRUE(p->OpenFile(c.file));
        EXPECT_EQ(p->State().ArtSource, c.source);
        // The middle of the area above the bar of 17 pixels: (200 - 17) / 2 = 91.
        const std::uint32_t centre = At(*p, 100, (200 - 17) / 2);
        if (c.centre) { EXPECT_TRUE(Near(centre, c.centre, 8)) << Hex(centre); }
        else EXPECT_FALSE(Near(centre, 0x1414DC, 40) || Near(centre, 0xDC1414, 40)) << Hex(centre);
        p->CloseFile();
    }
}

// Compares whole canvases for exact equality. A repaint has to match both the first drawing and
// that of a new player, and it has to follow the cover file when its contents change under the
// same name.
TEST_F(Face, ACoverRepaintedOverAnUnchangedFaceKeepsItsPixelsAndAChangedCoverIsDrawnAnew) {
    namespace gdip = vyx::platform::draw::gdip;
    vyx::testing::TempDir dir;
    const std::string song = dir.file("song.mp3"), cover = dir.file("song.png");
    // The content is not a real song; the scripted backend supplies the duration, and the cover is
    // found by the file's name.
    std::ofstream(song) << "x";
    script.push_back({song, {60.0, 0, 0, 0}});
    // A pattern that resampling changes, so that a stale cover would show.
    auto picture = [&](int size, int shift) {
        auto bmp = gdip::Bitmap::Create(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                bmp->SetPixel(x, y, gdip::MakeArgb(255, std::uint8_t((x * 7 + shift) & 0xFF),
                                                   std::uint8_t((y * 5) & 0xFF), std::uint8_t(((x ^ y) + shift) & 0xFF)));
        ASSERT_EQ(bmp->Save(cover, "image/png"), gdip::Status::Ok);
    };
    auto pixels = [](ctlDSPlayer& p) {
        std::vector<ui::Pixel> out;
        for (int y = 0; y < p.Canvas()->Height(); ++y)
            for (int x = 0; x < p.Canvas()->Width(); ++x) out.push_back(p.Canvas()->At(x, y));
        return out;
    };
    // A reference drawing: a second player of the same size opens the same song with the cover as
    // it is on disk now.
    auto fresh = [&] {
        auto q = Make(220, 180);
        q->SetStyle(0);
        Redraw(*q);
        EXPECT_TRUE(q->OpenFile(song));
        auto out = pixels(*q);
        q->CloseFile();
        return out;
    };
    picture(301, 0);
    auto p = Make(220, 180);
    p->SetStyle(0);
    Redraw(*p);
    ASSERT_TRUE(p->OpenFile(song));
    ASSERT_EQ(p->State().ArtSource, cover);
    const auto first = pixels(*p);
    // Make turned the border off, so a new border colour forces a repaint without changing a pixel
    // of the result.
    p->SetBorderColor(0x404041);  // repaints the face
    p->SetBorderColor(0x404042);
    EXPECT_TRUE(pixels(*p) == first) << "a repaint of the same face";
    EXPECT_TRUE(fresh() == first) << "a player drawing it for the first time";

    picture(257, 90);  // another picture under the same name
    // The song is not opened again; this repaint alone has to bring in the rewritten file.
    p->SetBorderColor(0x404043);
    const auto second = pixels(*p);
    EXPECT_FALSE(second == first) << "the old cover stayed";
    EXPECT_TRUE(fresh() == second);
    p->SetBackColor(0x605040);  // another face under the same cover
    EXPECT_TRUE(pixels(*p) != second);
    p->CloseFile();
}

// The line needs no player, so no fixture is used. The rows fit one rule: an album equal to the
// title is left out, what remains is joined with " - ", and if nothing remains, the shown title
// stands in when there is a picture source. Thus "Same", "Same", "Artist" gives "Artist", while
// three empty tags and no source give an empty line.
TEST(FaceText, AudioInformationLine) {
    struct Row {
        const char *album, *title, *artist, *source, *shownTitle, *line;
    } rows[] = {
        {"Album", "Title", "Artist", "", "Title", "Album - Artist"},
        {"Same", "Same", "", "Album Art", "Same", "Same"},
        {"", "", "Artist", "", "song", "Artist"},
        {"", "", "", "", "song", ""},
        {"", "", "", "/music/cover.jpg", "song", "song"},
        {"Same", "Same", "Artist", "", "Same", "Artist"},
    };
    for (const Row& r : rows) {
        vyx::controls::player::ID3TagInfo tag;
        tag.Album = r.album, tag.Title = r.title, tag.Artist = r.artist;
        EXPECT_EQ(ctlDSPlayer::AudioInformationLine(tag, r.source, r.shownTitle), r.line)
            << r.album << "|" << r.title << "|" << r.artist << "|" << r.source;
    }
}

}  // namespace
