// The theme pass: derives the theme colours again and dresses the main
// window in them, the background box first, then (with RedrawBack) the crop
// frame, the player, the lists, the panel buttons, the slider, the bars and
// every button group, each control inside one redraw bracket. It reaches the
// window only through ThemeView, so a test can count and interpose.
#pragma once

#include <cstdint>

namespace vyx::controls {
class ctlButton;
class ctlListbox;
class ctlSlider;
class ctlCustomFrame;
namespace player {
class ctlDSPlayer;
}
}  // namespace vyx::controls

namespace modCore {

// The button arrays (and the two single buttons) of the main window.
enum class ThemeButtons {
    ToolBar,        // ctlButton1: 0 start, 1-4 and 6, 9 the small tool bar, 5, 7, 8 the main one
    TimeField,      // ctlButton2: the buttons inside the split time fields
    Transport,      // ctlButton3: the player transport
    Palette,        // ctlButton4: the six palette squares
    SettingsRow,    // ctlButton5: 0-3 the settings row, 4 the output format
    Bars,           // ctlButton6: 0 the status bar, 1 the top bar
    PanelCommands,  // ctlButton10: the information panel's command buttons
    Notice,         // ctlButton7 (index ignored)
    StatusButton,   // ctlButton8 (index ignored)
};

// What the pass needs of the main window. A missing control is nullptr: its
// steps are skipped and the pass goes on.
class ThemeView {
public:
    virtual ~ThemeView() = default;
    virtual vyx::controls::ctlButton* Button(ThemeButtons group, int index) = 0;
    // Items 0 .. count - 1 of the information panel's command buttons.
    virtual int PanelCommandCount() = 0;
    // The lists 1 (information), 2 (tasks), 3 (settings summary), 4 and 5 (panel).
    virtual vyx::controls::ctlListbox* List(int number) = 0;
    virtual vyx::controls::player::ctlDSPlayer* Player() = 0;
    virtual vyx::controls::ctlSlider* Slider() = 0;
    virtual vyx::controls::ctlCustomFrame* CropFrame() = 0;
    // The background box takes the colours and one filled box over the
    // window's client size in its back colour.
    virtual void PaintBackBox(std::int32_t backColor, std::int32_t textColor) = 0;
    // The window whose drawing the pass locks (0: none).
    virtual std::uintptr_t WindowHandle() = 0;
    // The window repaints itself and its controls at once.
    virtual void RepaintWindow() = 0;
    // One pass of the message pump.
    virtual void Pump() = 0;
    // The window can be sized by its border.
    virtual bool Sizable() = 0;
};

// The pass. A call while a pass runs (from one of its pumps) returns at once
// and changes nothing; the closing steps (unlock, repaint, one pump, guard
// off) run after any failure.
void ApplyTheme(ThemeView& view, bool RedrawBack, bool Effects, bool HalfTransparent);

// True while a pass runs.
bool ThemeApplying();

}  // namespace modCore
