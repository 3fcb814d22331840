// The system volume on a private PulseAudio server of the test's own.
#include <gtest/gtest.h>

#include "tests/player/player_fixture.h"
#include "tests/player/private_sound_server.h"

using namespace player_test;

namespace {

TEST_F(PlayerFixture, SystemVolumeOnAPrivateSoundServer) {
    PrivateSoundServer server;
    if (!server.Running()) GTEST_SKIP() << "pulseaudio is not installed (scripts/setup.sh installs it)";
    auto mixer = audio::OpenPulseMixer(server.Server());
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->Name(), "VYX-Test");
    ASSERT_TRUE(mixer->MasterControl());
    EXPECT_EQ(mixer->MasterControl()->maximum, 65536u);

    PlayerServices s;
    const std::string where = server.Server();
    s.openMixer = [where] { return audio::OpenPulseMixer(where); };
    auto p = std::make_unique<ctlDSPlayer>(s);
    ASSERT_TRUE(p->Create(form.hWnd(), &form, "ctlDSPlayer1", 0, 0, 100, 100));
    p->Load({});
    p->SetControlSystemVolume(true);
    p->SetAudioVolume(50);
    EXPECT_EQ(mixer->MasterValue(), 32768u);  // the sink at half
    EXPECT_DOUBLE_EQ(p->AudioVolume(), 50);
    EXPECT_EQ(p->State().PlayerVolume, 100);

    // No server: no mixer, and the system volume reads 0.
    EXPECT_EQ(audio::OpenPulseMixer("unix:/nonexistent/socket"), nullptr);
}

}  // namespace
