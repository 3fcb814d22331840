/*
 * Turns GDK key values and X key codes into Windows virtual-key numbers and a few control
 * characters, through range checks and switches that keep no state. VirtualKeyFromEvent looks at
 * the physical key first and falls back on VirtualKeyFromKeyval, so the place of a key wins over
 * its value where both are known. ControlCharFromKeyval is a separate table that neither of them
 * uses. In each function 0 means no match, so a new entry must not use 0 as its result.
 */
#include "platform/gtk/gtk_keys.h"

#include <gdk/gdk.h>

namespace vyx::platform::gtk {

int VirtualKeyFromKeyval(unsigned k) {
    // GDK numbers the letters in ASCII order, so the offset carries over, and small and capital
    // letters end on the same code: GDK_KEY_c is 2 past GDK_KEY_a and gives 'A' + 2 = 'C' (0x43),
    // as GDK_KEY_C does.
    if (k >= GDK_KEY_a && k <= GDK_KEY_z) return static_cast<int>('A' + (k - GDK_KEY_a));
    if (k >= GDK_KEY_A && k <= GDK_KEY_Z) return static_cast<int>('A' + (k - GDK_KEY_A));
    if (k >= GDK_KEY_0 && k <= GDK_KEY_9) return static_cast<int>('0' + (k - GDK_KEY_0));
    if (k >= GDK_KEY_F1 && k <= GDK_KEY_F12) return static_cast<int>(0x70 + (k - GDK_KEY_F1));
    if (k >= GDK_KEY_KP_0 && k <= GDK_KEY_KP_9) return static_cast<int>(0x60 + (k - GDK_KEY_KP_0));
    switch (k) {
    case GDK_KEY_BackSpace: return 0x08;
    case GDK_KEY_Tab: case GDK_KEY_ISO_Left_Tab: return 0x09;
    case GDK_KEY_Return: case GDK_KEY_KP_Enter: return 0x0D;
    case GDK_KEY_Shift_L: case GDK_KEY_Shift_R: return 0x10;
    case GDK_KEY_Control_L: case GDK_KEY_Control_R: return 0x11;
    case GDK_KEY_Alt_L: case GDK_KEY_Alt_R: case GDK_KEY_Meta_L: return 0x12;
    case GDK_KEY_Pause: return 0x13;
    case GDK_KEY_Caps_Lock: return 0x14;
    case GDK_KEY_Escape: return 0x1B;
    case GDK_KEY_space: return 0x20;
    // From here to Delete, the values the keypad sends without Num Lock share the codes of the
    // ordinary navigation keys.
    case GDK_KEY_Page_Up: case GDK_KEY_KP_Page_Up: return 0x21;
    case GDK_KEY_Page_Down: case GDK_KEY_KP_Page_Down: return 0x22;
    case GDK_KEY_End: case GDK_KEY_KP_End: return 0x23;
    case GDK_KEY_Home: case GDK_KEY_KP_Home: return 0x24;
    case GDK_KEY_Left: case GDK_KEY_KP_Left: return 0x25;
    case GDK_KEY_Up: case GDK_KEY_KP_Up: return 0x26;
    case GDK_KEY_Right: case GDK_KEY_KP_Right: return 0x27;
    case GDK_KEY_Down: case GDK_KEY_KP_Down: return 0x28;
    case GDK_KEY_Insert: case GDK_KEY_KP_Insert: return 0x2D;
    case GDK_KEY_Delete: case GDK_KEY_KP_Delete: return 0x2E;
    case GDK_KEY_Menu: return 0x5D;
    case GDK_KEY_KP_Multiply: return 0x6A;
    case GDK_KEY_KP_Add: return 0x6B;
    case GDK_KEY_KP_Subtract: return 0x6D;
    case GDK_KEY_KP_Decimal: return 0x6E;
    case GDK_KEY_KP_Divide: return 0x6F;
    // The plain and the shifted character of a US key share one code: ';' and ':' both give 0xBA.
    case GDK_KEY_semicolon: case GDK_KEY_colon: return 0xBA;
    case GDK_KEY_equal: case GDK_KEY_plus: return 0xBB;
    case GDK_KEY_comma: case GDK_KEY_less: return 0xBC;
    case GDK_KEY_minus: case GDK_KEY_underscore: return 0xBD;
    case GDK_KEY_period: case GDK_KEY_greater: return 0xBE;
    case GDK_KEY_slash: case GDK_KEY_question: return 0xBF;
    case GDK_KEY_grave: case GDK_KEY_asciitilde: return 0xC0;
    case GDK_KEY_bracketleft: case GDK_KEY_braceleft: return 0xDB;
    case GDK_KEY_backslash: case GDK_KEY_bar: return 0xDC;
    case GDK_KEY_bracketright: case GDK_KEY_braceright: return 0xDD;
    case GDK_KEY_apostrophe: case GDK_KEY_quotedbl: return 0xDE;
    default: return 0;
    }
}

// With Shift held, key code 47 may arrive with the value of ':', yet gives 0xBA without the value
// being read; key code 24 has no case here, so its value decides.
int VirtualKeyFromEvent(unsigned keyval, unsigned hardwareKeycode) {
    // X key codes of the evdev driver (the kernel's code + 8).
    switch (hardwareKeycode) {
    case 20: return 0xBD;  // minus
    case 21: return 0xBB;  // equal, plus
    case 34: return 0xDB;  // left bracket
    case 35: return 0xDD;  // right bracket
    case 47: return 0xBA;  // semicolon
    case 48: return 0xDE;  // apostrophe
    case 49: return 0xC0;  // grave
    case 51: return 0xDC;  // backslash
    case 59: return 0xBC;  // comma
    case 60: return 0xBE;  // period
    case 61: return 0xBF;  // slash
    default: return VirtualKeyFromKeyval(keyval);
    }
}

int ControlCharFromKeyval(unsigned k) {
    switch (k) {
    case GDK_KEY_BackSpace: return 8;
    case GDK_KEY_Tab: return 9;
    case GDK_KEY_Return: case GDK_KEY_KP_Enter: return 13;
    case GDK_KEY_Escape: return 27;
    default: return 0;
    }
}

}  // namespace vyx::platform::gtk
