/*
 * Keeps a crop frame over the video and four side values in agreement, whichever of them the user
 * changes. CropPage fills panel.Crop with the scale and the player's place, which the later
 * handlers depend on. A drag goes from pointer to frame to captions: press sets the anchor,
 * movement redraws the frame, release converts panel pixels to source pixels. CropSideChosen goes
 * the other way, from a caption to the frame. A scale of 0 means no picture, and the handlers then
 * leave the frame alone.
 */
#include "panels/info/crop_page.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/catalogue/ui_text.h"
#include "app/program_state.h"
#include "controls/list/ctl_listbox.h"
#include "panels/info/compare_page.h"
#include "panels/settings/settings_dialogs.h"
#include "platform/runtime/vb.h"
#include "platform/ui/scale.h"

namespace vyx::panels::info {
namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;

constexpr int kCropPage = 17;

// One row per side button, where the row number is the button number. `key` names the stored
// setting, and `word` is the button's tag, by which CropSideChosen recognises its own buttons.
struct Side {
    const char* key;
    const char* word;
    UiTextId title;
    bool horizontal;  // left and right cut the width
    // Row of the side that cuts the same dimension: 0 pairs with 2, 1 with 3. The two values share
    // one width or height.
    int opposite;
};
// The order left, top, right, bottom is fixed: FrameOfCaptions, CropMouseUp and the switch in
// CropSideChosen use these positions as bare numbers.
constexpr std::array<Side, 4> kSides{{
    {"VideoCropLeft", "screenleft", UiTextId::LeftSide, true, 2},
    {"VideoCropTop", "screentop", UiTextId::TopSide, false, 3},
    {"VideoCropRight", "screenright", UiTextId::RightSide, true, 0},
    {"VideoCropBottom", "screenbottom", UiTextId::BottomSide, false, 1},
}};

bool OnCropPage(MainWindowView& view) { return PageNumberOf(view.PanelTag()) == kCropPage; }

std::int64_t ValueOfButton(InfoPanel& panel, int i) { return CropValueOf(panel.Button(i).Caption); }

void SetCaption(InfoPanel& panel, int i, std::int64_t v) {
    panel.Button(i).Caption = std::to_string(v);
    panel.SyncButton(i);
}

// The state keeps the exact floats while the control rounds to whole pixels. CropMouseUp
// calculates from the state, so that rounding does not reach the crop values.
void PlaceFrame(InfoPanel& panel, MainWindowView& view, const PanelPlace& place) {
    CropPickerState& s = panel.Crop;
    s.FrameLeft = place.Left;
    s.FrameTop = place.Top;
    s.FrameWidth = place.Width;
    s.FrameHeight = place.Height;
    if (PanelFrame* frame = view.CropFrame()) frame->Move(place);
}

CropGeometry GeometryOf(const CropPickerState& s) {
    return {s.Scale, {s.PlayerLeft, s.PlayerTop, s.PlayerWidth, s.PlayerHeight}};
}

// The frame of the captions' values.
PanelPlace FrameOfCaptions(InfoPanel& panel, MainWindowView& view) {
    return CropFrameOf(GeometryOf(panel.Crop), view.EngineVideoWidth(), view.EngineVideoHeight(),
                       ValueOfButton(panel, 0), ValueOfButton(panel, 1), ValueOfButton(panel, 2),
                       ValueOfButton(panel, 3));
}

// The player's height includes its status bar, which is no part of the video. Only the lower edge
// is tested; the other three are handled by ClampX and ClampY, so a drag may run past them.
bool InPicture(const CropPickerState& s, float y) {
    return y <= s.PlayerHeight - static_cast<float>(kCropStatusBarHeight);
}

float ClampX(const CropPickerState& s, float x) { return std::clamp(x, 0.0f, s.PlayerWidth); }
float ClampY(float y) { return std::max(y, 0.0f); }

// The frame between the anchor and the pointer.
PanelPlace DraggedFrame(const CropPickerState& s, float x, float y) {
    // Anchor and pointer may be any two opposite corners, so dragging left or up works as well.
    // With the player at left 15, anchor (200, 100) and pointer (120, 160), the frame starts at
    // 135 and is 80 by 60.
    const float ax = static_cast<float>(s.AnchorX), ay = static_cast<float>(s.AnchorY);
    return {s.PlayerLeft + std::min(x, ax), s.PlayerTop + std::min(y, ay), std::fabs(x - ax), std::fabs(y - ay)};
}

// Example: 100 panel pixels at scale 0.8 are 125 source pixels, stored as 126. The upper bound is
// 32766 because 32767 would be rounded up to 32768, outside 16 bits.
std::int64_t SourcePixels(float panelPixels, float scale) {
    // 16-bit values, as the stored crop settings are.
    return EvenUp(std::clamp<std::int64_t>(vb::CLng(static_cast<double>(panelPixels) / scale), -32768, 32766));
}

}  // namespace

// A limit of 10 gives "0|4|8". A drag yields any even number, so a caption such as 126 need not
// occur in its list.
std::string CropValueList(std::int64_t limit) {
    std::string out = "0";
    for (std::int64_t v = 4; v <= limit; v += 4) out += "|" + std::to_string(v);
    return out;
}

// Example: a 990 by 764 window leaves 960 by 600 for a 1920 by 1080 source. 1.6 is below 1.78, so
// the width decides and the scale is 0.5. The picture is 960 by 540, and the player stands at 15,
// 45 and is 572 high with its status bar.
std::optional<CropGeometry> CropGeometryOf(int w, int h, int vw, int vh) {
    const int S = kCropStatusBarHeight;
    const double aw = w - 30, ah = h - S - 132;
    // Must come before the divisions below: a zero size would divide by zero, a negative one would
    // give a negative scale.
    if (vw <= 0 || vh <= 0 || aw <= 0 || ah <= 0) return std::nullopt;
    CropGeometry g;
    g.Scale = static_cast<float>(aw / ah < static_cast<double>(vw) / vh ? aw / vw : ah / vh);
    const double sw = static_cast<double>(g.Scale) * vw, sh = static_cast<double>(g.Scale) * vh;
    g.Player.Left = static_cast<float>(vb::CLng(w - sw) / 2);
    g.Player.Top = static_cast<float>(vb::CLng(h - S - 102 - sh) / 2);
    g.Player.Width = static_cast<float>(sw);
    g.Player.Height = static_cast<float>(sh + S);
    return g;
}

// Example: scale 0.5, player at 15, 45, source 1920 by 1080, values 100, 40, 200 and 0 give a
// frame at 65, 65 of 810 by 520.
PanelPlace CropFrameOf(const CropGeometry& g, int vw, int vh, std::int64_t l, std::int64_t t, std::int64_t r,
                       std::int64_t b) {
    const float s = g.Scale;
    PanelPlace f;
    f.Left = g.Player.Left + static_cast<float>(l) * s;
    f.Top = g.Player.Top + static_cast<float>(t) * s;
    f.Width = std::max(0.0f, static_cast<float>(vw - r - l) * s);
    f.Height = std::max(0.0f, static_cast<float>(vh - b - t) * s);
    return f;
}

// The test is against 0, not 1, because the remainder of a negative odd number is -1: -3 becomes
// -2.
std::int64_t EvenUp(std::int64_t v) { return v % 2 != 0 ? v + 1 : v; }

std::int64_t CropValueOf(const std::string& caption) {
    // "12.7" gives 12 and "-0.5" gives -1. The bounds below keep the cast within 64 bits and leave
    // room for the sums made with the result.
    const double v = std::floor(vb::Val(caption));
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int64_t>(std::clamp(v, -1e15, 1e15));
}

void CropPage(InfoPanel& panel, MainWindowView& view) {
    const modMain::ProgramState& p = modMain::Program();
    const int w = view.ClientWidth(), h = view.ClientHeight();
    const int vw = view.EngineVideoWidth(), vh = view.EngineVideoHeight();

    RectangleDrawing back;
    back.Box = {0, 0, w, h - 102};
    back.BrushType = 3;
    back.GradientMode = 1;
    back.StartColor = back.EndColor = panel.ListBackColor();
    back.AlphaStart = back.AlphaEnd = 60;
    back.PenWidth = 0;
    back.PenType = 0;
    view.DrawRectangle(back);

    const float tx = platform::ui::TwipsPerPixelX();
    for (int i = 0; i < 4; ++i) {
        const Side& side = kSides[static_cast<std::size_t>(i)];
        PageButtonModel& b = panel.Button(i);
        // Going through a number tidies the stored text, so the caption starts out as a plain
        // number, "0" when nothing is stored.
        b.Caption = vb::CStr(vb::Val(modCore::dialogs::Stored(side.key, "0")));
        b.ComboBoxItems = CropValueList(side.horizontal ? vw : vh);
        b.Tag = side.word;
        b.Title = UiText(side.title);
        b.Mode = 4;
        // 600 twips are 40 pixels at 15 twips per pixel.
        b.TitleWidth = vb::CLng(600 / tx);
        b.ShowDropArrow = true;
        b.Visible = true;
    }
    panel.SetButton(4, UiText(UiTextId::Ok), "screenapply");
    panel.SetButton(5, UiText(UiTextId::Cancel), "screencancel");
    panel.SetButtonCount(6);
    // Steps of 106 with a width of 100 leave gaps of 6; OK and Cancel also stand 6 apart, ending
    // 30 before the right edge.
    for (int i = 0; i < 4; ++i) panel.MoveButton(i, 30 + 106 * i, h + 25, 100, 25);
    panel.MoveButton(4, w - 276, h + 25, 120, 25);
    panel.MoveButton(5, w - 150, h + 25, 120, 25);

    CropPickerState& s = panel.Crop;
    // Cleared before the geometry is known, so that leaving early keeps no scale, frame or drag
    // from an earlier source.
    s = CropPickerState{};
    const std::optional<CropGeometry> g = CropGeometryOf(w, h, vw, vh);
    // A source without a picture size has nothing to crop: the page keeps
    // its buttons, without player, frame or drag.
    if (!g) return;
    s.Scale = g->Scale;
    s.PlayerLeft = g->Player.Left;
    s.PlayerTop = g->Player.Top;
    s.PlayerWidth = g->Player.Width;
    s.PlayerHeight = g->Player.Height;
    PanelPlayer* player = view.PanelPlayerControl(2);
    if (player) {
        const PreviewPlayerSettings* main = view.Player(1);
        PanelPlayerLook look = PanelPlayerLookOf(p.ThemeStyle, p.ThemeColors, p.ShowSystemEffect, p.HasDwmAbove6,
                                                 main ? main->FontName() : p.UiFontName);
        // Player 2 also serves the compare page, so each setting in which the pages differ is set
        // here explicitly.
        look.Caption = p.DisplayName;
        look.ShowBorder = false;
        look.AspectFromMainPlayer = false;
        look.Aspect = 1;
        look.StatusBarHeight = kCropStatusBarHeight;
        player->ApplyLook(look);
        player->SetVisible(true);
        player->Move(g->Player);
    }
    // Type 0 lets the pointer through to the player below. Otherwise the frame would catch the
    // presses that start a drag inside it.
    if (PanelFrame* frame = view.CropFrame()) frame->SetFrameBackType(0);
    // Needs both the captions and panel.Crop filled above. The frame is placed before it is shown,
    // so it does not appear at an old position.
    PlaceFrame(panel, view, FrameOfCaptions(panel, view));
    if (PanelFrame* frame = view.CropFrame()) frame->SetVisible(true);
    if (player) {
        std::string source;
        if (controls::ctlListbox* tasks = view.Listbox(2); tasks && tasks->ListIndex() >= 0)
            source = tasks->PathFromIndex(tasks->ListIndex());
        if (!source.empty()) player->OpenFile(source);
        // Opening raises events, so the player is looked up again instead of using the earlier
        // pointer.
        if (PanelPlayer* opened = view.PanelPlayerControl(2)) opened->SetRefresh(true);
    }
}

// A press in the picture starts a drag and shrinks the frame to nothing where it stands; the first
// movement places it anew. A press on the status bar ends any drag, so the player's own controls
// stay usable.
void CropMouseDown(InfoPanel& panel, MainWindowView& view, int button, float x, float y) {
    try {
        CropPickerState& s = panel.Crop;
        if (!OnCropPage(view) || button != 1 || s.Scale <= 0) return;
        if (!InPicture(s, y)) {
            s.Dragging = false;
            return;
        }
        s.Dragging = true;
        s.Moved = false;
        s.AnchorX = vb::CLng(ClampX(s, x));
        s.AnchorY = vb::CLng(ClampY(y));
        PlaceFrame(panel, view, {s.FrameLeft, s.FrameTop, 0, 0});
    } catch (...) {
    }
}

// A pointer over the status bar leaves the frame as last drawn.
void CropMouseMove(InfoPanel& panel, MainWindowView& view, int button, float x, float y) {
    try {
        CropPickerState& s = panel.Crop;
        if (!OnCropPage(view) || button != 1 || !s.Dragging || s.Scale <= 0 || !InPicture(s, y)) return;
        s.Moved = true;
        PlaceFrame(panel, view, DraggedFrame(s, ClampX(s, x), ClampY(y)));
        view.Pump();
    } catch (...) {
    }
}

// Turns the drag into the four values. At scale 0.5 in a player 960 wide, an anchor at 100 and a
// release at 700 give left 200 and right 520, which leaves 1200 of 1920 source pixels.
void CropMouseUp(InfoPanel& panel, MainWindowView& view, int button, float x, float y) {
    try {
        CropPickerState& s = panel.Crop;
        if (!OnCropPage(view) || button != 1 || !s.Dragging || s.Scale <= 0 || !InPicture(s, y)) return;
        if (!s.Moved) {
            // A click is no drag: the values stay and the frame shows them again.
            PlaceFrame(panel, view, FrameOfCaptions(panel, view));
            return;
        }
        x = ClampX(s, x);
        y = ClampY(y);
        // The release point ends the drag as a last movement would.
        PlaceFrame(panel, view, DraggedFrame(s, x, y));
        // The drag may have gone left or up, so the far edges are the larger of anchor and
        // pointer.
        const float right = std::max(x, static_cast<float>(s.AnchorX));
        const float bottom = std::max(y, static_cast<float>(s.AnchorY));
        // Reads the frame that PlaceFrame has just stored, so the release point must be placed
        // first.
        SetCaption(panel, 0, SourcePixels(s.FrameLeft - s.PlayerLeft, s.Scale));
        SetCaption(panel, 1, SourcePixels(s.FrameTop - s.PlayerTop, s.Scale));
        SetCaption(panel, 2, SourcePixels(s.PlayerWidth - right, s.Scale));
        SetCaption(panel, 3,
                   SourcePixels(s.PlayerHeight - static_cast<float>(kCropStatusBarHeight) - bottom, s.Scale));
    } catch (...) {
    }
}

void CropSideChosen(InfoPanel& panel, MainWindowView& view, int index, const std::string& caption) {
    try {
        if (PageNumberOf(view.PanelTag()) == -1 || index < 0 || index > 3) return;
        const Side& side = kSides[static_cast<std::size_t>(index)];
        // Other pages use the same buttons with other tags; their choices stop here.
        if (vb::LCase(panel.Button(index).Tag) != side.word) return;
        panel.Button(index).Caption = caption;
        CropPickerState& s = panel.Crop;
        // Without a picture size there is no frame to follow the values.
        if (s.Scale <= 0) return;
        PanelFrame* frame = view.CropFrame();
        if (frame) frame->SetVisible(false);
        const std::int64_t n = side.horizontal ? view.EngineVideoWidth() : view.EngineVideoHeight();
        const std::int64_t x = ValueOfButton(panel, index), y = ValueOfButton(panel, side.opposite);
        // The two values of a dimension may not exceed it together. With a width of 1920 and 400
        // cut at the right, choosing 1600 at the left is cut back to 1520.
        if (n - y >= x) {
            PanelPlace f{s.FrameLeft, s.FrameTop, s.FrameWidth, s.FrameHeight};
            const float extent = static_cast<float>(n - y - x) * s.Scale;
            const float start = static_cast<float>(x) * s.Scale;
            // A left or top value moves the frame's start and its extent. A right or bottom value
            // changes the extent alone, since the start belongs to the opposite side.
            switch (index) {
                case 0: f.Left = s.PlayerLeft + start, f.Width = extent; break;
                case 1: f.Top = s.PlayerTop + start, f.Height = extent; break;
                case 2: f.Width = extent; break;
                default: f.Height = extent; break;
            }
            PlaceFrame(panel, view, f);
        } else {
            SetCaption(panel, index, n - y);
        }
        PageButtonModel& opposite = panel.Button(side.opposite);
        // The caption is read again because it may have been cut back above. The opposite list
        // then offers only what this side leaves: 1920 less 1520 ends it at 400.
        opposite.ComboBoxItems = CropValueList(n - ValueOfButton(panel, index));
        panel.SyncButton(side.opposite);
        if (PanelFrame* shown = view.CropFrame()) shown->SetVisible(true);
    } catch (...) {
    }
}

void StartCropPlayer(PanelPlayer& crop, const std::string& mainPlayerFile, double mainPlayerPosition) {
    // A position only makes sense within the same file; a different one plays from where it
    // stands.
    if (crop.Filename() == mainPlayerFile) crop.SetPosition(mainPlayerPosition);
    crop.Play();
}

}  // namespace vyx::panels::info
