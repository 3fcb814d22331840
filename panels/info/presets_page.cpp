/*
 * Lays out and fills the command-line presets page from the client size, the theme and the program
 * state. Each opening works out both boxes and their colours, puts the stored options in box 1,
 * moves the pending preset text into box 2, then gives six panel buttons their captions, command
 * words and places.
 */
#include "panels/info/presets_page.h"

#include "app/catalogue/ui_text.h"
#include "app/colour_routines.h"
#include "app/program_state.h"
#include "platform/draw/drawing_routines.h"
#include "panels/settings/settings_dialogs.h"
#include "platform/runtime/vb.h"

namespace vyx::panels::info {

using modLanguage::UiText;
using modLanguage::UiTextId;

PresetBoxColours PresetBoxColoursFor(int ts, std::int32_t themeColor) {
    PresetBoxColours c;
    c.Back = ts == 27 ? controls::BlendColors(themeColor, 0, 0.75f) : (ts == 25 || ts == 26) ? 0x0F0F0F : themeColor;
    // The test compares the whole colour number, so its highest byte decides: 0xF0F0F0 takes -4.8
    // and 0x0F0F0F takes 0.7.
    c.Text = modMain::AdjustBrightness(c.Back, c.Back > 0x800000 ? -4.8f : 0.7f);
    return c;
}

TextBoxModel PresetBox(int number, int w, int h) {
    // With h = 600 each box is 230 high: box 1 spans 30 to 260 and box 2 spans 268 to 498.
    const int boxHeight = (h - 132 - 8) / 2;
    TextBoxModel b;
    b.Left = 30;
    b.Top = number == 1 ? 30 : boxHeight + 38;
    b.Width = w - 60;
    b.Height = boxHeight;
    return b;
}

void PresetsPage(InfoPanel& panel, MainWindowView& view) {
    const modMain::ProgramState& p = modMain::Program();
    const int w = view.ClientWidth(), h = view.ClientHeight();
    const PresetBoxColours colours = PresetBoxColoursFor(p.ThemeStyle, p.ThemeColors.ThemeBaseColor);
    for (int n : {1, 2}) {
        TextBoxModel b = PresetBox(n, w, h);
        b.FontName = p.UiFontName;
        b.FontSize = p.UiFontSize;
        b.BackColor = colours.Back;
        b.ForeColor = colours.Text;
        b.Locked = n == 1;
        b.Visible = true;
        view.ApplyTextBox(n, b);
    }
    view.SetTextBox(1, modCore::dialogs::Stored("AdditionalScripts", ""));
    std::string& pending = modMain::Program().PendingPresetText;
    // This refers to the program's own string, so the text must reach the box before the clear;
    // the next opening does not show it again.
    view.SetTextBox(2, pending);
    pending.clear();

    const struct {
        UiTextId caption;
        const char* word;
    } buttons[] = {
        {UiTextId::Replace, "presetreplace"},  {UiTextId::Append, "presetadditional"},
        {UiTextId::Clear, "presetclean"},      {UiTextId::LoadFromFile, "presetfile"},
        {UiTextId::EditMainCommand, "presetpass1"}, {UiTextId::Cancel, "cancel"},
    };
    for (int i = 0; i < 6; ++i) panel.SetButton(i, UiText(buttons[i].caption), buttons[i].word);
    panel.SetButtonCount(6);
    for (int i = 0; i < 5; ++i) panel.MoveButton(i, 30 + i * 106, h + 25, 100, 25);
    // Ends at w - 30, level with the right edge of the boxes.
    panel.MoveButton(5, w - 180, h + 25, 150, 25);
}

}  // namespace vyx::panels::info
