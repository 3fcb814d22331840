/*
 * Connects code that knows only abstract views to the real controls of the main window. Calls for
 * the status bar, stop button, player and window are forwarded to the form, which owns the
 * controls; the adapters look them up at each call and keep no copies. Where a control is tested
 * and found absent, setters do nothing and getters return an empty or zero value. Thumbnails are
 * the exception to plain forwarding: they are scaled here.
 */
#include "mainwindow/startup/main_window_views.h"

#include <algorithm>
#include <cmath>

#include "app/program_state.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/panel/main_window_panel_view.h"
#include "mainwindow/startup/main_theme_view.h"
#include "panels/settings/settings_commands.h"
#include "panels/settings/user_profiles.h"
#include "platform/draw/device_context.h"
#include "platform/draw/dib.h"
#include "platform/draw/update_lock.h"
#include "platform/runtime/vb.h"

namespace vyx::mainwindow {

namespace ui = platform::ui;

namespace {
// The status bar is the first button of ctlButton6, the one InitButtons prepares with a maximum of
// 100 and a greeting.
frmMain::Button* StatusBarButton(frmMain& f) { return f.ctlButton6[0]; }
}  // namespace

void MainWindowViews::ApplyTheme(bool redrawBack, bool effects, bool halfTransparent) {
    ApplyMainTheme(form_, redrawBack, effects, halfTransparent);
}

std::string StatusBarAdapter::Caption() const {
    auto* b = StatusBarButton(form_);
    return b ? b->Caption() : std::string();
}
void StatusBarAdapter::SetCaption(const std::string& v) {
    if (auto* b = StatusBarButton(form_)) b->SetCaption(v);
}
void StatusBarAdapter::SetRefresh(bool v) {
    if (auto* b = StatusBarButton(form_)) b->SetRefresh(v);
}
void StatusBarAdapter::SetMax(double v) {
    if (auto* b = StatusBarButton(form_)) b->SetMax(v);
}
// A missing bar reports 0, so a caller that divides by the maximum must allow for that.
double StatusBarAdapter::Max() const {
    auto* b = StatusBarButton(form_);
    return b ? b->Max() : 0;
}
double StatusBarAdapter::Value() const {
    auto* b = StatusBarButton(form_);
    return b ? b->Value() : 0;
}
void StatusBarAdapter::SetValue(double v) {
    if (auto* b = StatusBarButton(form_)) b->SetValue(v);
}

void StopButtonAdapter::SetCaption(const std::string& v) {
    auto& b = form_.ctlButton8;
    // Each intake (each path of a hand-over) gives it the caption it has:
    // nothing to draw, and nobody follows its caption events.
    if (b && b->Caption() != v) b->SetCaption(v);
}
std::string StopButtonAdapter::Tag() const { return form_.ctlButton8 ? form_.ctlButton8->Tag() : std::string(); }
void StopButtonAdapter::SetTag(const std::string& v) {
    if (form_.ctlButton8) form_.ctlButton8->SetTag(v);
}
void StopButtonAdapter::SetVisible(bool v) {
    if (form_.ctlButton8) form_.ctlButton8->SetVisible(v);
}

namespace {
// A copy fitted into width × height, keeping the proportions.
platform::draw::PicturePtr Fitted(const platform::draw::PicturePtr& pic, int width, int height) {
    namespace draw = platform::draw;
    // Returns null for a missing picture or an empty target or source size, which also keeps the
    // divisions below from meeting a zero.
    if (!pic || width <= 0 || height <= 0) return nullptr;
    const int ow = pic->WidthPixels(), oh = pic->HeightPixels();
    if (ow <= 0 || oh <= 0) return nullptr;
    // The smaller ratio wins so that both sides fit: 1920 × 1080 into 160 × 160 gives 1/12 and a
    // 160 × 90 copy. Small pictures are enlarged too: 80 × 60 becomes 160 × 120.
    const double k = std::min(static_cast<double>(width) / ow, static_cast<double>(height) / oh);
    // A very flat or narrow picture could round to 0 on one side, so at least one pixel is kept:
    // 2000 × 4 into 100 × 100 gives a height of 0.2, which becomes 1.
    const int w = std::max(1, static_cast<int>(std::lround(ow * k)));
    const int h = std::max(1, static_cast<int>(std::lround(oh * k)));
    auto dib = draw::Dib::Create(w, h);
    if (!dib) return nullptr;
    draw::DeviceContext dc(dib);
    // A failed rendering yields null rather than a blank or half-drawn copy.
    if (!pic->Render(dc, 0, 0, w, h)) return nullptr;
    return draw::Picture::FromDib(dib);
}
}  // namespace

// False means either that there is no player or that the player could not open the file; the
// caller can't tell which.
bool DSPlayerView::OpenFile(const std::string& path) {
    return form_.ctlDSPlayer1 && form_.ctlDSPlayer1->OpenFile(path);
}
void DSPlayerView::CloseFile() {
    if (form_.ctlDSPlayer1) form_.ctlDSPlayer1->CloseFile();
}
void DSPlayerView::Play() {
    if (form_.ctlDSPlayer1) form_.ctlDSPlayer1->Play();
}
void DSPlayerView::SetPause(bool v) {
    if (form_.ctlDSPlayer1) form_.ctlDSPlayer1->SetPause(v);
}
void DSPlayerView::SetSuffixChange(const std::string& v) {
    if (form_.ctlDSPlayer1) form_.ctlDSPlayer1->SetSuffixChange(v);
}
std::string DSPlayerView::DefaultImage() const {
    return form_.ctlDSPlayer1 ? form_.ctlDSPlayer1->DefaultImage() : std::string();
}
void DSPlayerView::SetDefaultImage(const std::string& v) {
    if (form_.ctlDSPlayer1) form_.ctlDSPlayer1->SetDefaultImage(v);
}
std::string DSPlayerView::Text() const { return form_.ctlDSPlayer1 ? form_.ctlDSPlayer1->Text() : std::string(); }
void DSPlayerView::SetText(const std::string& v) {
    if (form_.ctlDSPlayer1) form_.ctlDSPlayer1->SetText(v);
}
void DSPlayerView::SetMediaInfoString(const std::string& v) {
    if (form_.ctlDSPlayer1) form_.ctlDSPlayer1->SetMediaInfoString(v);
}
void DSPlayerView::SetTagStart(double v) {
    if (form_.ctlDSPlayer1) form_.ctlDSPlayer1->SetSetTagStart(v);
}
void DSPlayerView::SetTagEnd(double v) {
    if (form_.ctlDSPlayer1) form_.ctlDSPlayer1->SetSetTagEnd(v);
}
platform::draw::PicturePtr DSPlayerView::GetVideoFrame(const std::string& path, double seconds) {
    return form_.ctlDSPlayer1 ? form_.ctlDSPlayer1->GetVideoFrame(path, seconds, 0) : nullptr;
}
platform::draw::PicturePtr DSPlayerView::ThumbnailOfFile(const std::string& path, int width, int height) {
    // Reads the picture file directly and does not touch the player. A load that gives null passes
    // through Fitted as null.
    return Fitted(platform::draw::Picture::LoadFromFile(path), width, height);
}
platform::draw::PicturePtr DSPlayerView::ThumbnailOfPicture(const platform::draw::PicturePtr& picture, int width,
                                                            int height) {
    return Fitted(picture, width, height);
}

std::string MainWindowViews::FieldCaption(int index) const {
    auto* b = form_.ctlButton5[index];
    return b ? b->Caption() : std::string();
}
void MainWindowViews::ImportPresetFile(const std::string& path) {
    // The import works on the settings panel's view, so without one the request is dropped
    // silently.
    if (form_.PanelView) modCore::ImportPresetFile(*form_.PanelView, path);
}
void MainWindowViews::LoadUserProfile(const std::string& path) {
    if (form_.PanelView) modCore::LoadUserProfile(*form_.PanelView, path);
}
// The after-run exit: the close decision lets it through because ExitNow is
// set; when it refuses all the same, ExitNow is cleared so that the user's
// next close asks again.
void MainWindowViews::Unload() {
    if (!form_.Unload(ui::UnloadMode::FormCode)) modMain::Program().ExitNow = false;
}
void MainWindowViews::ShowInfo(int showStyle, int listStyle, bool animate, int effect) {
    if (form_.PanelView) form_.PanelView->ShowInfo(showStyle, listStyle, animate, effect);
}
int MainWindowViews::InfoPage() const { return form_.InfoPage(); }
controls::ctlListbox* MainWindowViews::ConsoleList() { return form_.ctlListbox4.get(); }
std::intptr_t MainWindowViews::WindowHandle() const { return static_cast<std::intptr_t>(form_.hWnd()); }
int MainWindowViews::WindowState() const { return static_cast<int>(form_.GetWindowState()); }
void MainWindowViews::SetWindowState(int state) { form_.SetWindowState(static_cast<ui::WindowState>(state)); }
taskrun::WindowRect MainWindowViews::WindowBounds() const {
    // The form's float coordinates, in twips, are cut to whole numbers towards zero.
    return {static_cast<int>(form_.Left()), static_cast<int>(form_.Top()), static_cast<int>(form_.Width()),
            static_cast<int>(form_.Height())};
}
void MainWindowViews::MoveWindowTo(int left, int top) {
    // Passes the present width and height back in, so only the position changes.
    form_.Move(static_cast<float>(left), static_cast<float>(top), form_.Width(), form_.Height());
}
void MainWindowViews::ShowWindow() { form_.Show(); }
int MainWindowViews::ScreenWidth() const {
    auto* sys = ui::CurrentSystem();
    // Converts pixels to twips so that the result compares directly with WindowBounds: 1920 pixels
    // at 15 twips each give 28800. Without a system it is 0.
    return sys ? static_cast<int>(sys->ScreenSize().cx * sys->TwipsPerPixelX()) : 0;
}
int MainWindowViews::ScreenHeight() const {
    auto* sys = ui::CurrentSystem();
    return sys ? static_cast<int>(sys->ScreenSize().cy * sys->TwipsPerPixelY()) : 0;
}

void MainWindowViews::SetStartButtonFace(const std::string& caption, const std::string& iconText,
                                         const std::string& tooltip) {
    frmMain::Button* b = form_.ctlButton1[0];
    if (!b) return;
    // One rendering of the new face, when Refresh is set again.
    b->SetRefresh(false);
    b->SetCaption(caption);
    b->SetIconText(iconText);
    b->SetTooltip(tooltip);
    // Must be reached after every SetRefresh(false) above, or the button would keep its drawing
    // switched off.
    b->SetRefresh(true);
}

void MainWindowViews::SetStartButtonEnabled(bool enabled) {
    if (frmMain::Button* b = form_.ctlButton1[0]) b->SetEnabled(enabled);
}

// Finds a control by its name as text. A button array also needs the index, while a list ignores
// it. A name found in neither place changes nothing.
void MainWindowViews::SetControlEnabled(const std::string& name, int index, bool enabled) {
    struct Array {
        const char* name;
        platform::ui::ControlArray<frmMain::Button> frmMain::*member;
    };
    // Pointers to members let one loop serve all six arrays; a further array needs only a new
    // entry here.
    static constexpr Array arrays[] = {{"ctlButton1", &frmMain::ctlButton1}, {"ctlButton2", &frmMain::ctlButton2},
                                       {"ctlButton3", &frmMain::ctlButton3}, {"ctlButton4", &frmMain::ctlButton4},
                                       {"ctlButton5", &frmMain::ctlButton5}, {"ctlButton6", &frmMain::ctlButton6}};
    for (const Array& a : arrays)
        if (name == a.name) {
            if (frmMain::Button* b = (form_.*a.member)[index]) b->SetEnabled(enabled);
            // The name is settled once an array matches, even if the slot at that index is empty,
            // so the list names are not tried.
            return;
        }
    controls::ctlListbox* list = name == "ctlListbox1"   ? form_.ctlListbox1.get()
                                 : name == "ctlListbox2" ? form_.ctlListbox2.get()
                                 : name == "ctlListbox3" ? form_.ctlListbox3.get()
                                                         : nullptr;
    if (list) list->SetEnabled(enabled);
}

void MainWindowViews::FreezeDrawing(bool frozen) {
    // Locking names this window and 0 releases it, so each freeze needs a matching call with false
    // or the window stays undrawn.
    if (frozen) platform::draw::LockWindowUpdate(static_cast<platform::draw::WindowId>(form_.hWnd()));
    else platform::draw::LockWindowUpdate(0);
}

std::string MainWindowViews::Caption() const { return form_.Caption(); }
void MainWindowViews::SetCaption(const std::string& value) { form_.SetCaption(value); }

void MainWindowViews::SetTaskbarProgressState(int state) {
    if (form_.cTaskBar) form_.cTaskBar->SetProgressState(form_.hWnd(), state);
}
void MainWindowViews::SetTaskbarProgressValue(double completed, double total) {
    // The progress counts arrive as doubles and are made whole numbers for the taskbar call; their
    // ratio carries the progress.
    if (form_.cTaskBar) form_.cTaskBar->SetProgressValue(form_.hWnd(), vb::CLng(completed), vb::CLng(total));
}

void MainWindowViews::SetTrayTooltip(const std::string& value) {
    if (form_.ctlSysTrayBalloon1) form_.ctlSysTrayBalloon1->SetTooltip(value);
}
void MainWindowViews::BalloonTipShow(const std::string& message, const std::string& title, int style,
                                     int timeoutMs) {
    if (form_.ctlSysTrayBalloon1) form_.ctlSysTrayBalloon1->BalloonTipShow(message, title, style, timeoutMs);
}

void MainWindowViews::CheckPriorityMenu(int index) {
    auto& items = form_.Menus.mnuThreadPriority;
    // Rewrites the mark on each item, so exactly the one at the index stays checked, as in a radio
    // group. An index outside the menu, such as -1, clears them all.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]) items[i]->checked = static_cast<int>(i) == index;
}

}  // namespace vyx::mainwindow
