// The task-list file: one INI section per row ("[Task1]", …), one key per
// row field in a fixed order, UTF-8 with CR LF. Written beside and renamed
// over the old file; read by the ANSI rule (UTF-8, else GBK), every section
// and whole values. A line break inside a value is written as the system's
// one-line marker, so no value can start a key or a section of its own.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "controls/list/ctl_listbox.h"
#include "controls/list/list_numbers.h"
#include "platform/files/whole_file.h"
#include "platform/ini/ini_sections.h"
#include "platform/runtime/vb.h"
#include "platform/text/codec.h"

namespace vyx::controls {

namespace {

// key, kind, ListItem field, AddItemArgs parameter; in the order written.
#define VYX_LIST_FILE_KEYS(X)                                   \
    X("Key", Text, Key, ListKey)                                \
    X("Text", Text, Text, Text)                                 \
    X("Comment", Text, Comment, TextComment)                    \
    X("Other", Text, Other, TextOther)                          \
    X("Path", Text, Path, TextPath)                             \
    X("Value", WriteOnly, Value, ListKey)                       \
    X("ShowProgressBar", Bool, ShowProgressBar, ProgressBar)    \
    X("ShowProgressBarPoint", Bool, ShowProgressBarPoint, ProgressBarPoint) \
    X("ShowComment", Bool, ShowComment, ShowTextComment)        \
    X("ThumbPictureType", Long, ThumbPictureType, SelectThumbPictureType) \
    X("Checked", Bool, Checked, ItemChecked)                    \
    X("ValueStartPoint", Long, ValueStartPoint, PBStartPoint)   \
    X("ValueEndPoint", Long, ValueEndPoint, PBEndPoint)         \
    X("ValueMax", Long, ValueMax, PBMax)                        \
    X("TitleText", Text, TitleText, Title)                      \
    X("TitleComment", Text, TitleComment, TitleComment)         \
    X("ComboBoxItems", Text, ComboBoxItems, ComboBoxItems)      \
    X("ItemEnabled", Bool, ItemEnabled, Enable)                 \
    X("ItemExpanded", Bool, ItemExpanded, ItemExpand)           \
    X("ItemMode", Long, ItemMode, ModeStyle)                    \
    X("FileFilter", Text, FileFilter, SelectFileFilter)         \
    X("FileClear", Bool, FileClear, SelectFileClear)            \
    X("ForeColor", Long, ForeColor, ForeColor)                  \
    X("BackColor", Long, BackColor, BackColor)                  \
    X("AddString", Text, AddString, AddString)                  \
    X("Tag1Text", Text, Tag1Text, Tag1Text)                     \
    X("Tag1Comment", Text, Tag1Comment, Tag1Comment)            \
    X("Tag1Color", Long, Tag1Color, Tag1Color)                  \
    X("Tag2Text", Text, Tag2Text, Tag2Text)                     \
    X("Tag2Comment", Text, Tag2Comment, Tag2Comment)            \
    X("Tag2Color", Long, Tag2Color, Tag2Color)                  \
    X("Tag3Text", Text, Tag3Text, Tag3Text)                     \
    X("Tag3Comment", Text, Tag3Comment, Tag3Comment)            \
    X("Tag3Color", Long, Tag3Color, Tag3Color)

constexpr std::string_view kNewLine = "#VYXNewLine#";
constexpr std::size_t kMaxFileBytes = std::size_t(256) << 20;

// CR LF, CR and LF each become the marker.
std::string OneLine(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += kNewLine;
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else if (s[i] == '\n') {
            out += kNewLine;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The value with its one-line markers as line breaks again.
void AssignWithBreaks(std::string_view s, std::string& field) {
    if (s.find(kNewLine) == std::string_view::npos) field.assign(s);  // nearly every value
    else field = vb::Replace(s, kNewLine, "\n");
}

// "True" / "False" in any case, or a number (0 False).
std::optional<bool> TextToBool(const std::string& s) {
    const std::string l = vb::LCase(s);
    if (l == "true") return true;
    if (l == "false") return false;
    if (!IsDecimalText(s)) return std::nullopt;
    return std::strtod(s.c_str(), nullptr) != 0;
}

void WriteKey(std::string& out, std::string_view key, const std::string& text) {
    if (text.empty()) return;
    out.append(key).append("=").append(OneLine(text)).append("\r\n");
}
void WriteKey(std::string& out, std::string_view key, std::int32_t n) {
    out.append(key).append("=").append(std::to_string(n)).append("\r\n");
}
void WriteKey(std::string& out, std::string_view key, bool b) {
    out.append(key).append("=").append(b ? "True" : "False").append("\r\n");
}

void ReadKey(std::string_view v, std::string& field) {
    if (!v.empty()) AssignWithBreaks(v, field);
}
void ReadKey(std::string_view v, std::int32_t& field) {
    if (!v.empty())
        if (auto n = DecimalTextToLong(v)) field = *n;
}
void ReadKey(std::string_view v, bool& field) {
    if (!v.empty())
        if (auto b = TextToBool(std::string(v))) field = *b;
}

// The keys read back (all but Value), each with the field it fills.
struct KeyReader {
    std::string_view key;
    void (*read)(std::string_view value, AddItemArgs& a);
};
#define VYX_READER_Text(key, param) KeyReader{key, [](std::string_view v, AddItemArgs& a) { ReadKey(v, a.param); }},
#define VYX_READER_Long(key, param) VYX_READER_Text(key, param)
#define VYX_READER_Bool(key, param) VYX_READER_Text(key, param)
#define VYX_READER_WriteOnly(key, param)
#define VYX_READER(key, kind, field, param) VYX_READER_##kind(key, param)
constexpr KeyReader kKeyReaders[] = {VYX_LIST_FILE_KEYS(VYX_READER)};
#undef VYX_READER
#undef VYX_READER_Text
#undef VYX_READER_Long
#undef VYX_READER_Bool
#undef VYX_READER_WriteOnly
static_assert(std::size(kKeyReaders) <= 64);

// One section's fields: the first entry of each key counts, keys in any case.
// The keys are tried from the one after the last found: a file the list
// wrote has them in the table's order.
void ReadSection(std::span<const platform::ini::IniEntry> entries, AddItemArgs& a) {
    constexpr std::size_t n = std::size(kKeyReaders);
    std::uint64_t done = 0;
    std::size_t next = 0;
    for (const platform::ini::IniEntry& e : entries)
        for (std::size_t tried = 0; tried < n; ++tried) {
            const std::size_t k = (next + tried) % n;
            if (!vb::TextEquals(e.key, kKeyReaders[k].key)) continue;
            if (!(done & (std::uint64_t{1} << k))) kKeyReaders[k].read(e.value, a);
            done |= std::uint64_t{1} << k;
            next = k + 1;
            break;
        }
}

}  // namespace

bool ctlListbox::SaveListToFile(const std::string& Filename) {
    if (Filename.empty()) return false;
    try {
        std::string out;
        std::int32_t n = 0;
        for (const ListItem& item : items_) {
            out += "[Task" + std::to_string(++n) + "]\r\n";
#define VYX_WRITE_Text(key, field) WriteKey(out, key, item.field);
#define VYX_WRITE_Long(key, field) WriteKey(out, key, static_cast<std::int32_t>(item.field));
#define VYX_WRITE_Bool(key, field) WriteKey(out, key, static_cast<bool>(item.field));
#define VYX_WRITE_WriteOnly(key, field) WriteKey(out, key, static_cast<std::int32_t>(item.field));
#define VYX_WRITE(key, kind, field, param) VYX_WRITE_##kind(key, field)
            VYX_LIST_FILE_KEYS(VYX_WRITE)
#undef VYX_WRITE
#undef VYX_WRITE_Text
#undef VYX_WRITE_Long
#undef VYX_WRITE_Bool
#undef VYX_WRITE_WriteOnly
            out += "\r\n";
        }
        // Beside and renamed: a failed write leaves the old list whole.
        return platform::files::WriteFileAtomically(Filename, out);
    } catch (...) {
        return false;
    }
}

bool ctlListbox::LoadListFromFile(const std::string& Filename, bool ListClear) {
    std::weak_ptr<bool> alive = alive_;
    try {
        if (ListClear) Clear();
        if (alive.expired() || Filename.empty()) return false;
        auto bytes = platform::files::ReadFileBytes(Filename, kMaxFileBytes);
        if (!bytes) return false;
        // By the ANSI rule; UTF-8 (nearly every file) is taken without a copy.
        std::string text = std::move(*bytes);
        if (!platform::text::IsValidUtf8(text)) text = platform::text::DecodeAnsi(text);
        // Every row raises its item change as it comes; the list is drawn once,
        // after the last row (unless a handler turned painting on meanwhile).
        const bool painting = mRefresh;
        mRefresh = false;
        auto drawOnce = [&] {
            if (alive.expired() || mRefresh || !painting) return;
            mRefresh = true;
            RedrawList(0, -1, "AddItem", false);
        };
        struct DrawAtEnd {
            decltype(drawOnce)& fn;
            ~DrawAtEnd() { fn(); }
        } atEnd{drawOnce};
        // Room for every task at once (growing the rows moved each again):
        // the section lines, as a line starting with "[" counts them.
        std::size_t sections = text.starts_with('[') ? 1 : 0;
        for (std::size_t at = text.find("\n["); at != std::string::npos; at = text.find("\n[", at + 2)) ++sections;
        items_.reserve(items_.size() + sections);
        // One pass over the text, one row per section as it comes.
        bool gone = false;
        platform::ini::ForEachIniSection(text, [&](std::string_view, std::span<const platform::ini::IniEntry> entries) {
            if (gone) return;
            AddItemArgs a;
            // Every field starts empty, 0 or False; a key left out keeps that.
            a.PBMax = 0;
            a.Enable = false;
            a.SelectFileFilter.clear();
            a.ForeColor = a.BackColor = a.Tag1Color = a.Tag2Color = a.Tag3Color = 0;
            ReadSection(entries, a);
            AddItem(a);
            gone = alive.expired();
        });
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace vyx::controls
