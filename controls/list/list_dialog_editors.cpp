// The dialog editors of a row (font, colour, folder, open file), which
// commit what their dialog answers as soon as it closes, and the small
// routines the editors share: paths, the special folder, the folder
// dialog, the drop-down's toggle and the About box.
//
// A dialog runs a modal loop, so handlers may remove rows or destroy the
// control meanwhile: the row is looked up again after it.
#include <cstdlib>

#include "app/path_routines.h"
#include "app/program_state.h"
#include "app/system_routines.h"
#include "controls/list/ctl_listbox.h"
#include "engine/engine_file_services.h"
#include "platform/runtime/vb.h"
#include "platform/ui/desktop_services.h"
#include "platform/ui/message_box.h"

namespace vyx::controls {

namespace ui = platform::ui;

namespace {

// The largest point size a font dialog offers.
constexpr double kLargestFontSize = 1638;

std::optional<bool> BooleanPiece(const std::string& s) {
    const std::string t = vb::Trim(s);
    if (vb::TextEquals(t, "True")) return true;
    if (vb::TextEquals(t, "False")) return false;
    return std::nullopt;
}

// The leading whole or decimal number of a piece; none without a digit.
std::optional<double> NumberPiece(const std::string& s) {
    const std::string t = vb::Trim(s);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i >= t.size() || !((t[i] >= '0' && t[i] <= '9') || t[i] == '.')) return std::nullopt;
    const double v = std::strtod(t.c_str(), nullptr);
    if (!(v > -1e9 && v < 1e9)) return std::nullopt;
    return v;
}

// A new font object set from a font setting text, piece by piece; a missing
// or unreadable piece leaves the new object's attribute.
ui::FontObject FontFromText(const std::string& text) {
    ui::FontObject f;
    const std::vector<std::string> p = ui::FontSettingFields(text);
    auto at = [&](std::size_t i) -> const std::string* { return i < p.size() ? &p[i] : nullptr; };
    if (auto* s = at(0); s && !vb::Trim(*s).empty()) f.Name = vb::Trim(*s);
    if (auto* s = at(1))
        if (auto n = NumberPiece(*s); n && *n > 0 && *n <= kLargestFontSize) f.Size = static_cast<float>(*n);
    if (auto* s = at(2))
        if (auto b = BooleanPiece(*s)) f.SetBold(*b);
    if (auto* s = at(3))
        if (auto b = BooleanPiece(*s)) f.Italic = *b;
    if (auto* s = at(4))
        if (auto n = NumberPiece(*s); n && *n >= 0 && *n <= 255) f.Charset = vb::CLng(*n);
    if (auto* s = at(5))
        if (auto b = BooleanPiece(*s)) f.Strikethrough = *b;
    if (auto* s = at(6))
        if (auto b = BooleanPiece(*s)) f.Underline = *b;
    if (auto* s = at(7))
        if (auto n = NumberPiece(*s); n && *n >= 0 && *n <= 1000) f.SetWeight(vb::CLng(*n));
    return f;
}

}  // namespace

// ---- the paths, in "/" form
std::string ctlListbox::AddBackslash(std::string_view path) { return modMain::cPath(path); }

std::string ctlListbox::cPath(std::string_view path) { return modMain::cPath(path); }

std::string ctlListbox::GetFileString(std::string_view text, std::string_view delim, std::int32_t style) {
    return engine::GetFileString(text, delim, style);
}

std::string ctlListbox::GetSpecialFolder(Hwnd owner, const std::string& folderNumber) {
    try {
        return modMain::GetSpecialFolder(static_cast<std::intptr_t>(owner), vb::CLng(vb::Val(folderNumber)));
    } catch (...) {
        return {};
    }
}

std::string ctlListbox::BrowseForFolder(Hwnd owner, const std::string& title) {
    try {
        ui::FolderDialogRequest r;
        r.owner = owner;
        r.prompt = title;
        return ui::ShowFolderDialog(r).value_or(std::string());
    } catch (...) {
        return {};
    }
}

void ctlListbox::ToggleDropDown() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys || !cmbCombo.hWnd()) return;
    std::weak_ptr<bool> alive = alive_;
    try {
        if (cmbCombo.DroppedDown()) {
            cmbCombo.ShowDropDown(false);
        } else if (sys->HasVisibleStyle(cmbCombo.hWnd())) {
            // A hidden (locked) drop-down must not offer a list to choose from.
            cmbCombo.ShowDropDown(true);
        }
        if (alive.expired()) return;
        sys->DoEvents();
    } catch (...) {
    }
}

void ctlListbox::About() {
    try {
        const std::string& name = modMain::Program().DisplayName;
        ui::MessageBox(ParentFormHwnd(), "ctlListbox：列表与属性表控件，按项编辑文本、选项、颜色、字体、文件夹和文件。",
                       name.empty() ? std::string("VYX") : name, ui::MB_OK | ui::MB_ICONINFORMATION);
    } catch (...) {
    }
}

// ---- the dialog editors
void ctlListbox::EditFont(std::int32_t index) {
    std::weak_ptr<bool> alive = alive_;
    const ListItem* r = Row(index);
    if (!r) return;
    const std::string got = ShowFontDialog(FontFromText(r->Text), 0);
    if (alive.expired() || got.empty()) return;
    ListItem* row = Row(index);
    if (!row) return;
    // Confirmed without a change still rewrites the value and reports it.
    row->Text = got;
    RaiseValueChange(index);
    if (alive.expired()) return;
    RedrawList(0, -1, "ClickIt", false);
}

void ctlListbox::EditColour(std::int32_t index) {
    std::weak_ptr<bool> alive = alive_;
    const ListItem* r = Row(index);
    if (!r) return;
    const auto [colour, cancelled] = ShowColorDialog(ParentFormHwnd(), TextToColor(r->Text));
    if (alive.expired()) return;
    if (!cancelled) {
        const std::string hex = ColorToText(colour);
        ListItem* row = Row(index);
        if (row && hex != row->Text) {
            row->Text = hex;
            RedrawList(0, -1, "ClickIt", false);
            if (alive.expired()) return;
            RaiseValueChange(index);
            if (alive.expired()) return;
        }
    }
    RedrawList(0, -1, "ClickIt", false);
}

void ctlListbox::EditPath(std::int32_t index,
                          const std::function<std::optional<std::string>(const ListItem&)>& choose) {
    std::weak_ptr<bool> alive = alive_;
    const ListItem* r = Row(index);
    if (!r) return;
    const std::optional<std::string> got = choose(*r);
    if (alive.expired()) return;
    if (ListItem* row = Row(index)) {
        if (got) {
            row->Text = *got;
            RaiseValueChange(index);
        } else if (row->FileClear) {
            row->Text.clear();
            RaiseValueChange(index);
        }
        if (alive.expired()) return;
    }
    RedrawList(0, -1, "ClickIt", false);
}

void ctlListbox::EditFolder(std::int32_t index) {
    EditPath(index, [this](const ListItem& r) -> std::optional<std::string> {
        const std::string got = BrowseForFolder(UserControl::hWnd(), r.TitleText);
        if (got.empty()) return std::nullopt;
        return cPath(got);  // the root keeps its one "/"
    });
}

void ctlListbox::EditFile(std::int32_t index) {
    EditPath(index, [this](const ListItem& r) -> std::optional<std::string> {
        std::optional<ui::FileDialogResult> got;
        try {
            ui::FileDialogRequest q;
            q.owner = UserControl::hWnd();
            q.title = "Open";
            q.filters = ui::ParseFileFilters(r.FileFilter);
            q.filterIndex = 1;
            q.initialFolder = GetFileString(r.Text, "/", 0);
            got = ui::ShowOpenDialog(q);  // an answer naming a missing file counts as cancelled
        } catch (...) {
            got.reset();
        }
        if (!got || got->files.empty()) return std::nullopt;
        return got->files.front();
    });
}

}  // namespace vyx::controls
