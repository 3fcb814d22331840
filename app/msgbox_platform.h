// Connects MsgBoxEx to the window layer's own message box, so boxes are
// centred by the activation hook on the headless host and on the desktop.
#pragma once

namespace modMsgBoxEx {

void UseWindowLayerMessageBox();

}  // namespace modMsgBoxEx
