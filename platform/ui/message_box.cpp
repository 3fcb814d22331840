/*
 * Lays out, shows and runs a modal message box made of windows that the layer draws itself.
 * MessageBox measures the text, creates the frame, icon and buttons, disables the windows behind,
 * runs the activation hooks and then waits in a modal loop. Clicks, keys and close requests reach
 * the shared Box through the window procedures and end in one stored result, which the loop polls.
 * The style word alone decides the buttons, the default and the Esc answer. Hooks live in one
 * program-wide map, outside any single box.
 */
#include "platform/ui/message_box.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "platform/ui/desktop_services.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal_loop.h"

namespace vyx::platform::ui {

using namespace vyx::platform::draw;

namespace {

constexpr char kButtonClass[] = "VyxDialogButton";
// Sizes in pixels. Text wraps at kMaxText, so a text measuring the full 420 beside an icon makes
// the frame 60 + 420 + 14 = 494 wide.
constexpr int kMargin = 14, kIcon = 32, kButtonW = 75, kButtonH = 23, kGap = 8, kMaxText = 420;

// The map is built on first use, so a hook may be added even while other globals are still being
// initialised. Its order by id makes hooks run in the order they were added.
std::map<std::uint64_t, DialogActivationHook>& Hooks() {
    static std::map<std::uint64_t, DialogActivationHook> hooks;
    return hooks;
}
// Ids only count up, so a stale id cannot remove a hook that was added later.
std::uint64_t g_nextHook = 1;

// AccessKeyAnswer takes its keys from these same strings, so changing the letter after & changes
// both the label and the key that answers.
std::string ButtonCaption(int id) {
    switch (id) {
    case IDOK: return "确定";
    case IDCANCEL: return "取消";
    case IDABORT: return "中止(&A)";
    case IDRETRY: return "重试(&R)";
    case IDIGNORE: return "忽略(&I)";
    case IDYES: return "是(&Y)";
    case IDNO: return "否(&N)";
    default: return "";
    }
}

// The ids are copied first because a hook may add or remove hooks while it runs. One removed by an
// earlier hook is skipped, and one added meanwhile waits for the next box.
void RunActivationHooks(Hwnd box) {
    std::vector<std::uint64_t> ids;
    for (auto& [id, _] : Hooks()) ids.push_back(id);
    for (auto id : ids) {
        auto it = Hooks().find(id);
        if (it == Hooks().end()) continue;
        // Calling a copy keeps the function object alive when the hook removes its own entry.
        DialogActivationHook hook = it->second;
        // A hook that throws leaves this true: it stays installed and the remaining hooks still
        // run.
        bool keep = true;
        try {
            keep = hook(box);
        } catch (...) {
        }
        // Erased by id, not by the iterator, which is invalid if the hook has already removed
        // itself.
        if (!keep) Hooks().erase(id);
    }
}

// Standard icons by severity, drawn in a 32 × 32 square.
void DrawStandardIcon(DeviceContext& dc, std::uint32_t icon) {
    // Question, information and any other icon value share the blue disc; only the glyph tells
    // them apart.
    ColorRef fill = icon == MB_ICONERROR ? Rgb(200, 30, 30) : icon == MB_ICONWARNING ? Rgb(240, 190, 20) : Rgb(30, 90, 200);
    dc.SelectPen(Pen::Solid(fill));
    dc.SelectBrush(Brush::Solid(fill));
    if (icon == MB_ICONWARNING) {
        draw::Point tri[3] = {{16, 1}, {31, 30}, {1, 30}};
        dc.Polygon(tri);
    } else {
        dc.Ellipse(0, 0, 32, 32);
    }
    dc.SetBkMode(bk_mode::Transparent);
    dc.SetTextColor(icon == MB_ICONWARNING ? Rgb(0, 0, 0) : Rgb(255, 255, 255));
    LogFont lf = Font::DefaultGui().Log();
    // A negative height asks for a character height of 20 pixels, without the font's internal
    // leading.
    lf.height = -20;
    lf.weight = font_weight::Bold;
    dc.SelectFont(Font(lf));
    const char* glyph = icon == MB_ICONERROR ? "×" : icon == MB_ICONQUESTION ? "?" : icon == MB_ICONWARNING ? "!" : "i";
    // The warning sign's rectangle starts lower, which moves the glyph's centre from y 16 to 19,
    // into the wider part of the triangle.
    draw::Rect r{0, icon == MB_ICONWARNING ? 6 : 0, 32, 32};
    dc.DrawText(glyph, r, dt::SingleLine | dt::Center | dt::VCenter | dt::NoPrefix);
}

// State of one open box. MessageBox owns it and the window procedures reach it through weak
// pointers.
struct Box {
    WindowSystem& sys;
    std::uint32_t style;
    std::string text;
    std::vector<int> buttons;
    // Runs parallel to `buttons`: the window at index i answers with the id at index i.
    std::vector<Hwnd> buttonWindows;
    Hwnd hwnd = 0;
    Hwnd iconWindow = 0;
    // Borrowed, not owned; null means the standard icon for the style.
    const Picture* customIcon = nullptr;
    draw::Rect textRect;
    // 0 means unanswered and keeps the modal loop going; the button ids start at 1.
    int result = 0;

    explicit Box(WindowSystem& s, std::uint32_t st) : sys(s), style(st) {}

    // Only records the answer; MessageBox takes the windows down once the loop has seen it. A 0 is
    // dropped, so Esc in a Yes/No box leaves it open.
    void Answer(int id) {
        if (id) result = id;
    }

    int Escape() const { return MessageBoxEscapeAnswer(style); }

    // Moves the focus with wrap-around. A window that is not a button, such as the box itself,
    // counts as index 0.
    void FocusStep(Hwnd from, int dir) {
        auto it = std::find(buttonWindows.begin(), buttonWindows.end(), from);
        int n = static_cast<int>(buttonWindows.size());
        if (!n) return;
        int i = it == buttonWindows.end() ? 0 : static_cast<int>(it - buttonWindows.begin());
        // Adding n keeps the index from going negative: from button 0 of 3 with dir -1, (-1 % 3 +
        // 3) % 3 gives 2, the last one.
        sys.SetFocus(buttonWindows[((i + dir) % n + n) % n]);
    }

    bool AccessKeyAnswer(int ch) {
        // tolower accepts only values that fit an unsigned char, so codes from 128 up are compared
        // unchanged.
        int key = ch < 128 ? std::tolower(ch) : ch;
        for (int id : buttons)
            if (AccessKey(ButtonCaption(id)) == key) {
                Answer(id);
                return true;
            }
        return false;
    }

    // The keys the box and its buttons answer alike; anything else gets the
    // default answer.
    LResult KeysOrDefault(Hwnd h, MessageId m, WParam w, LParam l) {
        switch (m) {
        case WM_KEYDOWN:
            KeyDown(h, static_cast<int>(w));
            return 0;
        // WM_CHAR carries a character, not a virtual key, which is what the access keys are
        // compared with.
        case WM_CHAR:
            AccessKeyAnswer(static_cast<int>(w));
            return 0;
        default:
            return sys.DefWindowProc(h, m, w, l);
        }
    }

    // `from` is the window that received the key: Enter or Space on a button gives that button's
    // answer, on the box itself the default one.
    void KeyDown(Hwnd from, int vk) {
        switch (vk) {
        case VK_RETURN:
        case VK_SPACE: {
            auto it = std::find(buttonWindows.begin(), buttonWindows.end(), from);
            Answer(it != buttonWindows.end() ? buttons[it - buttonWindows.begin()] : MessageBoxDefaultButton(style));
            return;
        }
        case VK_ESCAPE:
            Answer(Escape());
            return;
        case VK_LEFT:
        case VK_UP:
            FocusStep(from, -1);
            return;
        case VK_RIGHT:
        case VK_DOWN:
        case VK_TAB:
            // A negative key state means the key is held. Shift reverses Tab only; the arrows keep
            // their own direction.
            FocusStep(from, sys.GetKeyState(VK_SHIFT) < 0 && vk == VK_TAB ? -1 : 1);
            return;
        default:
            return;
        }
    }

    // `index` is fixed when the button is created and selects its id in `buttons`. A click counts
    // only if it is pressed and released on the same button.
    LResult ButtonProc(std::size_t index, Hwnd h, MessageId m, WParam w, LParam l) {
        switch (m) {
        case WM_PAINT: {
            PaintContext pc = sys.BeginPaint(h);
            bool focused = sys.GetFocus() == h;
            // Without a surface nothing is drawn, yet EndPaint still runs to pair with BeginPaint.
            if (pc.surface)
                PaintSurface(*pc.surface, [&](DeviceContext& dc) {
                    draw::Rect r = D(sys.ClientRect(h));
                    dc.FillRect(r, Brush::SysColor(sys_color::BtnFace));
                    draw::Rect e = r;
                    if (focused) {
                        dc.FrameRect(r, Brush::Solid(Rgb(0, 0, 0)));
                        // The raised edge moves in by one pixel so that it does not cover the
                        // black focus frame.
                        e = r.Inflate(-1, -1);
                    }
                    dc.DrawEdge(e, edge::Raised, edge::Rect);
                    dc.SetBkMode(bk_mode::Transparent);
                    dc.SetTextColor(GetSysColor(sys_color::BtnText));
                    draw::Rect t = r;
                    // NoPrefix is left out here, unlike for the message text, because these
                    // captions carry & marks.
                    dc.DrawText(ButtonCaption(buttons[index]), t, dt::SingleLine | dt::Center | dt::VCenter);
                    if (focused) dc.DrawFocusRect(r.Inflate(-4, -4));
                });
            sys.EndPaint(h);
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The frame and the inner rectangle depend on the focus, so gaining or losing it needs
            // a repaint.
            sys.InvalidateRect(h);
            return 0;
        case WM_LBUTTONDOWN:
            sys.SetFocus(h);
            // Capture brings the release to this button even when the pointer has left it
            // meanwhile.
            sys.SetCapture(h);
            return 0;
        case WM_LBUTTONUP: {
            // Read before the capture is released; a release whose press began elsewhere must not
            // answer.
            bool mine = sys.GetCapture() == h;
            if (mine) sys.ReleaseCapture();
            // The coordinates are signed because a captured pointer can be left of or above the
            // button: a low word of 0xFFFE is x = -2.
            Point p{LoSigned(static_cast<std::uintptr_t>(l)), HiSigned(static_cast<std::uintptr_t>(l))};
            if (mine && sys.ClientRect(h).Contains(p)) Answer(buttons[index]);
            return 0;
        }
        default:
            return KeysOrDefault(h, m, w, l);
        }
    }

    LResult IconProc(Hwnd h, MessageId m, WParam w, LParam l) {
        if (m == STM_SETICON) {
            customIcon = reinterpret_cast<const Picture*>(w);
            sys.InvalidateRect(h);
            return 0;
        }
        if (m == WM_PAINT) {
            PaintContext pc = sys.BeginPaint(h);
            if (pc.surface)
                PaintSurface(*pc.surface, [&](DeviceContext& dc) {
                    // The disc and the triangle leave the corners free, so the background is
                    // filled first.
                    dc.FillRect({0, 0, kIcon, kIcon}, Brush::SysColor(sys_color::BtnFace));
                    if (customIcon) customIcon->Render(dc, 0, 0, kIcon, kIcon);
                    else DrawStandardIcon(dc, style & MB_ICONMASK);
                });
            sys.EndPaint(h);
            return 0;
        }
        return sys.DefWindowProc(h, m, w, l);
    }

    LResult BoxProc(Hwnd h, MessageId m, WParam w, LParam l) {
        switch (m) {
        case WM_PAINT: {
            PaintContext pc = sys.BeginPaint(h);
            if (pc.surface)
                PaintSurface(*pc.surface, [&](DeviceContext& dc) {
                    dc.FillRect(D(sys.ClientRect(h)), Brush::SysColor(sys_color::BtnFace));
                    dc.SetBkMode(bk_mode::Transparent);
                    dc.SetTextColor(GetSysColor(sys_color::WindowText));
                    // A copy, since DrawText can write to its rectangle, as the CalcRect call in
                    // MessageBox relies on.
                    draw::Rect r = textRect;
                    // Apart from CalcRect these flags must match the measuring call, or lines
                    // would break differently from the space laid out for them.
                    dc.DrawText(text, r, dt::WordBreak | dt::NoPrefix | dt::ExpandTabs);
                });
            sys.EndPaint(h);
            return 0;
        }
        case WM_CLOSE:
            // Closing does not destroy the window here; it only answers, and does nothing where
            // Esc has no answer.
            Answer(Escape());
            return 0;
        default:
            return KeysOrDefault(h, m, w, l);
        }
    }
};

}  // namespace

std::uint64_t AddDialogActivationHook(DialogActivationHook hook) {
    std::uint64_t id = g_nextHook++;
    // An empty hook uses up an id but is not stored, so RunActivationHooks never calls an empty
    // function.
    if (hook) Hooks()[id] = std::move(hook);
    return id;
}

void RemoveDialogActivationHook(std::uint64_t id) { Hooks().erase(id); }

// Unknown types fall back to a lone OK, so the list is never empty; MessageBoxDefaultButton relies
// on that.
std::vector<int> MessageBoxButtons(std::uint32_t style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int MessageBoxDefaultButton(std::uint32_t style) {
    auto b = MessageBoxButtons(style);
    // The default-button bits become an index: MB_YESNO | MB_DEFBUTTON2 is 0x104, which gives 1
    // and so IDNO. An index past the last button falls back to the first.
    std::size_t i = (style & MB_DEFMASK) >> 8;
    return b[i < b.size() ? i : 0];
}

int MessageBoxEscapeAnswer(std::uint32_t style) {
    auto b = MessageBoxButtons(style);
    if (std::find(b.begin(), b.end(), IDCANCEL) != b.end()) return IDCANCEL;
    if (b.size() == 1) return IDOK;
    // Yes/No and Abort/Retry/Ignore boxes end here: the user has to pick a button.
    return 0;
}

int MessageBox(Hwnd owner, const std::string& text, const std::string& title, std::uint32_t style) {
    WindowSystem* sysp = WindowSystem::Current();
    // With no window system nothing can be shown, so the default button is the answer.
    if (!sysp) return MessageBoxDefaultButton(style);
    WindowSystem& sys = *sysp;
    try {
        auto box = std::make_shared<Box>(sys, style);
        box->text = text;
        box->buttons = MessageBoxButtons(style);
        sys.RegisterClass({kDialogClass, 0, {}, SysPixel(sys_color::BtnFace)});
        sys.RegisterClass({kStaticClass, 0, {}, SysPixel(sys_color::BtnFace)});
        sys.RegisterClass({kButtonClass, 0, {}, SysPixel(sys_color::BtnFace)});

        // Layout: icon, text, a centred row of buttons.
        bool hasIcon = (style & MB_ICONMASK) != 0;
        draw::Rect measure{0, 0, kMaxText, 0};
        {
            // No window exists yet, so a tiny scratch bitmap supplies the device context for
            // measuring.
            DibPtr scratch = Dib::Create(1, -1);
            DeviceContext dc(scratch);
            // Empty text is measured as one space, which keeps a line's height.
            dc.DrawText(text.empty() ? " " : text, measure, dt::WordBreak | dt::NoPrefix | dt::ExpandTabs | dt::CalcRect);
        }
        int textX = kMargin + (hasIcon ? kIcon + kMargin : 0);
        int contentH = std::max(measure.Height(), hasIcon ? kIcon : 0);
        // The shorter of text and icon is centred on the taller: a 16-pixel line beside the icon
        // starts at 14 + (32 - 16) / 2 = 22.
        int textY = kMargin + (contentH - measure.Height()) / 2;
        box->textRect = {textX, textY, textX + measure.Width(), textY + measure.Height()};
        int nb = static_cast<int>(box->buttons.size());
        int rowW = nb * kButtonW + (nb - 1) * kGap;
        // Three buttons make a row of 3 * 75 + 2 * 8 = 241, so the frame is at least 241 + 28 =
        // 269 wide.
        int width = std::max({textX + measure.Width() + kMargin, rowW + 2 * kMargin, 160});
        int height = kMargin + contentH + kMargin + kButtonH + kMargin;

        // Centred over the owner, else over the work area.
        Hwnd ownerTop = owner && sys.IsWindow(owner) ? sys.RootWindow(owner) : 0;
        Rect over = ownerTop && sys.IsVisible(ownerTop) ? sys.WindowRect(ownerTop) : sys.WorkArea();
        CreateParams cp;
        cp.className = kDialogClass;
        cp.text = title;
        // The close box answers as Esc does.
        cp.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        cp.exStyle = WS_EX_TOPMOST;
        cp.owner = ownerTop;
        cp.width = width;
        cp.height = height;
        cp.x = over.left + (over.Width() - width) / 2;
        cp.y = over.top + (over.Height() - height) / 2;
        // The procedures hold weak pointers, so a message that arrives after the Box is gone falls
        // through to the default handling.
        std::weak_ptr<Box> weak = box;
        cp.proc = [weak, &sys](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
            auto b = weak.lock();
            if (!b) return sys.DefWindowProc(h, m, w, l);
            try {
                return b->BoxProc(h, m, w, l);
            } catch (...) {
                return 0;
            }
        };
        // WS_VISIBLE is not in the style, so the frame stays hidden until its children exist.
        box->hwnd = sys.CreateWindow(cp);
        if (!box->hwnd) return MessageBoxDefaultButton(style);

        if (hasIcon) {
            CreateParams ip;
            ip.className = kStaticClass;
            ip.style = WS_CHILD | WS_VISIBLE;
            ip.parent = box->hwnd;
            ip.x = kMargin, ip.y = kMargin + (contentH - kIcon) / 2, ip.width = kIcon, ip.height = kIcon;
            ip.proc = [weak, &sys](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
                auto b = weak.lock();
                return b ? b->IconProc(h, m, w, l) : sys.DefWindowProc(h, m, w, l);
            };
            box->iconWindow = sys.CreateWindow(ip);
        }
        int bx = (width - rowW) / 2, by = height - kMargin - kButtonH;
        for (int i = 0; i < nb; ++i) {
            CreateParams bp;
            bp.className = kButtonClass;
            bp.text = CaptionText(ButtonCaption(box->buttons[i]));
            bp.style = WS_CHILD | WS_VISIBLE;
            bp.parent = box->hwnd;
            // In a 269-pixel frame with three buttons the row starts at 14, and the buttons stand
            // at 14, 97 and 180.
            bp.x = bx + i * (kButtonW + kGap), bp.y = by, bp.width = kButtonW, bp.height = kButtonH;
            std::size_t index = static_cast<std::size_t>(i);
            bp.proc = [weak, &sys, index](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
                auto b = weak.lock();
                if (!b) return sys.DefWindowProc(h, m, w, l);
                try {
                    return b->ButtonProc(index, h, m, w, l);
                } catch (...) {
                    return 0;
                }
            };
            box->buttonWindows.push_back(sys.CreateWindow(bp));
        }

        // Without an owner (the program is not the active one when a run
        // ends, or no window was activated yet) the box is modal to every
        // window of the program, as the language runtime's boxes are: a
        // click behind it must not start a run or clear a list meanwhile.
        std::vector<Hwnd> disabled;
        auto disable = [&](Hwnd w) {
            // Only windows that were enabled are recorded, so one that was already disabled stays
            // so after the box closes.
            if (w && w != box->hwnd && sys.IsEnabled(w)) {
                sys.EnableWindow(w, false);
                disabled.push_back(w);
            }
        };
        if (ownerTop) disable(ownerTop);
        else
            for (Hwnd w : sys.TopLevelWindows())
                if (sys.IsVisible(w)) disable(w);
        sys.ShowWindow(box->hwnd, SW_SHOW);
        // The icon and buttons exist by now, so a hook can move the box or send STM_SETICON. It
        // may also destroy the box, hence the IsWindow checks below.
        RunActivationHooks(box->hwnd);
        int def = MessageBoxDefaultButton(style);
        for (std::size_t i = 0; i < box->buttons.size(); ++i)
            if (box->buttons[i] == def && sys.IsWindow(box->buttonWindows[i])) sys.SetFocus(box->buttonWindows[i]);

        // A scripted answer skips the modal loop.
        if (auto answer = Desktop().TakeMessageBoxAnswer(text, style)) {
            box->result = *answer;
        } else {
            Hwnd h = box->hwnd;
            RunModalLoop(sys, [&] { return box->result != 0 || !sys.IsWindow(h); });
        }
        int result = box->result;
        // Still 0 when, for instance, the window vanished unanswered: Esc's answer is used, or the
        // default where Esc has none.
        if (!result) result = box->Escape() ? box->Escape() : def;
        // Enabled again before the box is destroyed, because activation cannot go back to a
        // disabled window.
        for (Hwnd w : disabled)
            if (sys.IsWindow(w)) sys.EnableWindow(w, true);
        if (sys.IsWindow(box->hwnd)) sys.DestroyWindow(box->hwnd);
        if (ownerTop && sys.IsWindow(ownerTop) && sys.IsVisible(ownerTop)) sys.SetActiveWindow(ownerTop);
        return result;
    } catch (...) {
        return MessageBoxDefaultButton(style);
    }
}

}  // namespace vyx::platform::ui
