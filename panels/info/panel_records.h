// What the information panel asks of the window, as records: the look and
// place of a page button, and the drawings composed into the panel
// background (a rectangle, a text, the dressed background). The panel
// computes them; the window carries them out on its controls and its
// drawing surface.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "theme/algae_params.h"

namespace vyx::panels::info {

struct PanelRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const PanelRect&) const = default;
};

// A page button (ctlButton10(i)): its page's caption, command word and place,
// and the look the panel styling gives it.
struct PageButtonModel {
    std::string Caption;
    std::string Tag;  // the command word
    bool Visible = false;
    bool Enabled = true;
    bool Refresh = true;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::int32_t Transparent = 0;
    std::int32_t TransparentHover = 60;
    // The styling of every show.
    std::string FontName;
    double FontSize = 9;
    std::int32_t Style = 0;
    std::int32_t BackColor = 0, ForeColor = 0;
    std::int32_t ThemeColor = 0;  // SetThemeColor(-1, this)
    std::int32_t ProgressColor = 0;
    bool ShowCorner = true;
    std::int32_t ShowBorder = 1;
    bool ShowEffect = false;
    bool ShowLight = false;
    std::int32_t LightColor = 0;
    std::int32_t TitleWidth = 0;
    // A button that is more than a command: 6 picks a folder into its caption.
    std::int32_t Mode = 0;
    std::string Title;
    bool ShowDropArrow = false;
    std::string EmptyCaptionText;  // shown while the caption is empty
    std::string ComboBoxItems;     // the choices of a drop-down button (Mode 4)
    double Value = 0, Max = 100;
    bool operator==(const PageButtonModel&) const = default;
};

// A text box of a page (ctlText1 / ctlText2): place, font, colours and
// whether the user may edit it.
struct TextBoxModel {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::string FontName;
    double FontSize = 9;
    std::int32_t BackColor = 0, ForeColor = 0;
    bool Locked = false;
    bool Visible = false;
    bool operator==(const TextBoxModel&) const = default;
};

// DrawRectangleToHDC of the engine: fill, border and corners.
struct RectangleDrawing {
    PanelRect Box;
    int BrushType = 1;      // 1 solid, 3 linear gradient
    int GradientMode = 1;   // 1 top to bottom
    std::int32_t StartColor = 0, EndColor = 0;
    int AlphaStart = 255, AlphaEnd = 255;
    double PenWidth = 0;
    int PenType = 0;  // 0 none, 1 solid
    std::int32_t BorderColor = 0, BorderColor3D = 0;
    int AlphaBorder = 255, AlphaBorder3D = 255;
    std::array<int, 4> Radii{0, 0, 0, 0};  // top left, top right, bottom left, bottom right
    bool operator==(const RectangleDrawing&) const = default;
};

// DrawTextGDIP of the engine. Alignment: 1 bottom left, 3 bottom right,
// 5 centred, 7 top left.
struct TextDrawing {
    std::string Text;
    PanelRect Box;
    std::string FontName;
    double FontSize = 9;
    int FontStyle = 0;  // 0 regular, 1 bold
    int GradientMode = 1;
    std::int32_t Color1 = 0, Color2 = 0;
    int Alpha1 = 255, Alpha2 = 255;
    std::int32_t OutlineColor = 0;
    int OutlineAlpha = 0;
    double Outline = 0;
    std::int32_t ShadowColor = 0;
    int ShadowAlpha = 0;
    bool ShowShadow = false;
    int Alignment = 5;
    bool operator==(const TextDrawing&) const = default;
};

// What the crop page keeps between its build and the pointer's events: the
// scale (panel pixels per source pixel; 0 when the source has no picture
// size, which leaves the page without frame and drag), where the player and
// the frame stand, and the drag's anchor.
struct CropPickerState {
    float Scale = 0;
    float PlayerLeft = 0, PlayerTop = 0, PlayerWidth = 0, PlayerHeight = 0;
    float FrameLeft = 0, FrameTop = 0, FrameWidth = 0, FrameHeight = 0;
    bool Dragging = false;
    bool Moved = false;  // the pointer moved since the press
    std::int32_t AnchorX = 0, AnchorY = 0;
};

// How the snapshot becomes the page's background.
struct BackgroundDressing {
    enum class Kind { Veil, Blur, GeneratedBlur, Generated };
    Kind How = Kind::Blur;
    int BlurX = 30, BlurY = 30;        // Blur and GeneratedBlur
    RectangleDrawing Veil;             // Veil
    modAlgae::AlgaeBackgroundParams Generator;  // GeneratedBlur and Generated
};

}  // namespace vyx::panels::info
