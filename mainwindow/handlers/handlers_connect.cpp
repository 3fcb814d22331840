// Wires the main window's controls and menus to their handlers. No handler
// lets a failure out into the control that raised the event.
#include "app/msgbox_ex.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/handlers/handler_steps.h"
#include "mainwindow/handlers/list_tooltips.h"
#include "mainwindow/panel/main_window_panel_view.h"
#include "panels/settings/settings_commands.h"
#include "panels/settings/user_profiles.h"

namespace vyx::mainwindow {

void SaveValue(const std::string& key, const std::string& value) {
    modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath, key, value);
}

std::int32_t Ask(const std::string& text, std::uint32_t style) {
    return modMsgBoxEx::MsgBoxEx(text, static_cast<std::int32_t>(style), modMain::Program().DisplayName, -1, -1, 0);
}

}  // namespace vyx::mainwindow

namespace {
namespace ui = vyx::platform::ui;

// A handler as an event calls it: whatever fails stays inside.
// Nothing runs once the window is being taken apart.
template <typename F>
auto SafeFor(const frmMain* form, F fn) {
    // The closure holds the bare form pointer and a copy of fn, so the form must outlive the event
    // sources it is connected to: HandlersLive is itself asked of the form.
    return [form, fn](auto&&... args) {
        if (!form->HandlersLive()) return;
        try {
            // The arguments go on as lvalues, so a handler taking std::int32_t& or std::string&
            // writes into the very variable the control raised the event with. Moving or copying
            // them here would lose that answer.
            fn(args...);
        } catch (...) {
        }
    };
}

// Every menu command gets an id of its own, so a tracked menu reports the
// item chosen (an id of 0 reads as "dismissed").
void NumberItems(ui::Menu& menu, int& next) {
    // Depth first, with next shared by reference, so numbering runs on through submenus: from
    // 40000, a menu of one command, a submenu of two and a last command gets 40000, 40001, 40002
    // and 40003. An item that opens a submenu gets no id itself, and a separator keeps 0. An id
    // set beforehand is kept but not compared with next, so such ids have to stay out of the range
    // handed out here.
    for (const auto& item : menu.Items()) {
        if (!item) continue;
        if (item->submenu) NumberItems(*item->submenu, next);
        else if (item->id == 0 && !item->IsSeparator()) item->id = next++;
    }
}

}  // namespace

// Expects the controls and the window to exist already: a control that is null here is skipped and
// its events stay unconnected. The closures capture this and look the controls up again when an
// event arrives.
void frmMain::ConnectHandlers() {
    ListTips = std::make_unique<vyx::mainwindow::ListTooltips>();
    if (auto* pl = ctlDSPlayer1.get()) {
        pl->Opened.Connect(SafeFor(this, [this] { ctlDSPlayer1_Opened(); }));
        pl->Closed.Connect(SafeFor(this, [this] { ctlDSPlayer1_Closed(); }));
        // The event carries five values and SafeFor passes them all on, so the lambda has to
        // accept the last two even though the handler does not use them.
        pl->PlayStatus.Connect(SafeFor(this, [this](double pos, double dur, std::int32_t st, double, double) {
            ctlDSPlayer1_PlayStatus(pos, dur, st);
        }));
        pl->SizeWindows.Connect(SafeFor(this, [this](float x, float y, float w, float h, float pw, float ph) {
            ctlDSPlayer1_SizeWindows(x, y, w, h, pw, ph);
        }));
        // The parameters stay references down to this lambda; taking them by value would cut the
        // handler off from the control's own variables.
        pl->ProgressChange.Connect(SafeFor(this, [this](std::int32_t& st, std::int32_t& v, std::int32_t& m) {
            ctlDSPlayer1_ProgressChange(st, v, m);
        }));
        pl->DefaultImageChanged.Connect(SafeFor(this, [this](std::string& name) { ctlDSPlayer1_DefaultImageChanged(name); }));
        pl->ImageZoomChange.Connect(SafeFor(this, [this] { ctlDSPlayer1_ImageZoomChange(); }));
        pl->MouseUp.Connect(SafeFor(this, [this](std::int16_t b, std::int16_t s, float x, float y) {
            ctlDSPlayer1_MouseUp(b, s, x, y);
        }));
        pl->DblClick.Connect(SafeFor(this, [this] { ctlDSPlayer1_DblClick(); }));
    }
    if (ctlSlider1) ctlSlider1->ValueChanged.Connect(SafeFor(this, [this] { ctlSlider1_ValueChanged(); }));
    if (Listbox* l = ctlListbox2.get()) {
        l->DblClick.Connect(SafeFor(this, [this] { ctlListbox2_DblClick(); }));
        l->MouseUp.Connect(SafeFor(this, [this](int b, int s, float x, float y, std::int32_t i) {
            ctlListbox2_MouseUp(b, s, x, y, i);
        }));
        l->IndexChange.Connect(SafeFor(this, [this] { ctlListbox2_IndexChange(); }));
        l->ItemChange.Connect(SafeFor(this, [this](std::int32_t& i, std::int32_t& n) { ctlListbox2_ItemChange(i, n); }));
        // The lists report button, shift and position as well; only the item index matters to the
        // move handlers.
        l->MouseMove.Connect(SafeFor(this, [this](int, int, float, float, std::int32_t i) { ctlListbox2_MouseMove(i); }));
    }
    if (Listbox* l = ctlListbox1.get()) {
        l->DblClick.Connect(SafeFor(this, [this] { ctlListbox1_DblClick(); }));
        l->MouseMove.Connect(SafeFor(this, [this](int, int, float, float, std::int32_t i) { ctlListbox1_MouseMove(i); }));
    }
    if (Listbox* l = ctlListbox3.get()) {
        l->MouseMove.Connect(SafeFor(this, [this](int, int, float, float, std::int32_t i) { ctlListbox3_MouseMove(i); }));
        l->MouseUp.Connect(SafeFor(this, [this](int b, int, float, float, std::int32_t i) { ctlListbox3_MouseUp(b, i); }));
        l->ValueChange.Connect(SafeFor(this, [this](std::int32_t& i, std::int32_t&) { ctlListbox3_ValueChange(i); }));
    }
    // A control array raises one event for all its buttons, with the index of the button placed
    // before the event's own arguments.
    ctlButton4.On(&Button::MouseUp, SafeFor(this, [this](int index, std::int16_t b, std::int16_t, float, float) {
                      ctlButton4_MouseUp(index, b);
                  }));
    ctlButton6.On(&Button::ValueChange, SafeFor(this, [this](int index) { ctlButton6_ValueChange(index); }));
    if (ctlButton8) ctlButton8->Click.Connect(SafeFor(this, [this] { ctlButton8_Click(); }));
    if (ctlSysTrayBalloon1) {
        ctlSysTrayBalloon1->Click.Connect(SafeFor(this, [this] { ctlSysTrayBalloon1_Click(); }));
        ctlSysTrayBalloon1->MouseUp.Connect(SafeFor(this, [this](std::int16_t& b) { ctlSysTrayBalloon1_MouseUp(b); }));
    }
    // Only the owner and the handler are set here; ApplyThemeColor sets the interval and starts
    // the timer.
    tmrTimer.SetOwner(hWnd());
    tmrTimer.Timer.Connect(SafeFor(this, [this] { tmrTimer_Timer(); }));
}

// Gives the commands their ids first, then connects each to its handler by its place in the menu's
// list. The ids serve only the tracked menu; handlers receive the list index instead.
void frmMain::ConnectMenuCommands() {
    vyx::mainwindow::MainMenus& m = Menus;
    // One counter serves the bar and both popups, so no number is handed out twice. An item
    // reached a second time keeps its first id, because only an id of 0 is replaced.
    int next = 40000;
    for (ui::MenuItem* entry : m.bar)
        if (entry && entry->submenu) NumberItems(*entry->submenu, next);
    for (const ui::MenuPtr& popup : {m.mnuImageViewBase, m.mnuPlayerBase})
        if (popup) NumberItems(*popup, next);
    // The position in the vector becomes the handler's index. A null entry is skipped but keeps
    // its place, so in {a, null, c} the last item still reports 2. Handler and index are captured
    // by value because both locals are gone by the time of a click.
    auto group = [this](std::vector<ui::MenuItem*>& items, auto handler) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]) items[i]->Click.Connect(SafeFor(this, [handler, i] { handler(static_cast<int>(i)); }));
    };
    group(m.mnuPlayer, [this](int i) { mnuPlayer_Click(i); });
    group(m.mnuImageView, [this](int i) { mnuImageView_Click(i); });
    group(m.mnuScheduledTasks, [this](int i) { mnuScheduledTasks_Click(i); });
    group(m.mnuThreadPriority, [this](int i) { mnuThreadPriority_Click(i); });
    group(m.mnuTheme, [this](int i) { mnuTheme_Click(i); });
    group(m.mnuPlayerStyleItems, [this](int i) { mnuPlayerStyle_Click(i); });
    // The profile and task-list commands work on the window as the settings side sees it.
    group(m.mnuCustSettingItems, [this](int i) {
        // Tested at the click and not when connecting, so the panel view may be created later or
        // be absent, in which case the command does nothing.
        if (PanelView) modCore::mnuCustSetting_Click(*PanelView, i);
    });
    group(m.mnuTask, [this](int i) {
        if (PanelView) modCore::mnuTask_Click(*PanelView, i);
    });
    auto one = [this](ui::MenuItem* item, auto handler) {
        if (item) item->Click.Connect(SafeFor(this, handler));
    };
    one(m.mnuOption, [this] { mnuOption_Click(); });
    one(m.mnuAbout, [this] { mnuAbout_Click(); });
    one(m.mnuReset, [this] { mnuReset_Click(); });
    one(m.mnuVideoCompare, [this] { mnuVideoCompare_Click(); });
    one(m.mnuOpenOutputFolder, [this] { mnuOpenOutputFolder_Click(); });
    one(m.mnuCapture, [this] { mnuCapture_Click(); });
}
