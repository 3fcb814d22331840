// The panel pages' player and frame on the real controls: a preview player
// (ctlDSPlayer2 or 3) that takes its lent settings from the main player, the
// crop frame, and the connections of their events to the compare and crop
// pages. The main window makes these once, beside its controls.
#pragma once

#include "controls/player/ctl_ds_player.h"
#include "controls/small/custom_frame.h"
#include "panels/info/info_panel.h"
#include "panels/info/panel_player.h"

namespace vyx::panels::info {

class PanelSurface;

class DsPanelPlayer : public PanelPlayer {
public:
    // `main` lends its settings; without one the player keeps its own.
    DsPanelPlayer(controls::player::ctlDSPlayer& player, controls::player::ctlDSPlayer* main)
        : player_(player), main_(main) {}
    void ApplyLook(const PanelPlayerLook& look) override;
    void Move(const PanelPlace& place) override;
    void SetVisible(bool v) override { player_.SetVisible(v); }
    bool Visible() const override { return player_.Visible(); }
    void SetRefresh(bool v) override { player_.SetRefresh(v); }
    bool OpenFile(const std::string& path) override { return player_.OpenFile(path); }
    void Play() override { player_.Play(); }
    std::int32_t Status() const override { return player_.Status(); }
    bool Pause() const override { return player_.Pause(); }
    void SetPause(bool v) override { player_.SetPause(v); }
    double Position() const override { return player_.Position(); }
    void SetPosition(double seconds) override { player_.SetPosition(seconds); }
    std::string Filename() const override { return player_.Filename(); }

private:
    controls::player::ctlDSPlayer& player_;
    controls::player::ctlDSPlayer* main_;
};

class CustomFramePanelFrame : public PanelFrame {
public:
    explicit CustomFramePanelFrame(controls::ctlCustomFrame& frame) : frame_(frame) {}
    // A see-through frame also lets the pointer through to the player below,
    // as key-coloured pixels of a layered window do on the desktop.
    void SetFrameBackType(std::int32_t v) override;
    void Move(const PanelPlace& place) override;
    void SetVisible(bool v) override { frame_.SetVisible(v); }

private:
    controls::ctlCustomFrame& frame_;
};

// The player's click, drop, open and status events to the compare page and
// (player 2) its pointer to the crop page.
void ConnectPanelPlayer(controls::player::ctlDSPlayer& player, int number, InfoPanel& panel);
// The side buttons' choices to the crop page.
void ConnectCropSideButtons(PanelSurface& surface, InfoPanel& panel);

}  // namespace vyx::panels::info
