/*
 * Builds menu trees and answers questions about them. Entries lists commands by walking ShownItems
 * down through the submenus, so it skips hidden items and stray separators, while FindById
 * searches the full tree, hidden items included. AccessKey and CaptionText read the same "&"
 * marks, one for the key and the other for the plain text.
 */
#include "platform/ui/menu.h"

#include <cctype>

#include "platform/runtime/utf8_chars.h"

namespace vyx::platform::ui {

MenuItem& Menu::Append(std::string caption, int id) {
    // The item has its own allocation, so the returned reference survives later growth of items_.
    auto item = std::make_shared<MenuItem>();
    item->caption = std::move(caption);
    item->id = id;
    items_.push_back(item);
    return *item;
}

MenuItem& Menu::AppendSubmenu(std::string caption, MenuPtr submenu) {
    MenuItem& it = Append(std::move(caption));
    it.submenu = std::move(submenu);
    return it;
}

MenuItem& Menu::Insert(std::size_t pos, std::string caption, int id) {
    auto item = std::make_shared<MenuItem>();
    item->caption = std::move(caption);
    item->id = id;
    if (pos > items_.size()) pos = items_.size();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(pos), item);
    return *item;
}

void Menu::Remove(std::size_t pos) {
    if (pos < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
}

MenuItem* Menu::FindById(int id) {
    for (auto& it : items_) {
        // An entry with a submenu does not match by its own id; only its children are searched.
        if (!it->IsSeparator() && !it->submenu && it->id == id) return it.get();
        if (it->submenu)
            if (MenuItem* f = it->submenu->FindById(id)) return f;
    }
    return nullptr;
}

std::vector<MenuItemPtr> Menu::ShownItems() const {
    std::vector<MenuItemPtr> out;
    for (auto& it : items_) {
        if (!it->visible) continue;
        // With the item between them hidden, A, "-", hidden, "-", B becomes A, "-", B. Trailing
        // separators are trimmed after the loop.
        if (it->IsSeparator() && (out.empty() || out.back()->IsSeparator())) continue;
        out.push_back(it);
    }
    while (!out.empty() && out.back()->IsSeparator()) out.pop_back();
    return out;
}

MenuEntries Menu::Entries() const {
    MenuEntries out;
    for (auto& it : ShownItems()) {
        if (it->IsSeparator()) continue;
        if (it->submenu) {
            auto sub = it->submenu->Entries();
            out.insert(out.end(), sub.begin(), sub.end());
        } else {
            out.emplace_back(it->id, CaptionText(it->caption));
        }
    }
    return out;
}

int AccessKey(std::string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        // A pair is a literal "&" and is skipped whole: "Save && E&xit" yields x, not a space.
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        int cp = vb::detail::CodePointAt(caption, i + 1);
        if (cp < 128) cp = std::tolower(cp);
        return cp;
    }
    return 0;
}

std::string CaptionText(std::string_view caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // "A&&B&C" becomes "A&BC"; a lone "&" at the end is dropped.
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

}  // namespace vyx::platform::ui
