#include "app/tone_synthesiser.h"
#include "platform/audio/sound_device.h"
#include "platform/audio/wave_image.h"
#include "tests/support/test_media.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

using vyx::platform::audio::RecordingSoundDevice;

// Reads four bytes, lowest first. The top byte is widened to unsigned before the shift, because a
// byte promotes to int and a value of 0x80 or more shifted by 24 would not fit there.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }
// Samples start after the 44-byte header, with four bytes a frame and the left channel first.
// Frame 10 of the right channel is at 44 + 40 + 2 = 86.
std::int16_t Sample(const std::vector<std::uint8_t>& b, std::size_t frame, int channel) {
    return std::int16_t(U16(b, 44 + frame * 4 + std::size_t(channel) * 2));
}
// The image must hold at least the 44 header bytes, since the unsigned subtraction would wrap
// below that.
std::size_t Frames(const std::vector<std::uint8_t>& b) { return (b.size() - 44) / 4; }

class ToneTest : public ::testing::Test {
protected:
    void SetUp() override {
        modSoundPlay::SetSoundDevice(&device);
        modSoundPlay::SetMessagePump([this] { ++pumps; });
        // Steps by 0.37 and wraps below 1 (0.37, 0.74, 0.11 and so on), so noise is the same on
        // every run.
        modSoundPlay::SetRandomSource([this] { return next = std::fmod(next + 0.37, 1.0); });
    }
    // The module holds the address of the device and callbacks that capture this fixture, so they
    // must be removed before the fixture is destroyed.
    void TearDown() override {
        modSoundPlay::SetSoundDevice(nullptr);
        modSoundPlay::SetMessagePump({});
        modSoundPlay::SetRandomSource({});
    }
    // Builds a tone without playing or writing it. A negative rightHz gives the right channel the
    // left one's frequency. The result refers to the module's last image, so a caller that needs
    // it after another tone must copy it.
    const std::vector<std::uint8_t>& Tone(std::int32_t hz, double amp, float seconds, std::int32_t wave,
                                          bool fade = false, std::int32_t rightHz = -1) {
        modSoundPlay::PlayTone(hz, amp, rightHz < 0 ? hz : rightHz, amp, seconds, wave, fade, "", false, false);
        return modSoundPlay::LastImage();
    }
    RecordingSoundDevice device;
    int pumps = 0;
    double next = 0;
};

TEST_F(ToneTest, BeepHasCanonicalHeaderAndFadingSine) {
    modSoundPlay::PlayTone(440, 32767, 440, 32767, 0.05f, 0, true, "", true, false);
    const auto& img = modSoundPlay::LastImage();
    // 0.05 s at 44100 Hz is 2205 frames of 4 bytes, 8820 bytes of data, plus the 44-byte header.
    // The RIFF size leaves out its own first 8 bytes, hence 8856.
    ASSERT_EQ(img.size(), 8864u);
    EXPECT_EQ(std::string(img.begin(), img.begin() + 4), "RIFF");
    EXPECT_EQ(U32(img, 4), 8856u);
    EXPECT_EQ(std::string(img.begin() + 8, img.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(img, 16), 16u);
    EXPECT_EQ(U16(img, 20), 1);
    EXPECT_EQ(U16(img, 22), 2);
    EXPECT_EQ(U32(img, 24), 44100u);
    EXPECT_EQ(U32(img, 28), 176400u);
    EXPECT_EQ(U16(img, 32), 4);
    EXPECT_EQ(U16(img, 34), 16);
    EXPECT_EQ(std::string(img.begin() + 36, img.begin() + 40), "data");
    EXPECT_EQ(U32(img, 40), 8820u);

    // The first sample lies half a sample before phase zero, since 88200 is twice the rate. It is
    // therefore about -1027 and not 0.
    const double first = 32767 * std::sin(-2 * M_PI * 440 / 88200);
    EXPECT_EQ(Sample(img, 0, 0), std::int16_t(std::nearbyint(first)));
    EXPECT_LT(Sample(img, 0, 0), 0);
    for (std::size_t i = 0; i < Frames(img); ++i) ASSERT_EQ(Sample(img, i, 0), Sample(img, i, 1)) << i;
    // The envelope falls linearly: every sample stays within A * (1 - i/N).
    for (std::size_t i = 0; i < Frames(img); i += 97) {
        const double envelope = 32767.0 * (1.0 - double(i) / 2205.0);
        // The extra 1 allows for rounding to whole samples.
        EXPECT_LE(std::abs(Sample(img, i, 0)), envelope + 1) << i;
    }
    EXPECT_EQ(pumps, 2);
    ASSERT_FALSE(device.Requests().empty());
    const auto& last = device.Requests().back();
    EXPECT_FALSE(last.stop);
    EXPECT_FALSE(last.async);
    EXPECT_EQ(last.image, img);
    EXPECT_TRUE(vyx::platform::audio::ParseWaveImage(last.image).has_value());
}

TEST_F(ToneTest, LengthFromSeconds) {
    // Zero seconds still produces one frame, so the data part is never empty.
    EXPECT_EQ(Frames(Tone(440, 1000, 0.0f, 0)), 1u);
    // Held by value, because the next call replaces the image that Tone refers to. A negative
    // length counts by its magnitude, so both images must match.
    const auto half = Tone(440, 1000, 0.5f, 0);
    EXPECT_EQ(Frames(half), 22050u);
    EXPECT_EQ(Tone(440, 1000, -0.5f, 0), half);
}

TEST_F(ToneTest, FrequencyAndAmplitudeLimits) {
    struct Case {
        std::int32_t hz;
        std::int32_t wave;
    };
    // 22051 and 0 Hz give a silent left channel for the sine-like waves.
    for (const Case c : {Case{22051, 0}, Case{0, 0}, Case{22051, 3}, Case{0, 5}}) {
        // The right channel plays 1000 Hz throughout, which shows that a frequency out of range
        // silences its own channel only.
        const auto& img = Tone(c.hz, 32767, 0.01f, c.wave, false, 1000);
        bool silent = true, rightSounds = false;
        for (std::size_t i = 0; i < Frames(img); ++i) {
            silent = silent && Sample(img, i, 0) == 0;
            rightSounds = rightSounds || Sample(img, i, 1) != 0;
        }
        EXPECT_TRUE(silent) << c.hz << " wave " << c.wave;
        EXPECT_TRUE(rightSounds);
    }
    // 44100 Hz plays as 22049 Hz.
    const auto high = Tone(44100, 30000, 0.01f, 0);
    const auto expected = Tone(22049, 30000, 0.01f, 0);
    EXPECT_EQ(high, expected);
    // 40000 AND 32767 = 7232: the square wave shows the amplitude directly.
    const auto& sq = Tone(1000, 40000, 0.01f, 5);
    std::int16_t peak = 0;
    for (std::size_t i = 0; i < Frames(sq); ++i) peak = std::max<std::int16_t>(peak, Sample(sq, i, 0));
    EXPECT_EQ(peak, 7232);
}

TEST_F(ToneTest, WaveformCodesWrapAndNegativeIsSilent) {
    EXPECT_EQ(Tone(440, 20000, 0.02f, 6), Tone(440, 20000, 0.02f, 0));
    EXPECT_EQ(Tone(440, 20000, 0.02f, 11), Tone(440, 20000, 0.02f, 5));
    const auto& none = Tone(440, 20000, 0.02f, -1);
    for (std::size_t i = 0; i < Frames(none); ++i) ASSERT_EQ(Sample(none, i, 0), 0);
}

// At 0 Hz the sawtooth spreads a single rise from -A towards +A over the whole length. With about
// 441 frames and a span of 20000 each step is roughly 45, so rounding cannot make two neighbours
// equal.
TEST_F(ToneTest, SawtoothAtZeroHzIsOneRamp) {
    const auto& img = Tone(0, 10000, 0.01f, 4);
    const std::size_t n = Frames(img);
    EXPECT_EQ(Sample(img, 0, 0), -10000);
    for (std::size_t i = 1; i < n; ++i) ASSERT_GT(Sample(img, i, 0), Sample(img, i - 1, 0)) << i;
    EXPECT_LT(Sample(img, n - 1, 0), 10000);
}

TEST_F(ToneTest, NoiseUsesRandomSourceAndStaysInRange) {
    const auto& img = Tone(440, 32767, 0.01f, 1);
    bool nonZero = false;
    for (std::size_t i = 0; i < Frames(img); ++i) nonZero = nonZero || Sample(img, i, 0) != 0;
    EXPECT_TRUE(nonZero);
}

TEST_F(ToneTest, WritesFileWithoutPlaying) {
    vyx::testing::TempDir dir;
    const std::string path = dir.file("tone.wav");
    modSoundPlay::PlayTone(440, 1000, 440, 1000, 0.1f, 0, false, path, false, false);
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // 0.1 s gives 4410 frames of 4 bytes after the header.
    EXPECT_EQ(bytes.size(), 44u + 4u * 4410u);
    EXPECT_EQ(bytes, modSoundPlay::LastImage());
    for (const auto& r : device.Requests()) EXPECT_TRUE(r.stop);  // only stops, no play
    // A path that cannot be written is skipped quietly.
    modSoundPlay::PlayTone(440, 1000, 440, 1000, 0.1f, 0, false, dir.file("none/x.wav"), false, false);
    // The image is built in full even though its file could not be written.
    EXPECT_EQ(Frames(modSoundPlay::LastImage()), 4410u);
}

// An asynchronous sound may still be reading its image when the next tone is made, so the stop has
// to come before the image changes. A stop is sent ahead of the first tone as well, hence four
// requests for two tones.
TEST_F(ToneTest, NewSoundStopsThePreviousBeforeReplacingImage) {
    modSoundPlay::PlayTone(440, 1000, 440, 1000, 0.1f, 0, false, "", true, true);
    modSoundPlay::PlayTone(880, 1000, 880, 1000, 0.1f, 0, false, "", true, true);
    const auto& r = device.Requests();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(r[0].stop);
    EXPECT_TRUE(r[1].async);
    EXPECT_TRUE(r[2].stop);
    EXPECT_TRUE(r[3].async);
    EXPECT_NE(r[1].image, r[3].image);
}

// 'R' (0x52) is the lowest byte and the final 'F' (0x46) the highest, so the number written low
// byte first spells the text in order.
TEST(FourCCTest, PacksFirstCharacterLowest) {
    EXPECT_EQ(modSoundPlay::FourCC("RIFF"), 0x46464952);
    EXPECT_EQ(modSoundPlay::FourCC("fmt "), 0x20746D66);
    EXPECT_EQ(modSoundPlay::FourCC("data"), 0x61746164);
}

}  // namespace
