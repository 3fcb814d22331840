/*
 * Translates calls from the information panel and the settings pages into calls on the form's
 * controls, menus and engines, and carries control events the other way. The constructor wires
 * this up in order: the page buttons and the blur go to the drawing surface, then come the panel
 * and the global pointer to it, the copy progress, the players, the crop frame and the event
 * handlers. From then on a page's request enters through a method here and ends at a form control
 * or at surface_, while a click or value change travels through ConnectEvents to a page handler.
 * Controls, engines and the window system can be null, so they are tested before use. The view
 * keeps a plain reference to the form, which must outlive it.
 */
#include "mainwindow/panel/main_window_panel_view.h"

#include <algorithm>
#include <cmath>

#include "app/diagnostics_log.h"
#include "app/file_copy_progress.h"
#include "app/file_routines.h"
#include "app/program_state.h"
#include "app/tool_locator.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/handlers/handler_steps.h"
#include "panels/info/crop_page.h"
#include "panels/info/finished_files_page.h"
#include "panels/info/info_pages.h"
#include "panels/info/page_commands.h"
#include "panels/info/settings_page.h"
#include "panels/settings/settings_edits.h"
#include "panels/settings/user_profiles.h"
#include "platform/draw/update_lock.h"
#include "platform/runtime/vb.h"
#include "platform/ui/surface_dc.h"

namespace vyx::mainwindow {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace info = panels::info;
using controls::player::ctlDSPlayer;

namespace {

// Looked up anew on each call rather than stored. The result can be null, so callers test it and
// then do nothing or return a fallback value.
ui::WindowSystem* Sys() { return ui::CurrentSystem(); }


}  // namespace

// ---- one preview player's settings

#define VYX_PREVIEW_SETTING(type, name, none)                                        \
    type PlayerSettingsAdapter::name() const { return p_ ? p_->name() : none; } \
    void PlayerSettingsAdapter::Set##name(type v) {                              \
        if (p_) p_->Set##name(v);                                                \
    }
#include "panels/preview_player_settings.inc"
#undef VYX_PREVIEW_SETTING
std::string PlayerSettingsAdapter::FontName() const { return p_ ? p_->Font().Name : std::string(); }
// Reads the whole font, changes the name and writes it back, so the size and the other attributes
// stay as they were.
void PlayerSettingsAdapter::SetFontName(const std::string& v) {
    if (!p_) return;
    auto f = p_->Font();
    f.Name = v;
    p_->SetFont(f);
}
void PlayerSettingsAdapter::SetRefresh(bool v) {
    if (p_) p_->SetRefresh(v);
}
void PlayerSettingsAdapter::CorrectAspect() {
    if (p_) p_->CorrectAspect();
}

// ---- helpers of the view

class MainWindowPanelView::Codecs : public modMain::CoreCodecSource {
public:
    // Holds the form, not the engine: FFmpegX1 is looked up on each call, so an engine created or
    // replaced after this object is still found. Without an engine each answer is an empty string.
    explicit Codecs(frmMain& f) : f_(f) {}
    std::string CoreVideoCodec() const override { return f_.FFmpegX1 ? f_.FFmpegX1->CoreVideoCodec() : ""; }
    std::string CoreAudioCodec() const override { return f_.FFmpegX1 ? f_.FFmpegX1->CoreAudioCodec() : ""; }
    std::string CoreSubtitleCodec() const override { return f_.FFmpegX1 ? f_.FFmpegX1->CoreSubtitleCodec() : ""; }
    std::string CoreFormats() const override { return f_.FFmpegX1 ? f_.FFmpegX1->CoreFormats() : ""; }

private:
    frmMain& f_;
};

// The status bar's progress fill, where a copy draws while no finished-file
// list is shown.
class MainWindowPanelView::StatusBarProgress : public modCopy::CopyProgressButton {
public:
    // Fetches the status bar button on each call instead of keeping its pointer; while the button
    // is absent, progress calls have no effect.
    explicit StatusBarProgress(frmMain& f) : f_(f) {}
    void SetRefresh(bool v) override {
        if (auto* b = f_.ctlButton6[0]) b->SetRefresh(v);
    }
    void SetValue(double v) override {
        if (auto* b = f_.ctlButton6[0]) b->SetValue(v);
    }
    void SetMin(double v) override {
        if (auto* b = f_.ctlButton6[0]) b->SetMin(v);
    }
    void SetMax(double v) override {
        if (auto* b = f_.ctlButton6[0]) b->SetMax(v);
    }

private:
    frmMain& f_;
};

// The three adapters take the player pointers as they are now and don't look them up again, so the
// form must have created its players before it builds this view. A player missing here leaves a
// neutral adapter in its slot.
MainWindowPanelView::MainWindowPanelView(frmMain& form)
    : f_(form),
      codecs_(std::make_unique<Codecs>(form)),
      statusProgress_(std::make_unique<StatusBarProgress>(form)),
      players_{PlayerSettingsAdapter(form.ctlDSPlayer1.get()), PlayerSettingsAdapter(form.ctlDSPlayer2.get()),
               PlayerSettingsAdapter(form.ctlDSPlayer3.get())} {
    // Entries can be null where the form has no such button; the array still keeps each button at
    // its own index.
    std::array<controls::ctlButton*, 6> buttons{};
    for (int i = 0; i < 6; ++i) buttons[static_cast<std::size_t>(i)] = f_.ctlButton10[i];
    if (f_.picInfo) {
        // The panel's top as it stands at construction, rounded to a whole number, is handed to
        // the surface once.
        const int top = static_cast<int>(std::lround(f_.picInfo->Top()));
        surface_.Attach(f_, *f_.picInfo, buttons, top);
    }
    // The background's blur is the main player's.
    surface_.Blur = [this](const ui::Surface& snapshot, draw::DeviceContext& out, int radiusX, int radiusY) {
        // Without the main player the output is left untouched. The player is fetched when the
        // blur runs, not when the callback is set.
        ctlDSPlayer* player = f_.ctlDSPlayer1.get();
        if (!player) return;
        // The snapshot comes in as const while the device context needs a surface it may write to,
        // so a copy is used. The copy must live until ImageBlur returns, because the context and
        // the picture are made from it.
        ui::Surface copy = snapshot;
        ui::SurfaceDC source;
        draw::DeviceContext* dc = source.For(&copy);
        if (!dc) return;
        const controls::player::PictureValue picture = player->hDCToPicture(dc, 0, 0, copy.Width(), copy.Height());
        std::int32_t rx = radiusX, ry = radiusY;
        player->ImageBlur(picture, &out, rx, ry);
    };
    // The panel has to exist before the lines below, which hand out its address or a reference to
    // it. The panel in turn calls back into this view, so neither can be used without the other.
    panel_ = std::make_unique<info::InfoPanel>(*this);
    info::RegisterBuiltInPages();
    // A plain pointer without ownership. The destructor takes it back before panel_ is destroyed.
    info::SetCurrentInfoPanel(panel_.get());
    // Copy progress is drawn on page button 4 only when both it and the panel exist. Otherwise
    // copyProgress_ stays null and the copy environment isn't touched, which the destructor relies
    // on.
    if (f_.picInfo && f_.ctlButton10[4]) {
        copyProgress_ = std::make_unique<info::PanelCopyProgress>(surface_, *statusProgress_);
        modCopy::CopyEnvironment environment;
        environment.view = copyProgress_.get();
        modCopy::SetCopyEnvironment(environment);
    }
    for (int n : {2, 3})
        if (ctlDSPlayer* player = PanelPlayer(n)) {
            // Players 2 and 3 sit in slots 0 and 1, hence the offset of 2. A missing player leaves
            // its slot null, and PanelPlayerControl then returns null for that number.
            panelPlayers_[n - 2] = std::make_unique<info::DsPanelPlayer>(*player, f_.ctlDSPlayer1.get());
            info::ConnectPanelPlayer(*player, n, *panel_);
        }
    if (f_.ctlCustomFrame2) cropFrame_ = std::make_unique<info::CustomFramePanelFrame>(*f_.ctlCustomFrame2);
    if (f_.picInfo) info::ConnectCropSideButtons(surface_, *panel_);
    ConnectEvents();
}

MainWindowPanelView::~MainWindowPanelView() {
    // A player going away reports its last status to the pages: it goes
    // while the panel that hears it is still here.
    for (ctlDSPlayer* p : {f_.ctlDSPlayer2.get(), f_.ctlDSPlayer3.get()})
        if (p) Guarded([&] { p->Release(); });
    // Cleared only if the pointer is still this view's panel, so a panel registered later by
    // another view stays in place.
    if (info::CurrentInfoPanel() == panel_.get()) info::SetCurrentInfoPanel(nullptr);
    // A non-null copyProgress_ means this view installed the environment. It is reset here because
    // the environment points at copyProgress_, which is destroyed right after this body. The
    // members then go in reverse order of declaration, life_ first, so a handler called during the
    // rest of the destruction finds it expired.
    if (copyProgress_) modCopy::SetCopyEnvironment({});
}

// The controls may outlive this view by a moment while the window goes:
// every handler first asks whether the view is still there.
void MainWindowPanelView::ConnectEvents() {
    using Button = frmMain::Button;
    // The handlers hold a weak pointer on purpose: a shared one would keep the counter alive
    // inside the controls and expired() would never become true.
    const std::weak_ptr<int> life = life_;
    // Wraps a handler body so that it runs only while life_ exists. The test has to come before
    // fn(), since the bodies use this and its members.
    auto guarded = [life](auto&& fn) {
        Guarded([&] {
            if (!life.expired()) fn();
        });
    };
    f_.ctlButton10.On(&Button::Click, [this, guarded](int index) {
        guarded([&] { info::PageButtonClick(*panel_, index); });
    });
    // A folder chosen on the transfer-folder button reaches the page's model
    // and the stored folder; a caption the panel itself set is already there.
    f_.ctlButton10.On(&Button::ValueChange, [this, guarded](int index) {
        guarded([&] {
            Button* b = f_.ctlButton10[index];
            // The panel's model has buttons 0 to kPageButtons - 1, so a change from any other
            // index is dropped before the model is reached.
            if (!b || index < 0 || index >= info::kPageButtons) return;
            // The caption goes into the model first, so the page's handler already finds the newly
            // chosen value there.
            panel_->Button(index).Caption = b->Caption();
            info::PageButtonValueChange(*panel_, index);
        });
    });
    if (f_.ctlListbox4) {
        f_.ctlListbox4->MouseUp.Connect([this, guarded](int button, int, float, float, std::int32_t index) {
            guarded([&] {
                // The add button's popup menu serves the media rows.
                const info::PopupChooser choose = [this](const std::vector<std::string>& items,
                                                         const std::vector<bool>& disabled) -> int {
                    Button* add = f_.ctlButton1[2];
                    // The menu needs a button to open from; without one the chooser returns -1.
                    if (!add) return -1;
                    std::string list, off;
                    // Builds two parallel strings separated by bars, one with the texts and one
                    // with a 1 for each disabled item. Items Open, Copy with disabled false, true
                    // give "Open|Copy" and "0|1". If disabled is shorter than items, the remaining
                    // items count as enabled.
                    for (std::size_t i = 0; i < items.size(); ++i) {
                        list += (i ? "|" : "") + items[i];
                        off += std::string(i ? "|" : "") + (i < disabled.size() && disabled[i] ? "1" : "0");
                    }
                    return add->PopupMenu(list, -1, "", off, off);
                };
                info::InfoListMouseUp(*this, button, index, choose);
            });
        });
        f_.ctlListbox4->ItemChange.Connect([this, guarded](std::int32_t&, std::int32_t&) {
            guarded([&] { info::FinishedListItemChange(*panel_, *this); });
        });
    }
    if (f_.ctlListbox5) {
        // Only the row index is passed on; the handler gets the view and reads whatever else it
        // needs through it.
        f_.ctlListbox5->ValueChange.Connect([this, guarded](std::int32_t& index, std::int32_t&) {
            guarded([&] { modCore::SettingsValueChange(*this, index); });
        });
        f_.ctlListbox5->MouseUp.Connect([this, guarded](int button, int shift, float x, float y, std::int32_t index) {
            guarded([&] { modCore::SettingsMouseUp(*this, button, shift, x, y, index); });
        });
        f_.ctlListbox5->MouseMove.Connect([this, guarded](int button, int shift, float x, float y, std::int32_t index) {
            guarded([&] { modCore::SettingsMouseMove(*this, button, shift, x, y, index); });
        });
    }
}

// Knows only the panel's own players 2 and 3. Number 1, the main player, gives null like any other
// number, so code that loops or resets through this method can't reach the main player by mistake.
ctlDSPlayer* MainWindowPanelView::PanelPlayer(int number) const {
    return number == 2 ? f_.ctlDSPlayer2.get() : number == 3 ? f_.ctlDSPlayer3.get() : nullptr;
}

// ---- the window

std::intptr_t MainWindowPanelView::WindowHandle() const { return static_cast<std::intptr_t>(f_.hWnd()); }
bool MainWindowPanelView::LoadOver() const { return modMain::Program().LoadOver; }
int MainWindowPanelView::WindowState() const { return static_cast<int>(f_.GetWindowState()); }
void MainWindowPanelView::HideWindow() { f_.Hide(); }
// Lets waiting window messages run, so event handlers, including those connected here, may be
// called before this returns. Callers should not assume that state is unchanged afterwards.
void MainWindowPanelView::Pump() {
    if (auto* sys = Sys()) sys->DoEvents();
}

// ---- fields and buttons

std::string MainWindowPanelView::OutputFormatCaption() const {
    auto* b = f_.ctlButton5[4];
    return b ? b->Caption() : std::string();
}
void MainWindowPanelView::SetOutputFormatCaption(const std::string& v) {
    if (auto* b = f_.ctlButton5[4]) b->SetCaption(v);
}
void MainWindowPanelView::SetCutFieldTitles(const std::string& start, const std::string& end) {
    if (auto* b = f_.ctlButton5[0]) b->SetTitle(start);
    if (auto* b = f_.ctlButton5[1]) b->SetTitle(end);
}
// Sets the text in the panel's model of button 0 and then syncs the control from it, so the two
// agree. Setting the control alone would leave the old caption in the model.
void MainWindowPanelView::SetAviSynthButtonCaption(const std::string& v) {
    panel_->Button(0).Caption = v;
    panel_->SyncButton(0);
}
panels::StatusBarView& MainWindowPanelView::StatusBar() { return f_.Views.StatusBar(); }

// ---- lists and players

controls::ctlListbox* MainWindowPanelView::Listbox(int number) {
    switch (number) {
        case 1: return f_.ctlListbox1.get();
        case 2: return f_.ctlListbox2.get();
        case 3: return f_.ctlListbox3.get();
        case 4: return f_.ctlListbox4.get();
        case 5: return f_.ctlListbox5.get();
        default: return nullptr;
    }
}
void MainWindowPanelView::SetSettingsListHandCursor() {
    if (auto* sys = Sys()) sys->SetCursor(ui::IDC_HAND);
}
// Returns null when the player doesn't exist, although its adapter could answer neutrally, so
// callers can tell a missing player from one with default settings. Player 3 is players_[2].
panels::PreviewPlayerSettings* MainWindowPanelView::Player(int number) {
    if (number < 1 || number > 3) return nullptr;
    ctlDSPlayer* p = number == 1 ? f_.ctlDSPlayer1.get() : PanelPlayer(number);
    return p ? &players_[number - 1] : nullptr;
}
panels::PlayerView& MainWindowPanelView::MainPlayer() { return f_.Views.Player(); }

// ---- the task engine

const modMain::CoreCodecSource& MainWindowPanelView::EngineCodecs() const { return *codecs_; }
void MainWindowPanelView::SetEngineLog(bool v) {
    if (f_.FFmpegX1) f_.FFmpegX1->SetLog(v);
}
void MainWindowPanelView::SetEngineStatusRefreshInterval(std::int32_t ms) {
    if (f_.FFmpegX1) f_.FFmpegX1->SetStatusRefreshInterval(ms);
}

// ---- commands of the window and its panel

void MainWindowPanelView::AddInfo(const std::string& text) { f_.AddInfo(text); }
int MainWindowPanelView::InfoPage() const { return f_.InfoPage(); }
void MainWindowPanelView::ShowInfo(int showStyle, int listStyle, bool animate, int effect) {
    panel_->ShowInfo(showStyle, listStyle, animate, effect);
}
// Only the settings page has its group list filled from here; for other pages the call does
// nothing.
void MainWindowPanelView::FillInfoGroupList(int page) {
    if (page == modCore::kSettingsPage) info::FillSettingsGroupList(*this);
}
void MainWindowPanelView::ApplyTheme(bool redrawBack, bool effects, bool halfTransparent) {
    f_.Views.ApplyTheme(redrawBack, effects, halfTransparent);
}
// The Profiles submenu: save, load, a separator, then one item per profile
// file (mnuConfiguration(1) on); no files: neither items nor separator.
void MainWindowPanelView::SetProfileMenu(const std::vector<panels::ProfileMenuEntry>& entries) {
    // The first three items are permanent, and everything behind them is removed from the end and
    // rebuilt, so repeated calls don't pile up entries. With two profiles the menu ends up with
    // five items, the new ones at positions 3 and 4 with index 1 and 2.
    ui::Menu* menu = f_.Menus.mnuCustSetting.get();
    if (!menu) return;
    while (menu->Count() > 3) menu->Remove(menu->Count() - 1);
    // Position 2 is the separator. The count is tested first because the menu may hold fewer than
    // three items.
    if (menu->Count() == 3) menu->Item(2).visible = !entries.empty();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ui::MenuItem& item = menu->Append(entries[i].Caption);
        item.index = static_cast<int>(i) + 1;
        item.name = "mnuConfiguration";
        // The click handler gets its own copy of the number, as item is only a reference local to
        // this loop pass.
        const int index = item.index;
        item.Click.Connect([this, index] { Guarded([&] { modCore::mnuConfiguration_Click(*this, index); }); });
    }
    f_.MenuBar.Refresh();
}

// ---- the panel over the main view

bool MainWindowPanelView::PanelVisible() const { return f_.picInfo && f_.picInfo->Visible(); }
void MainWindowPanelView::SetPanelVisible(bool v) {
    if (f_.picInfo) f_.picInfo->SetVisible(v);
}
// Without a panel the tag reads as the text "0", not as an empty string.
std::string MainWindowPanelView::PanelTag() const { return f_.picInfo ? f_.picInfo->Tag() : std::string("0"); }
void MainWindowPanelView::SetPanelTag(const std::string& v) {
    if (f_.picInfo) f_.picInfo->SetTag(v);
}
void MainWindowPanelView::PlacePanel() { surface_.PlacePanel(); }
int MainWindowPanelView::ClientWidth() const { return surface_.Width(); }
int MainWindowPanelView::ClientHeight() const { return surface_.Height(); }
// The form's size is in twips and is divided by the twips per pixel: 12000 twips at 15 per pixel
// are 800 pixels. Without a window system 15 is assumed, the value at 96 dots per inch.
int MainWindowPanelView::WindowWidth() const {
    auto* sys = Sys();
    return vb::CLng(f_.Width() / (sys ? sys->TwipsPerPixelX() : 15.0f));
}
int MainWindowPanelView::WindowHeight() const {
    auto* sys = Sys();
    return vb::CLng(f_.Height() / (sys ? sys->TwipsPerPixelY() : 15.0f));
}
int MainWindowPanelView::ScreenWidth() const {
    auto* sys = Sys();
    return sys ? sys->ScreenSize().cx : 0;
}
int MainWindowPanelView::ScreenHeight() const {
    auto* sys = Sys();
    return sys ? sys->ScreenSize().cy : 0;
}
void MainWindowPanelView::SetWindowState(int state) { f_.SetWindowState(static_cast<ui::WindowState>(state)); }
// The status bar button carries the size limits for the window. All four bounds are set before the
// limit is switched on, so it doesn't take effect with old values; without the button no limit is
// set.
void MainWindowPanelView::SetWindowSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) {
    auto* b = f_.ctlButton6[0];
    if (!b) return;
    b->SetWindowSizeMinWidth(minWidth);
    b->SetWindowSizeMinHeight(minHeight);
    b->SetWindowSizeMaxWidth(maxWidth);
    b->SetWindowSizeMaxHeight(maxHeight);
    b->SetWindowSizeLimit(true);
}
std::uint32_t MainWindowPanelView::WindowStyle() const {
    auto* sys = Sys();
    return sys ? sys->GetWindowLong(f_.hWnd(), ui::GWL_STYLE) : 0;
}
// Replaces the whole style value. To change one bit, read WindowStyle, alter that bit and write
// the result back, or the other bits are lost.
void MainWindowPanelView::SetWindowStyle(std::uint32_t style) {
    if (auto* sys = Sys()) sys->SetWindowLong(f_.hWnd(), ui::GWL_STYLE, style);
}
void MainWindowPanelView::SetMainMenusVisible(bool file, bool player, bool scheduled, bool priority, bool theme) {
    // The order must match the order of the menus in the bar: scheduled, for example, sets bar[2].
    // A shorter bar or an empty entry is tolerated, and menus past the fifth keep their state.
    const bool shown[] = {file, player, scheduled, priority, theme};
    auto& bar = f_.Menus.bar;
    for (std::size_t i = 0; i < 5 && i < bar.size(); ++i)
        if (bar[i]) bar[i]->visible = shown[i];
    f_.MenuBar.Refresh();
}
// No page of this window runs the scroll timer.
void MainWindowPanelView::StopScrollTimer() {}
// Passing window 0 ends the lock, so each call with true needs a later one with false before the
// window draws normally again.
bool MainWindowPanelView::LockWindowUpdate(bool lock) {
    return draw::LockWindowUpdate(lock ? static_cast<draw::WindowId>(f_.hWnd()) : 0);
}

// ---- the panel background

void MainWindowPanelView::NewPanelBackground() { surface_.NewBackground(); }
void MainWindowPanelView::ReleasePanelBackground() { surface_.ReleaseBackground(); }
void MainWindowPanelView::PrintMainViewIntoBackground() {
    if (f_.PicBack) surface_.PrintIntoBackground(f_.PicBack->hWnd());
}
void MainWindowPanelView::PrintPanelIntoBackground() {
    if (f_.picInfo) surface_.PrintIntoBackground(f_.picInfo->hWnd());
}
// Both dimensions must be at least 1. A file with sound only, or a player with nothing loaded,
// reports no picture size and counts as showing no video.
bool MainWindowPanelView::MainPlayerShowsVideo() const {
    const ctlDSPlayer* p = f_.ctlDSPlayer1.get();
    return p && p->MediaWidth() >= 1 && p->MediaHeight() >= 1;
}
// The composition of the main view holds the player's video frame, so the
// printed view and the screen copy are one picture here.
void MainWindowPanelView::TakeSnapshot(bool) { surface_.TakeSnapshot(); }
void MainWindowPanelView::ReleaseSnapshot() { surface_.ReleaseSnapshot(); }
void MainWindowPanelView::ShowSnapshotOnPanel() { surface_.ShowSnapshot(); }
void MainWindowPanelView::DressBackground(const info::BackgroundDressing& how) { surface_.Dress(how); }
void MainWindowPanelView::DrawRectangle(const info::RectangleDrawing& what) { surface_.DrawRectangle(what); }
void MainWindowPanelView::DrawText(const info::TextDrawing& what) { surface_.DrawText(what); }
void MainWindowPanelView::BlendBackgroundOntoPanel(int alpha) { surface_.Blend(alpha); }
void MainWindowPanelView::KeepPanelImage() { surface_.KeepImage(); }

// ---- the page controls

void MainWindowPanelView::ApplyPageButton(int index, const info::PageButtonModel& model) {
    // Checked here so that the surface is asked only for a page button that the form really has.
    if (index < 0 || index >= info::kPageButtons || !f_.ctlButton10[index]) return;
    surface_.ApplyButton(index, model);
}
void MainWindowPanelView::FocusList(int number) {
    controls::ctlListbox* l = Listbox(number);
    if (auto* sys = Sys(); l && sys) sys->SetFocus(l->hWnd());
}
bool MainWindowPanelView::PanelPlayerVisible(int number) const {
    const ctlDSPlayer* p = PanelPlayer(number);
    return p && p->Visible();
}
void MainWindowPanelView::SetPanelPlayerTransparent(int number, int value) {
    // Clamped before narrowing to a byte: 300 becomes 255 and -5 becomes 0, where a bare cast
    // would give 44 and 251.
    if (ctlDSPlayer* p = PanelPlayer(number)) p->SetTransparent(static_cast<std::uint8_t>(std::clamp(value, 0, 255)));
}
void MainWindowPanelView::SetPanelPlayerEnabled(int number, bool value) {
    if (ctlDSPlayer* p = PanelPlayer(number)) p->SetEnabled(value);
}
// Brings a panel player back to rest. Drawing is turned off first, so the closing and hiding that
// follow don't begin with refresh on, and the file is closed only if the status isn't 0.
void MainWindowPanelView::ResetPanelPlayer(int number) {
    ctlDSPlayer* p = PanelPlayer(number);
    if (!p) return;
    Guarded([&] { p->SetRefresh(false); });
    Guarded([&] {
        if (p->Status() != 0) p->CloseFile();
    });
    Guarded([&] { p->SetEnabled(false); });
    Guarded([&] { p->SetVisible(false); });
}
void MainWindowPanelView::HidePanelExtras() {
    if (f_.ctlCustomFrame2) f_.ctlCustomFrame2->SetVisible(false);
    auto* sys = Sys();
    for (ui::EditBox* t : {f_.ctlText1.get(), f_.ctlText2.get()})
        if (t && sys) sys->ShowWindow(t->hWnd(), ui::SW_HIDE);
    // ctlText1Visible mirrors whether the first text box is shown, and ApplyTextBox sets it too.
    // Code that shows or hides that box must keep the flag in step.
    f_.ctlText1Visible = false;
}
// Slot 0 is player 2. It gets the main player's file and current position, so cropping starts at
// the picture the user was looking at; without a main player it gets no file name and position 0.
void MainWindowPanelView::StartCropPlayer() {
    info::PanelPlayer* crop = panelPlayers_[0].get();
    if (!crop) return;
    const ctlDSPlayer* main = f_.ctlDSPlayer1.get();
    info::StartCropPlayer(*crop, main ? main->Filename() : std::string(), main ? main->Position() : 0.0);
}
std::string MainWindowPanelView::TextBox(int number) const {
    const ui::EditBox* t = number == 1 ? f_.ctlText1.get() : number == 2 ? f_.ctlText2.get() : nullptr;
    return t ? t->Text() : std::string();
}
void MainWindowPanelView::SetTextBox(int number, const std::string& text) {
    ui::EditBox* t = number == 1 ? f_.ctlText1.get() : number == 2 ? f_.ctlText2.get() : nullptr;
    if (t) t->SetText(text);
}
void MainWindowPanelView::ApplyTextBox(int number, const info::TextBoxModel& m) {
    ui::EditBox* t = number == 1 ? f_.ctlText1.get() : number == 2 ? f_.ctlText2.get() : nullptr;
    auto* sys = Sys();
    if (!t || !sys) return;
    // Starts from the current font, so an empty name in the model keeps the present typeface while
    // the size is replaced in any case.
    ui::FontObject font = t->Font();
    if (!m.FontName.empty()) font.Name = m.FontName;
    font.Size = static_cast<float>(m.FontSize);
    t->SetFont(font);
    t->SetBackColor(static_cast<draw::ColorRef>(m.BackColor));
    t->SetForeColor(static_cast<draw::ColorRef>(m.ForeColor));
    t->SetLocked(m.Locked);
    // A width or height of 0 or less means the model gives no place, and the box stays where it
    // is. The move comes before the show, so a hidden box appears at its new position.
    if (m.Width > 0 && m.Height > 0) sys->MoveWindow(t->hWnd(), m.Left, m.Top, m.Width, m.Height);
    sys->ShowWindow(t->hWnd(), m.Visible ? ui::SW_SHOW : ui::SW_HIDE);
    if (number == 1) f_.ctlText1Visible = m.Visible;
}

// The number is tested before 2 is subtracted, so the index stays 0 or 1. The returned pointer
// belongs to this view.
info::PanelPlayer* MainWindowPanelView::PanelPlayerControl(int number) {
    return number == 2 || number == 3 ? panelPlayers_[number - 2].get() : nullptr;
}
info::PanelFrame* MainWindowPanelView::CropFrame() { return cropFrame_.get(); }
int MainWindowPanelView::EngineVideoWidth() const { return f_.FFmpegX1 ? f_.FFmpegX1->VideoWidth() : 0; }
int MainWindowPanelView::EngineVideoHeight() const { return f_.FFmpegX1 ? f_.FFmpegX1->VideoHeight() : 0; }

// ---- what the page commands reach

void MainWindowPanelView::Log(const std::string& text) { modMain::WriteDiagnosticsLog(text, true); }
// The form can supply its own clock in Tick; if it is empty, the program's tick count is used.
// Sleep doesn't use this clock but the host's.
std::int64_t MainWindowPanelView::TickCount() { return f_.Tick ? f_.Tick() : modMain::TickCount(); }
// Through the host, whose clock a headless test moves on instead of waiting.
void MainWindowPanelView::Sleep(int milliseconds) {
    auto* sys = Sys();
    // Zero and negative times return at once. Converted to unsigned, -1 would otherwise become
    // 4294967295 milliseconds, a wait of about 49 days.
    if (!sys || milliseconds <= 0) return;
    ui::Host& host = sys->GetHost();
    // Waits for a point in time, not a duration: at tick 5000 a call with 250 waits until 5250.
    host.WaitUntil(host.TickCount() + static_cast<std::uint32_t>(milliseconds));
}
void MainWindowPanelView::ExitProgram() {
    // Set before the unload, so code that runs while the form closes can already see that the
    // program is ending.
    modMain::Program().ExitNow = true;
    f_.Unload(ui::UnloadMode::FormCode);
}
// Runs the form's own click handler directly, so starting from a page takes the same path as a
// click on the start button.
void MainWindowPanelView::PressStartButton() { f_.ctlButton1_Click(0); }
void MainWindowPanelView::AddToTaskList(const controls::AddItemArgs& t) {
    if (f_.Run)
        f_.Run->AddToTaskList(t.ListKey, t.Text, t.TextComment, t.TextOther, t.TextPath, t.ShowTextComment, t.Title,
                              t.TitleComment);
}
std::vector<std::string> MainWindowPanelView::RunOutputList() const {
    // Entry 0 isn't part of the result, which starts at entry 1: a stored list of three gives the
    // last two. The size test also keeps begin() + 1 valid when the list is empty.
    if (!f_.Run || f_.Run->RunOutputList.size() < 2) return {};
    return {f_.Run->RunOutputList.begin() + 1, f_.Run->RunOutputList.end()};
}
std::string MainWindowPanelView::ConsoleBuffer() const { return f_.Run ? f_.Run->ConsoleBuffer : std::string(); }
bool MainWindowPanelView::IsAviSynthInstalled() const { return modMain::IsAviSynthInstalled(); }
std::string MainWindowPanelView::EngineFilename() const { return f_.FFmpegX1 ? f_.FFmpegX1->Filename() : ""; }
std::string MainWindowPanelView::EngineStreamInfo() const { return f_.FFmpegX1 ? f_.FFmpegX1->StreamInfo() : ""; }
bool MainWindowPanelView::EngineProcessing() const { return f_.FFmpegX1 && f_.FFmpegX1->Processing(); }
bool MainWindowPanelView::EngineAVSEnabled() const { return f_.FFmpegX1 && f_.FFmpegX1->AVSEnabled(); }
bool MainWindowPanelView::MainPlayerVisible() const { return f_.ctlDSPlayer1 && f_.ctlDSPlayer1->Visible(); }
std::string MainWindowPanelView::StartButtonCaption() const {
    auto* b = f_.ctlButton1[0];
    return b ? b->Caption() : std::string();
}
// The second engine reads the tool's banner and lets the tool go again.
std::string MainWindowPanelView::ToolVersion(const std::string& path) {
    // Uses FFmpegX2, so the core set in FFmpegX1, which the other engine methods here read, isn't
    // disturbed by the query. An empty path or a missing file gives an empty version without
    // touching the engine.
    engine::FFmpegX* e = f_.FFmpegX2.get();
    if (!e || path.empty() || !modMain::FileExists(path)) return {};
    // Declared outside the guarded step so that the text read there is still available after the
    // engine has let the tool go.
    std::string version;
    Guarded([&] {
        e->SetCore(path);
        version = e->CoreVersion();
    });
    Guarded([&] { e->SetCore(""); });
    return version;
}
void MainWindowPanelView::PlayMainPlayer() {
    if (f_.ctlDSPlayer1) f_.ctlDSPlayer1->Play();
}

}  // namespace vyx::mainwindow
