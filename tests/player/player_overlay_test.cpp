// The playback overlay on the headless host: the status bar's live layer by
// pixels (volume and speed fills, the position line, the alert band of
// reversed cut points), the third look's status texts, spectrum bars from a
// scripted capture with the volume scaling, the media-information box, and
// the subtitle lookup with its offset.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/draw/drawing_routines.h"
#include "tests/player/player_fixture.h"
#include "tests/support/test_media.h"

using namespace player_test;

namespace {

constexpr std::int32_t kGrey = 0x808080;
std::uint32_t Ref(ui::Pixel p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }

class Overlay : public PlayerFixture {
protected:
    vyx::testing::TempDir dir;
    audio::ScriptedSoundCapture* capture = nullptr;
    std::vector<std::string> subtitles;

    void SetUp() override {
        PlayerFixture::SetUp();
        script.push_back({"/media/clip.mp4", {100.0, 640, 480, 0.04}});
        script.push_back({"/media/song.mp3", {100.0, 0, 0, 0}});
    }
    std::unique_ptr<ctlDSPlayer> Make(int w = 400, int h = 200) {
        PlayerServices s = Services();
        s.makeCapture = [this] {
            auto c = std::make_unique<audio::ScriptedSoundCapture>();
            capture = c.get();
            return std::unique_ptr<audio::SoundCapture>(std::move(c));
        };
        auto p = std::make_unique<ctlDSPlayer>(s);
        EXPECT_TRUE(p->Create(form.hWnd(), &form, "ctlDSPlayer1", 10, 10, float(w), float(h)));
        ui::PropertyBag bag;
        bag.WriteProperty("ShowEffect", false, true);
        p->Load(bag);
        p->SetStyle(0);
        p->SetBackColor(kGrey);
        p->SubtitleChange.Connect([this](const std::string& s) { subtitles.push_back(s); });
        return p;
    }
    static std::uint32_t At(ctlDSPlayer& p, int x, int y) { return Ref(p.Canvas()->At(x, y)); }
    // Paused on `file` at `position`, the overlay drawn once more.
    void PausedAt(ctlDSPlayer& p, const std::string& file, double position) {
        ASSERT_TRUE(p.OpenFile(file));
        p.SetPause(true);
        // The pause fades the sound out tick by tick, then the tick stops.
        for (int i = 0; i < 50 && p.PlayTimer().Enabled(); ++i) Tick();
        p.SetPosition(position);
    }
};

TEST_F(Overlay, VolumeSpeedAndPositionLayers) {
    auto p = Make();
    PausedAt(*p, "/media/clip.mp4", 25);
    const int H = 200, S = 17, b = 1;
    const int yF = vyx::vb::CLng(15 / 5.0 + H - 15);  // h = S - 2 for the 17-pixel bar
    // Position 25 of 100 s: the line at x = 100 in the bar.
    const auto line = static_cast<std::uint32_t>(vyx::controls::ContrastShade(kGrey, 0.25f));
    EXPECT_EQ(At(*p, 100, H - S + 2), line);
    EXPECT_NE(At(*p, 101, H - S + 2), line);
    EXPECT_EQ(At(*p, 100, H - 20), static_cast<std::uint32_t>(kGrey)) << "above the bar the face stays";

    struct Row {
        std::int32_t mode;
        double value;
        int filledTo;  // first column past the fill
    };
    // The volume fill shows the shown volume (100 here); speed 1.0 fills half
    // the usable width, 2.0 all of it, from x = b.
    for (Row r : {Row{2, 100, b + 399}, Row{3, 1.0, b + vyx::vb::CLng(399 * 0.5)}, Row{3, 2.0, b + 399},
                  Row{3, 0.5, b + vyx::vb::CLng(399 * 0.25)}}) {
        if (r.mode == 2) p->SetAudioVolume(r.value);
        else p->SetSpeed(r.value);
        p->SetPosition(p->Position() + 1);  // the overlay again with the new mode
        const std::uint32_t fill = static_cast<std::uint32_t>(p->PositionColor());
        EXPECT_EQ(At(*p, b, yF + 1), fill) << r.mode << " " << r.value;
        EXPECT_EQ(At(*p, r.filledTo - 1, yF + 1), fill) << r.mode << " " << r.value;
        if (r.filledTo < 400) { EXPECT_NE(At(*p, r.filledTo, yF + 1), fill) << r.mode << " " << r.value; }
    }
}

TEST_F(Overlay, NothingIsDrawnWithRefreshOff) {
    auto p = Make();
    PausedAt(*p, "/media/clip.mp4", 25);
    const std::uint32_t before = At(*p, 100, 200 - 17 + 2);
    p->ClearPaintRecord();
    p->SetRefresh(false);
    p->SetPosition(75);
    EXPECT_EQ(p->OverlayCalls(), 0);
    EXPECT_EQ(At(*p, 100, 200 - 17 + 2), before) << "the line stays where it was";
    p->SetRefresh(true);
    p->SetPosition(76);
    EXPECT_GT(p->OverlayCalls(), 0);
    EXPECT_NE(At(*p, 100, 200 - 17 + 2), before) << "the line left x = 100";
}

TEST_F(Overlay, ReversedCutPointsGiveTheAlertBand) {
    auto p = Make();
    PausedAt(*p, "/media/clip.mp4", 50);
    p->SetStatusBarCurrentMode(0);
    p->SetSetTagStart(60);
    p->SetSetTagEnd(30);
    // The setters clamp nothing; with B below A the whole bar is the alert band.
    const int yF = vyx::vb::CLng(15 / 5.0 + 200 - 15);
    EXPECT_EQ(At(*p, 2, yF + 1), static_cast<std::uint32_t>(p->AlertColor()));
    EXPECT_EQ(At(*p, 397, yF + 1), static_cast<std::uint32_t>(p->AlertColor()));
    // A valid range: the position colour between the points only.
    p->SetSetTagStart(25);
    p->SetSetTagEnd(50);
    const auto range = static_cast<std::uint32_t>(p->PositionColor());
    EXPECT_EQ(At(*p, 150, yF + 1), range);
    EXPECT_NE(At(*p, 300, yF + 1), range);
}

TEST_F(Overlay, StatusTextsOfTheThirdLook) {
    script.push_back({"/media/minute.mp4", {60.0, 320, 240, 0.04}});
    auto p = Make();
    PausedAt(*p, "/media/minute.mp4", 5);
    struct Row {
        double a, b;
        std::string barString, expected;
    };
    const Row rows[] = {
        {12.5, 20, "", "00:00:12.500 / 00:00:20.000 < 00:00:07.500 >"},
        {12.5, 0, "", "00:00:12.500 / 00:01:00.000 < 00:00:47.500 >"},
        {0, 20, "", "00:00:00.000 / 00:00:20.000 < 00:00:20.000 >"},
        {30, 10, "", "00:01:00.000 < Out of range >"},
        {0, 0, "", "00:00:05.000 / 00:01:00.000"},
        {15, 15, "", "00:00:05.000 / 00:01:00.000"},
        {15, 20, "自定义", "自定义"},
    };
    for (const Row& r : rows) {
        p->SetSetTagStart(r.a);
        p->SetSetTagEnd(r.b);
        p->SetStatusBarString(r.barString);
        EXPECT_EQ(p->StatusText(), r.expected) << r.a << " " << r.b;
    }
}

TEST_F(Overlay, SpectrumBarsFollowTheCaptureAndTheVolume) {
    auto p = Make(300, 200);
    p->SetShowFFT(true);
    PausedAt(*p, "/media/song.mp3", 10);
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(p->State().WaveCaptureOn);
    // An impulse: every real part of the upper half is the sample itself.
    audio::CaptureBlock impulse{};
    impulse[0] = impulse[1] = 12;
    const int S = 17, H = 200;
    auto barTop = [&](int x) {
        // The bar's top row is its darkest; the face above it is untouched.
        int y = 0;
        while (y < H - S - 1 && p->Canvas()->At(x, y) == p->Picture()->At(x, y)) ++y;
        return H - S - 1 - y;  // the bar's height in pixels
    };
    const std::int32_t v = p->State().IsWindows7 ? 120 : 12;
    const int expectedFull = std::min(v, H - S - 1);
    fake->SetVolume(0);  // full volume
    capture->Queue(impulse);
    p->SetPosition(11);
    // Border on: step N(298 / 60) = 5, bars at x = 1, 6, 11 ... 4 pixels wide.
    EXPECT_EQ(barTop(1 + 5 * 50), expectedFull);
    EXPECT_EQ(barTop(1 + 5 * 50 + 3), expectedFull);
    EXPECT_EQ(barTop(1 + 5 * 50 + 4), 0) << "one column between bars";
    // Half volume halves the bars; silence (-5000) leaves none.
    fake->SetVolume(-2500);
    p->SetPosition(12);
    EXPECT_EQ(barTop(1 + 5 * 50), std::min(v / 2, H - S - 1));
    fake->SetVolume(-5000);
    p->SetPosition(13);
    EXPECT_EQ(barTop(1 + 5 * 50), 0);
    // The sound server went away: no bars, nothing else breaks.
    fake->SetVolume(0);
    capture->failReads = true;
    p->SetPosition(14);
    EXPECT_EQ(barTop(1 + 5 * 50), 0);
    EXPECT_EQ(p->Status(), 2);
}

TEST_F(Overlay, InfoBoxPositionsAndItsLastingFont) {
    for (const char* file : {"/media/clip.mp4", "/media/song.mp3"}) {
        auto p = Make(100, 200);
        EXPECT_EQ(p->State().InfoBoxWidth, 24);
        p->SetShowMediaInfo(true);
        PausedAt(*p, file, 3);
        auto inked = [&](int x1, int x2) {
            int n = 0;
            for (int y = 6; y < 20; ++y)
                for (int x = x1; x < x2; ++x) n += At(*p, x, y) != static_cast<std::uint32_t>(kGrey);
            return n;
        };
        const bool video = file[7] == 'c';
        if (video) {
            EXPECT_EQ(inked(2, 84), 0) << "the box starts at 85 for video";
            EXPECT_GT(inked(85, 99), 0);
        } else {
            EXPECT_GT(inked(9, 60), 0) << "audio: from 9";
            EXPECT_EQ(inked(2, 8), 0);
        }
        EXPECT_FLOAT_EQ(p->Font().Size, 7);
        EXPECT_TRUE(p->Font().Bold);
    }
    // Too low for one line above the bar: nothing is printed.
    auto p = Make(100, 30);
    p->SetShowMediaInfo(true);
    PausedAt(*p, "/media/song.mp3", 3);
    for (int y = 1; y < 12; ++y)
        for (int x = 2; x < 98; ++x) ASSERT_EQ(At(*p, x, y), static_cast<std::uint32_t>(kGrey)) << x << "," << y;
}

TEST_F(Overlay, SubtitleLookupWithAnOffsetAndACueAtZero) {
    const std::string clip = dir.file("clip.mp4");
    {
        std::ofstream srt(dir.file("clip.srt"), std::ios::binary);
        srt << "1\r\n00:00:00,000 --> 00:00:02,000\r\nat zero\r\n\r\n"
            << "2\r\n00:00:05,000 --> 00:00:07,000\r\nsecond\r\n\r\n";
    }
    std::ofstream(clip) << "x";
    script.push_back({clip, {30.0, 320, 240, 0.04}});
    auto p = Make();
    p->SetStatusBarSubtitleSupported(true);
    PausedAt(*p, clip, 2);
    ASSERT_TRUE(p->SubtitleLoaded());
    p->SetStatusBarCurrentMode(1);
    p->SetSubtitleTimeOffset(0.5);
    struct Row {
        double position;
        std::string text;
    };
    for (Row r : {Row{1.0, ""}, Row{5.4, ""}, Row{5.5, "second"}, Row{7.4, "second"}, Row{7.6, ""}, Row{0.6, ""}}) {
        subtitles.clear();
        p->SetPosition(r.position);
        ASSERT_FALSE(subtitles.empty()) << r.position;
        EXPECT_EQ(subtitles.back(), r.text) << r.position;
    }
    // Every paint raises it, also unchanged.
    subtitles.clear();
    p->SetPosition(5.6);
    p->SetPosition(5.7);
    EXPECT_EQ(subtitles, (std::vector<std::string>{"second", "second"}));
}

}  // namespace
