// Key events to virtual keys: the punctuation keys come from their place on
// the keyboard, whatever the layout or Shift made of their value.
#include <gtest/gtest.h>
#include <gdk/gdk.h>

#include "platform/gtk/gtk_keys.h"

namespace {

using vyx::platform::gtk::VirtualKeyFromEvent;

TEST(GtkKeys, PunctuationByPlaceOthersByValue) {
    struct Case {
        unsigned keyval, keycode;
        int vk;
        const char* what;
    } const cases[] = {
        {GDK_KEY_plus, 21, 187, "Shift+= is still the plus key"},
        {GDK_KEY_equal, 21, 187, "="},
        {GDK_KEY_underscore, 20, 189, "Shift+- is still the minus key"},
        {GDK_KEY_braceleft, 34, 219, "Shift+[ is still the left bracket"},
        {GDK_KEY_udiaeresis, 34, 219, "a German layout's ü on the bracket key"},
        {GDK_KEY_plus, 35, 221, "a German layout's + on the right bracket key"},
        {GDK_KEY_bracketright, 35, 221, "]"},
        {GDK_KEY_KP_Add, 86, 0x6B, "the keypad's plus keeps its own key"},
        {GDK_KEY_o, 32, 'O', "letters by their value"},
        {GDK_KEY_F10, 76, 121, "function keys by their value"},
        {GDK_KEY_bracketleft, 0, 219, "no key code: the value"},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromEvent(c.keyval, c.keycode), c.vk) << c.what;
}

}  // namespace
