// A panel player and crop frame that keep what they are given and raise the
// player's events synchronously, in the player's order: an open raises
// Opened, then PlayStatus, then plays (or stays paused with Pause set).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "panels/info/panel_player.h"

namespace settings_test {

class FakePanelPlayer : public vyx::panels::info::PanelPlayer {
public:
    vyx::panels::info::PanelPlayerLook look;
    vyx::panels::info::PanelPlace place;
    bool visible = false, opens = true;
    int refreshes = 0, plays = 0;
    // In this class 0 means nothing open, 3 opening, 1 playing and 2 paused.
    std::int32_t status = 0;
    bool pause = false;
    double position = 0;
    std::string file;
    std::vector<std::string> opened;  // every path asked for
    std::vector<double> positionsSet;
    std::function<void()> onOpened;
    std::function<void(double)> onPlayStatus;

    void ApplyLook(const vyx::panels::info::PanelPlayerLook& l) override { look = l; }
    void Move(const vyx::panels::info::PanelPlace& p) override { place = p; }
    void SetVisible(bool v) override { visible = v; }
    bool Visible() const override { return visible; }
    void SetRefresh(bool v) override { refreshes += v ? 1 : 0; }
    // File, position and status 3 are in place before the callbacks run, so a handler sees the new
    // file. The final status is chosen after them, so a pause set inside a handler still ends in
    // 2. A refused open is recorded too, but raises nothing.
    bool OpenFile(const std::string& path) override {
        opened.push_back(path);
        if (!opens) {
            file.clear();
            status = 0;
            return false;
        }
        file = path;
        position = 0;
        status = 3;
        if (onOpened) onOpened();
        Raise();
        status = pause ? 2 : 1;
        return true;
    }
    void Play() override {
        ++plays;
        if (!file.empty()) status = 1;
    }
    std::int32_t Status() const override { return status; }
    bool Pause() const override { return pause; }
    // Only a playing or paused file changes status; during an open just the flag is kept, for
    // OpenFile to read. The event is raised even if nothing changed.
    void SetPause(bool v) override {
        pause = v;
        if (status == 1 || status == 2) status = v ? 2 : 1;
        Raise();
    }
    double Position() const override { return position; }
    // Setting the current position again is not recorded, and no event is raised, so a handler may
    // seek without calling itself. Tick moves the position without an entry here, which leaves
    // positionsSet to seeks alone.
    void SetPosition(double s) override {
        if (s == position) return;
        position = s;
        positionsSet.push_back(s);
    }
    std::string Filename() const override { return file; }
    // A playback tick at `s`.
    void Tick(double s) {
        position = s;
        Raise();
    }

private:
    void Raise() {
        if (onPlayStatus) onPlayStatus(position);
    }
};

class FakePanelFrame : public vyx::panels::info::PanelFrame {
public:
    std::int32_t backType = -1;
    vyx::panels::info::PanelPlace place;
    bool visible = false;
    int hides = 0;
    void SetFrameBackType(std::int32_t v) override { backType = v; }
    void Move(const vyx::panels::info::PanelPlace& p) override { place = p; }
    void SetVisible(bool v) override {
        visible = v;
        // Counts every hide call, even on a frame already hidden.
        hides += v ? 0 : 1;
    }
};

}  // namespace settings_test
