// The spectrum of the captured sound: the transform against a plain
// double-precision DFT, the worked cases (a bin-100 sine, silence, one
// channel), the player's capture life cycle on a scripted input, and the
// real capture of what libmpv plays on a private sound server.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <thread>

#include "tests/player/player_fixture.h"
#include "tests/player/private_sound_server.h"
#include "tests/support/test_media.h"

using namespace player_test;

namespace {

// Samples in each channel of one block. The stereo blocks hold 2 * kN values, and sample rate / kN
// is the width of one spectrum bin.
constexpr int kN = 1024;
using Block = std::vector<std::int16_t>;

// A stereo block from one function per channel.
template <typename L, typename R>
Block Stereo(L left, R right) {
    // The channels are interleaved: left at the even positions and right at the odd ones.
    Block b(2 * kN);
    for (int i = 0; i < kN; ++i) {
        b[2 * i] = static_cast<std::int16_t>(left(i));
        b[2 * i + 1] = static_cast<std::int16_t>(right(i));
    }
    return b;
}
// The sine makes exactly `bin` whole cycles in a block, so its energy falls into one bin and does
// not leak into the others. The default amplitude is the largest positive 16-bit value.
double Sine(int bin, int i, double amplitude = 32767) { return std::nearbyint(amplitude * std::sin(2 * M_PI * bin * i / kN)); }

// The player gets a factory for its capture in place of a finished object, and the fixture keeps a
// plain pointer to the scripted input that the factory made so that tests can feed and inspect it.
class Spectrum : public PlayerFixture {
protected:
    // The player owns the object. The pointer stays null until the factory has run and must not be
    // used once the player is gone.
    audio::ScriptedSoundCapture* capture = nullptr;
    // The value is copied when the factory runs, so a test has to set it before the player asks
    // for its capture.
    bool withDevice = true;
    PlayerServices WithCapture() {
        PlayerServices s = Services();
        s.makeCapture = [this] {
            auto c = std::make_unique<audio::ScriptedSoundCapture>();
            c->hasDevice = withDevice;
            // The pointer is taken before the move below, which leaves `c` empty.
            capture = c.get();
            return std::unique_ptr<audio::SoundCapture>(std::move(c));
        };
        return s;
    }
    std::unique_ptr<ctlDSPlayer> Analyser() {
        auto p = std::make_unique<ctlDSPlayer>(WithCapture());
        EXPECT_TRUE(p->Create(form.hWnd(), &form, "ctlDSPlayer1", 0, 0, 200, 100));
        p->Load({});
        // The transform reads the bit reversal and twiddle tables, so they are built before a
        // block is processed.
        p->InitSpectrumTables();
        return p;
    }
};

TEST_F(Spectrum, ReverseBitsAndTables) {
    struct Row {
        std::int32_t value, bits, expected;
    };
    // Bit i moves to bit bits - 1 - i: 1 in 10 bits becomes 512, 3 becomes 512 + 256 = 768, and 6
    // (110) in 3 bits becomes 3 (011). 1024 has its only bit outside the 10 and gives 0.
    for (Row r : {Row{1, 10, 512}, Row{3, 10, 768}, Row{0, 10, 0}, Row{1023, 10, 1023}, Row{2, 10, 256},
                  Row{1, 1, 1}, Row{6, 3, 3}, Row{1024, 10, 0}}) {
        EXPECT_EQ(ctlDSPlayer::ReverseBits(r.value, r.bits), r.expected) << r.value << "/" << r.bits;
    }
    auto p = Analyser();
    const auto& s = p->State();
    ASSERT_EQ(s.BitReverseTable.size(), 1024u);
    EXPECT_EQ(s.BitReverseTable[1], 512);
    // A transform of 1024 = 2^10 points has 10 stages, and each keeps two values, 2 sin^2(theta /
    // 2) and sin(theta). Theta starts at pi and halves with each stage, so the last entry belongs
    // to pi / 512 = 2 pi / 1024.
    ASSERT_EQ(s.TwiddleTable.size(), 20u);
    EXPECT_FLOAT_EQ(s.TwiddleTable[0], 2.0f);            // theta = pi: 2 sin^2(pi/2)
    EXPECT_NEAR(s.TwiddleTable[1], 0.0f, 1e-6);          // sin(pi) in single precision
    EXPECT_FLOAT_EQ(s.TwiddleTable[3], 1.0f);            // sin(pi/2)
    EXPECT_NEAR(s.TwiddleTable[19], std::sin(2 * M_PI / 1024), 1e-7);
}

TEST_F(Spectrum, WorkedCases) {
    auto p = Analyser();
    // The lambda returns a copy of the spectrum, so an earlier result can still be compared after
    // the next block has been processed.
    auto run = [&](const Block& b) {
        EXPECT_TRUE(p->ProcessWaveBuffer(b));
        return p->State().SpectrumData;
    };
    const auto both = run(Stereo([](int i) { return Sine(100, i); }, [](int i) { return Sine(100, i); }));
    // A real sine shares its strength between bin 100 and its mirror bin, so each gets amplitude *
    // 1024 / 2, and the division by 1024 leaves half the amplitude, about 16383.5.
    EXPECT_NEAR(both[100], 32767.0 * 512 / 1024, 5);
    for (int k : {0, 1, 50, 200, 300, 511}) EXPECT_LT(both[k], 1.0f) << k;

    const auto left = run(Stereo([](int i) { return Sine(100, i); }, [](int) { return 0; }));
    EXPECT_NEAR(left[100], both[100] / 2, 5) << "the mono mix halves each channel";

    const auto silence = run(Block(2 * kN, 0));
    // Integer zeros pass through without any rounding, so exact equality is required here.
    for (int k = 0; k < 512; ++k) ASSERT_EQ(silence[k], 0.0f) << k;

    // Full-scale opposite channels cancel; -32768 halves and rounds to even.
    const auto cancel = run(Stereo([](int) { return -32768; }, [](int) { return 32767; }));
    EXPECT_EQ(p->State().MonoSamples[0], 0);  // -16384 + 16383.5 = -0.5 -> 0
    EXPECT_EQ(cancel[0], 0.0f);
    EXPECT_FALSE(p->ProcessWaveBuffer(Block(10, 0))) << "a short block is no block";
}

// The reference is a direct sum over all samples, slow but simple enough to check the fast
// transform against on a signal without symmetry.
TEST_F(Spectrum, MatchesADoublePrecisionDft) {
    auto p = Analyser();
    // A mixture of tones, a step and pseudo-random noise.
    std::uint32_t seed = 12345;
    // The generator has a fixed seed and wraps as an unsigned 32-bit number, so each run sees the
    // same noise, between -2000 and 2000.
    auto noise = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % 4001) - 2000;
    };
    Block b(2 * kN);
    for (int i = 0; i < kN; ++i) {
        // 23.3 is not a whole number of cycles, so this tone spreads over many bins. The parts add
        // up to at most 9000 + 4000 + 3000 + 2000 = 18000, which fits 16 bits.
        const double v = 9000 * std::sin(2 * M_PI * 23.3 * i / kN) + 4000 * std::cos(2 * M_PI * 301 * i / kN) +
                         (i < 300 ? 3000 : -1000);
        b[2 * i] = static_cast<std::int16_t>(std::nearbyint(v) + noise());
        b[2 * i + 1] = static_cast<std::int16_t>(std::nearbyint(v) + noise());
    }
    ASSERT_TRUE(p->ProcessWaveBuffer(b));
    // The reference uses the player's own mono samples, so the rounding of the channel mix does
    // not count as an error of the transform.
    const auto& mono = p->State().MonoSamples;
    const auto& out = p->State().SpectrumData;
    double largest = 0;
    std::vector<std::complex<double>> X(kN);
    for (int k = 0; k < kN; ++k) {
        std::complex<double> sum = 0;
        for (int n = 0; n < kN; ++n) sum += double(mono[n]) * std::polar(1.0, 2 * M_PI * n * k / kN);
        X[k] = sum;
        if (k < 512) largest = std::max(largest, std::abs(sum) / kN);
    }
    // The error allowed grows with the largest bin, because single-precision rounding in the
    // strong bins also reaches the weak ones.
    for (int k = 0; k < 512; ++k) ASSERT_NEAR(out[k], std::abs(X[k]) / kN, largest * 2e-5 + 0.01) << k;
    // The lower 512 entries hold magnitudes divided by 1024. The upper half holds the real part
    // without that division, so its tolerance is larger by the factor kN.
    for (int k = 512; k < kN; ++k) ASSERT_NEAR(out[k], X[k].real(), largest * kN * 2e-5 + 1) << k;
}

TEST_F(Spectrum, CaptureFollowsOpenAndCloseOfAudioWithShowFFT) {
    // The scripted song has a picture size of 0 x 0 and the clip one of 320 x 240, which sets
    // audio and video apart for the capture.
    script.push_back({"/media/song.mp3", {30.0, 0, 0, 0}});
    script.push_back({"/media/clip.mp4", {30.0, 320, 240, 0.04}});
    auto p = std::make_unique<ctlDSPlayer>(WithCapture());
    ASSERT_TRUE(p->Create(form.hWnd(), &form, "ctlDSPlayer1", 0, 0, 200, 100));
    p->Load({});
    // Without ShowFFT, or with a video, nothing is captured.
    ASSERT_TRUE(p->OpenFile("/media/song.mp3"));
    EXPECT_EQ(capture, nullptr);
    p->SetShowFFT(true);
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    EXPECT_FALSE(p->State().WaveCaptureOn);
    // The player may or may not have asked for a capture object by now; what counts is that none
    // was opened.
    EXPECT_TRUE(capture == nullptr || capture->opens == 0);

    ASSERT_TRUE(p->OpenFile("/media/song.mp3"));
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(p->State().WaveCaptureOn);
    EXPECT_TRUE(capture->IsOpen());
    EXPECT_EQ(capture->opens, 1);
    // A fresh block, then none: the last block is analysed again.
    audio::CaptureBlock sine{};
    for (int i = 0; i < kN; ++i) sine[2 * i] = sine[2 * i + 1] = static_cast<std::int16_t>(Sine(40, i));
    capture->Queue(sine);
    ASSERT_TRUE(p->ReadWaveBuffer());
    // Both channels carry the same sine, so the mix keeps its amplitude and bin 40 shows half of
    // 32767.
    EXPECT_NEAR(p->State().SpectrumData[40], 16383, 5);
    // Nothing is queued any more, yet the call succeeds and bin 40 keeps its value.
    ASSERT_TRUE(p->ReadWaveBuffer());
    EXPECT_NEAR(p->State().SpectrumData[40], 16383, 5);
    // The sound server went away: no analysis, the bars are skipped.
    capture->failReads = true;
    EXPECT_FALSE(p->ReadWaveBuffer());
    capture->failReads = false;

    p->CloseFile();
    EXPECT_FALSE(capture->IsOpen());
    EXPECT_EQ(capture->closes, 1);
    EXPECT_FALSE(p->State().WaveInOpen);
    EXPECT_FALSE(p->ReadWaveBuffer()) << "no open input";
    // Opening again reopens once; the teardown closes it.
    ASSERT_TRUE(p->OpenFile("/media/song.mp3"));
    // The count goes on from 1 to 2 on the same pointer, so the player reopened its capture object
    // and did not build a new one.
    EXPECT_EQ(capture->opens, 2);
    auto* c = capture;
    p.reset();
    (void)c;  // the capture went with the player
}

TEST_F(Spectrum, NoDeviceNoCapture) {
    // This has to come before OpenFile, where the factory reads it.
    withDevice = false;
    script.push_back({"/media/song.mp3", {30.0, 0, 0, 0}});
    auto p = std::make_unique<ctlDSPlayer>(WithCapture());
    ASSERT_TRUE(p->Create(form.hWnd(), &form, "ctlDSPlayer1", 0, 0, 200, 100));
    p->Load({});
    p->SetShowEffect(false);
    p->SetShowFFT(true);
    ASSERT_TRUE(p->OpenFile("/media/song.mp3"));
    EXPECT_FALSE(p->State().WaveCaptureOn);
    // The capture object was made and asked for a device, but opening it was not even tried.
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->opens, 0);
    EXPECT_FALSE(p->ReadWaveBuffer());
    // The play tick stays at its slow pace without a capture.
    Tick();
    // The timer may still be at 30 after the first tick. The loop allows up to 20 more for it to
    // leave that pace and cannot run forever.
    for (int i = 0; i < 20 && p->PlayTimer().Interval() == 30; ++i) Tick();
    EXPECT_EQ(p->PlayTimer().Interval(), 300u);
    // The null capture never opens.
    audio::NullSoundCapture none;
    EXPECT_FALSE(none.HasDevice());
    EXPECT_FALSE(none.Open());
}

// What libmpv plays on the server's default sink comes back through its monitor.
TEST_F(Spectrum, RealCaptureOfAOneKilohertzToneOnAPrivateServer) {
    // The server is declared before the player and so outlives it; the player is also reset by
    // hand before the environment variable is removed.
    PrivateSoundServer server;
    if (!server.Running()) GTEST_SKIP() << "pulseaudio is not installed (scripts/setup.sh installs it)";
    vyx::testing::TempDir dir;
    const std::string tone = dir.file("tone.wav");
    // The tone lasts 8 seconds, longer than the 6 seconds of polling below, so it does not end
    // while the test still listens.
    ASSERT_EQ(vyx::testing::RunQuiet({"ffmpeg", "-v", "quiet", "-y", "-f", "lavfi", "-i",
                                      "sine=frequency=1000:sample_rate=44100:duration=8", "-ac", "2", tone}),
              0);
    const std::string where = server.Server();
    ::setenv("PULSE_SERVER", where.c_str(), 1);
    PlayerServices s;
    s.makeMediaPlayer = [] {
        media::MpvOptions o;
        o.audioOutput = "pulse";
        return media::CreateMpvPlayer(o);
    };
    s.makeCapture = [where] { return audio::CreatePulseCapture(where); };
    auto p = std::make_unique<ctlDSPlayer>(s);
    ASSERT_TRUE(p->Create(form.hWnd(), &form, "ctlDSPlayer1", 0, 0, 200, 100));
    p->Load({});
    p->SetShowFFT(true);
    ASSERT_TRUE(p->OpenFile(tone));
    ASSERT_TRUE(p->State().WaveCaptureOn);
    // The search starts at bin 1, which leaves a constant offset in bin 0 out of the comparison.
    auto loudest = [&] {
        const auto& d = p->State().SpectrumData;
        int best = 1;
        for (int k = 1; k < 512; ++k)
            if (d[k] > d[best]) best = k;
        return d[best] > 100 ? best : -1;  // silence has no loudest bin
    };
    int bin = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    auto last = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
        const auto now = std::chrono::steady_clock::now();
        // The test host's clock moves only when told to, so it is advanced by the real time since
        // the last round while libmpv plays in real time.
        host.Advance(static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count()));
        last = now;
        sys->DoEvents();
        // The bin is updated only after a successful read. The first blocks may hold silence or
        // the start of the tone, so the loop goes on until bin 23 is the loudest or the time is
        // up.
        if (p->ReadWaveBuffer() && (bin = loudest()) == 23) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One bin is about 43.07 Hz wide, so 1000 Hz lies at 23.2 and the nearest bin is 23.
    EXPECT_EQ(bin, 23);  // 1000 Hz / (44100 / 1024 Hz)
    p->CloseFile();
    EXPECT_FALSE(p->Capture()->IsOpen());
    p.reset();
    ::unsetenv("PULSE_SERVER");
}

}  // namespace
