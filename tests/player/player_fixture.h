// A player on a form of the headless host, with a scripted media backend and
// a recording mixer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/player/ctl_ds_player.h"
#include "platform/audio/system_mixer.h"
#include "platform/runtime/vb.h"
#include "platform/media/fake_media_player.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_media.h"

namespace player_test {

namespace ui = vyx::platform::ui;
namespace media = vyx::platform::media;
namespace audio = vyx::platform::audio;
using vyx::controls::player::ctlDSPlayer;
using vyx::controls::player::PlayerServices;

class PlayerFixture : public ::testing::Test {
protected:
    ui::HeadlessHost host;
    std::unique_ptr<ui::WindowSystem> sys = std::make_unique<ui::WindowSystem>(host);
    ui::Form form;
    media::FakeMediaPlayer* fake = nullptr;  // made at the first open
    audio::RecordingMixer* mixer = nullptr;
    std::vector<media::FakeMedia> pending;
    std::vector<std::pair<std::string, media::FakeMedia>> script;
    std::vector<std::string> events;

    void SetUp() override {
        ASSERT_TRUE(form.Create("播放器", 0, 0, 800, 600));
        form.SetScaleMode(ui::ScaleMode::Pixels);
    }

    PlayerServices Services(bool withMixer = true) {
        PlayerServices s;
        s.makeMediaPlayer = [this] {
            auto f = std::make_unique<media::FakeMediaPlayer>();
            for (auto& [p, m] : script) f->Script(p, m);
            fake = f.get();
            return std::unique_ptr<media::MediaPlayer>(std::move(f));
        };
        if (withMixer)
            s.openMixer = [this] {
                auto m = std::make_unique<audio::RecordingMixer>(audio::VolumeBounds{0, 65535}, 32768);
                mixer = m.get();
                return std::unique_ptr<audio::SystemMixer>(std::move(m));
            };
        return s;
    }

    // A player of 402 x 300 pixels at (10, 10), loaded from `bag`, its events
    // logged. Faces change at once unless the bag asks for transitions.
    std::unique_ptr<ctlDSPlayer> Place(const ui::PropertyBag& bag = {}, bool withMixer = true) {
        auto p = std::make_unique<ctlDSPlayer>(Services(withMixer));
        EXPECT_TRUE(p->Create(form.hWnd(), &form, "ctlDSPlayer1", 10, 10, 402, 300));
        ui::PropertyBag loaded = bag;
        if (!loaded.Contains("ShowEffect")) loaded.WriteProperty("ShowEffect", false, true);
        p->Load(loaded);
        Log(*p);
        return p;
    }

    void Log(ctlDSPlayer& p) {
        p.Opened.Connect([this] { events.push_back("Opened"); });
        p.Closed.Connect([this] { events.push_back("Closed"); });
        p.TagChange.Connect([this] { events.push_back("TagChange"); });
        p.PlayStatus.Connect([this](double pos, double dur, std::int32_t st, double a, double b) {
            events.push_back("PlayStatus " + std::to_string(st) + " " + vyx::vb::CStr(pos) + " " +
                             vyx::vb::CStr(dur) + " " + vyx::vb::CStr(a) + " " + vyx::vb::CStr(b));
        });
        p.SizeWindows.Connect([this](float x, float y, float w, float h, float, float) {
            events.push_back("SizeWindows " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " " +
                             std::to_string(int(w)) + " " + std::to_string(int(h)));
        });
    }

    // One tick of the play timer: the clock moves to the timer's due time.
    void Tick() {
        auto due = sys->NextTimerDue();
        ASSERT_TRUE(due.has_value());
        host.SetTick(*due);
        sys->DoEvents();
    }
};

// Clips made once for a suite: two seconds red then two seconds blue
// (640 x 360) and a one-second tone.
class RedBlueClips : public PlayerFixture {
protected:
    static inline vyx::testing::TempDir* dir = nullptr;
    static void SetUpTestSuite() {
        dir = new vyx::testing::TempDir;
        vyx::testing::MakeColourClip(dir->file("redblue.mp4"), {{"red", "blue"}, 2, 640, 360});
        vyx::testing::MakeToneMp3(dir->file("tone.mp3"), 1);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static bool Reddish(std::uint32_t px) { return ((px >> 16) & 0xFF) > 200 && (px & 0xFF) < 60; }
    static bool Bluish(std::uint32_t px) { return (px & 0xFF) > 200 && ((px >> 16) & 0xFF) < 60; }
};

}  // namespace player_test
