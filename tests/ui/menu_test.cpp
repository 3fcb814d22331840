/*
 * Drives popup menus and a menu bar on a headless desktop and checks which command id comes out.
 * The MenuModel tests look at captions and item lists without opening a window. The rest open
 * menus, and TrackPopupMenu returns only after a choice or a dismissal, so answers, keys and
 * clicks are queued before the call or injected by a host.AtPump callback while it runs. Posted
 * commands arrive only when the queue is pumped, hence the DoEvents before Commands(id) is
 * checked.
 */
#include <gtest/gtest.h>

#include "platform/ui/menu.h"
#include "platform/ui/menu_bar.h"
#include "tests/ui/controls_fixture.h"

namespace vyx::platform::ui::testing {
namespace {

// Centre of the item at shown position `i` of a menu opened at (x, y), no
// separators above it.
Point ItemCentre(int x, int y, int i) { return {x + 20, y + 2 + 22 * i + 11}; }

// The separator takes an index of its own, so Item(2) is Beta (id 12) and Item(3) is the disabled
// Gamma.
MenuPtr ThreeItems() {
    auto m = Menu::Create();
    m->Append("&Alpha", 11);
    m->AppendSeparator();
    m->Append("&Beta", 12);
    m->Append("Gamma", 13).enabled = false;
    return m;
}

// The key is the character after a single "&", lower-cased; "&&" is a literal ampersand and is
// passed over. With no mark, or nothing after it, the result is 0.
TEST(MenuModel, AccessKeysAndCaptions) {
    EXPECT_EQ(AccessKey("文件(&F)"), 'f');
    EXPECT_EQ(AccessKey("Save && &Quit"), 'q');
    EXPECT_EQ(AccessKey("No key"), 0);
    EXPECT_EQ(AccessKey("&"), 0);
    // The key is a whole code point, U+6587 for 文, not the first byte of its UTF-8 form.
    EXPECT_EQ(AccessKey("&文件"), 0x6587);
    EXPECT_EQ(CaptionText("Save && &Quit"), "Save & Quit");
    // Only the mark goes; the brackets around the key stay in the caption.
    EXPECT_EQ(CaptionText("保存任务列表(&L)"), "保存任务列表(L)");
}

TEST(MenuModel, HiddenItemsAndSeparatorRuns) {
    auto m = Menu::Create();
    m->AppendSeparator();
    m->Append("A", 1);
    m->AppendSeparator();
    m->Append("Hidden", 2).visible = false;
    m->AppendSeparator();
    m->Append("B", 3);
    m->AppendSeparator();
    // Seven items shrink to three: the leading and trailing separators go, and the two left side
    // by side by the hidden item merge into one.
    auto shown = m->ShownItems();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->caption, "A");
    EXPECT_TRUE(shown[1]->IsSeparator());
    EXPECT_EQ(shown[2]->caption, "B");
    auto sub = Menu::Create();
    sub->Append("&Deep", 7);
    m->AppendSubmenu("More", sub);
    // Entries flattens the tree to choosable leaves: (1, A), (3, B), (7, Deep). Separators, the
    // hidden item and the "More" parent are left out, and access marks are stripped, while
    // FindById still returns the raw caption.
    MenuEntries e = m->Entries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[2], (std::pair<int, std::string>{7, "Deep"}));
    EXPECT_EQ(m->FindById(7)->caption, "&Deep");
}

using MenuTrack = ControlsTest;

TEST_F(MenuTrack, ScriptedAnswersByIdAndCaption) {
    auto m = ThreeItems();
    int clicks = 0;
    // Of the four calls below only the first picks Beta, so the final count must be 1.
    m->Item(2).Click.Connect([&] { ++clicks; });
    desktop.AnswerMenu(12);
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, form), 12);
    desktop.AnswerMenuCaption("&Alpha");
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, form), 11);
    // A disabled item cannot be chosen, an unknown caption chooses nothing.
    desktop.AnswerMenu(13);
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, form), 0);
    desktop.AnswerMenuCaption("Nope");
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, form), 0);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(desktop.menusShown.size(), 4u);
    // Alpha, Beta and Gamma: the disabled item is listed, the separator is not.
    EXPECT_EQ(desktop.menusShown[0].size(), 3u);
    // Pump first, so that a wrongly posted command would have arrived before the zero is checked.
    sys->DoEvents();
    EXPECT_EQ(Commands(12), 0) << "TPM_RETURNCMD sends no command";
}

// No items, nothing but a hidden item and a separator, and a null menu all return 0 before a menu
// is recorded as shown.
TEST_F(MenuTrack, EmptyMenuShowsNothing) {
    auto m = Menu::Create();
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, form), 0);
    m->Append("Hidden", 1).visible = false;
    m->AppendSeparator();
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, form), 0);
    EXPECT_EQ(TrackPopupMenu(nullptr, 0, 10, 10, form), 0);
    EXPECT_TRUE(desktop.menusShown.empty());
}

TEST_F(MenuTrack, MouseChoosesAndPostsCommand) {
    auto m = ThreeItems();
    int clicks = 0;
    m->Item(2).Click.Connect([&] { ++clicks; });
    // Down from the menu's top at 200: 2 for the edge, 22 for Alpha, 8 for the separator and 11
    // for half a row give y = 243.
    Point beta{300 + 20, 200 + 2 + 22 + 8 + 11};  // below Alpha and the separator
    host.Click(beta.x, beta.y);
    // Without TPM_RETURNCMD the id is still returned and Click has already run, but the command is
    // also posted and waits for DoEvents.
    EXPECT_EQ(TrackPopupMenu(m, 0, 300, 200, form), 12);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(FindTop("#32768"), 0) << "the menu window is gone";
    sys->DoEvents();
    EXPECT_EQ(Commands(12), 1);
}

TEST_F(MenuTrack, ClickOnDisabledItemKeepsMenuAndOutsideDismisses) {
    auto m = ThreeItems();
    Point gamma{300 + 20, 200 + 2 + 22 + 8 + 22 + 11};
    // The click on Gamma (y = 265) neither chooses nor closes, so a second one outside is needed
    // to end tracking.
    host.Click(gamma.x, gamma.y);
    host.Click(5, 5);  // outside
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 300, 200, form), 0);
}

TEST_F(MenuTrack, KeysMoveSkipSeparatorsAndChoose) {
    struct Case {
        std::vector<int> keys;
        std::vector<int> chars;
        int expected;
    };
    std::vector<Case> cases = {
        {{VK_DOWN, VK_RETURN}, {}, 11},
        {{VK_DOWN, VK_DOWN, VK_RETURN}, {}, 12},       // the separator is skipped
        {{VK_UP, VK_UP, VK_RETURN}, {}, 12},           // wraps to the end, Gamma, then Beta
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {}, 0},  // Gamma is disabled: Enter does nothing
        {{VK_ESCAPE}, {}, 0},
        {{}, {'b'}, 12},
        {{}, {'B'}, 12},
    };
    for (auto& c : cases) {
        for (int k : c.keys) host.KeyDown(k), host.KeyUp(k);
        for (int ch : c.chars) host.Char(ch);
        // Enter on disabled Gamma leaves the menu open, so that case needs an Esc to end it. The
        // key count tells it from the plain Esc case, which also expects 0 but closes by itself.
        if (c.expected == 0 && c.keys.size() == 4) host.KeyDown(VK_ESCAPE);
        // Key-ups may still be queued when the call returns; the loop after it drains them so they
        // can't leak into the next case.
        EXPECT_EQ(TrackPopupMenu(ThreeItems(), TPM_RETURNCMD, 50, 50, form), c.expected);
        while (host.InputPending()) sys->DoEvents();
    }
}

TEST_F(MenuTrack, SubmenuByKeysAndByMouse) {
    auto sub = Menu::Create();
    sub->Append("&One", 21);
    sub->Append("&Two", 22);
    auto m = Menu::Create();
    m->Append("&Plain", 1);
    m->AppendSubmenu("&More", sub);
    host.KeyDown(VK_DOWN);
    host.KeyDown(VK_DOWN);
    host.KeyDown(VK_RIGHT);  // opens More, first item hot
    host.KeyDown(VK_DOWN);
    host.KeyDown(VK_RETURN);
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 50, 50, form), 22);

    // Hover opens the submenu to the right; a click inside it chooses.
    Point more = ItemCentre(50, 50, 1);
    host.MoveMouse(more.x, more.y);
    int subRight = 0;
    // The callback waits for a later pump so that the hover has had time to open the submenu. It
    // takes the rightmost menu window as the submenu and clicks at y = 83, inside its first row.
    host.AtPump(3, [&] {
        auto tops = sys->TopLevelWindows();
        int n = 0;
        for (Hwnd h : tops)
            if (sys->ClassName(h) == "#32768") ++n, subRight = std::max(subRight, sys->WindowRect(h).left);
        EXPECT_EQ(n, 2);
        host.Click(subRight + 20, 50 + 22 + 11);
    });
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 50, 50, form), 21);
    EXPECT_GT(subRight, 50);
}

TEST_F(MenuTrack, StaysInsideTheWorkArea) {
    host.SetWorkArea({0, 0, 800, 600});
    auto m = ThreeItems();
    Rect shown;
    // The rectangle has to be read while the menu is open, since its window is gone once the call
    // returns.
    host.AtPump(1, [&] {
        shown = sys->WindowRect(FindTop("#32768"));
        host.KeyDown(VK_ESCAPE);
    });
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 790, 590, form), 0);
    EXPECT_LE(shown.right, 800);
    EXPECT_LE(shown.bottom, 600);
    // An empty rectangle at the origin would pass both bounds above.
    EXPECT_GT(shown.Width(), 0);
}

// With no answer and no input the call must not hang: it returns 0 and removes its window.
TEST_F(MenuTrack, UnansweredMenuOnHeadlessGivesUp) {
    EXPECT_EQ(TrackPopupMenu(ThreeItems(), TPM_RETURNCMD, 10, 10, form), 0);
    EXPECT_EQ(FindTop("#32768"), 0);
}

TEST_F(MenuTrack, HotItemIsDrawnHighlighted) {
    host.KeyDown(VK_DOWN);
    Pixel hot = 0, cold = 0;
    host.AtPump(3, [&] {
        Hwnd h = FindTop("#32768");
        Surface s = sys->Compose(h);
        // Window coordinates: y = 13 is the middle of Alpha, made hot by Down, and y = 46 lies in
        // Beta's row, which spans 32 to 54.
        hot = s.At(60, 2 + 11);
        cold = s.At(60, 2 + 22 + 8 + 11 + 3);
        host.KeyDown(VK_ESCAPE);
    });
    TrackPopupMenu(ThreeItems(), TPM_RETURNCMD, 10, 10, form);
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(hot & 0xFFFFFF, PixelFromColorRef(draw::GetSysColor(draw::sys_color::Highlight)) & 0xFFFFFF);
    EXPECT_EQ(cold & 0xFFFFFF, PixelFromColorRef(draw::GetSysColor(draw::sys_color::Menu)) & 0xFFFFFF);
}

using MenuBarTest = ControlsTest;

TEST_F(MenuBarTest, ClickOpensDropDownAndKeysMoveBetweenMenus) {
    MenuBar bar;
    ASSERT_TRUE(bar.Create(form, 0, 0, 400));
    auto file = Menu::Create();
    file->Append("打开(&O)", 101);
    file->Append("退出(&X)", 102);
    auto help = Menu::Create();
    help->Append("关于(&A)", 201);
    bar.Menus().AppendSubmenu("文件(&F)", file);
    // A hidden entry is not counted, and Right must step over it from 文件 to 帮助.
    bar.Menus().AppendSubmenu("隐藏", Menu::Create()).visible = false;
    bar.Menus().AppendSubmenu("帮助(&H)", help);
    bar.Refresh();
    sys->DoEvents();
    ASSERT_EQ(bar.ShownCount(), 2);
    int quit = 0;
    // The pointer is on the drop-down's item, off the bar: while the item's
    // command runs (it might show a modal window) the bar is dark.
    std::uint32_t entryWhileRunning = 0;
    file->Item(1).Click.Connect([&] {
        ++quit;
        sys->UpdateWindow(bar.hWnd());
        entryWhileRunning = sys->Compose(bar.hWnd()).At(bar.EntryRect(0).Width() / 2, 2);
    });

    Rect fileRect = bar.EntryRect(0);
    host.Click(fileRect.left + 5, fileRect.top + 5);
    // The drop-down starts at the entry's bottom edge, so 2 + 22 + 11 below it is the middle of
    // its second row. Both clicks are queued before pumping because the open menu takes the second
    // one itself.
    host.Click(fileRect.left + 20, fileRect.bottom + 2 + 22 + 11);  // 退出
    sys->DoEvents();
    EXPECT_EQ(quit, 1);
    // The first DoEvents runs the menu and its Click handler; the posted command is delivered by
    // this one.
    sys->DoEvents();
    EXPECT_EQ(Commands(102), 1);
    EXPECT_EQ(entryWhileRunning & 0xFFFFFFu, PixelFromColorRef(draw::GetSysColor(draw::sys_color::MenuBar)) & 0xFFFFFFu);

    // Alt+F, Right to 帮助, Enter on its first item.
    // Keys typed one by one, as a user does: the next drop-down opens in between.
    host.AtPump(1, [&] {
        host.KeyDown(VK_RIGHT);
        host.AtPump(2, [&] {
            host.KeyDown(VK_DOWN);
            host.KeyDown(VK_RETURN);
        });
    });
    // True means an entry matched 'f', even though the choice ends in another menu; a key with no
    // entry gives false.
    EXPECT_TRUE(bar.HandleAccessKey('f'));
    sys->DoEvents();
    EXPECT_EQ(Commands(201), 1);
    EXPECT_FALSE(bar.HandleAccessKey('z'));
}

}  // namespace
}  // namespace vyx::platform::ui::testing
