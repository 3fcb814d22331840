// The main window's side of the preview player: its events move the Player
// menu, the crop frame, the zoom slider, the status bar and the taskbar
// button; the transport buttons and the Player and Image menus drive it.
#include <cmath>

#include "app/msgbox_ex.h"
#include "app/path_routines.h"
#include "app/media_file_types.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "app/time_routines.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/handlers/handler_steps.h"
#include "mainwindow/handlers/player_commands.h"
#include "platform/draw/update_lock.h"
#include "platform/runtime/vb.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"

namespace vyx::mainwindow {

// A transport button's index picks its command by position, so the table must keep the order of
// the buttons: 0 gives ToCutStart, 3 TogglePause, 7 Close. The range check guards the table read,
// and an index outside 0 to 7 becomes None, which RunCommand ignores. A new row needs the bound 8
// raised with it.
PlayerCommand TransportCommand(int index) {
    static constexpr PlayerCommand kRows[] = {
        PlayerCommand::ToCutStart,   PlayerCommand::StepBackSeconds,    PlayerCommand::FrameBack,
        PlayerCommand::TogglePause,  PlayerCommand::FrameForward,       PlayerCommand::StepForwardSeconds,
        PlayerCommand::ToCutEnd,     PlayerCommand::Close};
    return index >= 0 && index < 8 ? kRows[index] : PlayerCommand::None;
}

// Rows 0 to 8 of the Player menu in menu order. Row 2 holds None, as does every index outside the
// table, and mnuPlayer_Click takes None as the sign to look in its own switch; so 1 closes the
// file here, while 10 passes on to that switch.
PlayerCommand PlayerMenuCommand(int index) {
    static constexpr PlayerCommand kRows[] = {
        PlayerCommand::TogglePause, PlayerCommand::Close,        PlayerCommand::None,
        PlayerCommand::ToCutStart,  PlayerCommand::StepBackSeconds, PlayerCommand::FrameBack,
        PlayerCommand::FrameForward, PlayerCommand::StepForwardSeconds, PlayerCommand::ToCutEnd};
    return index >= 0 && index < 9 ? kRows[index] : PlayerCommand::None;
}

// One frame lasts the inverse of the rate: 25 gives 0.04 s. A rate below 1, such as 0, would
// divide by zero or step backwards, so it falls back to 0.03 s.
double FrameStepSeconds(std::int32_t r) { return r >= 1 ? 1.0 / r : 0.03; }

// Turns crop margins into a frame in the picture's own drawn units; PerW and PerH scale a margin
// to that size. With W 640, PerW 0.5, left 10 and right 20, the frame starts at 5 and is 640 - 5 -
// 10 = 625 wide. Margins larger than the picture give a width or height below zero, so the caller
// must test the result before drawing it.
CropFrame CropFrameFor(double top, double bottom, double left, double right, float W, float H, float PerW,
                       float PerH) {
    CropFrame f;
    f.left = vb::CLng(left * static_cast<double>(PerW));
    f.top = vb::CLng(top * static_cast<double>(PerH));
    // The already converted left is subtracted, not the raw margin, so that left plus width still
    // ends at the right margin after rounding. The height below does the same with top.
    f.width = vb::CLng(static_cast<double>(W) - f.left - static_cast<double>(PerW) * right);
    f.height = vb::CLng(static_cast<double>(H) - f.top - static_cast<double>(PerH) * bottom);
    return f;
}

}  // namespace vyx::mainwindow

namespace {
namespace ui = vyx::platform::ui;
namespace mw = vyx::mainwindow;
using mw::Guarded;
using mw::PlayerCommand;
using vyx::taskrun::RunSetting;

// Without a current system the answer is 15, the twips in a pixel at 96 dpi (1440 / 96), so
// callers can divide by it.
double TppX() {
    auto* s = ui::CurrentSystem();
    return s ? s->TwipsPerPixelX() : 15;
}
double TppY() {
    auto* s = ui::CurrentSystem();
    return s ? s->TwipsPerPixelY() : 15;
}

// Stores the text "0" under the four keys that ctlDSPlayer1_SizeWindows reads; once their sum is
// zero, that handler draws no frame. The keys here and there must stay the same.
void SaveCropZero() {
    for (const char* k : {"VideoCropTop", "VideoCropBottom", "VideoCropLeft", "VideoCropRight"}) mw::SaveValue(k, "0");
}

// Either kind of medium is enough. The answer decides whether a right click offers the Player menu
// and whether its bar toggles may show.
bool AcceptsMedia() {
    const auto& f = modMain::Program().VariantFeatures;
    return f.AcceptVideoFiles || f.AcceptAudioFiles;
}

// Seconds of a cut field's time text; 0 for an unreadable one.
double FieldSeconds(frmMain& f, int index) {
    auto* b = f.ctlButton5[index];
    // A missing field button also counts as 0, which RunCommand reads as "no cut point set".
    return b ? modMain::ParseTimeString(b->Caption(), true, ",") : 0.0;
}

// The one place where transport buttons and menu rows meet. It does no guarding of its own: both
// callers run it inside Guarded. A missing player makes each command a no-op.
void RunCommand(frmMain& f, PlayerCommand c) {
    vyx::controls::player::ctlDSPlayer* pl = f.ctlDSPlayer1.get();
    if (!pl) return;
    switch (c) {
        case PlayerCommand::ToCutStart: {
            const double t = FieldSeconds(f, 0);
            pl->SetPosition(t > 0 ? t : 0);
            break;
        }
        case PlayerCommand::ToCutEnd: {
            // An end point of 0 means none was set, so the jump goes to the end of the medium
            // instead; the start command falls back to 0 in the same way.
            const double t = FieldSeconds(f, 1);
            pl->SetPosition(t > 0 ? t : pl->Duration());
            break;
        }
        case PlayerCommand::StepBackSeconds: pl->SetPosition(pl->Position() - pl->TimeJumpValue()); break;
        case PlayerCommand::StepForwardSeconds: pl->SetPosition(pl->Position() + pl->TimeJumpValue()); break;
        case PlayerCommand::FrameBack:
            // The step is worked out at each press from the open medium's rate: at 25 frames a
            // second, position 10 becomes 9.96, and 10.04 going forward.
            pl->SetPosition(pl->Position() - mw::FrameStepSeconds(pl->MediaFrameRate()));
            break;
        case PlayerCommand::FrameForward:
            pl->SetPosition(pl->Position() + mw::FrameStepSeconds(pl->MediaFrameRate()));
            break;
        case PlayerCommand::TogglePause: pl->SetPause(!pl->Pause()); break;
        case PlayerCommand::Close: pl->CloseFile(); break;
        case PlayerCommand::None: break;
    }
}

// Lets callers name menu rows by fixed numbers even when the menu is shorter: a row outside the
// vector gives null instead of an invalid read.
ui::MenuItem* Item(const std::vector<ui::MenuItem*>& items, int i) {
    return i >= 0 && i < static_cast<int>(items.size()) ? items[i] : nullptr;
}
// A row that does not exist counts as hidden.
bool Shown(const std::vector<ui::MenuItem*>& items, int i) {
    ui::MenuItem* it = Item(items, i);
    return it && it->visible;
}
// Both ends are included: 0 to 8 tests nine rows.
bool AnyShown(const std::vector<ui::MenuItem*>& items, int from, int to) {
    for (int i = from; i <= to; ++i)
        if (Shown(items, i)) return true;
    return false;
}

// Pops a menu up at the pointer; the chosen item's Click runs the command.
void PopupAtPointer(const ui::MenuPtr& menu, ui::Hwnd owner) {
    auto* sys = ui::CurrentSystem();
    if (!menu || !sys) return;
    const ui::Point p = sys->CursorPos();
    ui::TrackPopupMenu(menu, ui::TPM_LEFTALIGN | ui::TPM_RIGHTBUTTON | ui::TPM_RETURNCMD, p.x, p.y, owner);
}

}  // namespace

// The player is fetched after the pump, since handlers run by it may change the player or its
// status; a pointer or status read earlier could be stale.
void frmMain::ctlButton3_Click(int Index) {
    Pump();
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    if (!pl) return;
    const std::int32_t status = pl->Status();
    // Status 0 stands for no open file elsewhere in these handlers; here just 1 and 2 let a
    // transport command through, and the click is dropped otherwise.
    if (status != 1 && status != 2) return;
    Guarded([&] { RunCommand(*this, mw::TransportCommand(Index)); });
}

void frmMain::mnuPlayer_Click(int Index) {
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    modMain::ProgramState& p = modMain::Program();
    // A reference into the shared program state, so flipping an entry below changes what
    // UpdatePlayerButtons and the side list's steps read later.
    auto& bars = p.VariantFeatures.PlayerFeatures;
    const PlayerCommand c = mw::PlayerMenuCommand(Index);
    // Table commands are run and finished here. Rows without one, such as 10 and up, reach the
    // switch, where a number with no case does nothing.
    if (c != PlayerCommand::None) {
        Guarded([&] { RunCommand(*this, c); });
        return;
    }
    switch (Index) {
        case 10: ctlButton2_Click(0); break;
        case 11: ctlButton2_Click(2); break;
        case 12:
            // Both cut fields get the text of time zero, which FieldSeconds reads back as 0: the
            // jump to the cut start then goes to 0 and the jump to the cut end to the full
            // duration.
            for (int i : {0, 1})
                Guarded([&] {
                    if (ctlButton5[i]) ctlButton5[i]->SetCaption(modMain::FormatTimeString(0, true, ","));
                });
            break;
        case 14:
            Guarded(SaveCropZero);
            Guarded([&] {
                if (pl) pl->CorrectAspect();
            });
            break;
        case 16:
            Guarded([&] {
                if (pl) pl->SetStatusBarCurrentMode(2);
            });
            break;
        case 17:
            Guarded([&] {
                if (pl) pl->SetStatusBarCurrentMode(3);
            });
            break;
        case 19:
            // The setting is kept as "是" (yes) or "否" (no) and counts as yes when absent, so the
            // first toggle stores "否". It is saved before the resize, which thus runs with the new
            // value in place.
            Guarded([&] { mw::SaveValue("PlayerProgressBar", RunSetting("PlayerProgressBar", "是") == "是" ? "否" : "是"); });
            Guarded([&] { ctlDSPlayer1_Resize(); });
            break;
        case 20:
            bars[0] = !bars[0];
            Guarded([&] { ArrangeControls(true); });
            break;
        case 21:
            bars[1] = !bars[1];
            Guarded([&] { ArrangeControls(true); });
            break;
        case 23: {
            // One switch for two flags and one stored setting: if any of the three bars is shown,
            // all are hidden, and they come back together when none is. With bars[0] off, bars[1]
            // on and the progress bar off, anyShown is true and all three end up off.
            const bool anyShown = bars[0] || bars[1] || RunSetting("PlayerProgressBar", "是") == "是";
            bars[0] = bars[1] = !anyShown;
            Guarded([&] { mw::SaveValue("PlayerProgressBar", anyShown ? "否" : "是"); });
            Guarded([&] { ctlDSPlayer1_Resize(); });
            Guarded([&] { ArrangeControls(true); });
            break;
        }
        case 25:
            Guarded([&] {
                if (!pl) return;
                pl->SetTransparentStatusBar(!pl->TransparentStatusBar());
                // The caption names what the next click will do, not the present state: once the
                // bar is transparent, it offers "不透明" (opaque). It is read back from the player
                // after the change.
                if (ui::MenuItem* it = Item(Menus.mnuPlayer, 25))
                    it->caption = pl->TransparentStatusBar() ? "播放进度栏 不透明" : "播放进度栏 透明";
            });
            break;
        case 27: ShowPanelPage(1); break;
        default: break;
    }
}

void frmMain::mnuImageView_Click(int Index) {
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    if (!pl) return;
    // Steps follow the player's height, so they feel alike at any size: at a height of 400 the
    // slider moves by 20 and the picture's offset by 50.
    const double h = pl->Height();
    Guarded([&] {
        switch (Index) {
            case 0:
                if (ctlSlider1) ctlSlider1->SetValue(ctlSlider1->Value() - h * 0.05);
                break;
            case 1:
                if (ctlSlider1) ctlSlider1->SetValue(ctlSlider1->Value() + h * 0.05);
                break;
            case 3: pl->SetDefaultImageOffsetY(static_cast<float>(pl->DefaultImageOffsetY() - h * 0.125)); break;
            case 4: pl->SetDefaultImageOffsetY(static_cast<float>(pl->DefaultImageOffsetY() + h * 0.125)); break;
            // The picture's own name is handed back to the player as a separate string, so the
            // argument does not depend on the value being set.
            case 6: pl->SetDefaultImage(std::string(pl->DefaultImage())); break;
            default: break;
        }
    });
}

// Runs when a medium opens or closes and brings the menu and buttons in line. The state is read
// after the pump, so that events handled there are already counted. Each group is its own Guarded
// step, and the menu bar is refreshed last, after the visibility flags are final.
void frmMain::UpdatePlayerButtons() {
    Pump();
    modMain::ProgramState& p = modMain::Program();
    const auto& f = p.VariantFeatures;
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    // True implies a player exists; the uses of pl below rely on this through the && before them.
    const bool open = pl && pl->Status() != 0;
    Guarded([&] {
        using namespace modMain;
        // The variants that have the menu at position 1 of the bar. A variant missing from this
        // list hides the whole menu, whatever its rows say.
        static constexpr std::int32_t kWithMenu[] = {SegmentVariant, MainVariant,    HandsetVariant,
                                                     TailoredVariant, AudioOnlyVariant, RealMediaVariant,
                                                     KaraokeVariant, CompactVariant, TrimVariant};
        bool shown = false;
        for (std::int32_t v : kWithMenu) shown |= v == p.ProductVariant;
        if (Menus.bar.size() > 1 && Menus.bar[1]) Menus.bar[1]->visible = shown;
    });
    Guarded([&] {
        if (Button* crop = ctlButton1[6]) {
            const std::int32_t i = ctlListbox2 ? ctlListbox2->ListIndex() : -1;
            const std::string selected = i >= 0 ? ctlListbox2->PathFromIndex(i) : std::string();
            // Either the selected task or the open medium may be the video, so a playing video
            // still counts while an audio task is selected.
            const bool video = modMain::MatchesFileFilter(selected, modMain::VideoFileTypes) ||
                               (open && modMain::MatchesFileFilter(pl->Filename(), modMain::VideoFileTypes));
            // Outside the tailored mode a selection is also required: with index -1 the button
            // stays off even while a video plays.
            crop->SetEnabled((f.TailoredBuildMode || i >= 0) && video);
        }
    });
    Guarded([&] {
        if (Button* segment = ctlButton1[9]) segment->SetEnabled(open);
    });
    std::vector<ui::MenuItem*>& m = Menus.mnuPlayer;
    // Rows missing from the menu are passed over, so one set of numbers can serve menus of
    // different lengths.
    auto set = [&](int i, bool v) {
        if (ui::MenuItem* it = Item(m, i)) it->visible = v;
    };
    // Both sizes must be non-zero for a picture and both zero for audio only; a medium with just
    // one of them zero is neither, and gets neither group of rows.
    const bool hasPicture = open && pl->MediaWidth() != 0 && pl->MediaHeight() != 0;
    const bool audioOnly = open && pl->MediaWidth() == 0 && pl->MediaHeight() == 0;
    // Rows 10 to 12 work on the cut fields, so they follow the same flag that row 21 toggles, and
    // need player style 2.
    const bool cutRow = open && p.PlayerStyle == 2 && f.PlayerFeatures[1];
    const bool fullToggles = open && p.PlayerStyle == 2 && AcceptsMedia();
    // The order inside matters: rows 9, 18, 22 and 26 take their visibility from rows around them,
    // so they must be set after those. Row 9 shows when something is visible on both sides: with
    // the cut rows hidden it is hidden too. Row 22 follows 23, and 26 looks at everything from 0
    // to 25, so it comes last.
    Guarded([&] {
        for (int i = 0; i <= 8; ++i) set(i, open);
        for (int i = 10; i <= 12; ++i) set(i, cutRow);
        set(9, open && AnyShown(m, 0, 8) && AnyShown(m, 10, 12));
        set(13, hasPicture);
        set(14, hasPicture);
        set(15, open);
        set(16, open);
        set(17, open);
        set(19, open);
        set(20, fullToggles);
        set(21, fullToggles);
        set(18, open && AnyShown(m, 0, 17) && AnyShown(m, 19, 21));
        set(23, fullToggles);
        set(22, open && Shown(m, 23));
        set(24, audioOnly && p.PlayerStyle >= 1 && f.AcceptAudioFiles);
        set(25, audioOnly && p.PlayerStyle >= 1 && f.AcceptAudioFiles);
        set(26, AnyShown(m, 0, 25));
    });
    Guarded([&] { MenuBar.Refresh(); });
}

void frmMain::ctlDSPlayer1_Opened() {
    UpdatePlayerButtons();
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    if (!pl) return;
    const std::int32_t i = ctlListbox2 ? ctlListbox2->ListIndex() : -1;
    const std::string selected = i >= 0 ? ctlListbox2->PathFromIndex(i) : std::string();
    if (!modMain::MatchesFileFilter(selected, modMain::ImageFileTypes)) {
        // The setting is read at each opening, so a change made in the meantime counts from the
        // next medium on. "重复" means repeat; any other value plays once.
        Guarded([&] { pl->SetRepeat(RunSetting("PlayerRepeat", "单次") == "重复"); });
    } else {
        Guarded([&] {
            if (ctlButton6[0])
                ctlButton6[0]->SetCaption("  " + pl->DefaultImageFileInfo() + ", " + "按下 F3 在网络搜索同名资源");
        });
    }
}

void frmMain::ctlDSPlayer1_Closed() { UpdatePlayerButtons(); }

void frmMain::ctlDSPlayer1_PlayStatus(double Position, double Duration, std::int32_t Status) {
    Guarded([&] {
        // While the engine is converting, the taskbar button is left alone. This return leaves
        // just the lambda: the steps below for a stopped player still run.
        if (FFmpegX1 && FFmpegX1->Processing()) return;
        if (!cTaskBar) return;
        if (Status != 0) {
            cTaskBar->SetProgressState(hWnd(), 2);
            cTaskBar->SetProgressValue(hWnd(), vyx::vb::CLng(Position), vyx::vb::CLng(Duration));
        } else {
            cTaskBar->SetProgressState(hWnd(), 0);
        }
    });
    // The rest is clean-up after playing stops; a running medium ends here.
    if (Status != 0) return;
    Guarded([&] {
        if (ctlCustomFrame1) ctlCustomFrame1->SetVisible(false);
    });
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    // The player is put back to its normal place when its left edge is at 0; at any other position
    // it is left as it stands.
    if (!pl || pl->Left() != 0) return;
    // Windows lets one window at a time be locked against drawing, so the result is kept: it tells
    // whether this call got the lock and therefore has to give it back.
    const bool locked = vyx::platform::draw::LockWindowUpdate(hWnd());
    // The player's own redrawing is off while it is moved, bordered and arranged, and comes on
    // again as the last step before the unlock.
    Guarded([&] { pl->SetRefresh(false); });
    Guarded([&] {
        // The place is given in twips: at 15 twips to a pixel, 225 and 975 become 15 and 65
        // pixels.
        pl->Move(static_cast<float>(225 / TppX()), static_cast<float>(975 / TppY()), PlayerWidth, PlayerHeight);
    });
    Guarded([&] { pl->SetShowBorder(true); });
    Guarded([&] { ArrangeControls(false); });
    Guarded([&] { pl->SetRefresh(true); });
    // Unlocks if the lock was gained here and this window still holds it. Otherwise the call with
    // 0 would release a lock that another window took in the meantime.
    if (locked && vyx::platform::draw::LockedWindow() == static_cast<vyx::platform::draw::WindowId>(hWnd()))
        vyx::platform::draw::LockWindowUpdate(0);
}

void frmMain::ctlDSPlayer1_SizeWindows(float X, float Y, float W, float H, float PerW, float PerH) {
    vyx::controls::ctlCustomFrame* frame = ctlCustomFrame1.get();
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    if (!frame || !pl) return;
    // Hidden before any test, so each early return below leaves no frame from an earlier size on
    // the picture.
    Guarded([&] { frame->SetVisible(false); });
    // Written as a negated test so that a size that is not a number is refused as well as zero and
    // below.
    if (!(W > 0) || !(H > 0)) return;
    // Settings are text; Val takes the number at the front and gives 0 for text without one.
    auto crop = [](const char* key) { return vyx::vb::Val(RunSetting(key, "0")); };
    const double top = crop("VideoCropTop"), bottom = crop("VideoCropBottom"), left = crop("VideoCropLeft"),
                 right = crop("VideoCropRight");
    if (!(top + bottom + left + right > 0)) return;
    const mw::CropFrame c = mw::CropFrameFor(top, bottom, left, right, W, H, PerW, PerH);
    // Moves and colours the frame before showing it, so it does not appear at its old place first.
    auto place = [&](double x, double y, double w, double h, std::int32_t colour) {
        Guarded([&] {
            frame->Move(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
            frame->SetFrameColor(colour);
            frame->SetVisible(true);
        });
    };
    if (c.fits()) {
        // Three offsets add up: the player in the window, the picture in the player, the crop in
        // the picture. For 10, 20 and 5 the frame's left edge is at 35.
        place(pl->Left() + X + c.left, pl->Top() + Y + c.top, c.width, c.height, 8421504);
        return;
    }
    Pump();
    // "No" is the default button, so a hasty Enter keeps the stored crop values. After "yes" they
    // are zeroed and the frame stays hidden; after "no" the frame surrounds the whole picture in a
    // second colour.
    const std::int32_t answer = mw::Ask(
        "已设置的画面裁剪参数并不合适该视频，是否需要将画面裁剪参数清除?",
        ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2);
    if (answer == ui::IDYES) {
        Guarded(SaveCropZero);
        return;
    }
    if (!ctlCustomFrame1 || !ctlDSPlayer1) return;  // the window went meanwhile
    place(pl->Left() + X, pl->Top() + Y, W, H, 255);
}

void frmMain::ctlDSPlayer1_ProgressChange(std::int32_t, std::int32_t Value, std::int32_t Max) {
    if (Value <= 0) return;
    Button* bar = ctlButton6[0];
    if (!bar || Max == 0) return;  // no percentage without a maximum
    Guarded([&] {
        bar->SetRefresh(false);
        bar->SetMax(Max);
        bar->SetValue(Value);
        // The cast makes the division a floating one; between integers, 50 of 200 would give 0
        // instead of 25 percent.
        bar->SetCaption("  正在创建预览: " +
                        vyx::vb::Format(static_cast<double>(Value) / Max * 100, "#0") + "%");
    });
    Guarded([&] { bar->SetRefresh(true); });
}

void frmMain::ctlDSPlayer1_DefaultImageChanged(const std::string& Filename) {
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    vyx::controls::ctlSlider* s = ctlSlider1.get();
    if (!pl || !s) return;
    const int style = modMain::Program().PlayerStyle;
    const bool shown = !Filename.empty();
    // Lines the slider up with the player's top edge; the slide that follows changes just its left
    // position and keeps this top.
    Guarded([&] { s->Move(s->Left(), pl->Top(), s->Width(), s->Height()); });
    // One pixel a step, each followed by a pump and 5 ms of the host's clock.
    auto slide = [&](double a, double b) {
        // Both ends are included and the loop leaves on reaching the target, so equal ends still
        // make one move. A distance of 40 takes 41 moves, about 205 ms.
        const int from = vyx::vb::CLng(a), to = vyx::vb::CLng(b);
        const int step = to >= from ? 1 : -1;
        for (int x = from;; x += step) {
            // Other handlers run during the wait of the step before and may take the slider away,
            // so it is looked for before each move.
            if (!ctlSlider1) return;
            Guarded([&] { s->Move(static_cast<float>(x), s->Top(), s->Width(), s->Height()); });
            if (auto* sys = ui::CurrentSystem()) sys->RunFor(5);
            if (x == to) break;
        }
    };
    const double pl_right = static_cast<double>(pl->Left()) + pl->Width();
    const double sw = s->Width();
    auto start = [&](double x) { Guarded([&] { s->Move(static_cast<float>(x), s->Top(), s->Width(), s->Height()); }); };
    if (style == 1) {
        // In style 1 the slider moves across the player's right edge, outwards when a picture
        // appears and back when it goes. With the edge at 500 and a width of 40, it runs from 460
        // to 500.
        const double a = shown ? pl_right - sw : pl_right, b = shown ? pl_right : pl_right - sw;
        start(a);
        slide(a, b);
    } else if (style == 2) {
        // Style 2 uses the left edge and travels twice the width: with the player at 100 and a
        // width of 40, showing runs from 140 to 60 and hiding from 60 to 140.
        const double a = shown ? pl->Left() + sw : pl->Left() - sw, b = shown ? pl->Left() - sw : pl->Left() + sw;
        start(a);
        slide(a, b);
    }
    if (!ctlSlider1) return;
    // Decided after the slide. A style of 0 or less hides the slider even when there is a picture.
    Guarded([&] { s->SetVisible(shown && style > 0); });
}

void frmMain::ctlDSPlayer1_ImageZoomChange() {
    if (!ctlSlider1 || !ctlDSPlayer1) return;
    // Setting the slider can raise ctlSlider1_ValueChanged; the flag makes that handler return, so
    // the value is not sent back to the player it came from. The player holds a factor and the
    // slider a percentage: 0.95 becomes 95.
    bZoomSliderSync = true;
    Guarded([&] { ctlSlider1->SetValue(static_cast<double>(ctlDSPlayer1->DefaultImageZoom()) * 100); });
    bZoomSliderSync = false;
}

void frmMain::ctlSlider1_ValueChanged() {
    // A change made under the flag came from the player itself; other changes are divided by 100
    // and passed on as the zoom factor.
    if (bZoomSliderSync || !ctlSlider1 || !ctlDSPlayer1) return;
    Guarded([&] { ctlDSPlayer1->SetDefaultImageZoom(static_cast<float>(ctlSlider1->Value() / 100)); });
}

void frmMain::ctlDSPlayer1_MouseUp(int Button, int, float, float) {
    if (Button != 2 || !ctlDSPlayer1) return;
    // A shown picture takes precedence: its menu opens even where the Player menu would be allowed
    // too. A variant that takes no media gets no menu without a picture.
    if (!ctlDSPlayer1->DefaultImage().empty()) {
        PopupAtPointer(Menus.mnuImageViewBase, hWnd());
    } else if (AcceptsMedia()) {
        PopupAtPointer(Menus.mnuPlayerBase, hWnd());
    }
}
