// The panel's own players (ctlDSPlayer2 and ctlDSPlayer3) and its crop frame
// (ctlCustomFrame2) as the compare and crop pages use them. The main window
// hands out its controls through these; tests use fakes that raise their
// events synchronously, as the real player does.
#pragma once

#include <cstdint>
#include <string>

namespace vyx::panels::info {

// The look a page gives a panel player, in the order it is set.
struct PanelPlayerLook {
    std::string FontName;
    float FontSize = 16;
    std::string Caption;
    std::int32_t OLEDropMode = 1;
    std::int32_t ModeStyle = 3;
    bool ShowBorder = true;
    bool ShowEffect = false;
    bool MoveParent = true;
    std::int32_t DefaultImageBackStyle = 1;
    bool Repeat = true;
    bool SetTagEnabled = false;
    // The compare page takes the main player's aspect; the crop page stretches (1).
    bool AspectFromMainPlayer = true;
    std::int32_t Aspect = 1;
    bool StatusBarSubtitleSupported = false;
    std::int32_t StatusBarHeight = 28;
    bool AllowChangeStatusBarMode = false;
    bool UseGDIPlus = false;
    std::int32_t Style = 0;
    std::int32_t BackColor = 0, BarColor = 0, BorderColor = 0, ForeColor = 0;
    std::int32_t Transparent = 0;
    bool TransparentBack = false;
    bool operator==(const PanelPlayerLook&) const = default;
};

// A place in panel pixels, kept unrounded.
struct PanelPlace {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const PanelPlace&) const = default;
};

class PanelPlayer {
public:
    virtual ~PanelPlayer() = default;
    // Sets the look; the settings the main player lends (transition effects
    // and their speed, system volume, subtitle offset and loading, time jump,
    // spectrum, zoom text, the status bar's transparency and, when the look
    // asks for it, the aspect) are copied from the main player.
    virtual void ApplyLook(const PanelPlayerLook& look) = 0;
    virtual void Move(const PanelPlace& place) = 0;
    virtual void SetVisible(bool v) = 0;
    virtual bool Visible() const = 0;
    virtual void SetRefresh(bool v) = 0;
    // Builds the graph: Opened and PlayStatus are raised before it plays
    // (or stays paused when the Pause flag is set). False: no file.
    virtual bool OpenFile(const std::string& path) = 0;
    virtual void Play() = 0;
    // 0 no file, 1 playing, 2 paused, 3 opened.
    virtual std::int32_t Status() const = 0;
    virtual bool Pause() const = 0;
    virtual void SetPause(bool v) = 0;
    virtual double Position() const = 0;
    // A value equal to the held one does nothing; raises no PlayStatus.
    virtual void SetPosition(double seconds) = 0;
    virtual std::string Filename() const = 0;
};

class PanelFrame {
public:
    virtual ~PanelFrame() = default;
    // 0: only the frame's lines show.
    virtual void SetFrameBackType(std::int32_t v) = 0;
    virtual void Move(const PanelPlace& place) = 0;
    virtual void SetVisible(bool v) = 0;
};

}  // namespace vyx::panels::info
