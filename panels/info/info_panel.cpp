/*
 * Shows one numbered page at a time on a panel over the main window and gives the window back when
 * page 0 is asked for. ShowInfo lets one request run at a time and hands it to Run, which leaves
 * the old page, saves and freezes the window, draws background and title, styles the shared
 * controls and calls the content registered for the page. ClosingStage then reveals the result.
 * The button models reach the window through SyncButton. The panel's tag holds the open page's
 * number, or -1 during a change and after a hide or a failed build.
 */
#include "panels/info/info_panel.h"

#include <map>

#include "app/catalogue/ui_text.h"
#include "app/colour_routines.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "controls/list/ctl_listbox.h"
#include "panels/info/panel_drawings.h"
#include "panels/settings/settings_dialogs.h"
#include "platform/runtime/vb.h"
#include "platform/ui/scale.h"
#include "platform/ui/tooltip_window.h"

namespace vyx::panels::info {
namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;

constexpr std::uint32_t kMaximizeBox = 0x10000;
constexpr std::uint32_t kSystemMenu = 0x80000;

// Created on first use, so a page can be registered at any point of the start-up.
std::map<int, PageContent>& Registry() {
    static std::map<int, PageContent> pages;
    return pages;
}

// A plain pointer that owns nothing: whoever sets it must clear it before the panel is destroyed.
InfoPanel*& Current() {
    static InfoPanel* panel = nullptr;
    return panel;
}

// At 15 twips per pixel, 960 twips are 64 pixels.
std::int32_t Pixels(double twips, float twipsPerPixel) { return vb::CLng(twips / twipsPerPixel); }

// One answer for three of the menus that RestoreWindow shows again; variants not named here do
// without them.
bool PlayerMenuOffered(std::int32_t v) {
    using namespace modMain;
    switch (v) {
        case SegmentVariant:
        case MainVariant:
        case HandsetVariant:
        case TailoredVariant:
        case AudioOnlyVariant:
        case RealMediaVariant:
        case KaraokeVariant:
        case CompactVariant:
        case TrimVariant: return true;
        default: return false;
    }
}

}  // namespace

// The rise is the number of pixels a page's buttons move up per fade step. There are 15 moves, so
// 8 lifts them by 120 and 23 by 345. A number without a row gives no facts, and the page then has
// no title and no lift.
std::optional<PageFacts> FactsOf(int page) {
    struct Row {
        int page;
        UiTextId title;
        const char* word;
        int rise;
    };
    static const Row rows[] = {
        {1, UiTextId::About, "About", 17},         {2, UiTextId::Choose, "Options", 23},
        {3, UiTextId::ResetSettings, "Reset", 20}, {4, UiTextId::Profile, "Profiles", 8},
        {5, UiTextId::MediaInfoStreams, "Media Info", 8}, {6, UiTextId::Settings, "Option", 8},
        {7, UiTextId::MoreFormats, "Formats", 8},  {8, UiTextId::AddDvdTask, "DVD", 8},
        {10, UiTextId::Theme, "Theme", 8},         {11, UiTextId::Log, "Log", 8},
        {12, UiTextId::List, "List", 8},           {13, UiTextId::Exit, "Exit", 20},
        {14, UiTextId::Thanks, "Thanks", 8},       {15, UiTextId::PictureCompare, "Screen", 8},
        {16, UiTextId::PresetSettings, "Preset", 8}, {17, UiTextId::VideoPictureSettings, "Screen", 8},
    };
    for (const Row& r : rows)
        if (r.page == page) return PageFacts{UiText(r.title), r.word, r.rise};
    return std::nullopt;
}

// Registering a number again replaces its content.
void RegisterPage(int page, PageContent content) { Registry()[page] = std::move(content); }

int PageNumberOf(const std::string& tag) { return vb::CLng(vb::Val(tag)); }

void SetCurrentInfoPanel(InfoPanel* panel) { Current() = panel; }
InfoPanel* CurrentInfoPanel() { return Current(); }

// Changes the model alone. The window sees it at the next SyncButton, which pages usually reach
// through MoveButton, so SetButton comes first.
void InfoPanel::SetButton(int index, const std::string& caption, const std::string& tag, bool visible) {
    PageButtonModel& b = Button(index);
    b.Caption = caption;
    b.Tag = tag;
    b.Visible = visible;
}

void InfoPanel::MoveButton(int index, int left, int top, int width, int height) {
    PageButtonModel& b = Button(index);
    b.Left = left;
    b.Top = top;
    b.Width = width;
    b.Height = height;
    SyncButton(index);
}

void InfoPanel::SyncButton(int index) { view_.ApplyPageButton(index, Button(index)); }

bool InfoPanel::Effects() const {
    // The setting holds the translated word for yes, and one that was never stored counts as on.
    return modCore::dialogs::Stored("ShowSystemEffect", UiText(UiTextId::Yes)) == UiText(UiTextId::Yes);
}

void InfoPanel::ShowInfo(int ShowStyle, int ListStyle, bool Animate, int Effect) {
    // A page drawn over the window is not drawn under a tip of what it covers.
    if (ShowStyle != 0) platform::ui::HideTooltips();
    // A request served by a pump inside a running show or hide waits until
    // that one has ended; the latest wins.
    if (running_) {
        // Keeps the page number alone. If page 5 is being shown and its pumps bring requests for
        // 14 and then 0, page 5 is finished, the panel is hidden and 14 never appears.
        pending_ = ShowStyle;
        return;
    }
    std::optional<int> next = ShowStyle;
    while (next) {
        const int page = *next;
        // Cleared before Run, so whatever stands here afterwards was asked for during that run.
        pending_.reset();
        running_ = true;
        try {
            // Run tidies up before it throws. Swallowing the exception here lets running_ be reset
            // and a waiting request still be served.
            Run(page, ListStyle, Animate, Effect);
        } catch (...) {
        }
        running_ = false;
        next = pending_;
        // The style belonged to the first request; -1 makes Run derive it from the theme for the
        // next one. Animate and Effect are carried over.
        ListStyle = -1;
    }
}

// Undoes what showing a page did to the main window: size limits, window style and menus. At 15
// twips per pixel the smallest size is 766 or 758 by 555.
void InfoPanel::RestoreWindow() {
    const float tx = platform::ui::TwipsPerPixelX(), ty = platform::ui::TwipsPerPixelY();
    const double minWidth = modMain::Program().HasDwmAbove6 ? 11490 : 11370;
    view_.SetWindowSizeLimits(Pixels(minWidth, tx), Pixels(8325, ty), view_.ScreenWidth(), view_.ScreenHeight());
    // Without a saved style there is nothing to put back. The flag is left set here and cleared by
    // Run.
    if (styleSaved_) view_.SetWindowStyle(savedStyle_);
    const modMain::ProgramState& p = modMain::Program();
    const bool player = PlayerMenuOffered(p.ProductVariant);
    view_.SetMainMenusVisible(true, player, player, player, p.VariantFeatures.ThemeColorSetting);
}

// Brings the buttons, both lists and the players back to neutral, so that a page sets just what
// differs and inherits nothing from the one before.
void InfoPanel::ResetPageControls() {
    for (int i = 0; i < kPageButtons; ++i) {
        PageButtonModel& b = Button(i);
        b.Refresh = false;
        b.Tag.clear();
        b.Visible = false;
        b.Enabled = true;
        b.Mode = 0;
        b.Title.clear();
        b.ShowDropArrow = false;
        b.EmptyCaptionText.clear();
        b.ComboBoxItems.clear();
        b.Value = 0;
        b.Max = 100;
        SyncButton(i);
    }
    for (int n : {4, 5})
        if (controls::ctlListbox* list = view_.Listbox(n)) {
            list->SetRefresh(false);
            list->Clear();
            list->UserControl::SetVisible(false);
        }
    view_.ResetPanelPlayer(2);
    view_.ResetPanelPlayer(3);
    view_.HidePanelExtras();
}

// Gives the window back and, for page 0, also removes the panel. On a change of page the controls
// are left alone, because Run still has to print the old page into the new background.
void InfoPanel::LeavePage(int ShowStyle, bool Animate) {
    view_.StopScrollTimer();
    RestoreWindow();
    if (ShowStyle == 0) {
        // The controls go first, so that they do not stand in front of the main view while it
        // fades in.
        ResetPageControls();
        view_.PrintMainViewIntoBackground();
        if (Effects() && Animate) {
            // From 0 to 255 in steps of 17 makes 16 steps, which sleep 240 ms in total.
            for (int alpha = 0; alpha <= 255; alpha += 17) {
                view_.Sleep(15);
                view_.BlendBackgroundOntoPanel(alpha);
                view_.Pump();
            }
        } else {
            view_.BlendBackgroundOntoPanel(255);
            view_.Pump();
        }
        view_.SetPanelVisible(false);
    }
    view_.ReleaseSnapshot();
    view_.ReleasePanelBackground();
    buttonCount_ = 0;
    view_.Log(std::string("Show Info: 条件 ShowStyle = 0: ") + (ShowStyle == 0 ? "True" : "False"));
    if (ShowStyle == 0) view_.Log("Show Info: -> 条件 ShowStyle = 0: True，执行 Exit Sub");
}

void InfoPanel::FreezeWindow() {
    // Smallest and largest size both become the present one. A page is laid out once from the
    // client size, so the window must not be resized while it is open.
    view_.SetWindowSizeLimits(view_.WindowWidth(), view_.WindowHeight(), view_.WindowWidth(), view_.WindowHeight());
}

// Runs before the page's content, so a page may override whatever is set here. It also stores the
// list colours that the title and the about page draw with.
void InfoPanel::StyleControls(int page) {
    const modMain::ProgramState& p = modMain::Program();
    const auto& c = p.ThemeColors;
    const int ts = p.ThemeStyle;
    const bool generated = ts == 25 || ts == 26 || ts == 27;
    const ListLook left = LeftListLook(ts, c);
    listBack_ = left.BackColor;
    listFore_ = left.ForeColor;
    const bool scrollBar =
        modCore::dialogs::Stored("ShowSystemScrollBar", UiText(UiTextId::No)) == UiText(UiTextId::Yes);
    for (int n : {4, 5}) {
        controls::ctlListbox* list = view_.Listbox(n);
        // A list the view does not have is skipped, and the other one is still styled.
        if (!list) continue;
        list->SetRefresh(false);
        list->Clear();
        list->UserControl::SetVisible(false);
        platform::ui::FontObject font = list->Font();
        font.Name = p.UiFontName;
        font.Size = static_cast<float>(p.UiFontSize);
        list->SetFont(font);
        list->SetStyle(listStyle_);
        list->SetBackColor(static_cast<platform::draw::ColorRef>(left.BackColor));
        list->SetForeColor(static_cast<platform::draw::ColorRef>(left.ForeColor));
        list->SetForeColorSelected(static_cast<platform::draw::ColorRef>(left.ForeColor));
        list->SetItemColorPressed(static_cast<platform::draw::ColorRef>(left.ItemColorPressed));
        list->SetGridLinePadding(5);
        list->SetGridLineColor(static_cast<platform::draw::ColorRef>(left.GridLineColor));
        // The two lists differ in a few settings: the left one has the highlight, the hover shadow
        // and the padding, the right one the list tip.
        list->SetShowHighlight(n == 4);
        if (n == 4) list->SetShowItemHoverShadow(true);
        list->SetShowListTip(n == 5);
        list->SetShowSystemScrollBar(scrollBar);
        list->SetShowBorder(!generated);
        list->SetShowCheckBox(false);
        list->SetSelectable(true);
        list->SetAutoSelectable(false);
        list->SetScrollEffect(p.ShowSystemEffect);
        list->SetShowEffect(p.ShowSystemEffect);
        list->SetScrollBarWidth(generated ? 4 : 6);
        if (n == 4) list->Setpadding(6);
        list->SetTransparent(255);
        list->SetTransparentBack(false);
    }
    // The chooser and the two confirmations use larger button text, 1.3 times the normal size.
    const bool bigFont = page == 2 || page == 3 || page == 13;
    for (int i = 0; i < kPageButtons; ++i) {
        PageButtonModel& b = Button(i);
        b.FontName = p.UiFontName;
        b.FontSize = p.UiFontSize * (bigFont ? 1.3 : 1.0);
        b.Style = listStyle_;
        b.BackColor = left.BackColor;
        b.ForeColor = left.ForeColor;
        b.ThemeColor = modMain::AdjustBrightness(left.BackColor, 0.1f);
        b.ProgressColor = c.ThemeTagColor;
        b.ShowCorner = !(generated || ts == 10);
        b.ShowBorder = generated ? 0 : 1;
        b.ShowEffect = p.ShowSystemEffect;
        b.ShowLight = c.ThemeShowLight;
        b.LightColor = c.ThemeLightColor;
        b.Transparent = 0;
        b.TransparentHover = 60;
        b.TitleWidth = Pixels(960, platform::ui::TwipsPerPixelX());
        SyncButton(i);
    }
}

void InfoPanel::Run(int ShowStyle, int ListStyle, bool Animate, int) {
    const bool visible = view_.PanelVisible();
    // The page is already open, so it is neither rebuilt nor faded again.
    if (PageNumberOf(view_.PanelTag()) == ShowStyle) return;
    // Hiding a panel that shows no page would only cover the window.
    if (ShowStyle == 0 && !visible) return;
    // Done before the window's size is read for the frozen limits.
    if (view_.WindowState() == 1) view_.SetWindowState(0);
    // No page has this number, so handlers that compare the tag, such as AddThanksRows, stop while
    // the pages change. After a hide the tag stays like this.
    view_.SetPanelTag("-1");
    view_.Log("Show Info: " + std::to_string(ShowStyle));
    const int themeStyle = modMain::Program().ThemeStyle;
    // Styles 25 and 26 borrow list style 10; any other theme style is used as it is.
    if (ListStyle == -1) ListStyle = (themeStyle == 25 || themeStyle == 26) ? 10 : themeStyle;
    listStyle_ = ListStyle;
    const std::int64_t start = view_.TickCount();
    if (visible) {
        // Puts the old page's window style back first. Otherwise the style saved further down
        // would be the reduced one, and the maximize box would stay lost after closing.
        LeavePage(ShowStyle, Animate);
        styleSaved_ = false;
        if (ShowStyle == 0) return;
    }

    bool locked = false;
    bool closing = false;
    try {
        page_ = ShowStyle;
        // Set before the content runs, since content and handlers find out from the tag which page
        // is open.
        view_.SetPanelTag(std::to_string(ShowStyle));
        view_.PlacePanel();
        FreezeWindow();
        savedStyle_ = view_.WindowStyle();
        styleSaved_ = true;
        std::uint32_t style = savedStyle_ & ~kMaximizeBox;
        // Pages 1 and 2 also lose the system menu; the others lose the maximize box alone.
        if (ShowStyle == 1 || ShowStyle == 2) style &= ~kSystemMenu;
        view_.SetWindowStyle(style);
        view_.SetMainMenusVisible(false, false, false, false, false);
        view_.NewPanelBackground();
        if (visible) {
            // The old page is printed and captured while its controls are still filled; resetting
            // them first would leave them out of the picture the new page fades in from.
            view_.PrintPanelIntoBackground();
            view_.TakeSnapshot(false);
            ResetPageControls();
        } else {
            view_.PrintMainViewIntoBackground();
            view_.TakeSnapshot(view_.MainPlayerShowsVideo());
        }
        // Holds back painting while the page is put together. ClosingStage releases the lock.
        locked = view_.LockWindowUpdate(true);
        view_.ShowSnapshotOnPanel();
        view_.SetPanelVisible(true);
        const int w = view_.ClientWidth(), h = view_.ClientHeight();
        if (ShowStyle != 10) view_.DressBackground(BackgroundOf(themeStyle, modMain::Program().ThemeColors, w, h));
        std::optional<PageFacts> facts = FactsOf(ShowStyle);
        // The finished-file list of a run that made nothing says so.
        if (ShowStyle == 12 && facts && view_.RunOutputList().empty()) facts->Title = UiText(UiTextId::FileNotCreated);
        StyleControls(ShowStyle);
        if (ShowStyle != 10 && facts)
            for (const auto& op : TitleDrawings(*facts, ShowStyle, themeStyle, listBack_, listFore_,
                                                modMain::Program().ThemeColors.ThemeTagColor, w, h,
                                                modMain::Program().UiFontName)) {
                if (op.Rectangle) view_.DrawRectangle(*op.Rectangle);
                else view_.DrawText(*op.Text);
            }
        // A page that gives no count has no buttons lifted.
        buttonCount_ = 0;
        if (auto it = Registry().find(ShowStyle); it != Registry().end() && it->second) {
            const PageContent content = it->second;  // a copy: the content may register pages
            content(*this, view_);
        }
        // From here the page is complete. A failure in the closing stage still releases the lock,
        // but the page is not torn down again.
        closing = true;
        ClosingStage(ShowStyle, facts ? facts->Rise : 0, Animate, start);
        locked = false;
    } catch (...) {
        // Whatever failed, the window never stays locked, frozen or without
        // its menus, and no half-built page covers it.
        if (locked) view_.LockWindowUpdate(false);
        // Each step of the build may have failed, so the window is restored before the panel is
        // hidden and its pictures are released. A second failure in here is dropped, and the first
        // one is passed on.
        if (!closing) {
            try {
                RestoreWindow();
                ResetPageControls();
                view_.SetPanelVisible(false);
                view_.ReleaseSnapshot();
                view_.ReleasePanelBackground();
                view_.SetPanelTag("-1");
                styleSaved_ = false;
                buttonCount_ = 0;
            } catch (...) {
            }
        }
        throw;
    }
}

// Reveals the finished page, by a fade with rising buttons or in one step, and leaves the controls
// in the same places either way.
void InfoPanel::ClosingStage(int page, int rise, bool Animate, std::int64_t startTick) {
    // Caps the count a page gave, so the loops below stay within the button models.
    const int count = std::min(buttonCount_, kPageButtons);
    if (Animate)
        for (int i = 0; i < count; ++i) {
            Button(i).Refresh = true;
            SyncButton(i);
        }
    controls::ctlListbox* left = view_.Listbox(4);
    controls::ctlListbox* right = view_.Listbox(5);
    // The right list takes the focus when both are visible.
    if (right && right->Visible()) view_.FocusList(5);
    else if (left && left->Visible()) view_.FocusList(4);
    const bool fade = Effects() && Animate;
    if (fade) {
        // The lock must go before the fade, or none of its steps would be seen.
        view_.LockWindowUpdate(false);
        for (int a = 0; a <= 255; a += 17) {
            view_.BlendBackgroundOntoPanel(a);
            const int level = FadeLevel(a);
            for (int n : {4, 5})
                if (controls::ctlListbox* list = view_.Listbox(n); list && list->Visible()) {
                    list->SetTransparent(static_cast<std::uint8_t>(level));
                    view_.Pump();
                }
            for (int n : {2, 3})
                if (view_.PanelPlayerVisible(n)) {
                    view_.SetPanelPlayerTransparent(n, level);
                    view_.Pump();
                }
            // The first of the 16 steps moves nothing, which leaves 15 moves and matches the
            // single move of the branch without a fade.
            if (a > 0)
                for (int i = 0; i < count; ++i) {
                    Button(i).Top -= rise;
                    SyncButton(i);
                }
            view_.Pump();
        }
    } else {
        view_.BlendBackgroundOntoPanel(255);
        for (int n : {4, 5})
            if (controls::ctlListbox* list = view_.Listbox(n)) list->SetTransparent(51);
        for (int i = 0; i < count; ++i) {
            // The whole lift at once: a rise of 8 moves the buttons up by 120.
            Button(i).Top -= 15 * rise;
            SyncButton(i);
        }
    }
    view_.ReleaseSnapshot();
    view_.KeepPanelImage();
    // Goes through all the models, not just the counted ones, so that the copy and folder buttons
    // of page 12 get their final look too.
    for (int i = 0; i < kPageButtons; ++i) {
        PageButtonModel& b = Button(i);
        if (!b.Visible) continue;
        b.Refresh = false;
        b.Transparent = fade ? 0 : 90;
        b.TransparentHover = 60;
        b.Refresh = true;
        SyncButton(i);
    }
    for (int n : {4, 5})
        if (controls::ctlListbox* list = view_.Listbox(n); list && list->Visible()) list->SetTransparent(75);
    for (int n : {2, 3})
        if (view_.PanelPlayerVisible(n)) {
            view_.SetPanelPlayerTransparent(n, 75);
            view_.SetPanelPlayerEnabled(n, true);
        }
    // Messages handled here may ask for another page; that request waits in pending_ until this
    // show has ended.
    view_.Pump();
    view_.LockWindowUpdate(false);
    // The crop player starts last, when the panel is complete and painting is released.
    if (page == 17) view_.StartCropPlayer();
    // The time counts from the start of Run, so it includes leaving the previous page.
    view_.Log("ShowInfo: ShowInfo(" + std::to_string(page) + ") / " + std::to_string(view_.TickCount() - startTick) +
              " ms");
}

}  // namespace vyx::panels::info

namespace modCore {
void ShowInfo(int ShowStyle, int ListStyle, bool Animate, int Effect) {
    // Without a current panel the request is dropped silently.
    if (auto* panel = vyx::panels::info::CurrentInfoPanel()) panel->ShowInfo(ShowStyle, ListStyle, Animate, Effect);
}
}  // namespace modCore
