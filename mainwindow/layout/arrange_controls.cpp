// The layout applied: the surfaces fill the client area below the menu bar,
// then one pass places every working control under the drawing lock (an
// animated pass releases it so that each step of the growing player shows).
#include <algorithm>
#include <cmath>

#include "app/program_state.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/layout/main_layout.h"
#include "platform/draw/update_lock.h"
#include "platform/ui/menu_bar.h"

namespace {
namespace ui = vyx::platform::ui;
using vyx::mainwindow::LayoutRect;
using vyx::mainwindow::Place;

// An empty place means "keep the present geometry", which is how ComputeLayout leaves a control
// alone. A failed move is swallowed so that one control cannot stop the rest of the pass. The
// numbers go through unconverted, so they must already be in the unit of the control's container:
// pixels on the working surface, twips inside the bars and time fields.
template <typename C>
void Put(C* c, const Place& r) {
    if (!c || !r) return;
    try {
        c->Move(static_cast<float>(r->left), static_cast<float>(r->top), static_cast<float>(r->width),
                static_cast<float>(r->height));
    } catch (...) {
    }
}
// The setter is called only on a real change, so repeated passes do not set the visibility again
// for nothing.
template <typename C>
void SetShown(C* c, bool v) {
    if (c && c->Visible() != v) c->SetVisible(v);
}
// A missing control gives an all-zero rectangle. For the player that means left 0, which
// ComputeLayout takes as enlarged; ArrangeControls stops before acting on it because its stale
// test also asks for the player.
template <typename C>
LayoutRect Geometry(C* c) {
    return c ? LayoutRect{c->Left(), c->Top(), c->Width(), c->Height()} : LayoutRect{};
}
}  // namespace

// Takes a snapshot of the live controls for ComputeLayout. A control that does not exist leaves
// the default from LayoutInputs in force. The working surface must already have its new size,
// since width and height are read from PicBack.
vyx::mainwindow::LayoutInputs frmMain::LayoutInputsNow() const {
    const modMain::ProgramState& p = modMain::Program();
    vyx::mainwindow::LayoutInputs in;
    auto* sys = ui::CurrentSystem();
    if (sys) {
        in.tx = sys->TwipsPerPixelX();
        in.ty = sys->TwipsPerPixelY();
    }
    if (PicBack) {
        in.width = PicBack->ScaleWidth();
        in.height = PicBack->ScaleHeight();
    }
    in.playerStyle = p.PlayerStyle;
    in.playControlBar = p.VariantFeatures.PlayerFeatures[0];
    in.cutControlBar = p.VariantFeatures.PlayerFeatures[1];
    in.themeStyle = p.ThemeStyle;
    in.profileListEnabled = p.VariantFeatures.ProfileListEnabled;
    if (ctlSlider1) {
        in.sliderVisible = ctlSlider1->Visible();
        in.sliderWidth = ctlSlider1->Width();
        in.sliderHeight = ctlSlider1->Height();
    }
    in.player = Geometry(ctlDSPlayer1.get());
    if (Button* b = ctlButton6[1]) in.toolBarHeight = b->Height();
    if (Button* b = ctlButton6[0]) in.statusBarHeight = b->Height();
    if (ctlListbox2) in.taskListLeft = ctlListbox2->Left();
    if (ctlListbox3) {
        in.sideListTop = ctlListbox3->Top();
        in.sideListWidth = ctlListbox3->Width();
    }
    if (Button* b = ctlButton5[3]) in.folderHeight = b->Height();
    if (ctlListbox1) {
        in.infoWidth = ctlListbox1->Width();
        in.infoHeight = ctlListbox1->Height();
    }
    if (ctlButton7) {
        in.spareWidth = ctlButton7->Width();
        in.spareHeight = ctlButton7->Height();
    }
    auto* self = const_cast<frmMain*>(this);
    if (Button* b = self->ctlButton1[5]) in.settingsWidth = b->Width();
    if (Button* b = self->ctlButton1[8]) in.aboutWidth = b->Width();
    if (Button* b = self->ctlButton1[7]) in.profilesWidth = b->Width();
    if (Button* b = self->ctlButton5[4]) in.formatWidth = b->Width();
    // The time fields sit on the working surface and are measured in pixels, while the buttons
    // inside them are placed in twips, hence the factor: 176 pixels at 15 twips each give 2640.
    for (int i = 0; i < 2; ++i)
        if (Button* b = self->ctlButton5[i]) in.timeFieldWidth[i] = b->Width() * in.tx;
    return in;
}

void frmMain::FillClientArea() {
    auto* sys = ui::CurrentSystem();
    if (!sys || !PicBack) return;
    const int w = ScaleWidth(), h = ScaleHeight();
    const int top = ui::MenuBar::kHeight;
    // A client area no taller than the menu bar would give the surfaces a zero or negative height,
    // so everything is left as it was.
    if (w <= 0 || h <= top) return;
    if (MenuBar.hWnd()) sys->MoveWindow(MenuBar.hWnd(), 0, 0, w, top, true);
    PicBack->MovePixels(0, top, w, h - top);
    // The surface's canvas follows its size: cleared to its colour again.
    PicBack->Cls();
    PicBack->Refresh();
    // The information surface takes exactly the rectangle of PicBack; Form_Resize decides which of
    // the two lies on top.
    if (picInfo) picInfo->MovePixels(0, top, w, h - top);
}

// Shared by the final placement and the steps of the growing player, so it relies only on the
// three arrays that PlaceRowsUnderPlayer fills.
void frmMain::PlaceRows(const vyx::mainwindow::LayoutResult& r) {
    static const int kOrder[] = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int i : kOrder) Put(ctlButton3[i], r.transport[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 3; ++i) Put(ctlButton5[i], r.fields[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 4; ++i) Put(ctlButton2[i], r.timeButtons[static_cast<std::size_t>(i)]);
}

// Runs one layout pass: size the surfaces, take the snapshot, compute the places, then apply them
// bar by bar and control by control. It can be entered again while it runs, so after steps that
// may let messages in it checks whether a newer pass has taken over. Only style 2 honours the
// animate flag.
void frmMain::ArrangeControls(bool animate) {
    if (!PicBack || GetWindowState() == ui::WindowState::Minimized) return;
    // Each pass takes a new number; an outer pass recognises that a nested one has run when the
    // counter no longer equals its own.
    const unsigned pass = ++arrangePasses_;
    // This must come before LayoutInputsNow, which reads the size of PicBack.
    FillClientArea();
    namespace draw = vyx::platform::draw;
    const bool locked = draw::LockWindowUpdate(hWnd());
    // The lock is given up only if this pass obtained it and it still belongs to this window. That
    // makes a second call harmless, as happens at the end of an animated pass, and leaves another
    // window's lock alone.
    auto unlock = [&] {
        if (locked && draw::LockedWindow() == static_cast<draw::WindowId>(hWnd())) draw::LockWindowUpdate(0);
    };
    try {
        const vyx::mainwindow::LayoutInputs in = LayoutInputsNow();
        const vyx::mainwindow::LayoutResult r = vyx::mainwindow::ComputeLayout(in);
        // Placing a control may let messages run; a resize among them lays the
        // window out anew, and what this pass still holds is then stale (a
        // restore that comes while the maximise is laid out would otherwise
        // leave the tool bar's buttons at the maximised places).
        auto stale = [&] { return !ctlDSPlayer1 || arrangePasses_ != pass; };
        Put(ctlButton6[1], r.toolBar);
        if (stale()) return unlock();
        Put(ctlButton6[0], r.statusBar);
        if (stale()) return unlock();
        for (int i : {0, 5, 8, 7}) {
            Put(ctlButton1[i], r.toolBarButtons[static_cast<std::size_t>(i)]);
            if (stale()) return unlock();
        }
        Put(ctlButton5[4], r.formatField);
        if (stale()) return unlock();
        vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
        // While enlarged, the player covers the working surface and the other controls there keep
        // their geometry. The contents of the status bar are still arranged, because the window's
        // width may have changed.
        if (r.enlarged) {
            Put(pl, r.player);
            ctlButton6_Resize(0);
            unlock();
            return;
        }
        // Read before the player is moved, so that the animation starts from the height now on the
        // screen.
        const int startHeight = pl ? static_cast<int>(std::nearbyint(pl->Height())) : 0;
        if (pl) {
            pl->SetRefresh(false);
            auto font = pl->Font();
            font.Size = 20;
            pl->SetFont(font);
            pl->SetUseGDIPlus(false);
            pl->SetRefresh(true);
        }
        const int style = modMain::Program().PlayerStyle;
        const bool grow = animate && style == 2;
        // A growing player is not moved yet: placing it here would show the final size first and
        // spoil the steps below.
        if (!grow) {
            Put(pl, r.player);
            if (stale()) return unlock();
        }
        // Style 0 computes no player size, so the members keep the values of the last style that
        // did.
        if (r.playerWidth) PlayerWidth = static_cast<float>(*r.playerWidth);
        if (r.playerHeight) PlayerHeight = static_cast<float>(*r.playerHeight);
        Put(ctlSlider1.get(), r.slider);
        Put(ctlListbox1.get(), r.infoList);
        Put(ctlListbox2.get(), r.taskList);
        Put(ctlListbox3.get(), r.sideList);
        // Visibility follows placement, so a control that appears does so at its new place. The
        // player also has to be visible before the growth loop, or its steps could not be seen.
        SetShown(ctlListbox1.get(), r.infoVisible);
        SetShown(pl, r.playerVisible);
        if (grow && pl && r.player) {
            unlock();
            // Growing from 200 to 600 gives the heights 200, 280, 360, 440 and 520; the final 600
            // is set after the loop. If GrowSteps returns nothing, the player goes straight to its
            // final place.
            for (int h : vyx::mainwindow::GrowSteps(startHeight, static_cast<int>(r.player->height))) {
                LayoutRect step = *r.player;
                step.height = h;
                Put(pl, Place(step));
                // A plain return is enough from here on, since the lock was released before the
                // loop.
                if (stale()) return;
                vyx::mainwindow::LayoutResult rows;
                // The rows are computed into a scratch result for this step's height, so the
                // transport buttons follow the player's lower edge while r keeps the final places.
                vyx::mainwindow::PlaceRowsUnderPlayer(in, step, rows);
                PlaceRows(rows);
                Pump();
                if (stale()) return;
            }
            Put(pl, r.player);
            if (stale()) return;
            Pump();
            if (stale()) return;
        }
        Put(ctlButton5[3], r.outputFolder);
        PlaceRows(r);
        for (int i = 0; i < 8; ++i) SetShown(ctlButton3[i], r.transportVisible);
        for (int i = 0; i < 3; ++i) SetShown(ctlButton5[i], r.fieldsVisible);
        for (int i = 0; i < 4; ++i) SetShown(ctlButton2[i], r.fieldsVisible);
        // These indexes live on the working surface; 0, 5, 7 and 8 belong to the tool bar and were
        // placed above.
        for (int i : {1, 2, 3, 4, 6, 9}) Put(ctlButton1[i], r.commands[static_cast<std::size_t>(i)]);
        Put(ctlButton7.get(), r.spare);
        // Called directly so that the squares and ctlButton8 fit the bar even when moving it
        // raised no resize event.
        ctlButton6_Resize(0);
    } catch (...) {
    }
    unlock();
}
