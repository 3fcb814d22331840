// The command words of the page buttons: one handler for ctlButton10's
// Click, looking the pressed button's word up in one table. A word no row
// names (among them "cancel" and an empty word) closes the panel.
#pragma once

#include <span>
#include <string_view>

#include "panels/info/info_panel.h"

namespace vyx::panels::info {

struct PageCommand {
    std::string_view Word;
    void (*Run)(InfoPanel& panel, MainWindowView& view, int index);
};
// Every command word, in the order they are compared.
std::span<const PageCommand> PageCommands();

// ctlButton10_Click(Index): nothing while a page is being built.
void PageButtonClick(InfoPanel& panel, int Index);

}  // namespace vyx::panels::info
