/*
 * Checks the reading of wave images and the choice between a PulseAudio device and the null
 * device. Wave builds small images in memory; the parser tests read them back and the device tests
 * play them. The default device belongs to the whole process, so the test that replaces it leaves
 * a null device behind. Which libraries are loaded is process-wide too, so the library tests run
 * in a fresh process and ask the loader before and after the first sound.
 */
#include "platform/audio/sound_capture.h"
#include "platform/audio/sound_device.h"
#include "platform/audio/sound_library.h"
#include "platform/audio/system_mixer.h"
#include "platform/audio/wave_image.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "tests/player/private_sound_server.h"
#include "tests/support/fresh_process.h"

namespace {

using namespace vyx::platform::audio;

// The RIFF size stays 0 and the data chunk gets 8 zero bytes whatever dataSize claims, so a test
// can announce more data than the image holds.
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
        // The chunk announces 3 bytes but takes 4, as RIFF chunks start at even offsets. A parser
        // that forgets the padding byte looks for "fmt " one byte too early.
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
        // 12 bytes of RIFF header, 24 of fmt chunk and 8 of data header make 44. The LIST chunk
        // adds 8 + 4, which gives 56.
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
    // The fmt body starts at byte 20, so 30 bytes cut it after 10 of its 16 and leave no data
    // chunk.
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
    // Ownership moves to the default slot on the next line; this pointer is for use only until the
    // recorder is replaced again.
    auto* raw = rec.get();
    SetDefaultSoundDevice(std::move(rec));
    EXPECT_EQ(&DefaultSoundDevice(), raw);
    DefaultSoundDevice().Play(Wave(16, 8), false);
    EXPECT_EQ(raw->Requests().size(), 1u);
    SetDefaultSoundDevice(std::make_unique<NullSoundDevice>());
    EXPECT_EQ(DefaultSoundDevice().Name(), "null");
}

// Whether any of the sound libraries is loaded in this process.
bool SoundLibraryLoaded() {
    // RTLD_NOLOAD gives a handle only for a library that is already loaded, so asking loads
    // nothing. Such a handle still counts as a reference, hence the dlclose.
    for (const std::string& name : SoundLibraryNames())
        if (void* h = ::dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            ::dlclose(h);
            return true;
        }
    return false;
}

// The libraries load with the first sound, and the sound plays through them.
TEST(SoundLibrary, LoadsAtTheFirstSoundAndPlays) {
    VYX_IN_FRESH_PROCESS({});
    ASSERT_FALSE(SoundLibraryLoaded()) << "loaded before any sound";
    // Asking for the problem must not leave a library loaded either, as the check three lines
    // below would then fail.
    EXPECT_EQ(SoundLibraryProblem(), "") << "found where the loader looks";
    auto mixer = OpenSystemMixer();
    auto capture = CreatePulseCapture("unix:/nonexistent/vyx-no-server");
    EXPECT_FALSE(SoundLibraryLoaded()) << "a mixer or a capture that was not used yet loads nothing";
    player_test::PrivateSoundServer server;
    // The skip comes after the checks that need no server, so those count on every machine.
    if (!server.Running()) GTEST_SKIP() << "pulseaudio is not installed";
    auto device = OpenPulseSoundDevice(server.Server());
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(SoundLibraryLoaded());
    EXPECT_EQ(device->Name(), "pulse");
    EXPECT_TRUE(device->Play(Wave(16, 8), false));
    EXPECT_TRUE(device->Play(Wave(8, 8), true));
    device->Stop();
    // By now the libraries are loaded, so only the unreachable address keeps this capture without
    // a device.
    EXPECT_FALSE(capture->HasDevice());
}

// Without them the window's sounds go to the null device, as without a
// server, and nothing else that reaches the server finds one.
TEST(SoundLibrary, WithoutItASoundFailsAsWithoutAServer) {
    VYX_IN_FRESH_PROCESS({"VYX_SOUND_LIBRARIES=libvyx-no-such-sound.so.3"});
    // rfind with position 0 tests a prefix: the text has to begin with the name of the library.
    EXPECT_EQ(SoundLibraryProblem().rfind("libvyx-no-such-sound.so.3", 0), 0u) << SoundLibraryProblem();
    EXPECT_EQ(OpenPulseSoundDevice(), nullptr);
    EXPECT_EQ(DefaultSoundDevice().Name(), "null");
    EXPECT_TRUE(DefaultSoundDevice().Play(Wave(16, 8), false));
    EXPECT_FALSE(SoundServerAvailable());
    EXPECT_EQ(OpenPulseMixer(), nullptr);
    auto mixer = OpenSystemMixer();
    EXPECT_FALSE(mixer->MasterControl());
    EXPECT_FALSE(mixer->MasterValue());
    EXPECT_FALSE(mixer->SetMasterValue(100));
    EXPECT_EQ(mixer->Name(), "");
    auto capture = CreatePulseCapture();
    EXPECT_FALSE(capture->HasDevice());
    EXPECT_FALSE(capture->Open());
    EXPECT_FALSE(LoadSoundLibrary());
    EXPECT_NE(SoundLibraryProblem().find("libvyx-no-such-sound.so.3"), std::string::npos) << SoundLibraryProblem();
}

}  // namespace
