// What a click does in each Mode: the command button's Click, the check-box
// and option-button rules, the folder and file pickers, and ShellOpen.
#include "controls/button/button_rows.h"
#include "platform/runtime/path_separator.h"
#include "platform/runtime/vb.h"
#include "platform/system/shell_launcher.h"
#include "platform/ui/desktop_services.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/form.h"

namespace vyx::controls {

namespace ui = platform::ui;

// DoEvents lets waiting messages run first, which may destroy the control or record another
// button, so both are checked after it. Only the left button acts; check-box and option modes
// change in ReleaseCheck instead.
void ctlButton::MouseClick() {
    std::shared_ptr<bool> alive = alive_;
    if (ui::WindowSystem* sys = ui::WindowSystem::Current()) sys->DoEvents();
    if (!*alive || lastButton_ != 1) return;
    switch (Mode_) {
    case ucModeCommandButton:
        Redraw("MouseClick_ucModeCommandButton", true, true);
        if (*alive && Raise(Click)) RaiseStatus("Click");
        return;
    case ucModeTextBox:
        OpenTextEditor();
        return;
    case ucModeComboBox:
        OpenDropDown();
        return;
    case ucModeFolder:
        PickFolder();
        return;
    case ucModeFile:
        PickFile();
        return;
    default:
        return;
    }
}

// Recording the left button first lets a click made from code pass the test in MouseClick. The
// text is selected only if the text box is showing afterwards.
void ctlButton::ClickIt(bool fullselect) {
    std::shared_ptr<bool> alive = alive_;
    lastButton_ = 1;
    MouseClick();
    if (!*alive) return;
    if (fullselect && txtText_ && TextBoxVisible()) txtText_->SelectAll();
}

void ctlButton::ReleaseCheck() {
    std::shared_ptr<bool> alive = alive_;
    if (Mode_ == ucModeCheckBox) {
        SetChecked(!Checked_);
    } else if (Mode_ == ucModeOptionButton) {
        // The others are unchecked before this one is set, and one of their handlers may destroy
        // this button. Releasing on an option that is already checked leaves it checked.
        UncheckOptionGroup(false);
        if (*alive) SetChecked(true);
    }
}

void ctlButton::UncheckOptionGroup(bool value) {
    const Hwnd container = ContainerHwnd();
    const Hwnd own = hWnd();
    ForEachFormButton([&](ctlButton& b) {
        // The container's window bounds the group, so buttons in another frame of the same form
        // keep their state.
        if (b.ContainerHwnd() == container && b.hWnd() != own && b.Mode_ != 0 && b.Checked_) b.SetChecked(value);
    });
}

std::string ctlButton::SelectForFolder(Hwnd hWnd, const std::string& Title, const std::string& RootPath) {
    ui::FolderDialogRequest r;
    r.owner = hWnd;
    r.prompt = Title;
    // Starting in the current folder spares the user the walk from the top.
    r.initialFolder = RootPath;
    // A cancelled dialog gives an empty string, which PickFolder takes as no choice.
    return ui::ShowFolderDialog(r).value_or("");
}

void ctlButton::PickFolder() {
    std::shared_ptr<bool> alive = alive_;
    const std::string chosen = SelectForFolder(ParentFormHwnd(), Title_, Caption_);
    if (!*alive) return;
    const std::string sep(platform::kPathSeparatorText);
    if (!chosen.empty()) Caption_ = chosen.ends_with(sep) ? chosen : chosen + sep;
    else if (CancelClear_) Caption_.clear();
    // Both events follow a cancel too, and a false result from either skips the redraw.
    if (!Raise(ValueChange) || !Raise(SelectedChange)) return;
    Redraw("MouseClick_ucModeFolder", true, true);
}

void ctlButton::PickFile() {
    std::shared_ptr<bool> alive = alive_;
    ui::FileDialogRequest r;
    r.owner = ParentFormHwnd();
    r.filters = ui::ParseFileFilters(FileFilter_);
    const std::size_t cut = Caption_.rfind(platform::kPathSeparator);
    // Opens in the folder of the current file: C:\Docs\a.txt gives C:\Docs. A caption without a
    // separator is passed whole.
    r.initialFolder = cut == std::string::npos ? Caption_ : Caption_.substr(0, cut);
    auto chosen = ui::ShowOpenDialog(r);
    if (!*alive) return;
    if (chosen && !chosen->files.empty()) Caption_ = chosen->files.front();
    else if (CancelClear_) Caption_.clear();
    if (!Raise(ValueChange) || !Raise(SelectedChange)) return;
    Redraw("MouseClick_ucModeFile", true, true);
}

void ctlButton::ShellOpen() {
    // The result is not examined: a caption the desktop cannot open does nothing.
    if (Caption_.empty()) return;
    // An exception from the launcher ends here and does not reach the caller.
    try {
        platform::system::CurrentShellLauncher().Open(Caption_);
    } catch (...) {
    }
}

}  // namespace vyx::controls
