// A shown player whose every input event and diagnostic text lands in one
// log, with helpers that send messages to the face and to the host form.
#pragma once

#include <string>
#include <vector>

#include "tests/player/player_fixture.h"

namespace player_test {

// Tests act through MoveTo, Activate, Face or HostMsg and then compare the log, whole or filtered
// by Only. The handlers write into this object's log, so a recorded player must not outlive the
// fixture.
class PlayerInput : public PlayerFixture {
protected:
    std::vector<std::string> log;

    void SetUp() override {
        PlayerFixture::SetUp();
        form.Show();
        // The clip is scripted with a size of 640 by 480 and the song with zeros, so that opening
        // the first shows a video and opening the second does not.
        script.push_back({"/media/clip.mp4", {120.0, 640, 480, 0.04}});
        script.push_back({"/media/song.mp3", {120.0, 0, 0, 0}});
    }
    // The switch is static and would carry over into later tests; resetting it here works even
    // when an assertion ends a test early.
    void TearDown() override { vyx::controls::SelfSubclasser::SetMouseTrackingUnavailableForTests(false); }

    // Recording starts after Place returns, so events raised while the player is being placed are
    // not in the log.
    std::unique_ptr<ctlDSPlayer> PlaceLogged(const ui::PropertyBag& bag = {}) {
        auto p = Place(bag);
        Record(*p);
        return p;
    }

    void Record(ctlDSPlayer& p) {
        auto add = [this](std::string s) { log.push_back(std::move(s)); };
        // Builds one handler per event name, giving entries of button, shift, x and y, such as
        // "MouseDown 1 0 5 5".
        auto mouse = [add](const char* name) {
            return [add, name](std::int16_t b, std::int16_t s, float x, float y) {
                add(std::string(name) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
                    vyx::vb::CStr(x) + " " + vyx::vb::CStr(y));
            };
        };
        p.StatusEvent.Connect([add](const std::string& s) { add("Status:" + s); });
        p.Click.Connect([add] { add("Click"); });
        p.DblClick.Connect([add] { add("DblClick"); });
        p.MouseEnter.Connect([add] { add("MouseEnter"); });
        p.MouseLeave.Connect([add] { add("MouseLeave"); });
        p.MouseActivate.Connect([add] { add("MouseActivate"); });
        p.MouseDown.Connect(mouse("MouseDown"));
        p.MouseMove.Connect(mouse("MouseMove"));
        p.MouseUp.Connect(mouse("MouseUp"));
        p.MouseWheel.Connect([add](std::int16_t d) { add("MouseWheel " + std::to_string(d)); });
        p.EnterFocus.Connect([add] { add("EnterFocus"); });
        p.ExitFocus.Connect([add] { add("ExitFocus"); });
        p.ExitSized.Connect([add] { add("ExitSized"); });
        p.ExitSizeMove.Connect([add] { add("ExitSizeMove"); });
        p.WindowPosChanged.Connect([add] { add("WindowPosChanged"); });
        p.WindowActivated.Connect([add](bool a) { add(std::string("WindowActivated ") + (a ? "1" : "0")); });
        p.WindowMINIMIZE.Connect([add] { add("WindowMINIMIZE"); });
        p.WindowMAXIMIZE.Connect([add] { add("WindowMAXIMIZE"); });
        p.ResizeEvent.Connect([add] { add("Resize"); });
        p.TagChange.Connect([add] { add("TagChange"); });
        // The second and third arguments are left out of the entry.
        p.PlayStatus.Connect([add](double pos, double, std::int32_t, double a, double b) {
            add("PlayStatus " + vyx::vb::CStr(pos) + " " + vyx::vb::CStr(a) + " " + vyx::vb::CStr(b));
        });
        p.OLEDragDrop.Connect([add](vyx::controls::player::DataObject& d, std::int32_t& effect, std::int16_t b,
                                    std::int16_t s, float x, float y) {
            add("OLEDragDrop " + std::to_string(d.Files.size()) + " " + std::to_string(effect) + " " +
                std::to_string(b) + " " + std::to_string(s) + " " + vyx::vb::CStr(x) + " " + vyx::vb::CStr(y));
        });
    }

    // Only the entries that start with one of `prefixes`.
    std::vector<std::string> Only(std::initializer_list<const char*> prefixes) const {
        // Keeps the order of the log, not of the prefixes. The break lists an entry once even if
        // two prefixes match it.
        std::vector<std::string> out;
        for (const std::string& s : log)
            for (const char* p : prefixes)
                if (s.rfind(p, 0) == 0) {
                    out.push_back(s);
                    break;
                }
        return out;
    }

    ui::Point Screen(ctlDSPlayer& p, int x, int y) { return sys->ClientToScreen(p.hWnd(), {x, y}); }
    // Moves the host's pointer and pumps the messages. The player is not touched after its screen
    // point is known, so a handler may destroy it during the pump.
    void MoveTo(ctlDSPlayer& p, int x, int y) {
        const ui::Point s = Screen(p, x, y);
        host.MoveMouse(s.x, s.y);
        sys->DoEvents();
    }
    // Sends just the message; it does not ask the window system to activate the form.
    void Activate(bool on = true) { sys->SendMessage(form.hWnd(), ui::WM_ACTIVATE, on ? 1 : 0, 0); }
    // Bypasses the host's pointer and keyboard: x and y are face coordinates packed into lParam,
    // and the real pointer stays where it is.
    ui::LResult Face(ctlDSPlayer& p, ui::MessageId m, ui::WParam w = 0, int x = 0, int y = 0) {
        return sys->SendMessage(p.hWnd(), m, w, ui::MakeLParam(x, y));
    }
    ui::LResult HostMsg(ui::MessageId m, ui::WParam w = 0, ui::LParam l = 0) {
        return sys->SendMessage(form.hWnd(), m, w, l);
    }
};

}  // namespace player_test
