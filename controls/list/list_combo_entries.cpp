// What a drop-down row offers: a "|" list, one of the named macros, a number
// range ("#first-last-step#"), the screen fonts, or a folder's listing.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "controls/list/ctl_listbox.h"
#include "controls/list/list_numbers.h"
#include "platform/draw/font.h"
#include "platform/runtime/vb.h"

namespace vyx::controls {

namespace {

// A range never offers more than this: a typo such as "#0-2000000000#"
// must not fill memory with numbers nobody can choose from.
constexpr std::int64_t kMaxRangeEntries = 10000;

struct NamedList {
    const char* macro;
    std::vector<std::string> (*entries)();
};

std::vector<std::string> Numbers(int first, int last, int step) {
    std::vector<std::string> out;
    for (int n = first; n <= last; n += step) out.push_back(std::to_string(n));
    return out;
}

const NamedList kNamedLists[] = {
    {"#FontSize#",
     [] {
         return std::vector<std::string>{"6",  "7",  "8",  "9",  "10", "11", "12", "14", "16",
                                         "18", "20", "22", "24", "26", "28", "36", "48", "72"};
     }},
    {"#Percent100#", [] { return Numbers(0, 100, 1); }},
    {"#Percent100A5#", [] { return Numbers(0, 100, 5); }},
    {"#Percent100A10#", [] { return Numbers(0, 100, 10); }},
    {"#Percent10#", [] { return Numbers(0, 10, 1); }},
    {"#Boolean#", [] { return std::vector<std::string>{"True", "False"}; }},
    {"#YesNo#", [] { return std::vector<std::string>{"Yes", "No"}; }},
};

// A decimal number with an optional sign and fraction, halves to even;
// anything else (and the empty text) reads as 0.
std::int64_t RangeNumber(const std::string& piece) { return DecimalTextToLong(vb::Trim(piece)).value_or(0); }

std::vector<std::string> Range(const std::string& text) {
    const std::vector<std::string> pieces = vb::Split(vb::Replace(text, "#", ""), "-");
    auto piece = [&](std::size_t i) { return i < pieces.size() ? RangeNumber(pieces[i]) : 0; };
    const std::int64_t first = piece(0), last = piece(1);
    std::int64_t step = piece(2);
    if (step == 0) step = 1;
    std::vector<std::string> out;
    for (std::int64_t n = first; step > 0 ? n <= last : n >= last; n += step) {
        if (static_cast<std::int64_t>(out.size()) >= kMaxRangeEntries) break;
        out.push_back(std::to_string(n));
    }
    return out;
}

// What the platform's folder listing gives: every entry, folders in brackets.
std::vector<std::string> FolderListing(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code dirEc;
        out.push_back(it->is_directory(dirEc) ? "[" + name + "]" : name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::vector<std::string> ctlListbox::ComboBoxEntries(std::int32_t ItemMode, const std::string& ComboBoxItems) {
    try {
        const bool bars = ComboBoxItems.find('|') != std::string::npos;
        switch (ItemMode) {
        case item_mode::FontName:
            return platform::draw::InstalledFontFamilies();
        case item_mode::Choice:
            if (bars) return vb::Split(ComboBoxItems, "|");
            if (ComboBoxItems.find('#') == std::string::npos) return {ComboBoxItems};
            if (ComboBoxItems == "#Font#") return platform::draw::InstalledFontFamilies();
            for (const NamedList& l : kNamedLists)
                if (ComboBoxItems == l.macro) return l.entries();
            if (ComboBoxItems.find('-') != std::string::npos) return Range(ComboBoxItems);
            return {};
        case item_mode::ChoiceWithFolder:
            if (bars) return vb::Split(ComboBoxItems, "|");
            if (ComboBoxItems == "#WINDOWS#") {
                // No Windows folder here: no entries, never the current folder's.
                const std::string folder = GetSpecialFolder(0, "36");
                if (folder.empty()) return {};
                return FolderListing(AddBackslash(folder));
            }
            return {};
        default:
            return {};
        }
    } catch (...) {
        return {};
    }
}

}  // namespace vyx::controls
