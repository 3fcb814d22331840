/*
 * Runs two panel players next to each other and keeps them in step. ComparePage styles and places
 * players 2 and 3; from then on the page lives in four event handlers. Each handler first checks
 * that the panel still shows page 15 and fetches its players by number instead of keeping
 * pointers, because a dialog or an open can let the page change. Click and drop both end in
 * StepIn, while CompareOpened and ComparePlayStatus copy positions from one player to the other.
 */
#include "panels/info/compare_page.h"

#include "app/catalogue/ui_text.h"
#include "app/colour_routines.h"
#include "app/media_file_types.h"
#include "app/path_routines.h"
#include "panels/info/panel_drawings.h"
#include "panels/settings/settings_dialogs.h"
#include "platform/runtime/vb.h"
#include "platform/system/user_folders.h"
#include "platform/ui/desktop_services.h"

namespace vyx::panels::info {
namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;
namespace dialogs = modCore::dialogs;

constexpr int kComparePage = 15;

bool OnComparePage(MainWindowView& view) { return PageNumberOf(view.PanelTag()) == kComparePage; }

// Doubles as the number check: anything but 2 or 3 gives null, and the handlers stop on null.
PanelPlayer* Other(MainWindowView& view, int number) {
    if (number != 2 && number != 3) return nullptr;
    return view.PanelPlayerControl(number == 2 ? 3 : 2);
}

// A player that now holds a file joins the other one: at its position when
// it plays, else paused; its folder is the next dialog's start.
void StepIn(MainWindowView& view, int number, PanelPlayer& player) {
    PanelPlayer* other = Other(view, number);
    if (other && other->Status() == 1) player.SetPosition(other->Position());
    else player.SetPause(true);
    // An empty name leaves the remembered folder as it was. CompareClick reads the same key for
    // its next dialog.
    const std::string file = player.Filename();
    if (!file.empty()) dialogs::Store("LastOpenFileFolder", modMain::GetPathPart(file, "/", 0));
}

// Turns the one filter string into the pattern list the dialog takes: "*.avi; *.mkv" gives two
// patterns. Empty pieces, as after a trailing separator, are dropped.
std::vector<std::string> VideoPatterns() {
    std::vector<std::string> out;
    for (const std::string& p : vb::Split(modMain::VideoFileTypes, "; "))
        if (!p.empty()) out.push_back(p);
    return out;
}

}  // namespace

// The crop page starts from this look too and then overrides caption, border, aspect and status
// bar height, so a change here shows on both pages.
PanelPlayerLook PanelPlayerLookOf(std::int32_t ts, const modMain::ThemeColorSet& colors, bool effects, bool dwmAbove6,
                                  const std::string& font) {
    PanelPlayerLook look;
    look.FontName = font;
    look.FontSize = 16;
    look.OLEDropMode = 1;
    look.ModeStyle = 3;
    look.ShowEffect = effects;
    look.MoveParent = !dwmAbove6;
    look.DefaultImageBackStyle = 1;
    look.Repeat = true;
    look.SetTagEnabled = false;
    look.StatusBarSubtitleSupported = false;
    look.AllowChangeStatusBarMode = false;
    look.UseGDIPlus = false;
    look.Style = ts;
    const ListLook list = LeftListLook(ts, colors);
    look.BackColor = list.BackColor;
    look.BarColor = modMain::AdjustBrightness(list.BackColor, -0.075f);
    look.BorderColor = modMain::AdjustBrightness(colors.ThemeBackColor, -0.1f);
    look.ForeColor = list.ForeColor;
    look.Transparent = 0;
    look.TransparentBack = false;
    return look;
}

// 68 is 30 + 8 + 30 and 140 is 30 + 8 + 102. Side by side at width 868, each player is 400 wide:
// 30 to 430 and 438 to 838. Stacked at height 640, each is 250 high: 30 to 280 and 288 to 538. A
// window below these sums gives negative sizes, which DsPanelPlayer::Move raises to one pixel.
CompareLayout CompareLayoutOf(int width, int height, bool stacked) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (stacked) {
        const float ph = (h - 140) / 2;
        return {{30, 30, w - 60, ph}, {30, ph + 38, w - 60, ph}};
    }
    const float pw = (w - 68) / 2;
    return {{30, 30, pw, h - 132}, {pw + 38, 30, pw, h - 132}};
}

void ComparePage(InfoPanel& panel, MainWindowView& view) {
    const modMain::ProgramState& p = modMain::Program();
    // The setting is compared as the interface's own word for yes; with nothing stored the players
    // stand side by side.
    const bool stacked = dialogs::Stored("CompareWindowVerticalLayout", UiText(UiTextId::No)) == UiText(UiTextId::Yes);
    const CompareLayout layout = CompareLayoutOf(view.ClientWidth(), view.ClientHeight(), stacked);
    const PreviewPlayerSettings* main = view.Player(1);
    PanelPlayerLook look = PanelPlayerLookOf(p.ThemeStyle, p.ThemeColors, p.ShowSystemEffect, p.HasDwmAbove6,
                                             main ? main->FontName() : p.UiFontName);
    look.Caption = UiText(UiTextId::ClickOrDropVideo);
    look.ShowBorder = !(p.ThemeStyle == 25 || p.ThemeStyle == 26 || p.ThemeStyle == 27);
    look.AspectFromMainPlayer = true;
    look.StatusBarHeight = 28;
    // Either control may be absent; the other is still set up.
    for (int n : {2, 3})
        if (PanelPlayer* player = view.PanelPlayerControl(n)) {
            player->Move(n == 2 ? layout.First : layout.Second);
            player->ApplyLook(look);
            player->SetVisible(true);
            player->SetRefresh(true);
        }
    panel.SetButton(0, UiText(UiTextId::Ok), "cancel");
    panel.SetButtonCount(1);
    // 210 less the width of 180 leaves a 30 pixel margin at the right, in line with the players.
    panel.MoveButton(0, view.ClientWidth() - 210, view.ClientHeight() + 25, 180, 25);
}

void CompareClick(MainWindowView& view, int number) {
    try {
        if (!OnComparePage(view) || !Other(view, number)) return;
        PanelPlayer* player = view.PanelPlayerControl(number);
        // Status 0 is a player without a file. A click on a loaded player must not bring up the
        // dialog.
        if (!player || player->Status() != 0) return;
        platform::ui::FileDialogRequest r;
        r.owner = static_cast<platform::ui::Hwnd>(view.WindowHandle());
        r.filters = {{std::string(modMain::VideoFileTypes), VideoPatterns()}};
        r.defaultExtension = "avi";
        std::string start = dialogs::Stored("LastOpenFileFolder", "");
        r.initialFolder = start.empty() ? platform::system::HomeFolder() : start;
        const auto answer = platform::ui::ShowOpenDialog(r);
        if (!answer || answer->files.empty() || answer->files.front().empty()) return;
        // The dialog ran the message loop: the page may have gone meanwhile.
        player = OnComparePage(view) ? view.PanelPlayerControl(number) : nullptr;
        // A failed open leaves before StepIn, so neither the position nor the remembered folder
        // changes.
        if (!player || !player->OpenFile(answer->files.front())) return;
        // The open raised events: look the player up again.
        if (PanelPlayer* opened = view.PanelPlayerControl(number)) StepIn(view, number, *opened);
    } catch (...) {
    }
}

// Takes only the first dropped file, and only if it matches the video types. Unlike a click, a
// drop has no status check, so it also opens into a player that already holds a file.
void CompareDrop(MainWindowView& view, int number, const std::vector<std::string>& files) {
    try {
        if (!OnComparePage(view) || !Other(view, number) || files.empty()) return;
        const std::string first = files.front();
        if (!modMain::MatchesFileFilter(first, modMain::VideoFileTypes)) return;
        PanelPlayer* player = view.PanelPlayerControl(number);
        if (!player || !player->OpenFile(first)) return;
        if (PanelPlayer* opened = view.PanelPlayerControl(number)) StepIn(view, number, *opened);
    } catch (...) {
    }
}

void CompareOpened(MainWindowView& view, int number) {
    try {
        if (!OnComparePage(view)) return;
        PanelPlayer* other = Other(view, number);
        PanelPlayer* player = view.PanelPlayerControl(number);
        // Covers the case StepIn leaves out: it copies the position only from a player with status
        // 1, so one with status 2 hands its position over here.
        if (other && player && other->Status() == 2) player->SetPosition(other->Position());
    } catch (...) {
    }
}

void ComparePlayStatus(MainWindowView& view, int number, double position) {
    try {
        if (!OnComparePage(view)) return;
        PanelPlayer* other = Other(view, number);
        // Only a paused player is moved. With player 2 running at 12.5 and player 3 paused, player
        // 3 goes to 12.5; two running players do not seek each other through here.
        if (other && other->Pause()) other->SetPosition(position);
    } catch (...) {
    }
}

}  // namespace vyx::panels::info
