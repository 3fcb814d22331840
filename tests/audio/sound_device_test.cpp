#include "platform/audio/sound_device.h"
#include "platform/audio/wave_image.h"

#include <gtest/gtest.h>

namespace {

using namespace vyx::platform::audio;

std::vector<std::uint8_t> Wave(std::uint16_t bits, std::uint32_t dataSize, bool withList = false) {
    std::vector<std::uint8_t> b;
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    put(0, 4);
    tag("WAVE");
    if (withList) {
        tag("LIST");
        put(3, 4);
        b.insert(b.end(), {1, 2, 3, 0});  // odd size, padded
    }
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(22050, 4);
    put(22050 * 4, 4);
    put(4, 2);
    put(bits, 2);
    tag("data");
    put(dataSize, 4);
    b.resize(b.size() + 8, 0);
    return b;
}

TEST(WaveImage, ReadsLayoutAndSkipsOtherChunks) {
    for (bool list : {false, true}) {
        const auto w = ParseWaveImage(Wave(16, 8, list));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->channels, 2);
        EXPECT_EQ(w->sampleRate, 22050u);
        EXPECT_EQ(w->bitsPerSample, 16);
        EXPECT_EQ(w->dataSize, 8u);
        EXPECT_EQ(w->dataOffset, list ? 56u : 44u);
    }
    // A data size beyond the image is clipped to what is there.
    EXPECT_EQ(ParseWaveImage(Wave(16, 1000))->dataSize, 8u);
}

TEST(WaveImage, RejectsWhatIsNotPcm) {
    EXPECT_FALSE(ParseWaveImage(std::vector<std::uint8_t>{}));
    EXPECT_FALSE(ParseWaveImage(Wave(12, 8)));
    auto notRiff = Wave(16, 8);
    notRiff[0] = 'X';
    EXPECT_FALSE(ParseWaveImage(notRiff));
    auto truncated = Wave(16, 8);
    truncated.resize(30);
    EXPECT_FALSE(ParseWaveImage(truncated));
}

TEST(SoundDevice, NoServerFallsBackToNullDevice) {
    EXPECT_EQ(OpenPulseSoundDevice("unix:/nonexistent/vyx-no-server"), nullptr);
    NullSoundDevice null;
    EXPECT_TRUE(null.Play(Wave(16, 8), true));
    null.Stop();
}

TEST(SoundDevice, DefaultDeviceCanBeReplaced) {
    auto rec = std::make_unique<RecordingSoundDevice>();
    auto* raw = rec.get();
    SetDefaultSoundDevice(std::move(rec));
    EXPECT_EQ(&DefaultSoundDevice(), raw);
    DefaultSoundDevice().Play(Wave(16, 8), false);
    EXPECT_EQ(raw->Requests().size(), 1u);
    SetDefaultSoundDevice(std::make_unique<NullSoundDevice>());
    EXPECT_EQ(DefaultSoundDevice().Name(), "null");
}

}  // namespace
